// SPowerGroupCfg: the "PowerGroupCfg" table, "./settings/npc/powergroupcfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPowerGroupCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPowerGroupCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
