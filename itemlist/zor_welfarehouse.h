// SWelfareHouse: the welfare house of a world player. It keeps its saved record "WHItemInfo" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include "player/zor_rolerecord.h"

class SWelfareHouse : public SRoleRecordKeeper {};
