// SWorldCfgList: one core's readers of the game tables, one per table name, acquired at
// core start and switched between two passes of the core's loop. So far it holds the
// tables of the server's own texts, "StringRes", "scriptres" and "TextFilter", and
// "PlayerCfg2", which holds the game branch.
// Every operation runs on the owning core's thread.
#pragma once

#include <map>
#include <string>

#include "config/zor_logiccfg.h"

class SWorldCfgList {
public:
    enum SSlot { kStringRes, kToolTxt, kPlayerCfg2, kTextFilter, kSlotNum };

    SWorldCfgList() = default;
    ~SWorldCfgList() = default;
    SWorldCfgList(const SWorldCfgList&) = delete;
    SWorldCfgList& operator=(const SWorldCfgList&) = delete;

    // Acquires a reader of every slot from g_CfgMgr; 0 at the first unregistered name
    // (the readers acquired so far stay).
    int Init();
    // Switches the reader of name when a newer table is current; 0 for a null name or one
    // the list does not hold, else 1.
    int DoUpdate(const char* name);
    // Switches every reader that has a newer table.
    void UpdateAll();
    // Releases every reader; the slots read null until the next Init.
    void Unit();

    // The slot's current table; null without a reader.
    ILogicCfg* GetCfg(SSlot slot) const {
        return m_Slots[slot] != nullptr ? m_Slots[slot]->GetCfg() : nullptr;
    }

private:
    ILogicCfgReader* m_Slots[kSlotNum] = {};
    std::map<std::string, ILogicCfgReader*> m_Readers;  // owns the readers
};
