// The NPC shop tables: "buysellinfo" ("./settings/item/buysell/info.txt", shop n on data row
// n - 1), then "buysell%d" (1..100, "./settings/item/buysell/%d.txt", item row i on data row
// i - 1): their start-up registration and the manager that holds one world core's readers and
// finds a shop's information row and item rows.
// The registration runs on the main thread at start-up; a manager is used on its core's
// thread.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfamily.h"
#include "config/zor_tabconfig.h"
#include "itemlist/zor_buysellcfgcols.h"

struct SItemTemplateId;

constexpr int kBuySellShops = 100;

// SBuysellPayType: what a shop's purchases are paid with.
enum SBuysellPayType : int32_t {
    kBuySellPayMoney = 0,
    kBuySellPayTaskVal = 1,
    kBuySellPayItem = 2,
    kBuySellPayContribute = 3,
    kBuySellPayVipScore = 4,
    kBuySellPayKinds = 5
};
constexpr int32_t buysell_style_normal = 0;
constexpr int32_t buysell_style_point = 1;
constexpr int32_t buysell_limit_style_null = -1;
constexpr int32_t buysell_limit_style_battlescore = 0;
constexpr int32_t buysell_limit_style_viplevel = 1;

// The two kinds of shop tables: plain tab tables of their columns.
class SBuysellInfoCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};
class SBuysellCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};
using SBuySellInfoCreator = STabTableCreator<SBuysellInfoCfg, &kBuySellInfoCols>;
using SBuySellItemSetCreator = STabTableCreator<SBuysellCfg, &kBuySellItemCols>;

// "buysellinfo", then the shops up to the first file the pak manager does not find.
int SGlobalRegShopCfg();

// An item row of a shop.
class SBuySellItemQueryer : public STabRowQueryer {
public:
    // Column 0 as a template id; false for an empty or unparsable cell.
    bool GetItemTemplate(SItemTemplateId& id) const;
};

class SBuySellShopMgr {
public:
    void RegSelf(SCfgReaderMap& map) {
        m_Info.RegSelf(map);
        m_Shops.RegSelf(map);
    }
    // The shop's information row; unbound for shop 0, past the table or past 100.
    STabRowQueryer GetShopInfo(int shop) const;
    // The shop's item row (1-based); unbound outside 1..100, for row 0, without a table or past it.
    SBuySellItemQueryer GetShopItemInfo(int shop, int row) const;
    int GetShopItemNum(int shop) const;
    bool IsValidShop(int shop) const;

private:
    const STabConfigHelper* InfoTable() const;
    const STabConfigHelper* ShopTable(int shop) const;

    SCfgFamilyReaders m_Info{"buysellinfo", 0, 1};
    SCfgFamilyReaders m_Shops{"buysell%d", 1, kBuySellShops};
};

// The calling world core's manager; null off the world threads.
SBuySellShopMgr* SGetBuySellShopMgr();
