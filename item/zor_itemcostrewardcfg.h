// SItemCostRewardCfg: the "ItemCostReward" table, "./settings/item/itemcostreward.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemCostRewardCfg : public STabConfigHelper {
public:
    static STabTableCreator<SItemCostRewardCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
