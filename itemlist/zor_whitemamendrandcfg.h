// SWHItemAmendRandCfg: the "WelfareHouseItemAmendRandCfg" table,
// "./settings/item/welfarehouseitemamendrandcfg.txt". It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SWHItemAmendRandCfg : public STabConfigHelper {
public:
    static STabTableCreator<SWHItemAmendRandCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
