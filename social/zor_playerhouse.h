// SPlayerHouse: the house of a world player, read with GetRoleHouse when the player enters a
// world; the house's own record belongs to the houses. Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerHouse : public SPlayerFacet {
public:
    // Queues GetRoleHouse with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure.
    bool OnLoadRet(IProcResult* result);
    void OnPlayerLvUp() {}
    // An actor came into or went out of the player's view (-1: all actors).
    void OnNpcCome(int32_t /*npcIndex*/) {}
    void OnNpcLeave(int32_t /*npcIndex*/) {}
    // The paid clearing of the house's level-up cooldown: the facet keeps no such cooldown.
    void OnClearCDTimeResult() {}
};
