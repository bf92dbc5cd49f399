// SItemAbradeCfg: the wear configuration "./settings/item/abrade.ini" (registered as "Abrade"):
// the repair price factors, and four wear mode sections the server declares but does not read.
// SItemCostRewardCfg: the counted-spending table "./settings/item/itemcostreward.txt"
// (registered as "ItemCostReward"), one kind of spending a row: the item pricing the count, the
// task value holding it and five reward steps of three gifts each. Built on the loading thread,
// then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemabradecfgcols.h"

class SItemAbradeCfg;
using SItemAbradeCfgCreator = SIniTableCreator<SItemAbradeCfg, &kItemAbradeSections>;

class SItemAbradeCfg : public SIniConfigHelper {
public:
    static SItemAbradeCfgCreator m_Creator;

    using SIniConfigHelper::SIniConfigHelper;

    // The repair price of missing durability points at a colour, truncated toward zero.
    int32_t RepairPrice(int32_t colour, int32_t missing) const {
        const int64_t perPoint = int64_t(colour + 1) * GetInt(kAbradeRepair, kAbradeRepairMaxDurDropFactor) +
                                 int64_t(colour) * GetInt(kAbradeRepair, kAbradeRepairFactor);
        return int32_t(perPoint * missing / 10000);
    }
};

// The calling world core's current table; null off the world threads.
SItemAbradeCfg* SGetItemAbradeCfg();

class SItemCostRewardCfg;
using SItemCostRewardCfgCreator = STabTableCreator<SItemCostRewardCfg, &kItemCostRewardCols>;

class SItemCostRewardCfg : public STabConfigHelper {
public:
    static SItemCostRewardCfgCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    static int GiftCol(int first, int step, int gift) { return first + kCostRewardGifts * step + gift; }
};

SItemCostRewardCfg* SGetItemCostRewardCfg();
