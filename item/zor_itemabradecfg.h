// SItemAbradeCfg: the wear configuration "./settings/item/abrade.ini" (registered as "Abrade"):
// the repair price factors, and four wear mode sections the server declares but does not read.
// SItemCostRewardCfg: the counted-spending table "./settings/item/itemcostreward.txt"
// (registered as "ItemCostReward"), one kind of spending a row: the item pricing the count, the
// task value holding it and five reward steps of three gifts each. Built on the loading thread,
// then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"

constexpr int kAbradeModes = 4;
constexpr int kCostRewardSteps = 5;
constexpr int kCostRewardGifts = 3;

enum SItemAbradeKey : int { kAbradeRepairFactor = 0, kAbradeRepairMaxDurDropFactor = 1 };

class SItemAbradeCfgCreator : public SIniConfigCreator {
public:
    SItemAbradeCfgCreator();
    ILogicCfg* Create() override;
};

class SItemAbradeCfg : public SIniConfigHelper {
public:
    static SItemAbradeCfgCreator m_Creator;

    using SIniConfigHelper::SIniConfigHelper;

    // The repair price of missing durability points at a colour, truncated toward zero.
    int32_t RepairPrice(int32_t colour, int32_t missing) const {
        const int64_t perPoint = int64_t(colour + 1) * GetInt(0, kAbradeRepairMaxDurDropFactor) +
                                 int64_t(colour) * GetInt(0, kAbradeRepairFactor);
        return int32_t(perPoint * missing / 10000);
    }
};

// The calling world core's current table; null off the world threads.
SItemAbradeCfg* SGetItemAbradeCfg();

enum SItemCostRewardCol : int {
    kCostRewardItemId = 2,
    kCostRewardSaveTask = 3,
    kCostRewardCount0 = 4,  // 4..8: the count of step 0..4
    kCostRewardGift0 = 9,   // 9..23: 9 + 3 x step + gift
    kCostRewardCnt0 = 24,   // 24..38
    kCostRewardBind0 = 39,  // 39..53
    kCostRewardColNum = 54
};

class SItemCostRewardCfgCreator : public STabConfigCreator {
public:
    SItemCostRewardCfgCreator();
    ILogicCfg* Create() override;
};

class SItemCostRewardCfg : public STabConfigHelper {
public:
    static SItemCostRewardCfgCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    static int GiftCol(int first, int step, int gift) { return first + kCostRewardGifts * step + gift; }
};

SItemCostRewardCfg* SGetItemCostRewardCfg();
