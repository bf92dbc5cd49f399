// SWPlayerGifter: the activity gifts of a world player, a facet of its player record held by value; it keeps
// only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerGifter : public SPlayerFacet {
public:
    // An activity message of the center for this player (center message 1 of the player set).
    void ProcessActivity(const uint8_t*, int32_t) {}
    // The center's answer to a draw of an activity gift.
    void ProcessActivityResult(int32_t) {}
};
