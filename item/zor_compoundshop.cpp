/*
 * Looks up compound shops, lists their rules in priority order and picks rows of the random
 * tables. RegSelf must run first, as the lookups go through the readers it collects. The order of
 * a shop is built on first use in Sorted and cached until a table pointer changes; a position in
 * it leads to a table row, and the cell getters take that row.
 */
#include "item/zor_compoundshop.h"

#include <algorithm>

#include "item/zor_itemcompoundcfg.h"

bool SRulePrioritySort(const SItemCompoundRule* rules, const SRulePriorityInfo& a,
                       const SRulePriorityInfo& b) {
    const SItemCompoundRuleQueryer qa(rules, a.ruleId);
    const SItemCompoundRuleQueryer qb(rules, b.ruleId);
    // A missing rule thus ties with both priority 10 and priority 20, though those two differ.
    // Sorting by this function alone would break the strict weak order std::stable_sort needs, so
    // Sorted separates missing rules first.
    if (!qa.IsValid() || !qb.IsValid()) return false;
    return qa.GetInt(kRulePriority) < qb.GetInt(kRulePriority);
}

void SCompoundShopCfgMgr::RegSelf(SCfgReaderMap& map) {
    m_Info.RegSelf(map);
    m_Shops.RegSelf(map);
    // The rule table's reader must already be in the map; otherwise m_Rules stays null and no
    // priorities can be read.
    const auto it = map.find("ItemCompund");
    m_Rules = it != map.end() ? it->second : nullptr;
}

STabRowQueryer SCompoundShopCfgMgr::GetShopInfo(int shop) const {
    const auto* info = static_cast<const STabConfigHelper*>(m_Info.GetCfg(0));
    if (info == nullptr || shop < 1 || shop > kCompoundShops) return {};
    return info->GetIdRow(uint32_t(shop));
}

bool SCompoundShopCfgMgr::IsValidShop(int shop) const {
    // A shop needs both its row in the shop list and a reader for its own rule table.
    return GetShopInfo(shop).IsValid() && m_Shops.GetReader(shop) != nullptr;
}

int SCompoundShopCfgMgr::GetShopRuleNum(int shop) {
    return shop >= 1 && shop <= kCompoundShops ? int(Sorted(shop).size()) : 0;
}

int SCompoundShopCfgMgr::GetShopRuleIdxByIdx(int shop, int position) {
    if (shop < 1 || shop > kCompoundShops) return 0;
    const std::vector<SRulePriorityInfo>& list = Sorted(shop);
    // Row 0 is also a real answer, so callers tell a bad position apart by checking it against
    // GetShopRuleNum.
    return position >= 0 && size_t(position) < list.size() ? list[size_t(position)].row : 0;
}

const char* SCompoundShopCfgMgr::GetShopRuleTagByIdx(int shop, int row) const {
    const STabConfigHelper* t = Shop(shop);
    return t != nullptr && row >= 0 && row < t->GetRowNum() ? t->GetStr(row, kShopRuleTag) : "";
}

int SCompoundShopCfgMgr::Cell(int shop, int row, int col, int missing) const {
    const STabConfigHelper* t = Shop(shop);
    return t != nullptr && row >= 0 && row < t->GetRowNum() ? t->GetInt(row, col) : missing;
}

const std::vector<SRulePriorityInfo>& SCompoundShopCfgMgr::Sorted(int shop) {
    // Unchecked index: callers must pass a shop in 1..kCompoundShops.
    SSorted& s = m_Sorted[shop - 1];
    const STabConfigHelper* table = Shop(shop);
    const ILogicCfg* rules = m_Rules != nullptr ? m_Rules->GetCfg() : nullptr;
    // Both pointers count, since new priorities in the rule table change the order even when the
    // shop's table stays the same.
    if (s.table == table && s.rules == rules) return s.entries;
    s.table = table;
    s.rules = rules;
    s.entries.clear();
    if (table == nullptr) return s.entries;
    for (int row = 0; row < table->GetRowNum(); ++row)
        s.entries.push_back({row, uint32_t(table->GetInt(row, kShopRuleId))});
    // Rows whose rule is missing go last so that the order stays strict.
    const auto* ruleTable = static_cast<const SItemCompoundRule*>(rules);
    // Stable, so equal priorities keep table order: priorities 30, 10, missing, 10 in rows 0..3
    // give rows 1, 3, 0, 2.
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [ruleTable](const SRulePriorityInfo& a, const SRulePriorityInfo& b) {
                         const bool va = SItemCompoundRuleQueryer(ruleTable, a.ruleId).IsValid();
                         const bool vb = SItemCompoundRuleQueryer(ruleTable, b.ruleId).IsValid();
                         if (va != vb) return va;
                         return SRulePrioritySort(ruleTable, a, b);
                     });
    return s.entries;
}

const char* SCompoundRandomTabMgr::GetRandomItemByIdx(int table, int row) const {
    const STabConfigHelper* t = Table(table);
    return t != nullptr && row >= 0 && row < t->GetRowNum() ? t->GetStr(row, kRandomItem) : nullptr;
}

int SCompoundRandomTabMgr::ChooseRow(int table, int32_t value) const {
    const int n = GetRandomItemNum(table);
    for (int i = 0; i < n; ++i) {
        // Area cells 0, 40, 100 send 39 to row 0 and 40 to row 1. A value of 100 gives -1, because
        // the end after the last row reads as 0.
        if (GetRandomItemValByIdx(table, i) <= value && value < GetRandomItemValByIdx(table, i + 1)) return i;
    }
    return -1;
}
