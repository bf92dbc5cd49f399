// SWHDiamondRandCfg: the "WelfareHouseDiamondBaseRandCfg" table,
// "./settings/item/welfarehousediamondbaserandcfg.txt". It declares only the column "Id", which loading
// needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SWHDiamondRandCfg : public STabConfigHelper {
public:
    static STabTableCreator<SWHDiamondRandCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
