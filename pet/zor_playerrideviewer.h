// SPlayerRideViewer: another player's view of a world player's mounts, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerRideViewer : public SPlayerFacet {
public:
    // A viewer's request for one mount of this player.
    void OnViewRideReq(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
};
