// The accessors of the lists that take arguments or reach a family manager, declared beside
// what they return in their subsystems.
#include "assembly/zor_cfglookup.h"
#include "map/zor_objtemplatecfg.h"

namespace {

// A manager of the calling world core's list; null off the world threads.
template <class M>
M* WorldMgr(M& (SWorldCfgList::*get)()) {
    // The list is looked up on each call and the result points into it, so the manager belongs to
    // the calling core and another core must fetch its own.
    SWorldCfgList* list = SGetWorldCfgList();
    return list != nullptr ? &(list->*get)() : nullptr;
}

// The current table of member id of a family of tab tables; null without one.
STabConfigHelper* FamilyTable(const SCfgFamilyReaders* family, int id) {
    // The cast is unchecked: a family passed here must hold nothing but tab tables. A null from
    // GetCfg stays null.
    return family != nullptr ? static_cast<STabConfigHelper*>(family->GetCfg(id)) : nullptr;
}

// The table of map template id of a map family of the calling world core.
template <class M>
auto WorldMapTable(M& (SWorldCfgList::*get)(), unsigned int id) {
    // The return type follows from M's own GetCfg, which lets the map accessors below share this
    // body while each returns its own table type.
    const M* family = WorldMgr(get);
    return family != nullptr ? family->GetCfg(id) : nullptr;
}

}  // namespace

// Ids count from 1 and rows from 0, so id 1 reads row 0 and id 7 reads row 6. Id 0 is turned away
// first, because 0 - 1 in unsigned arithmetic wraps to 4294967295. It yields a default template,
// as does a thread without a world list.
SObjTemplate SGetObjTemplate(unsigned int id) {
    const SWorldCfgList* list = SGetWorldCfgList();
    if (id == 0 || list == nullptr) return SObjTemplate();
    return SObjTemplate(list->GetReader(SWorldCfgList::kObj), int(id - 1));
}

// The one accessor here that also serves the center: the world list is taken if the calling core
// has one, else the center's, and off the cores the result is null.
SMapSpawnCfg* SGetMapSpawnCfg(unsigned int id) {
    const SCoreCfgLists lists = SGetCoreCfgLists();
    const SMapSpawnCfgMgr* family = lists.world != nullptr    ? &lists.world->GetMapSpawnCfgMgr()
                                    : lists.center != nullptr ? &lists.center->GetMapSpawnCfgMgr()
                                                              : nullptr;
    return family != nullptr ? family->GetCfg(id) : nullptr;
}

SMapAreaCfg* SGetMapAreaCfg(unsigned int id) {
    return WorldMapTable(&SWorldCfgList::GetMapAreaCfgMgr, id);
}

SMapReviveCfg* SGetMapReviveCfg(unsigned int id) {
    return WorldMapTable(&SWorldCfgList::GetMapReviveCfgMgr, id);
}

SMapTrapCfg* SGetMapTrapCfg(unsigned int id) {
    return WorldMapTable(&SWorldCfgList::GetMapTrapCfgMgr, id);
}

// The profession's value is used directly as the member id within the family.
SItemUpgradeMainCfg* SGetUpgradeMainMgr(SProfessionType profession) {
    return static_cast<SItemUpgradeMainCfg*>(
        FamilyTable(WorldMgr(&SWorldCfgList::GetItemUpgradeMainMgr), profession));
}

SPlayerLvCfg* SGetPlayerLvTable(SProfessionType profession, SRoleSkillSeries series) {
    const SPlayerLvCfgMgr* mgr = WorldMgr(&SWorldCfgList::GetPlayerLvCfgMgr);
    return mgr != nullptr ? mgr->GetLvCfg(profession, series) : nullptr;
}

// The row count serves as the highest level because level n sits on row n - 1: a table of 80 rows
// ends at level 80. Without a table the answer is 0.
int SGetPlayerMaxLv(SProfessionType profession, SRoleSkillSeries series) {
    const STabConfigHelper* table = SGetPlayerLvTable(profession, series);
    return table != nullptr ? table->GetRowNum() : 0;
}

// Level 1 reads row 0 and level 60 reads row 59. Without a table the queryer comes back as
// constructed, bound to no row.
SPlayerLvCfgQueyer SGetPlayerLvCfg(SProfessionType profession, SRoleSkillSeries series, int level) {
    SPlayerLvCfgQueyer q;
    const STabConfigHelper* table = SGetPlayerLvTable(profession, series);
    if (table != nullptr) table->GetRowQueryer(q, level - 1);
    return q;
}

SItemTemplate SGetItemTemplate(const SItemTemplateId& id) {
    const SItemTemplateMgr* mgr = WorldMgr(&SWorldCfgList::GetItemTemplateMgr);
    return mgr != nullptr ? mgr->GetTemplate(id) : SItemTemplate();
}

SItemRandomBatchSet* SGetItemRandomBatch(const SItemTemplateId& id) {
    const SItemTemplateMgr* mgr = WorldMgr(&SWorldCfgList::GetItemTemplateMgr);
    return mgr != nullptr ? mgr->GetRandomBatch(id) : nullptr;
}

// False covers both a thread without a world list and a reload that failed.
bool SReloadWorldItemScripts() {
    const SItemTemplateMgr* mgr = WorldMgr(&SWorldCfgList::GetItemTemplateMgr);
    return mgr != nullptr && mgr->ReloadItemExtraScripts();
}

// This accessor and those below return the manager itself, not a table, and null off the world
// threads.
SInstRwdMgr* SGetInstRwdMgr() {
    return WorldMgr(&SWorldCfgList::GetInstRwdMgr);
}

SCompoundShopCfgMgr* SGetCompoundShopMgr() {
    return WorldMgr(&SWorldCfgList::GetCompoundShopCfgMgr);
}

SDropRulesMgr* SGetDropRulesMgr() {
    return WorldMgr(&SWorldCfgList::GetDropRulesMgr);
}

SCompoundRandomTabMgr* SGetCompoundRandomMgr() {
    return WorldMgr(&SWorldCfgList::GetCompoundRandomTabMgr);
}

SItemInlayEffectTabMgr* SGetItemInlayEffectMgr() {
    return WorldMgr(&SWorldCfgList::GetItemInlayEffectTabMgr);
}

SPowerDropMgr* SGetPowerDropMgr() {
    return WorldMgr(&SWorldCfgList::GetPowerDropMgr);
}

STaskRwdItemMgr* SGetTaskRwdItemMgr() {
    return WorldMgr(&SWorldCfgList::GetTaskRwdItemMgr);
}

SRechargeRankCfgMgr* SGetRechargeRankCfgMgr() {
    return WorldMgr(&SWorldCfgList::GetRechargeRankCfgMgr);
}

SBuySellShopMgr* SGetBuySellShopMgr() {
    return WorldMgr(&SWorldCfgList::GetBuySellShopMgr);
}
