// SCenterAucMgr: the center's auction module (world message id 8, database id 5, script global
// "CAucMgr"). It routes the worlds' auction messages and the auction procedures' results to the
// auction facet of the online player they name, and drops those of players who are not online.
// It keeps the listing sales whose "NewAuction" has not answered, so that a failed sale gives the
// seller his item and fee back even when he has logged out. The markets live in the game
// database. Center core thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "server/zor_logicmodule.h"
#include "social/zor_aucproto.h"

class SCPlayer;

// A listing sale on its way to the database: who sold it, on which world, and what the world took
// (the item record and the fee).
struct SAucSale {
    uint32_t playerId = 0;
    uint32_t worldId = 0;
    int32_t fee = 0;
    char seller[aucproto::kRoleNameField] = {};
    uint8_t record[aucproto::kItemRecordLen] = {};
};

class SCenterAucMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterAucMgr() override;

    // Publishes "CAucMgr" and registers the once-a-second overdue check; false without a script
    // state or when either step fails.
    bool Init() override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;
    // The once-a-second overdue hook: the database settles overdue listings and requires itself.
    void ChkOverdate() {}

    // Keeps a sale until its "NewAuction" answers; its number (never 0) goes in the call's context.
    uint32_t KeepSale(const SAucSale& sale);
    // The sale's call was not queued: it is forgotten (its seller gets his goods back at once).
    void DropSale(uint32_t number) { m_Sales.erase(number); }

private:
    // The answer of a "NewAuction": the kept sale is settled, its seller online or not.
    void SettleSale(IProcResult* result);

    std::unordered_map<uint32_t, SAucSale> m_Sales;
    uint32_t m_LastSale = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();

// Auction notice index (0..30) to a player as a system message of type 8; nothing for null.
void SCenterSendAucMsg(SCPlayer* player, int32_t index);
