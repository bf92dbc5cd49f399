// SPriceFixCfg: the "PriceFix" table, "./settings/item/pricefix.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPriceFixCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPriceFixCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
