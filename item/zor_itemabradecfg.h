// SItemAbradeCfg: the "Abrade" table, "./settings/item/abrade.ini". It declares only the key "Id" of section
// "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemAbradeCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SItemAbradeCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
