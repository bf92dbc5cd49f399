// SSmeltGoldCfg: the "SmeltGoldCfg" table, "./settings/item/smeltgoldcfg.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSmeltGoldCfg : public STabConfigHelper {
public:
    static STabTableCreator<SSmeltGoldCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
