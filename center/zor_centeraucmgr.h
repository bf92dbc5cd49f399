// SCenterAucMgr: the center's auction module (world message id 8, database id 5, script global
// "CAucMgr"). It holds no data: it routes the worlds' auction messages and the auction
// procedures' results to the auction facet of the online player they name, and drops those of
// players who are not online. The markets live in the game database. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCPlayer;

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
};

// The center core's module; null without a center core. Center thread.
SCenterAucMgr* SGetCenterAucMgr();

// Auction notice index (0..30) to a player as a system message of type 8; nothing for null.
void SCenterSendAucMsg(SCPlayer* player, int32_t index);
