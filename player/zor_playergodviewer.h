// SPlayerGodViewer: the spectator view of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerGodViewer : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
};
