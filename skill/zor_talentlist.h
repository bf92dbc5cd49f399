// STalentList: the talents of a world player. It keeps its saved record "Talent" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class STalentList : public SRoleRecordKeeper {
public:
    // Adds talent resource points (a level-up's).
    void AddTalentRes(int32_t /*points*/) {}
    // The main talent (1..10) of the current talent style; 0 while the player has none.
    int32_t GetCurMainTalent() const { return 0; }
};
