// SPlayerInstanceChoicer: the instance choice of a world player and its enter and completion counts. It keeps
// its saved record "InstLimit" as loaded and gives it back unchanged (SRoleRecordKeeper). Called on the
// owning world core's thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SPlayerInstanceChoicer : public SRoleRecordKeeper {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
};
