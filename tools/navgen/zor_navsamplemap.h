// The navigation scene of a sample map: a flat floor of flag 1 bricks (256 units, 16 to a
// cube) under the whole map, one floor tile of two polygons per 4096 units, and a wall of
// flag 1 bricks one brick thick standing on the floor at x = width / 4, from y = width / 16
// to y = height / 2, seven bricks high. Logic points on the floor stand at height 0.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"
#include "zor_navfilewriter.h"

constexpr int32_t kNavSampleBrickShift = 8;
constexpr int32_t kNavSampleBrick = 1 << kNavSampleBrickShift;
constexpr int32_t kNavSampleTile = 4096;
constexpr int32_t kNavSampleWallLevels = 7;

// The wall's extent in logic units: x from WallX, one brick wide; y from WallY0 to WallY1.
struct SNavSampleWall {
    int32_t x = 0, y0 = 0, y1 = 0;
    bool Holds(const SLogicVectorBase& p) const {
        return p.x >= x && p.x < x + kNavSampleBrick && p.y >= y0 && p.y < y1;
    }
};
SNavSampleWall SNavSampleWallOf(int32_t width, int32_t height);

// The scene of a map of width x height logic units; both are rounded up to whole tiles.
SNavMeshDesc SNavSampleMap(int32_t width, int32_t height);
// A path-table file without tables: the mesh finds its paths by search alone.
std::vector<uint8_t> SWriteEmptyPathTable();
