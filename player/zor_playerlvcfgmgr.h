// The player level tables "PlayerLv%d%d" (profession 0..4, skill series 0), one per
// profession, "./settings/player/playerlv/levelup_%d_%d.txt": their start-up registration
// and the manager that holds one world core's readers.
// The registration runs on the main thread at start-up; a manager is used on its core's
// thread.
#pragma once

#include "config/zor_cfgfamily.h"

constexpr int kProfessionNum = 5;

// Registers all five without testing the files (a missing one fails the load); first pass.
int SGlobalRegPlayerLvCfg();

class SPlayerLvCfgMgr {
public:
    void RegSelf(SCfgReaderMap& map) { m_Readers.RegSelf(map); }
    // The current level table of profession 0..4 and series 0; null for any other.
    STabConfigHelper* GetLvCfg(int profession, int series) const {
        return series == 0 ? static_cast<STabConfigHelper*>(m_Readers.GetCfg(profession)) : nullptr;
    }

private:
    SCfgFamilyReaders m_Readers{"PlayerLv%d0", 0, kProfessionNum};
};

// The row count of the calling world core's level table of profession 0..4 and series 0;
// 0 for others or off the world threads.
int SGetPlayerMaxLv(int profession, int series);
// A queryer on row level - 1 of that table; an empty one without such a table or row.
STabRowQueryer SGetPlayerLvCfg(int profession, int series, int level);
