// SPurchaseFosterCntCfg: the "PurchaseFosterCntCfg" table, "./settings/item/purchasefostercntcfg.txt". It
// declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPurchaseFosterCntCfg : public STabConfigHelper {
public:
    static STabTableCreator<SPurchaseFosterCntCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
