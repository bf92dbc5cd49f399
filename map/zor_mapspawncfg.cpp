/*
 * Accepts a spawn table only when each row's objid is positive and its lvoffset and range are not
 * negative.
 */
#include "map/zor_mapspawncfg.h"

bool SMapSpawnCfg::Veryfy() const {
    for (int row = 0; row < GetRowNum(); ++row) {
        if (GetInt(row, map_spawn_objid) < 1 || GetInt(row, map_spawn_lvoffset) < 0 ||
            GetInt(row, map_spawn_range) < 0)
            return false;
    }
    return true;
}
