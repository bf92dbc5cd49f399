// SPlayerCoolDownAgent: the operation cooldowns of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerCoolDownAgent : public SPlayerFacet {
public:
    // The answer of a paid cooldown clearing: the agent keeps no cooldown, so none is cleared.
    void ClearCDCostIBCallback(uint32_t /*success*/, uint32_t /*cooldownId*/, int32_t /*amount*/) {}
};
