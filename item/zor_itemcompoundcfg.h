// SItemCompoundRule: the compound rule table "./settings/item/compound.txt" (registered as
// "ItemCompund"), rule n on data row n: the rule's type, priority, operation status, source and
// material descriptions, result and life skill. Its build parses the descriptions once per load
// into one record per row and indexes the rule ids by type. SItemCompoundRuleQueryer reads one
// rule of the calling world core's current table for the length of one call. Built on the
// loading thread, then read-only for every world core.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemcompoundcfgcols.h"
#include "item/zor_itemcompoundrule.h"

// One rule's parsed descriptions; places past the material count hold nine zeros.
struct SItemCompoundRuleBuildData {
    SCompoundItemDesc src{0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t materialNum = 0;
    SCompoundItemDesc materials[kCompoundMaterials] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0}};
    int32_t condTypes[kCompoundMaterials] = {};
    int32_t cfgValues[kCompoundMaterials] = {};
    int32_t result[4] = {};  // genre, detail type, particular, level
};

class SItemCompoundRule;
using SItemCompoundRuleCreator = STabTableCreator<SItemCompoundRule, &kItemCompoundRuleCols>;

class SItemCompoundRule : public STabConfigHelper {
public:
    static SItemCompoundRuleCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // The records and the type index; false (the load fails) for a source text that does not
    // parse.
    bool Build();
    // The record of a data row; null outside the table.
    const SItemCompoundRuleBuildData* GetItemCompoundRuleBuildData(int row) const {
        return row >= 0 && size_t(row) < m_Records.size() ? &m_Records[size_t(row)] : nullptr;
    }
    // The rule ids of a type in row order; null for a type no rule has.
    const std::vector<uint32_t>* FindRule(int type) const {
        const auto it = m_Types.find(uint32_t(type));
        return it != m_Types.end() ? &it->second : nullptr;
    }

private:
    std::vector<SItemCompoundRuleBuildData> m_Records;  // fixed once built: queryers point in
    std::map<uint32_t, std::vector<uint32_t>> m_Types;
};

// The calling world core's current table; null off the world threads.
SItemCompoundRule* SGetItemCompoundRules();

// One rule of the calling core's current table; invalid for rule 0, a rule past the table or
// without a table. Made for one call, never kept.
class SItemCompoundRuleQueryer {
public:
    explicit SItemCompoundRuleQueryer(uint32_t ruleId);
    // Over a given table (tests and the shop sort, which run off the world list).
    SItemCompoundRuleQueryer(const SItemCompoundRule* table, uint32_t ruleId);

    bool IsValid() const { return m_Row.IsValid() && m_Data != nullptr; }
    const STabRowQueryer& Row() const { return m_Row; }
    int GetInt(int col) const { return m_Row.GetInt(col); }
    const char* GetStr(int col) const { return m_Row.GetStr(col); }

    const SCompoundItemDesc* GetSrcFilter() const;
    int GetMaterialFilterNum() const { return m_Data != nullptr ? m_Data->materialNum : 0; }
    const SCompoundItemDesc* GetMaterialFilter(int place) const;
    int GetMaterialConditionType(int place) const {
        return InMaterials(place) ? m_Data->condTypes[place] : 0;
    }
    int GetMaterialCfgVal(int place) const { return InMaterials(place) ? m_Data->cfgValues[place] : 0; }
    const int32_t* GetResultItem(int /*unused*/) const {
        return m_Data != nullptr ? m_Data->result : nullptr;
    }

private:
    bool InMaterials(int place) const {
        return m_Data != nullptr && place >= 0 && place < m_Data->materialNum;
    }

    STabRowQueryer m_Row;
    const SItemCompoundRuleBuildData* m_Data = nullptr;
};
