// The enhancement tables under "./settings/item/": the rules of each enhancement level
// ("enhance_rule", level n is data row n - 1), the cost weight of each level
// ("enhance_weight") and the base cost per value type and colour ("enhance_base", indexed by
// value type 0..30). Built on the loading thread, then read-only for every core; lookups
// never fail loudly but answer -1, 0 or the weight sentinel.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemupgradecfgcols.h"

constexpr int kUpgradeValueTypes = 31;  // value types 0..30
constexpr int32_t kUpgradeNoWeight = 2147483647;

class SItemUpgradeRuleCfg;
using SItemUpgradeRuleCfgCreator = STabTableCreator<SItemUpgradeRuleCfg, &kItemUpgradeRuleCols>;

class SItemUpgradeRuleCfg : public STabConfigHelper {
public:
    static SItemUpgradeRuleCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool IsValidLv(int level) const { return level >= 1 && level <= GetRowNum(); }
    int GetNeedLv(int level) const { return Cell(level, kUpgradeRuleNeedLv); }
    int GetMinStoneCnt(int level) const { return Cell(level, kUpgradeRuleMinStone); }
    int GetMinUpgradeVal(int level) const { return Cell(level, kUpgradeRuleMinVal); }
    int GetMaxUpgradeVal(int level) const { return Cell(level, kUpgradeRuleMaxVal); }
    int GetInheritLossLv(int level) const { return Cell(level, kUpgradeRuleInheritLoss); }
    int IsUpgradeLvActive(int level) const { return IsValidLv(level) ? Cell(level, kUpgradeRuleActive) : 0; }
    int GetSvrMinUpgradeVal(int level) const { return Cell(level, kUpgradeRuleSvrMin); }
    int GetSvrMaxUpgradeVal(int level) const { return Cell(level, kUpgradeRuleSvrMax); }
    int GetUpgradeGoodsId(int level) const { return Cell(level, kUpgradeRuleGoodsId); }

private:
    int Cell(int level, int col) const { return IsValidLv(level) ? GetInt(level - 1, col) : -1; }
};

class SItemUpgradeLvWeightCfg;
using SItemUpgradeLvWeightCfgCreator = STabTableCreator<SItemUpgradeLvWeightCfg, &kItemUpgradeLvWeightCols>;

class SItemUpgradeLvWeightCfg : public STabConfigHelper {
public:
    static SItemUpgradeLvWeightCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool IsValidLv(int level) const { return level >= 1 && level <= GetRowNum(); }
    int32_t GetLvWeight(int level) const {
        return IsValidLv(level) ? GetInt(level - 1, kUpgradeLvWeight) : kUpgradeNoWeight;
    }
};

// A table of one row per value type (column 0) and a number per colour (columns 1..6): the
// cost bases and the profession deltas.
class SItemUpgradeValueTypeCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // Rebuilds the value-type index: the last row of each value type 0..30.
    void Build();

protected:
    // 0 for a value type outside 0..30; -1 without its row or for a colour outside 0..5.
    int32_t ValueOf(int valueType, int colour) const;

private:
    int m_Rows[kUpgradeValueTypes] = {};
};

class SItemUpgradeCostBaseCfg;
using SItemUpgradeCostBaseCfgCreator = STabTableCreator<SItemUpgradeCostBaseCfg, &kItemUpgradeCostBaseCols>;

class SItemUpgradeCostBaseCfg : public SItemUpgradeValueTypeCfg {
public:
    static SItemUpgradeCostBaseCfgCreator m_Creator;
    using SItemUpgradeValueTypeCfg::SItemUpgradeValueTypeCfg;

    int32_t GetBaseCost(int valueType, int colour) const { return ValueOf(valueType, colour); }
};

// A profession's enhancement deltas ("enhance_prof%d"); its creators are registered with the
// item table families.
class SItemUpgradeMainCfg;
using SItemUpgradeMainCreator = STabTableCreator<SItemUpgradeMainCfg, &kItemUpgradeMainCols>;

class SItemUpgradeMainCfg : public SItemUpgradeValueTypeCfg {
public:
    using SItemUpgradeValueTypeCfg::SItemUpgradeValueTypeCfg;

    int32_t GetDelta(int valueType, int colour) const { return ValueOf(valueType, colour); }
};
static_assert(int(kUpgradeMainValueType) == int(kUpgradeCostValueType) &&
              int(kUpgradeMainDelta0) == int(kUpgradeCostBase0));

// The calling core's current tables; null off the runner threads.
SItemUpgradeRuleCfg* SGetItemUpgradeRuleCfg();
SItemUpgradeLvWeightCfg* SGetItemUpgradeLvWeightCfg();
SItemUpgradeCostBaseCfg* SGetItemUpgradeCostBaseCfg();
