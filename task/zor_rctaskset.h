// SRcTaskSet: the task recommendations "./settings/task/recommend.txt" (registered as
// "TaskRecommend"), one task id a row for the scripts and the client; the server reads none of
// them. Built on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_rctasksetcols.h"

class SRcTaskSet;
using SRcTaskSetCreator = STabTableCreator<SRcTaskSet, &kRcTaskCols>;

class SRcTaskSet : public STabConfigHelper {
public:
    static SRcTaskSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// The calling world core's current table; null off the world threads.
SRcTaskSet* SGetRcTaskSet();
