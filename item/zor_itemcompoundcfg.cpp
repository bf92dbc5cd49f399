/*
 * Builds the compound rule table in memory and answers queries for one rule. A reload reads the
 * rows, then parses them into records and an index from type to rule ids. A queryer picks a rule's
 * row and its record together, and its filter getters give null where a description asks for
 * nothing.
 */
#include "item/zor_itemcompoundcfg.h"

#include <cstdio>
#include <string>

SItemCompoundRuleCreator SItemCompoundRule::m_Creator("./settings/item/compound.txt");

bool SItemCompoundRule::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SItemCompoundRule::Build() {
    std::vector<SItemCompoundRuleBuildData> records(static_cast<size_t>(GetRowNum()));
    std::map<uint32_t, std::vector<uint32_t>> types;
    for (int row = 0; row < GetRowNum(); ++row) {
        SItemCompoundRuleBuildData& r = records[size_t(row)];
        const char* src = GetStr(row, kRuleSrcItem);
        // An empty source text is allowed and leaves the nine zeros, which GetSrcFilter reports as
        // null.
        if (src[0] != '\0' && !SItemCompoundRuleHelper::ParseTargetItemDesc(src, r.src)) return false;
        for (int k = 0; k < kCompoundMaterials; ++k) {
            const char* text = GetStr(row, kRuleMaterial0 + k);
            if (text[0] == '\0') continue;
            // Filled places close up: with only columns 0 and 2 filled, the materials land at
            // places 0 and 1, each with its own value and condition.
            const int n = r.materialNum;
            // The numbers sit at the next place; a description that does not parse leaves
            // them there for the next material to overwrite.
            r.cfgValues[n] = GetInt(row, kRuleCfgValue0 + k);
            r.condTypes[n] = GetInt(row, kRuleCondType0 + k);
            if (SItemCompoundRuleHelper::ParseTargetItemDesc(text, r.materials[n])) ++r.materialNum;
        }
        const char* result = GetStr(row, kRuleResultItem);
        if (result[0] != '\0')
            sscanf(result, "%d,%d,%d,%d", &r.result[0], &r.result[1], &r.result[2], &r.result[3]);
        // Rule ids start at 1, so row 0 is rule 1; the queryer subtracts the 1 again.
        types[uint32_t(GetInt(row, kRuleType))].push_back(uint32_t(row + 1));
    }
    // The members change only after every row has passed, so a failed build leaves them as they
    // were.
    m_Records = std::move(records);
    m_Types = std::move(types);
    return true;
}

SItemCompoundRuleQueryer::SItemCompoundRuleQueryer(uint32_t ruleId)
    : SItemCompoundRuleQueryer(SGetItemCompoundRules(), ruleId) {}

SItemCompoundRuleQueryer::SItemCompoundRuleQueryer(const SItemCompoundRule* table, uint32_t ruleId) {
    if (table == nullptr) return;
    m_Row = table->GetIdRow(ruleId);
    if (m_Row.IsValid()) m_Data = table->GetItemCompoundRuleBuildData(int(ruleId - 1));
}

namespace {

const SCompoundItemDesc* NonZero(const SCompoundItemDesc& desc) {
    return SItemCompoundRuleHelper::ItemDescIsValid(desc) ? &desc : nullptr;
}

}  // namespace

const SCompoundItemDesc* SItemCompoundRuleQueryer::GetSrcFilter() const {
    return m_Data != nullptr ? NonZero(m_Data->src) : nullptr;
}

const SCompoundItemDesc* SItemCompoundRuleQueryer::GetMaterialFilter(int place) const {
    return InMaterials(place) ? NonZero(m_Data->materials[place]) : nullptr;
}
