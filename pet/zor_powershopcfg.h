// SPowerShopCfg: the "PowerShopCfg" table, "./settings/npc/powershopcfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPowerShopCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPowerShopCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
