// STowerRaidCfg: the "TowerRaid" table, "./settings/task/towerraid.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class STowerRaidCfg : public STabConfigHelper {
public:
    static STabTableCreator<STowerRaidCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
