// SRandomItemCfg: the "random_item" table, "./settings/item/random_item.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SRandomItemCfg : public STabConfigHelper {
public:
    static STabTableCreator<SRandomItemCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
