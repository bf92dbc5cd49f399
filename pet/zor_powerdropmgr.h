// The power drop tables "powerdrop%d" (1..5, "./settings/npc/powerdrop%d.txt"): their
// start-up registration and the manager that holds one world core's readers.
// The registration runs on the main thread at start-up; a manager is used on its core's
// thread.
#pragma once

#include "config/zor_cfgfamily.h"

constexpr int kPowerDrops = 5;

// Members up to the first file that does not open; first load pass.
int SGlobalRegPowerDropCfg();

class SPowerDropMgr : public SCfgFamilyReaders {
public:
    SPowerDropMgr() : SCfgFamilyReaders("powerdrop%d", 1, kPowerDrops) {}
};

// The calling world core's manager; null off the world threads.
SPowerDropMgr* SGetPowerDropMgr();
