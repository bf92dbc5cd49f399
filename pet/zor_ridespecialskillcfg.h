// SRideSpecialSkillCfg: the "ridespecialskill" table, "./settings/npc/ridespecialskill.txt". It declares only
// the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideSpecialSkillCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideSpecialSkillCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
