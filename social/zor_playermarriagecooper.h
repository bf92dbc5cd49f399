// SPlayerMarriageCooper: the wedding-type choice of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerMarriageCooper : public SPlayerFacet {
public:
    // The wedding choice window: the facet keeps no wedding types to offer.
    void DoOpenWeddingChoose(uint32_t /*a*/) {}
};
