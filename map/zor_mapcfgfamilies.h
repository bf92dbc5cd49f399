// The numbered table families of the maps: spawns "MSpawn_%d", traps "MTrap_%d", revive
// points "MReve_%d" and areas "MArea_%d" (map template ids 1..512, "./settings/map/spawn/
// %d.txt" and so on), and instance rewards "instrwd%d" (1..64, "./settings/map/instrwd/
// r%d.txt"): their start-up registrations and the managers that hold one core's readers. The
// accessors of the per-map tables are declared with their classes.
// Registrations run on the main thread at start-up; a manager is used on its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"
#include "map/zor_instreward.h"
#include "map/zor_mapareacfg.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapspawncfg.h"
#include "map/zor_maptrapcfg.h"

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

class SMapSpawnCfgMgr : public SMapCfgFamily<SMapSpawnCfg> {
public:
    SMapSpawnCfgMgr() : SMapCfgFamily("MSpawn_%d") {}
};

class SMapTrapCfgMgr : public SMapCfgFamily<SMapTrapCfg> {
public:
    SMapTrapCfgMgr() : SMapCfgFamily("MTrap_%d") {}
};

class SMapReviveCfgMgr : public SMapCfgFamily<SMapReviveCfg> {
public:
    SMapReviveCfgMgr() : SMapCfgFamily("MReve_%d") {}
};

class SMapAreaCfgMgr : public SMapCfgFamily<SMapAreaCfg> {
public:
    SMapAreaCfgMgr() : SMapCfgFamily("MArea_%d") {}
};

class SInstRwdMgr : public SCfgFamilyReaders {
public:
    SInstRwdMgr() : SCfgFamilyReaders("instrwd%d", 1, kInstRwdMembers) {}
    // The current reward table id (1..64); null outside that range or without a table.
    SInstRwdCfg* GetRwdCfg(uint32_t id) const {
        return id - 1 < uint32_t(kInstRwdMembers) ? static_cast<SInstRwdCfg*>(GetCfg(int(id))) : nullptr;
    }
};

// The calling world core's instance rewards; null off the world threads.
SInstRwdMgr* SGetInstRwdMgr();
