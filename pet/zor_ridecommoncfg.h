// SRideCommonCfg: the "ridecfg" table, "./settings/npc/ridecfg.ini". It declares only the key "Id" of section
// "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRideCommonCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SRideCommonCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
