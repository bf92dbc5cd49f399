// SPlayerCfg: the "PlayerCfg" table, "./settings/player/playercfg.ini". It declares only the key "Id" of
// section "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SPlayerCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
