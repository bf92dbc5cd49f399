// SWPlayerMailAgent: the mail of a world player, a facet of its player record held by value; it keeps only
// its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SWPlayerMailAgent : public SPlayerFacet {
public:
    // The mail box closes: the agent caches no mail list to drop.
    void Close() {}
};
