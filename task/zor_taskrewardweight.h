// STaskRewardWeightSet: the reward weights per player level "./settings/task/taskrewardweight.txt"
// (registered as "taskrewardweight"): row L - 1 holds the activity reward weights and the
// offline award's full day for player level L. Built on the loading thread, then read-only for
// every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_taskrewardweightcols.h"

class STaskRewardWeightSet;
using STaskRewardWeightSetCreator = STabTableCreator<STaskRewardWeightSet, &kTaskRewardWeightCols>;

class STaskRewardWeightSet : public STabConfigHelper {
public:
    static STaskRewardWeightSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// The calling world core's current table; null off the world threads.
STaskRewardWeightSet* SGetTaskRewardWtCfgSet();
