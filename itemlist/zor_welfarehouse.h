// SWelfareHouse: the welfare house of a world player. It keeps its saved record "WHItemInfo" as
// loaded and gives it back unchanged (SRoleRecordKeeper), except for the weekly clear of the
// type-2 weight adjustment, which it writes into the record's header. Called on the owning world
// core's thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"

class SWelfareHouse : public SRoleRecordKeeper {
public:
    // The record's header: turns, draws, card count, special draws, then the signed 16-bit
    // little-endian adjustments and the cooldown; the cards follow it.
    static constexpr int32_t kHeadSize = 13;
    // Server attribute 0, the type-2 weight adjustment: bytes 5..6 of the header.
    static constexpr int32_t kTypeTwoAdjustAt = 5;

    // The welfare house's completion once the premium currency was paid: the record keeps no draw
    // waiting for it, so nothing is drawn.
    void OnCostIB(int32_t /*amount*/, int32_t /*a*/) {}
    // The weekly reset (the weekly task reset): the type-2 weight adjustment becomes 0 and player
    // part 20 is marked for saving; without a record, or with one shorter than its header, there
    // is nothing to clear. An adjustment already 0 changes nothing.
    void ClearDoubleDecRand();
};
