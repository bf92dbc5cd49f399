// SBattleRaceCfg: the "BattleRaceCfg" table, "./settings/task/battleracecfg.ini". It declares only the key
// "Id" of section "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SBattleRaceCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SBattleRaceCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
