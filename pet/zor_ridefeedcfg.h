// SRideFeedCfg: the "ridefeed" table, "./settings/npc/ridefeed.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideFeedCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideFeedCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
