// The numbered table families of the items: compound shops ("compoundinfo", then
// "compound%d" 1..100), enhancement per profession ("enhance_prof%d" 0..4), compound random
// tables ("compoundrandom%d" 1..4) and inlay effects ("inlayeffectcfg%d" 1..13): their start-up registrations
// and the managers that hold one world core's readers. Registrations run on the main thread at start-up; a
// manager is used on its core's thread.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfamily.h"
#include "config/zor_tabconfig.h"
#include "item/zor_compoundshop.h"
#include "item/zor_itemcfgfamiliescols.h"
#include "item/zor_itemupgradecfg.h"

constexpr int kUpgradeProfessions = 5;
// A player profession; 0..4 have enhancement tables.
using SProfessionType = int;
constexpr int kInlayEffects = 13;

// "compoundinfo", then the shops up to the first file the pak manager does not find.
int SGlobalRegCompoundShopCfg();
// All five professions, files untested (a missing one fails the load).
int SGlobalRegUpgradeMainMgr();
// Members whose file the pak manager finds, missing numbers skipped.
int SGlobalRegCompoundRandomCfg();
int SGlobalRegItemInlayEffectCfg();

class SItemUpgradeMainMgr : public SCfgFamilyReaders {
public:
    SItemUpgradeMainMgr() : SCfgFamilyReaders("enhance_prof%d", 0, kUpgradeProfessions) {}
};

// One inlay effect group: the inlay effect ids (rows of the inlay effect table) in file order.
class SItemInlayEffectCfg : public STabConfigHelper {
public:
    using STabConfigHelper::STabConfigHelper;
};

using SItemInlayEffectCfgCreator = STabTableCreator<SItemInlayEffectCfg, &kItemInlayEffectCfgCols>;

class SItemInlayEffectTabMgr : public SCfgFamilyReaders {
public:
    SItemInlayEffectTabMgr() : SCfgFamilyReaders("inlayeffectcfg%d", 1, kInlayEffects) {}

    bool IsValidInlayEffect(int group) const { return Group(group) != nullptr; }
    // The rows of group 1..13; 0 for another group or one without a table.
    int GetInlayEffectNum(int group) const {
        const STabConfigHelper* table = Group(group);
        return table != nullptr ? table->GetRowNum() : 0;
    }
    // The effect id of row index of the group; 0 out of range.
    int GetInlayEffectIDByIdx(int group, int index) const {
        const STabConfigHelper* table = Group(group);
        return table != nullptr && index >= 0 && index < table->GetRowNum()
                   ? table->GetInt(index, kInlayEffectCfgId)
                   : 0;
    }

private:
    const STabConfigHelper* Group(int group) const {
        return static_cast<const STabConfigHelper*>(GetCfg(group));
    }
};

// The calling world core's current "enhance_prof" table of profession 0..4; null for any
// other or off the world threads.
SItemUpgradeMainCfg* SGetUpgradeMainMgr(SProfessionType profession);
// The calling world core's managers; null off the world threads.
SItemInlayEffectTabMgr* SGetItemInlayEffectMgr();
