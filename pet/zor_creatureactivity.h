// SCreatureActivity: the pet fight activity of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SCreatureActivity : public SPlayerFacet {
public:
    // The answer of a paid extra challenge against a role: the facet keeps no challenge waiting
    // for it, so none starts.
    void OnBuyChallengeCntResult(const char* /*roleName*/, int32_t /*a*/, int32_t /*b*/,
                                 uint32_t /*success*/) {}
};
