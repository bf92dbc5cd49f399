// SCenterAucMgr: the center's auction module (world message id 8, database id 5, script global
// "CAucMgr"). It routes the worlds' auction messages and the auction procedures' results to the
// auction facet of the online player they name, and drops those of players who are not online.
// It keeps the goods the world took for a listing sale or a posted require until "NewAuction" or
// "NewRequire" answers, so that a failed one gives them back even when their owner has logged out. The markets live in the game
// database. Center core thread only.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_aucproto.h"

class SCPlayer;

// Goods the world took for a listing sale or a posted require, on their way to the database: whose
// they are, on which world, for which operation (the OpResult kind: 2 a sale, 7 a require), and
// what (the money: a sale's fee or a require's price, tax and charge; a sale's item record).
struct SAucKept {
    uint32_t playerId = 0;
    uint32_t worldId = 0;
    uint8_t kind = 0;
    int32_t money = 0;
    bool hasRecord = false;
    char owner[aucproto::kRoleNameField] = {};
    uint8_t record[aucproto::kItemRecordLen] = {};
};

class SCenterAucMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterAucMgr;

    ~SCenterAucMgr() override;

    // Publishes "CAucMgr" and registers the once-a-second overdue check; false without a script
    // state or when either step fails.
    bool Init() override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* msg, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;
    // The once-a-second overdue hook: the database settles overdue listings and requires itself.
    void ChkOverdate() {}

    // Keeps goods until their call answers; their number (never 0) goes in the call's context.
    uint32_t Keep(const SAucKept& kept);
    // The goods' call was not queued: they are forgotten (their owner gets them back at once).
    void Drop(uint32_t number) { m_Kept.erase(number); }

private:
    // The answer of a "NewAuction" or "NewRequire": the kept goods are settled, their owner
    // online or not.
    void Settle(IProcResult* result);

    std::unordered_map<uint32_t, SAucKept> m_Kept;
    uint32_t m_LastKept = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();

// Auction notice index (0..30) to a player as a system message of type 8; nothing for null.
void SCenterSendAucMsg(SCPlayer* player, int32_t index);
