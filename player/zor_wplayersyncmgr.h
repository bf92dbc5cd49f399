// SWPlayerSyncMgr: the actors known to a world player's client, a facet of its player record held by value;
// it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerSyncMgr : public SPlayerFacet {
public:
    // The facet's 10 Hz step of the player pass.
    void Active() {}
};
