#include "itemlist/zor_buysellshopmgr.h"

namespace {

SFamilyCreator g_BuySellInfoCreator;
SFamilyCreator g_BuySellCreators[kBuySellShops];

}  // namespace

int SGlobalRegShopCfg() {
    const SCfgFamilyRule info{
        "buysellinfo", "./settings/item/buysell/info.txt", 0, 0, kFileTestNone, false, kCfgLoadFirstPass};
    const SCfgFamilyRule shops{
        "buysell%d",      "./settings/item/buysell/%d.txt", 1, kBuySellShops, kFileTestPath, false,
        kCfgLoadFirstPass};
    return SRegCfgFamily(info, &g_BuySellInfoCreator) != 0 && SRegCfgFamily(shops, g_BuySellCreators) != 0
               ? 1
               : 0;
}
