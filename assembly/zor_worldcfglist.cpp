/*
 * Fills a world core's table list and gives access to it: the named slots are acquired first, then
 * each family manager adds its readers to the same map.
 */
#include "assembly/zor_worldcfglist.h"

#include "assembly/zor_cfglookup.h"

int SWorldCfgList::Init() {
    // A failure here returns before any manager has registered, so the managers are usable only
    // after a result of 1.
    if (m_Slots.Aquire(kSlotNames) == 0) return 0;
    m_PlayerLvCfgMgr.RegSelf(m_Slots.Readers());
    m_MapSpawnCfgMgr.RegSelf(m_Slots.Readers());
    m_MapTrapCfgMgr.RegSelf(m_Slots.Readers());
    // Start-up registers every template table before any list is made, so a table missing
    // here leaves only its slots empty.
    m_ItemTemplateMgr.RegSelf(m_Slots.Readers());
    m_BuySellShopMgr.RegSelf(m_Slots.Readers());
    m_MapReviveCfgMgr.RegSelf(m_Slots.Readers());
    m_MapAreaCfgMgr.RegSelf(m_Slots.Readers());
    m_CompoundShopCfgMgr.RegSelf(m_Slots.Readers());
    m_ItemUpgradeMainMgr.RegSelf(m_Slots.Readers());
    m_DropRulesMgr.RegSelf(m_Slots.Readers());
    m_CompoundRandomTabMgr.RegSelf(m_Slots.Readers());
    m_InstRwdMgr.RegSelf(m_Slots.Readers());
    m_ItemInlayEffectTabMgr.RegSelf(m_Slots.Readers());
    m_TaskRwdItemMgr.RegSelf(m_Slots.Readers());
    m_RechargeRankCfgMgr.RegSelf(m_Slots.Readers());
    m_PowerDropMgr.RegSelf(m_Slots.Readers());
    return 1;
}

SWorldCfgList* SGetWorldCfgList() {
    return SGetCoreCfgLists().world;
}

// The caller owns the list, which holds no readers until its Init runs.
std::unique_ptr<ICoreCfgList> SCreateWorldCfgList() {
    return std::make_unique<SWorldCfgList>();
}
