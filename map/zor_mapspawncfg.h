// SMapSpawnCfg: the spawn table of one map template ("MSpawn_<id>" from
// "./settings/map/spawn/<id>.txt"): what the map's spawner creates and keeps alive, actors from
// NPC templates or missiles from missile templates, row by row with position, count, levels,
// group name and options. Read on the world cores and the center core. Built on the loading
// thread, then read-only.
#pragma once

#include "config/zor_cfgcreator.h"
#include "map/zor_maprowtable.h"
#include "map/zor_mapspawncfgcols.h"

class SMapSpawnCfg : public SMapRowTable {
public:
    SMapSpawnCfg(const char* path, const STabConfigDecleration* dec) : SMapRowTable(path, dec) {}
    bool Veryfy() const override;

    int GetIntAttr(unsigned int n, SMapSpawnInfoAttr column) const {
        return SMapRowTable::GetIntAttr(n, column);
    }
    const char* GetStrAttr(unsigned int n, SMapSpawnInfoAttr column) const {
        return SMapRowTable::GetStrAttr(n, column);
    }
    // The first row of a group; 0 for a null or empty name or a group without rows.
    unsigned int FindGroupSpawnId(const char* name) const {
        return name == nullptr || name[0] == '\0' ? 0 : FindRowByText(map_spawn_name, name);
    }
};

using SMapSpawnCfgCreator = STabTableCreator<SMapSpawnCfg, &kMapSpawnCols>;

// The calling core's spawn table of a map template (world cores and the center); null outside
// 1..512, without a table or off the runner threads.
SMapSpawnCfg* SGetMapSpawnCfg(unsigned int templateId);
