// SRideList: the mounts of a world player. It keeps its saved record "Ride" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SRideList : public SRoleRecordKeeper {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    void OnPlayerLvUp() {}
    // Re-checks the riding state after the player was hurt or acted.
    void OnRideStateChg() {}
};
