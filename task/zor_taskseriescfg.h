// STaskSeriesCfg: the "TaskSeries" table, "./settings/task/taskseries.txt". It declares only the column "Id",
// which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STaskSeriesCfg : public STabConfigHelper {
public:
    static STabTableCreator<STaskSeriesCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
