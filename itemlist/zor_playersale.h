// SPlayerSale: the stall of a world player, a facet of its player record held by value; it keeps only its
// owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerSale : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // The player's own stall and the stall views: the player keeps no stall and views none, so
    // opening and closing show nothing.
    void OpenSale(int32_t /*a*/) {}
    void OpenView(uint32_t /*a*/) {}
    void CloseSale() {}
};
