// SRideSpecialSkillCfg: the "ridespecialskill" table, "./settings/npc/ridespecialskill.txt". So far it
// declares only the column "Id", which loading needs; the owning code adds its columns and look-ups.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideSpecialSkillCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideSpecialSkillCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
