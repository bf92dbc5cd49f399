// SRideEvolutionCfg: the "rideevolution" table, "./settings/npc/rideevolution.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideEvolutionCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideEvolutionCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
