// SPlayerSigngup: the daily sign-in of a world player, a facet of its player record held by value; it keeps
// only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerSigngup : public SPlayerFacet {
public:
    // The player's member level 0..2 of the sign-in membership; -1 for no member.
    int32_t GetMemberLevel() const { return -1; }
};
