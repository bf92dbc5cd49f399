/*
 * Registers the shop tables at start-up and turns 1-based shop and item numbers into rows of them.
 * Lookups go through InfoTable or ShopTable, which ask the reader families for the table on each
 * call instead of keeping a pointer. A number out of range is no error: the caller gets an unbound
 * queryer, a count of 0 or false.
 */
#include "itemlist/zor_buysellshopmgr.h"

#include "item/zor_itemtemplateid.h"

namespace {

SBuySellInfoCreator g_BuySellInfoCreator;
SBuySellItemSetCreator g_BuySellCreators[kBuySellShops];

// The cast is unchecked, so a family read here must be registered with a creator of
// STabConfigHelper tables.
const STabConfigHelper* TableOf(const SCfgFamilyReaders& readers, int n) {
    return static_cast<const STabConfigHelper*>(readers.GetCfg(n));
}

}  // namespace

int SGlobalRegShopCfg() {
    const SCfgFamilyRule info{
        "buysellinfo", "./settings/item/buysell/info.txt", 0, 0, kFileTestNone, false, kCfgLoadFirstPass};
    const SCfgFamilyRule shops{
        "buysell%d",      "./settings/item/buysell/%d.txt", 1, kBuySellShops, kFileTestPath, false,
        kCfgLoadFirstPass};
    // If the information table fails to register, the shops are not tried.
    return SRegCfgFamily(info, &g_BuySellInfoCreator) != 0 && SRegCfgFamily(shops, g_BuySellCreators) != 0
               ? 1
               : 0;
}

bool SBuySellItemQueryer::GetItemTemplate(SItemTemplateId& id) const {
    const char* text = GetStr(kShopItemTemplate);
    return text != nullptr && text[0] != '\0' && SItemTemplateStr2Id(text, id);
}

const STabConfigHelper* SBuySellShopMgr::InfoTable() const {
    return TableOf(m_Info, 0);
}

const STabConfigHelper* SBuySellShopMgr::ShopTable(int shop) const {
    return shop >= 1 && shop <= kBuySellShops ? TableOf(m_Shops, shop) : nullptr;
}

STabRowQueryer SBuySellShopMgr::GetShopInfo(int shop) const {
    STabRowQueryer q;
    const STabConfigHelper* info = InfoTable();
    // With 3 information rows, shop 3 reads data row 2 and shop 4 stays unbound.
    if (info != nullptr && shop >= 1 && shop <= kBuySellShops && shop <= info->GetRowNum())
        info->GetRowQueryer(q, shop - 1);
    return q;
}

SBuySellItemQueryer SBuySellShopMgr::GetShopItemInfo(int shop, int row) const {
    SBuySellItemQueryer q;
    const STabConfigHelper* table = ShopTable(shop);
    if (table != nullptr && row >= 1 && row <= table->GetRowNum()) table->GetRowQueryer(q, row - 1);
    return q;
}

int SBuySellShopMgr::GetShopItemNum(int shop) const {
    const STabConfigHelper* table = ShopTable(shop);
    return table != nullptr ? table->GetRowNum() : 0;
}

bool SBuySellShopMgr::IsValidShop(int shop) const {
    const STabConfigHelper* info = InfoTable();
    return info != nullptr && shop >= 1 && shop <= kBuySellShops && shop <= info->GetRowNum() &&
           ShopTable(shop) != nullptr;
}
