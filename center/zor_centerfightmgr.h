// SCenterFightMgr: the center's duels (script global "CFightMgr"). It sends two duelling players
// to a new copy of one of the three duel maps of the player settings, and asks a player's world
// to clear the player's duel state. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

class SCenterFightMgr : public ICenterLogicModule {
public:
    static constexpr int32_t kDuelMaps = 3;

    ~SCenterFightMgr() override;

    // Publishes "CFightMgr"; false without a script state.
    bool Init() override;
    // Both online: a new copy of a random duel map, and both players' worlds move them into it;
    // nothing when either is offline or the copy cannot be made.
    void RspToFightMap(uint32_t playerId1, uint32_t playerId2);
    void RspClearState(const char* roleName);
};

// The center core's module; null without a center core. Center thread.
SCenterFightMgr* SGetCenterFightMgr();
