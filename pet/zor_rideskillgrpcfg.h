// SRideSkillGrpCfg: the "rideskillgroup" table, "./settings/npc/rideskillgroup.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideSkillGrpCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideSkillGrpCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
