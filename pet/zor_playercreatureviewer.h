// SPlayerCreatureViewer: another player's view of a world player's pets, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerCreatureViewer : public SPlayerFacet {
public:
    // A viewer's request for one pet of this player.
    void OnViewCreatureReq(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
    // The same by the pet's unique-id text.
    void OnViewCrtReqUUID(uint32_t, const char*, int32_t, int32_t, int32_t) {}
};
