/*
 * Registers the numbered recharge rank tables as one family and reads rank rows from them. A
 * missing table or rank gives an invalid row, which GetVoucherPro turns into 0.
 */
#include "task/zor_taskcfgfamilies.h"

#include "runtime/zor_time.h"

namespace {

SRechargeRankCreator g_RechargeRankCreators[kRechargeRanks];

}  // namespace

int SGlobalRegRechargeRankCfg() {
    const SCfgFamilyRule rule{
        "RechargeRank%d", "./settings/task/rechargerank/%d.txt", 1, kRechargeRanks, kFileTestOpen, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_RechargeRankCreators);
}

// The cast gives null both for no table and for one of another type, so callers need a single null
// test.
const STabConfigHelper* SRechargeRankCfgMgr::Table(int32_t id) const {
    return dynamic_cast<const STabConfigHelper*>(GetCfg(id));
}

STabRowQueryer SRechargeRankCfgMgr::GetRankQueryer(int32_t id, int32_t rank) const {
    const STabConfigHelper* table = Table(id);
    return table != nullptr && rank >= 1 ? table->GetIdRow(uint32_t(rank)) : STabRowQueryer{};
}

int32_t SRechargeRankCfgMgr::GetRankRowNum(int32_t id) const {
    const STabConfigHelper* table = Table(id);
    return table != nullptr ? table->GetRowNum() : 0;
}

// The value falls by a fixed step per rank: with a base of 100 and a step of 5, rank 3 gives 100 -
// 5 * 2 = 90.
int32_t SRechargeRankCfgMgr::GetVoucherPro(int32_t id, int32_t rank) const {
    const STabRowQueryer row = GetRankQueryer(id, rank);
    return row.IsValid() ? row.GetInt(kRRankBackCfg0) - row.GetInt(kRRankBackCfg1) * (rank - 1) : 0;
}

// Weekdays 1 to 6 pass unchanged and 0 becomes 7, so the table ids run from 1 to 7.
int32_t SRechargeRankTableOf(uint32_t time) {
    _ZOR_DATETIME dt{};
    SToDataTime(time_t(time), dt);
    return dt.weekday == 0 ? 7 : dt.weekday;
}
