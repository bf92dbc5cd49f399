// SWPlayerInstance: the instance state of a world player, a facet of its player record held by value; it
// keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerInstance : public SPlayerFacet {
public:
    // The 10 Hz step of the player pass.
    void TimeTrigger10FPS() {}
    // The length of a hit combo that ended.
    void OnClearHit(int32_t) {}
    // The player's level, team or state changed: its instance's entry conditions are checked again.
    void NotifyInstanceCondChged() {}
    // The center's answer to the player's question which copy of a template to enter (0: none).
    void ProcessCenterInstanceID(uint32_t, uint32_t) {}
};
