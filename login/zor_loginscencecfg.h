// SLoginScenceCfg: the "LoginScence" table, "./settings/map/loginscence.ini". It declares only the key "Id"
// of section "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLoginScenceCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SLoginScenceCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
