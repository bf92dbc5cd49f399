// SCreatureMix: the pet mixing of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SCreatureMix : public SPlayerFacet {
public:
    // The single and twin mix windows: the player holds no pets to mix, so there are no mix counts
    // to ask for.
    void OpenSingleMix() {}
    void OpenTwinMix() {}
};
