// The item rules not tied to one template: the item configuration
// "./settings/item/itemcfg.ini" (SItemCfg, "ItemCfg", 21 sections), the extended item
// configuration "./settings/item/itemexcfg.ini" (SItemExCfg, "ItemExCfg", 2 sections) and
// the random item groups "./settings/item/random_item.txt" (SRandomItemCfg, "random_item").
// Every value is read by position: an ini key by (section index, key index) in declaration
// order with numbered families expanded in place, a tab column by its index. A key missing
// from the file reads -1 (a string reads empty).
// Built on the loading thread, then read-only for every core; the accessors work on the
// runner threads.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemcfgcols.h"

class SItemCfg;
using SItemCfgCreator = SIniTableCreator<SItemCfg, &kItemCfgSections>;

class SItemCfg : public SIniConfigHelper {
public:
    static SItemCfgCreator m_Creator;

    SItemCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}

    // Offer kinds of the currency markets: i 0..3 and 0..5, else 0.
    int GetBuyMoneyType(int i) const {
        return i >= 0 && i <= 3 ? GetInt(kItemMoneyAuction, kItemBuyMoneyType0 + i) : 0;
    }
    int GetBuyIBType(int i) const {
        return i >= 0 && i <= 5 ? GetInt(kItemMoneyAuction, kItemBuyIBType0 + i) : 0;
    }
    // Member gains i 0..2: the template id texts and the count; empty or 0 otherwise.
    const char* GetMemberGainsItem(int i) const {
        return i >= 0 && i <= 2 ? GetStr(kItemMemberGains, kItemMemberGainsItem0 + i) : "";
    }
    int GetMemberGainsItemCnt(int i) const {
        return i >= 0 && i <= 2 ? GetInt(kItemMemberGains, kItemMemberGainsItemCnt0 + i) : 0;
    }
    const char* GetMemberChkItem(int i) const {
        return i >= 0 && i <= 2 ? GetStr(kItemMemberGains, kItemMemberCheckItem0 + i) : "";
    }
};

class SItemExCfg;
using SItemExCfgCreator = SIniTableCreator<SItemExCfg, &kItemExCfgSections>;

class SItemExCfg : public SIniConfigHelper {
public:
    static SItemExCfgCreator m_Creator;

    SItemExCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
};

constexpr int kRandomItemGroups = 100;

class SRandomItemCfg;
using SRandomItemCreator = STabTableCreator<SRandomItemCfg, &kRandomItemCols>;

// The random item rows (id n is row n - 1) and the 100 groups they form, rebuilt with
// every load.
class SRandomItemCfg : public STabConfigHelper {
public:
    static SRandomItemCreator m_Creator;

    SRandomItemCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    bool Reload(const ILogicCfg* previous) override;
    // Fills the groups from the rows: a row of group 1..100 adds its id to the group's list
    // and its weight to the group's total; other rows belong to no group.
    void Build();
    // An id of group 1..100 drawn by weight over the group's whole total; 0 for another
    // group, an empty group or a total of 0.
    uint32_t RandomItem(int group) const;
    // The group's member ids in row order; empty outside 1..100.
    const std::vector<uint32_t>& GetGroup(int group) const;
    int64_t GetGroupWeight(int group) const;

private:
    struct SGroup {
        std::vector<uint32_t> ids;
        int64_t total = 0;
    };
    SGroup m_Groups[kRandomItemGroups];
};

// A number drawn uniformly from 0 .. n - 1 for any n up to 2^45, from as many 15-bit draws
// of SLogicRand as it needs, redrawn while it falls in the uneven tail; 0 for n below 1.
int64_t SLogicRandWide(int64_t n);

// The calling core's current tables; null off the runner threads.
SItemCfg* SGetItemCfg();
// A value of the calling core's item configuration; -1 without one.
int32_t SItemCfgInt(int section, int key);
SItemExCfg* SGetItemExCfg();
SRandomItemCfg* SGetRandomItemCfg();
