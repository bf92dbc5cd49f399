// SNpcSkillList: the skill list of an actor: skills, levels and enhancements. It keeps its saved record
// "SkillList" as loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SNpcSkillList : public SRoleRecordKeeper {};
