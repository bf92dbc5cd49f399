#include "item/zor_itemcfgfamilies.h"

namespace {

SCompoundShopInfoCreator g_CompoundInfoCreator;
SCompoundShopCfgCreator g_CompoundCfgCreator[kCompoundShops];
SItemUpgradeMainCreator gProfUpgradeCreator[kUpgradeProfessions];
SCompoundItemRandomCreator g_CompoundRandomCfgCreator[kCompoundRandoms];
SItemInlayEffectCfgCreator g_InlayEffectCreators[kInlayEffects];

}  // namespace

int SGlobalRegCompoundShopCfg() {
    const SCfgFamilyRule info{
        "compoundinfo", "./settings/item/compound/info.txt", 0, 0, kFileTestNone, false, kCfgLoadFirstPass};
    const SCfgFamilyRule shops{
        "compound%d",     "./settings/item/compound/%d.txt", 1, kCompoundShops, kFileTestPath, false,
        kCfgLoadFirstPass};
    return SRegCfgFamily(info, &g_CompoundInfoCreator) != 0 && SRegCfgFamily(shops, g_CompoundCfgCreator) != 0
               ? 1
               : 0;
}

int SGlobalRegUpgradeMainMgr() {
    const SCfgFamilyRule rule{"enhance_prof%d",
                              "./settings/item/enhance_main%d.txt",
                              0,
                              kUpgradeProfessions - 1,
                              kFileTestNone,
                              false,
                              kCfgLoadFirstPass};
    return SRegCfgFamily(rule, gProfUpgradeCreator);
}

int SGlobalRegCompoundRandomCfg() {
    const SCfgFamilyRule rule{
        "compoundrandom%d", "./settings/item/compound/random%d.txt", 1, kCompoundRandoms, kFileTestPath, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_CompoundRandomCfgCreator);
}

int SGlobalRegItemInlayEffectCfg() {
    const SCfgFamilyRule rule{
        "inlayeffectcfg%d", "./settings/item/inlayeffectcfg%d.txt", 1, kInlayEffects, kFileTestPath, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_InlayEffectCreators);
}
