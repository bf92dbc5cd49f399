// SWorldCfgList: one world core's own reader of every table the world reads, by slot and
// by name, and the managers of the numbered families it reads. The slots are the world
// tables of assembly/tables.txt (SWorldCfgSlots). A reader switches to a reloaded table only
// when this list tells it to (UpdateAll, DoUpdate), which the core does between two passes,
// so the tables a core sees never change within a pass.
// Every operation runs on the owning core's thread; SGetWorldCfgList finds the calling
// thread's list (world runner threads only).
#pragma once

#include "assembly/zor_cfgtables.h"
#include "config/zor_cfgreadermap.h"
#include "item/zor_dropitemtemplate.h"
#include "item/zor_itemcfgfamilies.h"
#include "item/zor_itemtemplatemgr.h"
#include "itemlist/zor_buysellshopmgr.h"
#include "map/zor_mapcfgfamilies.h"
#include "pet/zor_powerdropmgr.h"
#include "player/zor_playerlvcfgmgr.h"
#include "server/zor_corecfglist.h"
#include "task/zor_taskcfgfamilies.h"
#include "task/zor_taskrwditemmgr.h"

class SWorldCfgList : public ICoreCfgList, public SWorldCfgSlots {
public:
    SWorldCfgList() = default;
    ~SWorldCfgList() override = default;
    SWorldCfgList(const SWorldCfgList&) = delete;
    SWorldCfgList& operator=(const SWorldCfgList&) = delete;

    // Acquires a reader of every slot from g_CfgMgr, then lets the managers acquire their
    // families' readers; 0 at the first slot name that is not registered (the readers
    // acquired before it stay in the map), else 1.
    int Init() override;
    // Switches the reader of name when a newer table is current; 0 for a null name, one the
    // list does not hold or a null reader, else 1.
    int DoUpdate(const char* name) { return m_Slots.DoUpdate(name); }
    void UpdateAll() override { m_Slots.UpdateAll(); }
    // Releases every reader and empties the map; the slots read null, the family managers
    // must not be used until the next Init.
    void Unit() override { m_Slots.Unit(); }

    // The slot's current table; null before Init reached the slot.
    ILogicCfg* GetCfg(SSlot slot) const { return m_Slots.GetCfg(slot); }
    ILogicCfgReader* GetReader(SSlot slot) const { return m_Slots.GetReader(slot); }

    SPlayerLvCfgMgr& GetPlayerLvCfgMgr() { return m_PlayerLvCfgMgr; }
    SMapSpawnCfgMgr& GetMapSpawnCfgMgr() { return m_MapSpawnCfgMgr; }
    SMapTrapCfgMgr& GetMapTrapCfgMgr() { return m_MapTrapCfgMgr; }
    SItemTemplateMgr& GetItemTemplateMgr() { return m_ItemTemplateMgr; }
    SBuySellShopMgr& GetBuySellShopMgr() { return m_BuySellShopMgr; }
    SMapReviveCfgMgr& GetMapReviveCfgMgr() { return m_MapReviveCfgMgr; }
    SMapAreaCfgMgr& GetMapAreaCfgMgr() { return m_MapAreaCfgMgr; }
    SCompoundShopCfgMgr& GetCompoundShopCfgMgr() { return m_CompoundShopCfgMgr; }
    SItemUpgradeMainMgr& GetItemUpgradeMainMgr() { return m_ItemUpgradeMainMgr; }
    SDropRulesMgr& GetDropRulesMgr() { return m_DropRulesMgr; }
    SCompoundRandomTabMgr& GetCompoundRandomTabMgr() { return m_CompoundRandomTabMgr; }
    SInstRwdMgr& GetInstRwdMgr() { return m_InstRwdMgr; }
    SItemInlayEffectTabMgr& GetItemInlayEffectTabMgr() { return m_ItemInlayEffectTabMgr; }
    STaskRwdItemMgr& GetTaskRwdItemMgr() { return m_TaskRwdItemMgr; }
    SRechargeRankCfgMgr& GetRechargeRankCfgMgr() { return m_RechargeRankCfgMgr; }
    SPowerDropMgr& GetPowerDropMgr() { return m_PowerDropMgr; }

private:
    SCfgSlots<kSlotNum> m_Slots;  // owns every reader of the slots and the managers
    SPlayerLvCfgMgr m_PlayerLvCfgMgr;
    SMapSpawnCfgMgr m_MapSpawnCfgMgr;
    SMapTrapCfgMgr m_MapTrapCfgMgr;
    SItemTemplateMgr m_ItemTemplateMgr;
    SBuySellShopMgr m_BuySellShopMgr;
    SMapReviveCfgMgr m_MapReviveCfgMgr;
    SMapAreaCfgMgr m_MapAreaCfgMgr;
    SCompoundShopCfgMgr m_CompoundShopCfgMgr;
    SItemUpgradeMainMgr m_ItemUpgradeMainMgr;
    SDropRulesMgr m_DropRulesMgr;
    SCompoundRandomTabMgr m_CompoundRandomTabMgr;
    SInstRwdMgr m_InstRwdMgr;
    SItemInlayEffectTabMgr m_ItemInlayEffectTabMgr;
    STaskRwdItemMgr m_TaskRwdItemMgr;
    SRechargeRankCfgMgr m_RechargeRankCfgMgr;
    SPowerDropMgr m_PowerDropMgr;
};

// The list of the world core running on the calling thread; null off the world threads.
SWorldCfgList* SGetWorldCfgList();
