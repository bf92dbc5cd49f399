// The numbered table families of the maps: spawns "MSpawn_%d", traps "MTrap_%d", revive
// points "MReve_%d" and areas "MArea_%d" (map template ids 1..512, "./settings/map/spawn/
// %d.txt" and so on), and instance rewards "instrwd%d" (1..64, "./settings/map/instrwd/
// r%d.txt"): their start-up registrations and the managers that hold one core's readers.
// Registrations run on the main thread at start-up; a manager is used on its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"
#include "map/zor_maprevivecfg.h"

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

// The readers of one family of per-map tables, typed by the family's table class.
template <class T>
class SMapCfgFamily : public SCfgFamilyReaders {
public:
    explicit SMapCfgFamily(const char* nameFmt) : SCfgFamilyReaders(nameFmt, 1, kMapFamilyMembers) {}
    // The current table of a map template; null outside 1..512 or without a reader.
    T* GetCfg(unsigned int templateId) const {
        return templateId - 1 < unsigned(kMapFamilyMembers)
                   ? static_cast<T*>(SCfgFamilyReaders::GetCfg(int(templateId)))
                   : nullptr;
    }
};

class SMapSpawnCfgMgr : public SMapCfgFamily<STabConfigHelper> {
public:
    SMapSpawnCfgMgr() : SMapCfgFamily("MSpawn_%d") {}
};

class SMapTrapCfgMgr : public SMapCfgFamily<STabConfigHelper> {
public:
    SMapTrapCfgMgr() : SMapCfgFamily("MTrap_%d") {}
};

class SMapReviveCfgMgr : public SMapCfgFamily<SMapReviveCfg> {
public:
    SMapReviveCfgMgr() : SMapCfgFamily("MReve_%d") {}
};

class SMapAreaCfgMgr : public SMapCfgFamily<STabConfigHelper> {
public:
    SMapAreaCfgMgr() : SMapCfgFamily("MArea_%d") {}
};

class SInstRwdMgr : public SCfgFamilyReaders {
public:
    SInstRwdMgr() : SCfgFamilyReaders("instrwd%d", 1, kInstRwdMembers) {}
};

// The current member id of a family of the calling core; null outside 1..512 or without a
// reader. Spawns are read on the world cores and the center, the others on world cores;
// the revive table's accessor is declared with its class.
STabConfigHelper* SGetMapSpawnCfg(unsigned int id);
STabConfigHelper* SGetMapAreaCfg(unsigned int id);
STabConfigHelper* SGetMapTrapCfg(unsigned int id);
// The calling world core's instance rewards; null off the world threads.
SInstRwdMgr* SGetInstRwdMgr();
