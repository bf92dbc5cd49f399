/*
 * Finds a point's area type by a linear scan in row order.
 */
#include "map/zor_mapareacfg.h"

int SMapAreaCfg::GetAreaType(const SLogicVectorBase& pos) const {
    if (pos.x < 0 || pos.y < 0 || pos.z < 0) return 0;
    for (int row = 0; row < GetRowNum(); ++row) {
        // Held in 64 bits so that left plus width can't overflow an int.
        const int64_t left = GetInt(row, map_area_left), top = GetInt(row, map_area_top);
        if (left <= pos.x && pos.x <= left + GetInt(row, map_area_width) && top <= pos.y &&
            pos.y <= top + GetInt(row, map_area_hight))
            return GetInt(row, map_area_type);
    }
    return 0;
}
