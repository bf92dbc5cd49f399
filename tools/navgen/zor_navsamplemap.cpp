#include "zor_navsamplemap.h"

#include <algorithm>

namespace {

constexpr int32_t kCubeBrickShift = 4;
constexpr uint8_t kCubeBricks = 1 << kCubeBrickShift;

int32_t Tiles(int32_t units) {
    return (units + kNavSampleTile - 1) / kNavSampleTile;
}

int32_t Cubes(int32_t units) {
    const int32_t cube = kNavSampleBrick << kCubeBrickShift;
    return (units + cube - 1) / cube;
}

// The cuts of [lo, hi) at the wall's span [a, b) clipped to it: lo, the clipped ends, hi.
std::vector<int32_t> Cuts(int32_t lo, int32_t hi, int32_t a, int32_t b) {
    std::vector<int32_t> cuts{lo};
    for (int32_t c : {std::clamp(a, lo, hi), std::clamp(b, lo, hi), hi})
        if (c != cuts.back()) cuts.push_back(c);
    return cuts;
}

// The floor tile at grid (tx, tz) with the wall's footprint [wx0, wx1) x [wz0, wz1) (mesh x
// and depth) left out: a tile the wall crosses becomes a grid of up to nine rectangles without
// the wall's own, so its polygons share whole edges and the path search goes round the wall
// instead of leaving the whole detour to the brick grid.
SNavTileDesc FloorTile(const SDTNavMeshParams& p, int32_t tx, int32_t tz, int32_t wx0, int32_t wx1,
                       int32_t wz0, int32_t wz1) {
    SNavTileDesc t = SNavSquareTile(p, tx, tz, kNavSampleBrick / 2);
    const int32_t x0 = t.bmin[0], x1 = t.bmax[0], z0 = t.bmin[2], z1 = t.bmax[2];
    if (wx0 < x1 && wx1 > x0 && wz0 < z1 && wz1 > z0) {
        const std::vector<int32_t> xs = Cuts(x0, x1, wx0, wx1), zs = Cuts(z0, z1, wz0, wz1);
        const size_t nz = zs.size();
        const auto at = [nz](size_t x, size_t z) { return uint16_t(x * nz + z); };
        t.verts.clear();
        for (int32_t x : xs)
            for (int32_t z : zs) t.verts.push_back({x, kNavSampleBrick / 2, z});
        t.polys.clear();
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            for (size_t j = 0; j + 1 < nz; ++j) {
                if (xs[i] >= wx0 && xs[i + 1] <= wx1 && zs[j] >= wz0 && zs[j + 1] <= wz1) continue;
                t.polys.push_back(
                    SNavPolyDesc{{at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)}, 1, 0});
            }
        }
    }
    // Polygon filters exclude the flags they name: flag 2 passes filter 1.
    for (SNavPolyDesc& poly : t.polys) poly.flags = 2;
    return t;
}

}  // namespace

SNavSampleWall SNavSampleWallOf(int32_t width, int32_t height) {
    const int32_t x = width / 4 / kNavSampleBrick * kNavSampleBrick;
    const int32_t y0 = width / 16 / kNavSampleBrick * kNavSampleBrick;
    const int32_t y1 = height / 2 / kNavSampleBrick * kNavSampleBrick;
    return SNavSampleWall{x, y0, y1};
}

SNavMeshDesc SNavSampleMap(int32_t width, int32_t height) {
    const int32_t cols = Tiles(width), rows = Tiles(height);
    SNavMeshDesc m;
    SDTNavMeshParams& p = m.params;
    p.bmin[0] = p.bmin[1] = p.bmin[2] = 0;
    p.bmax[0] = cols * kNavSampleTile;
    p.bmax[1] = kNavSampleTile;
    p.bmax[2] = rows * kNavSampleTile;
    p.tileWidth = p.tileHeight = kNavSampleTile;
    p.cellShift = 5;
    p.tileShift = 12 - p.cellShift;
    p.maxTiles = cols * rows;
    p.maxPolys = kNavSampleTilePolys;
    p.maxNodes = 4096;
    p.brickShift = kNavSampleBrickShift;
    p.brickSize = kNavSampleBrick;
    p.cubeBrickShift = kCubeBrickShift;
    p.cubeSize = kNavSampleBrick << p.cubeBrickShift;
    // The floor at brick level 0, cube by cube; one floor tile per tile.
    const int32_t cubeCols = Cubes(cols * kNavSampleTile), cubeRows = Cubes(rows * kNavSampleTile);
    p.maxCubes = cubeCols * cubeRows;
    for (int32_t cz = 0; cz < cubeRows; ++cz) {
        for (int32_t cx = 0; cx < cubeCols; ++cx) {
            SNavCubeDesc cube;
            cube.x = uint16_t(cx);
            cube.z = uint16_t(cz);
            for (uint8_t bx = 0; bx < kCubeBricks; ++bx)
                for (uint8_t bz = 0; bz < kCubeBricks; ++bz) cube.bricks[{bx, 0, bz}] = 1;
            m.cubes.push_back(cube);
        }
    }
    // The wall, in mesh depth (which runs against logic y).
    const SNavSampleWall wall = SNavSampleWallOf(width, height);
    for (int32_t tz = 0; tz < rows; ++tz) {
        for (int32_t tx = 0; tx < cols; ++tx)
            m.tiles.push_back(FloorTile(p, tx, tz, wall.x, wall.x + kNavSampleBrick, p.bmax[2] - wall.y1,
                                        p.bmax[2] - wall.y0));
    }
    const int32_t bx = wall.x >> kNavSampleBrickShift;
    for (int32_t y = wall.y0; y < wall.y1; y += kNavSampleBrick) {
        const int32_t bz = (p.bmax[2] - 1 - y) >> kNavSampleBrickShift;
        SNavCubeDesc& cube = m.cubes[size_t((bz >> kCubeBrickShift) * cubeCols + (bx >> kCubeBrickShift))];
        const uint8_t inX = uint8_t(bx & (kCubeBricks - 1)), inZ = uint8_t(bz & (kCubeBricks - 1));
        for (int32_t level = 1; level <= kNavSampleWallLevels; ++level)
            cube.bricks[{inX, uint8_t(level), inZ}] = 1;
    }
    return m;
}

std::vector<uint8_t> SWriteEmptyPathTable() {
    SNavPathFileDesc none;
    none.tableCount = 0;
    return SWritePathTableFile(none);
}
