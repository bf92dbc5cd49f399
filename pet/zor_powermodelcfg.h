// SPowerModelCfg: the "PowerModelCfg" table, "./settings/npc/powermodel.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPowerModelCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPowerModelCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
