// STaskCfgSet: the "task" table, "./settings/task/task.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STaskCfgSet : public STabConfigHelper {
public:
    static STabTableCreator<STaskCfgSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
