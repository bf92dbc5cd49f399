// SPlayerPowerViewer: another player's view of a world player's powers, a facet of its player
// record held by value; it keeps only its owner's pool slot (SPlayerFacet). It answers a view
// request with its owner's equipment view. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerPowerViewer : public SPlayerFacet {
public:
    // A viewer's request for this player's powers: the equipment view goes to the viewer.
    void OnViewEquip(uint32_t viewerId, int32_t);
    // The owner's own request (family 23, sub 15) to view another player's powers.
    void ProcessEquipViewReq(const uint8_t*, int32_t) {}
};
