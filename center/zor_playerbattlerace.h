// SPlayerBattleRace: the battle-race agent of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerBattleRace : public SPlayerFacet {
public:
    // The battle race's completion of a premium-currency payment: the agent keeps no race
    // operation waiting for it, so none is carried out or cancelled.
    void OnIBCostResult(uint32_t /*success*/, int32_t /*amount*/, int32_t /*c*/, int32_t /*d*/, int32_t /*e*/,
                        int32_t /*f*/, int32_t /*g*/) {}
};
