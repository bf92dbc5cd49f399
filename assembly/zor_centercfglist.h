// SCenterCfgList: the center core's own reader of every table the center reads, by slot
// and by name, and its readers of the spawn family. The slots are the center tables of
// assembly/tables.txt (SCenterCfgSlots); a table both lists hold has the same slot name in
// both. Switched between two center passes by the live update (UpdateAll), like a world
// core's list.
// Every operation runs on the center core's thread; SGetCenterCfgList returns the list of
// the process's center core and is meant for code that runs there.
#pragma once

#include "assembly/zor_cfgtables.h"
#include "config/zor_cfgreadermap.h"
#include "map/zor_mapcfgfamilies.h"
#include "server/zor_corecfglist.h"

class SCenterCfgList : public ICoreCfgList, public SCenterCfgSlots {
public:
    SCenterCfgList() = default;
    ~SCenterCfgList() override = default;
    SCenterCfgList(const SCenterCfgList&) = delete;
    SCenterCfgList& operator=(const SCenterCfgList&) = delete;

    // As SWorldCfgList's operations of the same names, over the center's slots and the
    // spawn manager.
    int Init() override;
    int DoUpdate(const char* name) { return m_Slots.DoUpdate(name); }
    void UpdateAll() override { m_Slots.UpdateAll(); }
    void Unit() override { m_Slots.Unit(); }

    ILogicCfg* GetCfg(SSlot slot) const { return m_Slots.GetCfg(slot); }
    SMapSpawnCfgMgr& GetMapSpawnCfgMgr() { return m_MapSpawnCfgMgr; }

private:
    SCfgSlots<kSlotNum> m_Slots;  // owns every reader of the slots and the manager
    SMapSpawnCfgMgr m_MapSpawnCfgMgr;
};

// The list of the process's center core (g_CenterCore); null without one.
SCenterCfgList* SGetCenterCfgList();
