// SWelfareHouse: the welfare house of a world player. It keeps its saved record "WHItemInfo" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"

class SWelfareHouse : public SRoleRecordKeeper {
public:
    // The welfare house's completion once the premium currency was paid: the record keeps no draw
    // waiting for it, so nothing is drawn.
    void OnCostIB(int32_t /*amount*/, int32_t /*a*/) {}
    // The weekly reset of the double draws (the weekly task reset): the record keeps no draw
    // attributes of its own, so there is none to clear.
    void ClearDoubleDecRand() {}
};
