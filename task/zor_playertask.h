// SPlayerTask: the task values and the tasks in progress of a world player, a facet of its
// player record held by value; it keeps only its owner's pool slot (SPlayerFacet). Called on
// the player's world core thread only.
#pragma once

#include "player/zor_playerfacet.h"

class SPlayerTask : public SPlayerFacet {
public:
    // The facet's 3 Hz step of the player pass.
    void Active() {}
};
