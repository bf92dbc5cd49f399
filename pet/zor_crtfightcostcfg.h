// SCrtFightCostCfg: the "CreatureFightCost" table, "./settings/npc/creaturefightcost.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SCrtFightCostCfg : public STabConfigHelper {
public:
    static STabTableCreator<SCrtFightCostCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
