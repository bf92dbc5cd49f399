// The compound shops and random tables of one world core. SCompoundShopCfgMgr reads the shop
// list "compoundinfo" (shop n on data row n) and the rule tables "compound%d" of shops 1..100
// (per row: rule id, money cost, fatigue cost, tag, money cost rule), and keeps each shop's
// rows ordered by the priority of their rules. SCompoundRandomTabMgr reads the random tables
// "compoundrandom%d" 1..4 (per row: result template text, count, the lower end of its draw
// interval) and chooses a row for a draw value. The tables are shared read-only; a manager
// belongs to one world core and is used on its thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfamily.h"
#include "config/zor_tabconfig.h"
#include "item/zor_compoundshopcols.h"

constexpr int kCompoundShops = 100;
constexpr int kCompoundRandoms = 4;

// The shop list "compoundinfo", a shop's rule table "compound%d" and a random table
// "compoundrandom%d": tab tables read through the common helper.
class SCompoundShopInfoCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};
using SCompoundShopInfoCreator = STabTableCreator<SCompoundShopInfoCfg, &kCompoundShopInfoCols>;

class SCompoundShopCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};
using SCompoundShopCfgCreator = STabTableCreator<SCompoundShopCfg, &kCompoundShopCols>;

class SCompoundItemRandomCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};
using SCompoundItemRandomCreator = STabTableCreator<SCompoundItemRandomCfg, &kCompoundRandomCols>;

class SItemCompoundRule;

// One position of a shop's ordered list: the row in the shop's table and that row's rule.
struct SRulePriorityInfo {
    int32_t row = 0;
    uint32_t ruleId = 0;
};

// Ascending rule priority; a rule that names no row of the table compares false.
bool SRulePrioritySort(const SItemCompoundRule* rules, const SRulePriorityInfo& a,
                       const SRulePriorityInfo& b);

class SCompoundShopCfgMgr {
public:
    // Acquires the shop tables and remembers the compound rule table's reader for the order.
    void RegSelf(SCfgReaderMap& map);

    STabRowQueryer GetShopInfo(int shop) const;
    bool IsValidShop(int shop) const;
    // The ordered list; rebuilt when the shop's table or the rule table was replaced.
    int GetShopRuleNum(int shop);
    int GetShopRuleIdxByIdx(int shop, int position);
    uint32_t GetShopRuleByIdx(int shop, int row) const { return uint32_t(Cell(shop, row, kShopRuleId, 0)); }
    int GetShopRuleCostByIdx(int shop, int row) const { return Cell(shop, row, kShopRuleCost, 0); }
    int GetShopRuleFatigueByIdx(int shop, int row) const { return Cell(shop, row, kShopRuleFatigue, 0); }
    const char* GetShopRuleTagByIdx(int shop, int row) const;
    int GetShopMoneyCostRule(int shop, int row) const { return Cell(shop, row, kShopRuleCostRule, -1); }

private:
    struct SSorted {
        const ILogicCfg* table = nullptr;  // the tables the order was built from
        const ILogicCfg* rules = nullptr;
        std::vector<SRulePriorityInfo> entries;
    };

    const STabConfigHelper* Shop(int shop) const {
        return static_cast<const STabConfigHelper*>(m_Shops.GetCfg(shop));
    }
    int Cell(int shop, int row, int col, int missing) const;
    const std::vector<SRulePriorityInfo>& Sorted(int shop);

    SCfgFamilyReaders m_Info{"compoundinfo", 0, 1};
    SCfgFamilyReaders m_Shops{"compound%d", 1, kCompoundShops};
    ILogicCfgReader* m_Rules = nullptr;  // the map's, not owned
    SSorted m_Sorted[kCompoundShops];
};

class SCompoundRandomTabMgr : public SCfgFamilyReaders {
public:
    SCompoundRandomTabMgr() : SCfgFamilyReaders("compoundrandom%d", 1, kCompoundRandoms) {}

    bool IsValidRandom(int table) const { return Table(table) != nullptr; }
    int GetRandomItemNum(int table) const {
        const STabConfigHelper* t = Table(table);
        return t != nullptr ? t->GetRowNum() : 0;
    }
    // Null for a table or row out of range.
    const char* GetRandomItemByIdx(int table, int row) const;
    int GetRandomItemCountByIdx(int table, int row) const { return Cell(table, row, kRandomItemCount); }
    int GetRandomItemValByIdx(int table, int row) const { return Cell(table, row, kRandomItemArea); }
    // The row whose interval [area(i), area(i + 1)) holds value, area past the last row 0; -1
    // when none does.
    int ChooseRow(int table, int32_t value) const;

private:
    const STabConfigHelper* Table(int table) const {
        return static_cast<const STabConfigHelper*>(GetCfg(table));
    }
    int Cell(int table, int row, int col) const {
        const STabConfigHelper* t = Table(table);
        return t != nullptr && row >= 0 && row < t->GetRowNum() ? t->GetInt(row, col) : 0;
    }
};

// The calling world core's managers; null off the world threads.
SCompoundShopCfgMgr* SGetCompoundShopMgr();
SCompoundRandomTabMgr* SGetCompoundRandomMgr();
