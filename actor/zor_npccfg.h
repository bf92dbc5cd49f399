// SNpcCfg: the "NpcCfg" table, "./settings/npc/npccfg.ini". It declares only the key "Id" of section
// "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SNpcCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SNpcCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
