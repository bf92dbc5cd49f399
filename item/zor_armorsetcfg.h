// The armour tables: the armour mapping "./settings/item/armormapping.txt" ("armormapping",
// category n on data row n, giving the category's armour set) and the armour sets
// "./settings/item/armorset.txt" ("armorset", set n on data row n: the categories of its
// eleven parts, the status earned for each number of parts worn and their texts), with the
// row views that read them. Built on the loading thread, then read-only for every world core;
// a view is a short-lived object on the stack of the core that reads.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_armorsetcfgcols.h"

class SArmorMappingCfg;
using SArmorMappingCfgCreator = STabTableCreator<SArmorMappingCfg, &kArmorMappingCols>;

class SArmorMappingCfg : public STabConfigHelper {
public:
    static SArmorMappingCfgCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;
};

// One set's parts as the load found them: the number of parts and each position's category
// (0 for a position without a part; positions are kept, not compacted).
struct SArmorsetEntry {
    int32_t partNum = 0;
    int32_t cates[kArmorsetParts] = {};
};

class SArmorsetCfgs;
using SArmorsetCfgsCreator = STabTableCreator<SArmorsetCfgs, &kArmorsetCols>;

class SArmorsetCfgs : public STabConfigHelper {
public:
    static SArmorsetCfgsCreator m_Creator;

    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // Derives one entry per set row.
    bool Build();
    // The entry of row; null outside the table.
    const SArmorsetEntry* GetEntry(int row) const {
        return row >= 0 && size_t(row) < m_Entries.size() ? &m_Entries[size_t(row)] : nullptr;
    }

private:
    std::vector<SArmorsetEntry> m_Entries;
};

// The mapping row of a category (row category - 1) of the current table.
class SArmorMappingQueryer {
public:
    explicit SArmorMappingQueryer(unsigned int categoryId);
    bool IsValid() const { return m_Row.IsValid(); }
    // The armour set of the category; 0 for an invalid view.
    int32_t GetSetId() const { return IsValid() ? m_Row.GetInt(kArmorMappingSetId) : 0; }
    // The category's part name; empty for an invalid view.
    const char* GetPartName() const { return m_Row.GetStr(kArmorMappingName); }

private:
    STabRowQueryer m_Row;
};

// A set row of the current armour set table with its derived entry.
class SArmorsetQueryer {
public:
    // Points the view at set row setId - 1: false (and no entry) when the row does not exist.
    bool Reset(unsigned int setId);
    bool IsValid() const { return m_Entry != nullptr; }
    int GetTotalPartsNum() const { return m_Entry != nullptr ? m_Entry->partNum : 0; }
    // The category of part i 0..10, else 0.
    int GetCateIDByIdx(int i) const;
    // The status for n 1..11 parts when above 0, else 0.
    int GetCountStatusId(int n) const;
    // Text i 0..10 (of i + 1 parts), else empty.
    const char* GetAttrDesc(int i) const;

private:
    STabRowQueryer m_Row;
    const SArmorsetEntry* m_Entry = nullptr;
};

// The calling world core's current tables; null off the world threads.
SArmorMappingCfg* SGetArmorMappingCfg();
SArmorsetCfgs* SGetArmorsetCfgs();
