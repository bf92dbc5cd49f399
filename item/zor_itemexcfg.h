// SItemExCfg: the "ItemExCfg" table, "./settings/item/itemexcfg.ini". It declares only the key "Id" of
// section "Common", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemExCfg : public SIniConfigHelper {
public:
    static SIniTableCreator<SItemExCfg> m_Creator;

    using SIniConfigHelper::SIniConfigHelper;
};
