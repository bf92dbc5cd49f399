// SPlayerInstanceClean: the timed instance sweep of a world player. It keeps its saved record "InstClean" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SPlayerInstanceClean : public SRoleRecordKeeper {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
};
