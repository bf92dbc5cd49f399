// SPlayerAchievement: the achievements of a world player. It keeps its saved record "Achievement" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SPlayerAchievement : public SRoleRecordKeeper {};
