// SNpcSkillList: the skill list of an actor: skills, levels and enhancements. It keeps its saved record
// "SkillList" as loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SNpcSkillList : public SRoleRecordKeeper {
public:
    // Teaches the actor a skill (a level-up's); true when it was added.
    bool AddSkill(int32_t /*skillId*/) { return false; }
};
