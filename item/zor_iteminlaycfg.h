// The inlay tables under "./settings/item/": the inlay effect rules ("InlayEffect", rule n is
// data row n - 1: up to six stone descriptions the inlaid stones must fit and a status per
// stone grade 1..5) and the inlay arrangements ("ItemInlay", found by the key of their six
// group ids: up to three target filters, the status ids read through the row). Each table
// keeps its build records in place while it is in use, since queryers point into them. Built
// on the loading thread, then read-only; a queryer is made for one call on a world core.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_iteminlaycfgcols.h"

// One effect rule: its parsed stone descriptions compacted from place 0 (the rest nine zeros)
// and its status ids by grade place (0 for none, not compacted).
struct SItemInlayStoneBuildData {
    int32_t stoneFilterNum = 0;
    SCompoundItemDesc stoneFilters[kInlayStoneFilters];
    int32_t statusNum = 0;
    int32_t statusIds[kInlayGradeStatuses] = {};
};

class SItemInlayEffectArrange;
using SItemInlayEffectArrangeCreator = STabTableCreator<SItemInlayEffectArrange, &kItemInlayEffectCols>;

class SItemInlayEffectArrange : public STabConfigHelper {
public:
    static SItemInlayEffectArrangeCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // Null for a row outside the table.
    const SItemInlayStoneBuildData* GetItemInlayStoneBuildData(int row) const {
        return row >= 0 && size_t(row) < m_Rules.size() ? &m_Rules[size_t(row)] : nullptr;
    }

private:
    std::vector<SItemInlayStoneBuildData> m_Rules;
};

// The calling world core's current rule of an id, bound for one call.
class SItemInlayEffectArrangeQueryer : public STabRowQueryer {
public:
    explicit SItemInlayEffectArrangeQueryer(int ruleId);
    bool IsValid() const { return STabRowQueryer::IsValid() && m_Data != nullptr; }
    int GetStoneFilterNum() const { return m_Data != nullptr ? m_Data->stoneFilterNum : 0; }
    // Null when not valid or for a place outside 0..5.
    const SCompoundItemDesc* GetStoneFilter(int place) const {
        return IsValid() && place >= 0 && place < kInlayStoneFilters ? &m_Data->stoneFilters[place] : nullptr;
    }
    int GetInlayStatusNum() const { return IsValid() ? m_Data->statusNum : 0; }
    int32_t GetInlayStatusID(int place) const {
        return IsValid() && place >= 0 && place < kInlayGradeStatuses ? m_Data->statusIds[place] : 0;
    }

private:
    const SItemInlayStoneBuildData* m_Data = nullptr;
};

class SItemInlayArrange;
using SItemInlayArrangeCreator = STabTableCreator<SItemInlayArrange, &kItemInlayArrangeCols>;

class SItemInlayArrange : public STabConfigHelper {
public:
    struct SItemInlayArrangeBuildData {
        int32_t row = 0;
        SCompoundItemDesc filters[kInlayArrangeFilters];
    };

    static SItemInlayArrangeCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    // The key of six group ids, each written in decimal and separated by ",", so that
    // 1,23,4,5,6,7 and 12,3,4,5,6,7 stay apart.
    static std::string MakeKey(const int32_t (&groups)[kInlayArrangeGroups]);
    bool Reload(const ILogicCfg* previous) override;
    // Null for a null or unknown key; a later row of the same key replaces an earlier one.
    const SItemInlayArrangeBuildData* GetBuildData(const char* key) const;

private:
    std::map<std::string, SItemInlayArrangeBuildData> m_ByKey;
};

// The calling world core's current arrangement of a key, bound for one call.
class SItemInlayArrangeQueryer : public STabRowQueryer {
public:
    explicit SItemInlayArrangeQueryer(const char* key);
    bool IsValid() const { return STabRowQueryer::IsValid() && m_Data != nullptr; }
    // Nine zeros for an empty or unparsable column; null when not valid or outside 0..2.
    const SCompoundItemDesc* GetTargetFilter(int place) const {
        return IsValid() && place >= 0 && place < kInlayArrangeFilters ? &m_Data->filters[place] : nullptr;
    }

private:
    const SItemInlayArrange::SItemInlayArrangeBuildData* m_Data = nullptr;
};

// The calling world core's current tables; null off the world threads.
SItemInlayEffectArrange* SGetItemInlayEffectArrange();
SItemInlayArrange* SGetItemInlayArrange();
