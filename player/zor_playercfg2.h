// SPlayerCfg2: the "PlayerCfg2" table, "./settings/player/playercfg2.ini". It declares only the key
// "game_branch" of section "PlayerCommonVar", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerCfg2 : public SIniConfigHelper {
public:
    static SIniTableCreator<SPlayerCfg2> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
