// SGBossCfg: the "GBoss" table, "./settings/task/gboss.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SGBossCfg : public STabConfigHelper {
public:
    static STabTableCreator<SGBossCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
