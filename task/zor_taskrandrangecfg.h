// STaskRandRangeCfg: the "taskrandrange" table, "./settings/task/taskrandrange.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STaskRandRangeCfg : public STabConfigHelper {
public:
    static STabTableCreator<STaskRandRangeCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
