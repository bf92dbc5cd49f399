// SRideCfg: the "ride" table, "./settings/npc/ride.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
