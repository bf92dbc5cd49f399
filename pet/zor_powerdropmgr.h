// The power drop tables "powerdrop%d" (1..5, "./settings/npc/powerdrop%d.txt", drop table n
// for offering NPC n): their start-up registration and the manager that holds one world
// core's readers. The registration runs on the main thread at start-up; a manager is used on
// its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"
#include "pet/zor_powercfg.h"

constexpr int kPowerDrops = 5;

// Members up to the first file that does not open; first load pass.
int SGlobalRegPowerDropCfg();

class SPowerDropMgr : public SCfgFamilyReaders {
public:
    SPowerDropMgr() : SCfgFamilyReaders("powerdrop%d", 1, kPowerDrops, false) {}
    // Drop table n's current table; null for n outside 1..5 or a table not registered.
    SPowerDropRule* GetPowerDropRule(int n) const { return static_cast<SPowerDropRule*>(GetCfg(n)); }
};

// The calling world core's manager; null off the world threads.
SPowerDropMgr* SGetPowerDropMgr();
