// SFightMgr: the world's duel module (script global "FightMgr"). It holds nothing; the center reaches it
// to clear a player's duel invitation. World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SFightMgr : public IWorldLogicModule {
public:
    ~SFightMgr() override;
    // Publishes the module as "FightMgr"; false without a script state.
    bool Init() override;
    void Unit() override {}

    // The center's request: the invitation of that player, when he is on this world, is cleared.
    void ProcClearState(uint32_t playerId);
};

// The calling world core's module; null off the world threads.
SFightMgr* SGetFightMgr();
