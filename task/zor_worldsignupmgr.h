// SWorldSignupMgr: the world's activity signup module, published to the scripts as "WSignupMgr".
// It holds no data: the center's signup modules call it through center-to-world script calls and
// it hands their answers to the player's signup facet (SWPlayerSignuper). World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SWorldSignupMgr : public IWorldLogicModule {
public:
    ~SWorldSignupMgr() override;
    // Publishes the module as "WSignupMgr"; false without a script environment.
    bool Init() override;
    void Unit() override {}

    // The center's answer to a signup (activity 0 refused) and to a quit; nothing for a player
    // not on this world.
    void RspSig(uint32_t playerId, uint32_t activity);
    void RspQuit(uint32_t playerId, uint32_t ok, int32_t reason);
};

// The calling world core's module; null off the world threads.
SWorldSignupMgr* SGetWorldSignupMgr();
