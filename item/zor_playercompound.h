// SPlayerCompound: the crafting shop of a world player, a facet of its player record held by value; it keeps
// only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SPlayerCompound : public SPlayerFacet {
public:
    // Crafts by a rule with the player's choices (up to six values); true when crafted.
    bool Compound(uint32_t /*ruleId*/, const int32_t* /*choice*/) { return false; }
};
