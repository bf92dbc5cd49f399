// SCircleTaskCfg: the "circletaskseries" table, "./settings/task/circletaskseries.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCircleTaskCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCircleTaskCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
