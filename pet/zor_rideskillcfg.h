// SRideSkillCfg: the "rideskill" table, "./settings/npc/rideskill.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideSkillCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideSkillCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
