// SScheduleTaskRwd: the "scheduletasksrwd" table, "./settings/task/scheduletasksrwd.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SScheduleTaskRwd : public STabConfigHelper {
public:
    static STabTableCreator<SScheduleTaskRwd> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
