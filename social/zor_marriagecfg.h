// SMarriageCfg: the "MarrageCfg" table, "./settings/player/marriage.ini". It declares only the key "Id" of
// section "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMarriageCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SMarriageCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
