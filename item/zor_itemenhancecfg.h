// The small tables under "./settings/item/" behind enhancement and premium prices: stone
// rules ("stonerule"), stone cost by level ("stonelvpay"), prices of goods ("PriceFix"),
// attribute groups ("AttrGroupCfg"), suit upgrade ("SuitUpgradeCfg", indexed by part),
// fostering ("FosterEquiptCfg"), foster count purchases ("PurchaseFosterCntCfg") and
// decomposition ("DecomposeEquiptCfg"), their columns declared in zor_itemenhancecfg.cols, and
// the row views by id or by row index. Built on the loading thread, then read-only
// for every world core.
#pragma once

#include <cstdint>
#include <map>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemenhancecfgcols.h"

class SStoneRuleSet;
using SStoneRuleSetCreator = STabTableCreator<SStoneRuleSet, &kStoneRuleCols>;

class SStoneRuleSet : public STabConfigHelper {
public:
    static SStoneRuleSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SStoneMoneyCostSet;
using SStoneMoneyCostSetCreator = STabTableCreator<SStoneMoneyCostSet, &kStoneMoneyCostCols>;

class SStoneMoneyCostSet : public STabConfigHelper {
public:
    static SStoneMoneyCostSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    // The pay of row level - 1; -1 outside the table.
    int GetLvPay(int level) const { return GetInt(level - 1, kStoneLvPayMoney); }
};

class SPriceFixCfg;
using SPriceFixCfgCreator = STabTableCreator<SPriceFixCfg, &kPriceFixCols>;

class SPriceFixCfg : public STabConfigHelper {
public:
    static SPriceFixCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SAttrGroupCfg;
using SAttrGroupCfgCreator = STabTableCreator<SAttrGroupCfg, &kAttrGroupCols>;

class SAttrGroupCfg : public STabConfigHelper {
public:
    static SAttrGroupCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SSuitUpgradeCfg;
using SSuitUpgradeCfgCreator = STabTableCreator<SSuitUpgradeCfg, &kSuitUpgradeCols>;

class SSuitUpgradeCfg : public STabConfigHelper {
public:
    static SSuitUpgradeCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // The row of an upgradable part (the last such row of that part id), or -1.
    int FindRowByPart(int32_t partId) const {
        const auto it = m_ByPart.find(partId);
        return it != m_ByPart.end() ? it->second : -1;
    }

private:
    std::map<int32_t, int> m_ByPart;
};

class SFosterEquipCfg;
using SFosterEquipCfgCreator = STabTableCreator<SFosterEquipCfg, &kFosterEquipCols>;

class SFosterEquipCfg : public STabConfigHelper {
public:
    static SFosterEquipCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    // Column 0 of row 0; -1 for an empty table.
    int GetMinLvLimit() const { return GetRowNum() > 0 ? GetInt(0, kFosterRequireLv) : -1; }
    // The last row in file order whose required level is not above level; -1 when none.
    int GetRowIdxByLvReq(int level) const;
};

class SPurchaseFosterCntCfg;
using SPurchaseFosterCntCfgCreator = STabTableCreator<SPurchaseFosterCntCfg, &kPurchaseFosterCntCols>;

class SPurchaseFosterCntCfg : public STabConfigHelper {
public:
    static SPurchaseFosterCntCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SDecomposeEquipCfg;
using SDecomposeEquipCfgCreator = STabTableCreator<SDecomposeEquipCfg, &kDecomposeEquipCols>;

class SDecomposeEquipCfg : public STabConfigHelper {
public:
    static SDecomposeEquipCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// Row views of the calling core's current tables: by goods or group id (row id - 1), or by
// row index; invalid outside the table or off the world threads.
STabRowQueryer SPriceFixCfgQueryer(unsigned int goodsId);
STabRowQueryer SAttrGroupQueryer(unsigned int groupId);
STabRowQueryer SSuitUpgradeQueryer(int row);
STabRowQueryer SFosterEquipCfgQueryer(int row);
STabRowQueryer SDecomposeEquipCfgQueryer(int row);

// The calling world core's current tables; null off the world threads.
SStoneRuleSet* SGetStoneRuleSet();
SStoneMoneyCostSet* SGetStoneMoneyCostSet();
SPriceFixCfg* SGetPriceFixCfg();
SAttrGroupCfg* SGetAttrGroupCfg();
SSuitUpgradeCfg* SGetSuitUpgradeCfg();
SFosterEquipCfg* SGetFosterEquipCfg();
SPurchaseFosterCntCfg* SGetPurchaseFosterCntCfg();
SDecomposeEquipCfg* SGetDecomposeEquipCfg();
