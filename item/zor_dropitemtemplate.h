// Drop rules: the numbered item drop tables "./settings/item/drop/dropitem%d.txt"
// (SDropItemRule, "dropitem%d") and money drop tables "./settings/item/drop/dropmoney%d.txt"
// (SDropMoneyRule, "dropmoney%d"), rules 1..500, each a list of rows with a roll range out
// of 10000; their start-up registration and the manager that holds one world core's
// readers of them. The callers roll the rows (the first row with low < roll <= high drops).
// Registration runs on the main thread at start-up; tables are built on the loading thread
// and then read-only; a manager is used on its core's thread.
#pragma once

#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgreadermap.h"
#include "config/zor_tabconfig.h"
#include "item/zor_dropitemtemplatecols.h"
#include "item/zor_itemtemplateid.h"

constexpr int kDropRules = 500;

class SDropItemRule;
using SDropItemRuleCreator = STabTableCreator<SDropItemRule, &kDropItemCols>;

// One item drop table and the template id of each row, parsed at every load.
class SDropItemRule : public STabConfigHelper {
public:
    SDropItemRule(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    bool Reload(const ILogicCfg* previous) override;
    // Parses the template id of every row: an empty cell or the numbers the text does not
    // give stay 0. False when a non-empty cell does not start with a number.
    bool Build();
    // The template id of row; null outside the table.
    const SItemTemplateId* GetTemplateId(int row) const {
        return row >= 0 && size_t(row) < m_Ids.size() ? &m_Ids[size_t(row)] : nullptr;
    }
    // The first row with low < roll <= high, or -1.
    int FindRow(int roll) const;

private:
    std::vector<SItemTemplateId> m_Ids;
};

class SDropMoneyRule;
using SDropMoneyRuleCreator = STabTableCreator<SDropMoneyRule, &kDropMoneyCols>;

class SDropMoneyRule : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;

    // As SDropItemRule::FindRow.
    int FindRow(int roll) const;
    // The row's low and high amounts for an actor level.
    int GetLowMoney(int row, int level) const { return Amount(row, kDropMoneyLowParam0, level); }
    int GetHighMoney(int row, int level) const { return Amount(row, kDropMoneyHighParam0, level); }

private:
    int Amount(int row, int firstParam, int level) const;
};

// Registers "dropitem1", "dropitem2", ... up to the first file that does not open, then
// the money tables the same way, in the first pass; 1, or 0 when a registration fails.
int SGlobalRegDropRuleCfg();

class SDropRulesMgr {
public:
    SDropRulesMgr() = default;

    // Acquires the readers of every registered rule and enters them in map.
    void RegSelf(SCfgReaderMap& map);
    // The current table of rule 1..500 as this core sees it; null for another id or an
    // absent rule.
    SDropItemRule* GetDropItemRule(unsigned int id) const;
    SDropMoneyRule* GetDropMoneyRule(unsigned int id) const;

private:
    ILogicCfgReader* m_Items[kDropRules] = {};  // copies of the map's pointers
    ILogicCfgReader* m_Money[kDropRules] = {};
};

// The calling world core's manager; null off the world threads.
SDropRulesMgr* SGetDropRulesMgr();
