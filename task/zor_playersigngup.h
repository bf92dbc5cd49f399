// SPlayerSigngup: the daily sign-in of a world player, a facet of its player record held by value; it keeps
// only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerSigngup : public SPlayerFacet {
public:
    // The player's member level 0..2: the highest level whose member card (item category
    // 12 + level) lies in any of the player's storage rooms; -1 for no member or no player.
    int32_t GetMemberLevel() const;
};
