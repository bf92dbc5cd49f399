// SPlayerShortCut: the 56 shortcut slots of a world player. It keeps its saved area (at
// most 506 bytes, the record "CommonList") as loaded and gives it back unchanged. Called on
// the player's world core thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SPlayerShortCut : public SRoleRecordKeeper {
public:
    static constexpr int32_t kSaveSize = 506;
};
