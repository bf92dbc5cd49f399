/*
 * Registers the numbered drop tables at start-up, parses their rows on load and hands out the
 * current table of a rule by id. Registration has to come before RegSelf, which collects only
 * readers that exist by then. A caller then gets a table from the manager, rolls with FindRow and
 * reads the item id or the money bounds of that row.
 */
#include "item/zor_dropitemtemplate.h"

#include <cstdio>

#include "config/zor_cfgfamily.h"
#include "config/zor_cfgfile.h"

namespace {

SDropItemRuleCreator g_DropItemCreators[kDropRules];
SDropMoneyRuleCreator g_DropMoneyCreators[kDropRules];

template <class T>
int FindRangeRow(const T& table, int lowCol, int highCol, int roll) {
    for (int r = 0; r < table.GetRowNum(); ++r) {
        // The low end is excluded and the high end included, so neighbours can share a bound: with
        // rows 0..3000 and 3000..10000, roll 3000 hits the first, 3001 the second and 0 neither.
        if (table.GetInt(r, lowCol) < roll && roll <= table.GetInt(r, highCol)) return r;
    }
    return -1;
}

// Acquires the readers of nameFmt 1..500 that are registered.
void AquireRules(const char* nameFmt, SCfgReaderMap& map, ILogicCfgReader* (&slots)[kDropRules]) {
    char name[32];
    for (int n = 1; n <= kDropRules; ++n) {
        snprintf(name, sizeof(name), nameFmt, n);
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(name) : nullptr;
        slots[n - 1] = reader;
        if (reader == nullptr) continue;
        ILogicCfgReader*& entry = map[name];
        // The map holds one acquired reader per name, so the one being replaced is released; the
        // slot is only a copy and is not released separately.
        if (entry != nullptr) entry->Release();
        entry = reader;
    }
}

template <class T>
T* RuleOf(ILogicCfgReader* const (&slots)[kDropRules], unsigned int id) {
    // Id 0 wraps to the largest unsigned value and fails the range check below.
    const unsigned int slot = id - 1;
    if (slot >= unsigned(kDropRules) || slots[slot] == nullptr) return nullptr;
    // The table is fetched from the reader on every call, not stored, so a reload is picked up.
    return static_cast<T*>(slots[slot]->GetCfg());
}

}  // namespace

bool SDropItemRule::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SDropItemRule::Build() {
    m_Ids.assign(size_t(GetRowNum()), SItemTemplateId());
    for (int r = 0; r < GetRowNum(); ++r) {
        const char* text = GetStr(r, kDropItemId);
        // The row keeps its default id, so m_Ids stays aligned with the table rows.
        if (*text == '\0') continue;
        if (SItemTemplateScanId(text, m_Ids[size_t(r)]) == 0) {
            SSetCfgLoadCause(std::string("a drop rule's item id is not a template id: ") + text);
            return false;
        }
    }
    return true;
}

int SDropItemRule::FindRow(int roll) const {
    return FindRangeRow(*this, kDropItemWeightLow, kDropItemWeightHigh, roll);
}

int SDropMoneyRule::FindRow(int roll) const {
    return FindRangeRow(*this, kDropMoneyLow, kDropMoneyHigh, roll);
}

int SDropMoneyRule::Amount(int row, int firstParam, int level) const {
    // Parameters 50, 20, 100 at level 10 give base 10 * 20 + 100 = 300 and amount 300 * 50 / 100 =
    // 150. The 64-bit base keeps the product from overflowing int, and dividing last loses only
    // the final fraction.
    const int64_t base = int64_t(level) * GetInt(row, firstParam + 1) + GetInt(row, firstParam + 2);
    return int(base * GetInt(row, firstParam) / 100);
}

int SGlobalRegDropRuleCfg() {
    const SCfgFamilyRule items{
        "dropitem%d",     "./settings/item/drop/dropitem%d.txt", 1, kDropRules, kFileTestOpen, false,
        kCfgLoadFirstPass};
    const SCfgFamilyRule money{
        "dropmoney%d",    "./settings/item/drop/dropmoney%d.txt", 1, kDropRules, kFileTestOpen, false,
        kCfgLoadFirstPass};
    // The money tables are not registered when the item tables fail.
    return SRegCfgFamily(items, g_DropItemCreators) != 0 && SRegCfgFamily(money, g_DropMoneyCreators) != 0
               ? 1
               : 0;
}

void SDropRulesMgr::RegSelf(SCfgReaderMap& map) {
    AquireRules("dropitem%d", map, m_Items);
    AquireRules("dropmoney%d", map, m_Money);
}

SDropItemRule* SDropRulesMgr::GetDropItemRule(unsigned int id) const {
    return RuleOf<SDropItemRule>(m_Items, id);
}

SDropMoneyRule* SDropRulesMgr::GetDropMoneyRule(unsigned int id) const {
    return RuleOf<SDropMoneyRule>(m_Money, id);
}
