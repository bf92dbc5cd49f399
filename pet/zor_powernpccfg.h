// SPowerNpcCfg: the "PowerNpcCfg" table, "./settings/npc/powernpccfg.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPowerNpcCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPowerNpcCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
