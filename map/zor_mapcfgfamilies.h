// The numbered table families of the maps: spawns "MSpawn_%d", traps "MTrap_%d", revive
// points "MReve_%d" and areas "MArea_%d" (map template ids 1..512, "./settings/map/spawn/
// %d.txt" and so on), and instance rewards "instrwd%d" (1..64, "./settings/map/instrwd/
// r%d.txt"): their start-up registrations and the managers that hold one core's readers.
// Registrations run on the main thread at start-up; a manager is used on its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"

constexpr int kMapFamilyMembers = 512;
constexpr int kInstRwdMembers = 64;

// Members whose file the pak manager finds, missing numbers skipped; second load pass.
// 0 without a process-wide pak manager or at a refused registration.
int SGlobalRegMapSpawnCfg();
int SGlobalRegMapTrapCfg();
int SGlobalRegMapReviveCfg();
int SGlobalRegMapAreaCfg();
// Members up to the first file that does not open; second load pass.
int SGlobalRegInstRwdCfg();

// GetCfg(id): the current table of map template id, null outside 1..512 or without reader.
class SMapSpawnCfgMgr : public SCfgFamilyReaders {
public:
    SMapSpawnCfgMgr() : SCfgFamilyReaders("MSpawn_%d", 1, kMapFamilyMembers) {}
};

class SMapTrapCfgMgr : public SCfgFamilyReaders {
public:
    SMapTrapCfgMgr() : SCfgFamilyReaders("MTrap_%d", 1, kMapFamilyMembers) {}
};

class SMapReviveCfgMgr : public SCfgFamilyReaders {
public:
    SMapReviveCfgMgr() : SCfgFamilyReaders("MReve_%d", 1, kMapFamilyMembers) {}
};

class SMapAreaCfgMgr : public SCfgFamilyReaders {
public:
    SMapAreaCfgMgr() : SCfgFamilyReaders("MArea_%d", 1, kMapFamilyMembers) {}
};

class SInstRwdMgr : public SCfgFamilyReaders {
public:
    SInstRwdMgr() : SCfgFamilyReaders("instrwd%d", 1, kInstRwdMembers) {}
};

// The current member id of a family of the calling core; null outside 1..512 or without a
// reader. Spawns are read on the world cores and the center, the others on world cores.
STabConfigHelper* SGetMapSpawnCfg(unsigned int id);
STabConfigHelper* SGetMapAreaCfg(unsigned int id);
STabConfigHelper* SGetMapReviveCfg(unsigned int id);
STabConfigHelper* SGetMapTrapCfg(unsigned int id);
// The calling world core's instance rewards; null off the world threads.
SInstRwdMgr* SGetInstRwdMgr();
