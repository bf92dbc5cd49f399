// The navigation scene of a sample map: a flat floor of flag 1 bricks (128 units, 16 to a
// cube) under the whole map, one floor tile per 4096 units, and a wall of flag 1 bricks one
// brick thick standing on the floor at x = width / 4, from y = width / 16 to y = height / 2,
// seven bricks high. A floor tile is two polygons; one the wall crosses is the rectangles
// round the wall's footprint, which its polygons leave out. Logic points on the floor stand
// at height 0, inside their ground brick; a brick no higher than the 128 units by which
// skill lines are raised lets a line from a standing body clear its ground.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"
#include "zor_navfilewriter.h"

constexpr int32_t kNavSampleBrickShift = 7;
constexpr int32_t kNavSampleBrick = 1 << kNavSampleBrickShift;
constexpr int32_t kNavSampleTile = 4096;
constexpr int32_t kNavSampleWallLevels = 7;
constexpr int32_t kNavSampleTilePolys = 8;  // the rectangles round the wall in a tile it crosses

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
