// SWHReceiveItemCfg: the "WelfareHouseReceiveItemCfg" table,
// "./settings/item/welfarehousereceiveitemcfg.txt". It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SWHReceiveItemCfg : public STabConfigHelper {
public:
    static STabTableCreator<SWHReceiveItemCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
