// SWHItemBaseRandCfg: the "WelfareHouseItemBaseRandCfg" table,
// "./settings/item/welfarehouseitembaserandcfg.txt". It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SWHItemBaseRandCfg : public STabConfigHelper {
public:
    static STabTableCreator<SWHItemBaseRandCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
