// SPlayerPowerList: the powers of a world player. It keeps its saved record "PowerInfo" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"

class SPlayerPowerList : public SRoleRecordKeeper {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // Whether the player's power system is switched on: the list keeps no powers, so it is off.
    int32_t IsSystemEnable() const { return 0; }
    // The paid completions of rousing a power and unlocking its place: the list keeps no powers,
    // so nothing is roused or unlocked.
    void OnCostIBByRouse(int32_t /*power*/) {}
    void OnCostIBByUnlock(int32_t /*power*/, int32_t /*pos*/) {}
};
