// The small tables under "./settings/item/" behind enhancement and premium prices: stone
// rules ("stonerule"), stone cost by level ("stonelvpay"), prices of goods ("PriceFix"),
// attribute groups ("AttrGroupCfg"), suit upgrade ("SuitUpgradeCfg", indexed by part),
// fostering ("FosterEquiptCfg"), foster count purchases ("PurchaseFosterCntCfg") and
// decomposition ("DecomposeEquiptCfg"), each with its creator declaring the columns in file
// order, and the row views by id or by row index. Built on the loading thread, then read-only
// for every world core.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>

#include "config/zor_tabconfig.h"

enum SPriceFixCol : int {
    kPriceFixGoodsId = 0,
    kPriceFixItemTemplate = 3,  // "%d,%d,%d,%d"
    kPriceFixIBPrice = 4,
    kPriceFixCanUseBindIB = 5
};

enum SAttrGroupCol : int { kAttrGroupAttr0 = 3 };  // 3..7
constexpr int kAttrGroupAttrs = 5;

enum SSuitUpgradeCol : int {
    kSuitUpgradePartId = 0,
    kSuitUpgradeMaxLv = 1,
    kSuitUpgradeCanUpgrade = 2,
    kSuitUpgradeAttrId0 = 3,  // group k: id 3 + 4k, param0 4 + 4k, param1 5 + 4k, limitlv 6 + 4k
    kSuitUpgradeParam0 = 4,
    kSuitUpgradeParam1 = 5,
    kSuitUpgradeLimitLv = 6
};
constexpr int kSuitUpgradeGroups = 5;

enum SFosterEquipCol : int {
    kFosterRequireLv = 0,
    kFosterLowRand0 = 1,  // mode m: low 1 + 3m, high 2 + 3m, success 3 + 3m
    kFosterParamLimit = 10,
    kFosterAtkerCost = 11  // 11..19: details 16..24
};

enum SDecomposeEquipCol : int { kDecomposeLimitLv = 0, kDecomposeLimitColor = 1, kDecomposeProduceCnt = 2 };

enum SPurchaseFosterCntCol : int {
    kPurchaseFosterAddCnt = 0,
    kPurchaseFosterIBCost = 1,
    kPurchaseFosterCntLimit = 2
};

// The creator of one of these tables: its file and its columns in order, ints unless marked
// as text.
struct SItemTabCol {
    const char* name;
    bool text = false;
};

template <class T>
class SItemTabCreator : public STabConfigCreator {
public:
    SItemTabCreator(const char* path, std::initializer_list<SItemTabCol> cols) : STabConfigCreator(path) {
        for (const SItemTabCol& col : cols) {
            if (col.text)
                DecColStr(col.name, 64);
            else
                DecColInt(col.name);
        }
    }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};

class SStoneRuleSet;
using SStoneRuleSetCreator = SItemTabCreator<SStoneRuleSet>;

class SStoneRuleSet : public STabConfigHelper {
public:
    static SStoneRuleSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SStoneMoneyCostSet;
using SStoneMoneyCostSetCreator = SItemTabCreator<SStoneMoneyCostSet>;

class SStoneMoneyCostSet : public STabConfigHelper {
public:
    static SStoneMoneyCostSetCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    // Column 1 of row level - 1; -1 outside the table.
    int GetLvPay(int level) const { return GetInt(level - 1, 1); }
};

class SPriceFixCfg;
using SPriceFixCfgCreator = SItemTabCreator<SPriceFixCfg>;

class SPriceFixCfg : public STabConfigHelper {
public:
    static SPriceFixCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SAttrGroupCfg;
using SAttrGroupCfgCreator = SItemTabCreator<SAttrGroupCfg>;

class SAttrGroupCfg : public STabConfigHelper {
public:
    static SAttrGroupCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SSuitUpgradeCfg;
using SSuitUpgradeCfgCreator = SItemTabCreator<SSuitUpgradeCfg>;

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
using SFosterEquipCfgCreator = SItemTabCreator<SFosterEquipCfg>;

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
using SPurchaseFosterCntCfgCreator = SItemTabCreator<SPurchaseFosterCntCfg>;

class SPurchaseFosterCntCfg : public STabConfigHelper {
public:
    static SPurchaseFosterCntCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SDecomposeEquipCfg;
using SDecomposeEquipCfgCreator = SItemTabCreator<SDecomposeEquipCfg>;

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
