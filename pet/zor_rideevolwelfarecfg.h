// SRideEvolWelfareCfg: the "rideevolutionwelfare" table, "./settings/npc/rideevolutionwelfare.txt". It
// declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideEvolWelfareCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRideEvolWelfareCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
