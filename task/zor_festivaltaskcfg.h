// SFestivalTaskCfg: the "FestivalTask" table, "./settings/task/festivaltask.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SFestivalTaskCfg : public STabConfigHelper {
public:
    static STabTableCreator<SFestivalTaskCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
