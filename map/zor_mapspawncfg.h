// SMapSpawnCfg: the spawn table of one map template ("MSpawn_<id>" from
// "./settings/map/spawn/<id>.txt"): what the map's spawner creates and keeps alive, actors from
// NPC templates or missiles from missile templates, row by row with position, count, levels,
// group name and options. Read on the world cores and the center core. Built on the loading
// thread, then read-only.
#pragma once

#include "map/zor_maprowtable.h"

// Column indexes, in declaration order; the attribute argument of the accessors.
enum SMapSpawnInfoAttr : int {
    map_spawn_id = 0,
    map_spawn_objtype,
    map_spawn_objid,
    map_spawn_lv,
    map_spawn_x,
    map_spawn_y,
    map_spawn_z,
    map_spawn_dir,
    map_spawn_rol,
    map_spawn_pitch,
    map_spawn_range,
    map_spawn_count,
    map_spawn_instance_lv_limit,
    map_spawn_instance_lv_limit_max,
    map_spawn_lvoffset,
    map_spawn_name,
    map_spawn_initdisable,
    map_spawn_autoreborn,
    map_spawn_moviestay,
    map_spawn_camp,
    map_spawn_movierolename,
    map_spawn_movie_x,
    map_spawn_movie_y,
    map_spawn_movie_z,
    map_spawn_movie_dir,
    map_spawn_movie_rol,
    map_spawn_movie_pitch,
    map_spawn_flag,
    map_spawn_style,
};

class SMapSpawnCfg : public SMapRowTable {
public:
    static constexpr SMapCfgCol kColumns[] = {
        {"map_spawn_id", false},
        {"map_spawn_objtype", false},
        {"map_spawn_objid", false},
        {"map_spawn_lv", false},
        {"map_spawn_x", false},
        {"map_spawn_y", false},
        {"map_spawn_z", false},
        {"map_spawn_dir", false},
        {"map_spawn_rol", false},
        {"map_spawn_pitch", false},
        {"map_spawn_range", false},
        {"map_spawn_count", false},
        {"map_spawn_instance_lv_limit", false},
        {"map_spawn_instance_lv_limit_max", false},
        {"map_spawn_lvoffset", false},
        {"map_spawn_name", true},
        {"map_spawn_initdisable", false},
        {"map_spawn_autoreborn", false},
        {"map_spawn_moviestay", false},
        {"map_spawn_camp", false},
        {"map_spawn_movierolename", true},
        {"map_spawn_movie_x", false},
        {"map_spawn_movie_y", false},
        {"map_spawn_movie_z", false},
        {"map_spawn_movie_dir", false},
        {"map_spawn_movie_rol", false},
        {"map_spawn_movie_pitch", false},
        {"map_spawn_flag", false},
        {"map_spawn_style", false},
    };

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

using SMapSpawnCfgCreator = SMapCfgCreator<SMapSpawnCfg>;

// The calling core's spawn table of a map template (world cores and the center); null outside
// 1..512, without a table or off the runner threads.
SMapSpawnCfg* SGetMapSpawnCfg(unsigned int templateId);
