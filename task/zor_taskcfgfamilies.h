// The numbered table family of the recharge ranks ("RechargeRank%d" 1..8,
// "./settings/task/rechargerank/%d.txt"): its start-up registration and the manager that holds
// one world core's readers.
// Registrations run on the main thread at start-up; a manager is used on its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"
#include "task/zor_rechargerankcfgcols.h"

constexpr int kRechargeRanks = 8;

// Members whose file opens, missing numbers skipped; first load pass.
int SGlobalRegRechargeRankCfg();

// Every member declares the reward columns of kRechargeRankCols.
using SRechargeRankCreator = STabTableCreator<STabConfigHelper, &kRechargeRankCols>;

// Tables 1..7 reward the records made on Monday..Sunday, table 8 the purchase ranking.
class SRechargeRankCfgMgr : public SCfgFamilyReaders {
public:
    static constexpr int32_t kCostTable = 8;

    SRechargeRankCfgMgr() : SCfgFamilyReaders("RechargeRank%d", 1, kRechargeRanks) {}
    // Table id 1..8 with a reader.
    bool IsValid(int32_t id) const { return GetReader(id) != nullptr; }
    // Row rank - 1 of the table's current version; an invalid reader for an absent table or row.
    STabRowQueryer GetRankQueryer(int32_t id, int32_t rank) const;
    // Rows of the table; 0 when absent.
    int32_t GetRankRowNum(int32_t id) const;
    // Rebate percentage of rank in table id: backcfg0 - backcfg1 * (rank - 1); 0 without the row.
    int32_t GetVoucherPro(int32_t id, int32_t rank) const;

private:
    const STabConfigHelper* Table(int32_t id) const;
};

// The table id of the records made at time (its local weekday, Sunday 7).
int32_t SRechargeRankTableOf(uint32_t time);

// The calling world core's manager; null off the world threads.
SRechargeRankCfgMgr* SGetRechargeRankCfgMgr();
