// SPlayerItemViewer: another player's view of a world player's items, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerItemViewer : public SPlayerFacet {
public:
    // A viewer's request for one item of this player.
    void OnViewItemReq(uint32_t, int32_t) {}
    // A viewer's request for this player's equipment.
    void OnViewEquipReq(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
};
