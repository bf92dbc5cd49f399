// SScheduleTaskCfg: the "scheduletasks" table, "./settings/task/scheduletasks.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SScheduleTaskCfg : public STabConfigHelper {
public:
    static STabTableCreator<SScheduleTaskCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
