/*
 * Turns the text columns of the two inlay tables into parsed records at load time and binds
 * queryers to them. Each Reload lets the base class read the rows first and then builds its
 * records from them, by row for effect rules and by key for arrangements. A queryer takes the
 * calling core's current table, binds a row and keeps a pointer to the matching record, or null if
 * either step fails.
 */
#include "item/zor_iteminlaycfg.h"

#include <cstdio>

namespace {

constexpr SCompoundItemDesc kZeroDesc{0, 0, 0, 0, 0, 0, 0, 0, 0};

// An empty or unparsable text reads as nine zeros.
SCompoundItemDesc ParseOrZero(const char* text) {
    SCompoundItemDesc desc;
    return text[0] != '\0' && SItemCompoundRuleHelper::ParseTargetItemDesc(text, desc) ? desc : kZeroDesc;
}

}  // namespace

SItemInlayEffectArrangeCreator SItemInlayEffectArrange::m_Creator("./settings/item/inlayeffect.txt");

SItemInlayArrangeCreator SItemInlayArrange::m_Creator("./settings/item/inlay.txt");

bool SItemInlayEffectArrange::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    m_Rules.assign(size_t(GetRowNum()), SItemInlayStoneBuildData());
    for (int row = 0; row < GetRowNum(); ++row) {
        SItemInlayStoneBuildData& rule = m_Rules[size_t(row)];
        for (SCompoundItemDesc& place : rule.stoneFilters) place = kZeroDesc;
        // Parsed texts close up: if only columns 0 and 3 parse, they land in places 0 and 1 and
        // the count is 2.
        for (int s = 0; s < kInlayStoneFilters; ++s) {
            const char* text = GetStr(row, kInlayEffectStone0 + s);
            SCompoundItemDesc desc;
            if (text[0] != '\0' && SItemCompoundRuleHelper::ParseTargetItemDesc(text, desc))
                rule.stoneFilters[rule.stoneFilterNum++] = desc;
        }
        for (int k = 0; k < kInlayGradeStatuses; ++k) {
            const int32_t status = GetInt(row, kInlayEffectStatus0 + k);
            // Statuses keep their grade place, so statusNum is no bound for indexing: a single
            // status in column 2 gives statusNum 1 but sits at place 2.
            if (status <= 0) continue;
            rule.statusIds[k] = status;
            ++rule.statusNum;
        }
    }
    return true;
}

SItemInlayEffectArrangeQueryer::SItemInlayEffectArrangeQueryer(int ruleId) {
    const SItemInlayEffectArrange* table = SGetItemInlayEffectArrange();
    if (table == nullptr || ruleId < 1) return;
    if (table->GetRowQueryer(*this, ruleId - 1)) m_Data = table->GetItemInlayStoneBuildData(ruleId - 1);
}

std::string SItemInlayArrange::MakeKey(const int32_t (&groups)[kInlayArrangeGroups]) {
    char key[96];
    // The longest key fits: six numbers of up to 11 characters, five commas and the end mark make
    // 72 of the 96 bytes.
    snprintf(key, sizeof key, "%d,%d,%d,%d,%d,%d", groups[0], groups[1], groups[2], groups[3], groups[4],
             groups[5]);
    return key;
}

bool SItemInlayArrange::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // Emptied first so that keys from an earlier load don't linger beside the new rows.
    m_ByKey.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        int32_t groups[kInlayArrangeGroups];
        for (int g = 0; g < kInlayArrangeGroups; ++g) groups[g] = GetInt(row, kInlayArrangeGroup0 + g);
        SItemInlayArrangeBuildData data;
        data.row = row;
        for (int f = 0; f < kInlayArrangeFilters; ++f)
            data.filters[f] = ParseOrZero(GetStr(row, kInlayArrangeFilter0 + f));
        m_ByKey[MakeKey(groups)] = data;
    }
    return true;
}

const SItemInlayArrange::SItemInlayArrangeBuildData* SItemInlayArrange::GetBuildData(const char* key) const {
    if (key == nullptr) return nullptr;
    const auto it = m_ByKey.find(key);
    return it != m_ByKey.end() ? &it->second : nullptr;
}

SItemInlayArrangeQueryer::SItemInlayArrangeQueryer(const char* key) {
    const SItemInlayArrange* table = SGetItemInlayArrange();
    const SItemInlayArrange::SItemInlayArrangeBuildData* data =
        table != nullptr ? table->GetBuildData(key) : nullptr;
    // The record is kept only once its row is bound, so IsValid never reports a record without a
    // row.
    if (data != nullptr && table->GetRowQueryer(*this, data->row)) m_Data = data;
}
