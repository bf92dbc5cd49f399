// SItemCfg: the "ItemCfg" table, "./settings/item/itemcfg.ini". It declares only the key "Id" of section
// "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SItemCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
