/*
 * Turns the loaded armour set rows into part entries and reads both armour tables through checked
 * views. A caller goes from a category to its set id with SArmorMappingQueryer, then needs a
 * successful Reset of SArmorsetQueryer before the getters give more than 0 or empty text.
 */
#include "item/zor_armorsetcfg.h"

#include <cstdio>

SArmorMappingCfgCreator SArmorMappingCfg::m_Creator("./settings/item/armormapping.txt");
SArmorsetCfgsCreator SArmorsetCfgs::m_Creator("./settings/item/armorset.txt");

bool SArmorsetCfgs::Reload(const ILogicCfg* previous) {
    // Build reads the rows the base has just loaded, so it runs second and is skipped when the
    // base fails.
    return STabConfigHelper::Reload(previous) && Build();
}

bool SArmorsetCfgs::Build() {
    std::vector<SArmorsetEntry> entries(static_cast<size_t>(GetRowNum()));
    for (int row = 0; row < GetRowNum(); ++row) {
        SArmorsetEntry& entry = entries[size_t(row)];
        for (int i = 0; i < kArmorsetParts; ++i) {
            const int32_t cate = GetInt(row, kArmorsetPartCate0 + i);
            // A skipped position keeps its 0: part cells 12, 0, 15 give partNum 2 with cates[0] =
            // 12 and cates[2] = 15.
            if (cate <= 0) continue;
            ++entry.partNum;
            entry.cates[i] = cate;
        }
    }
    m_Entries.swap(entries);
    return true;
}

SArmorMappingQueryer::SArmorMappingQueryer(unsigned int categoryId) {
    if (const SArmorMappingCfg* table = SGetArmorMappingCfg()) m_Row = table->GetIdRow(categoryId);
}

bool SArmorsetQueryer::Reset(unsigned int setId) {
    // Cleared first, so a failed Reset cannot leave the previous set in view.
    m_Row = STabRowQueryer();
    m_Entry = nullptr;
    const SArmorsetCfgs* table = SGetArmorsetCfgs();
    if (table == nullptr) return false;
    m_Row = table->GetIdRow(setId);
    if (!m_Row.IsValid()) return false;
    m_Entry = table->GetEntry(int(setId - 1));
    return m_Entry != nullptr;
}

int SArmorsetQueryer::GetCateIDByIdx(int i) const {
    return IsValid() && i >= 0 && i < kArmorsetParts ? m_Row.GetInt(kArmorsetPartCate0 + i) : 0;
}

int SArmorsetQueryer::GetCountStatusId(int n) const {
    if (!IsValid() || n < 1 || n > kArmorsetParts) return 0;
    // The count columns are consecutive: n = 3 reads the second column after kArmorsetCountEfId1.
    const int status = m_Row.GetInt(kArmorsetCountEfId1 + n - 1);
    return status > 0 ? status : 0;
}

const char* SArmorsetQueryer::GetAttrDesc(int i) const {
    return IsValid() && i >= 0 && i < kArmorsetParts ? m_Row.GetStr(kArmorsetEfDesc1 + i) : "";
}
