#include "zor_navsamplemap.h"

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
    p.maxPolys = 2;
    p.maxNodes = 4096;
    p.brickShift = kNavSampleBrickShift;
    p.brickSize = kNavSampleBrick;
    p.cubeBrickShift = kCubeBrickShift;
    p.cubeSize = kNavSampleBrick << p.cubeBrickShift;
    // The floor at brick level 0, cube by cube; one floor tile of two polygons per tile.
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
    for (int32_t tz = 0; tz < rows; ++tz) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            // Polygon filters exclude the flags they name: flag 2 passes filter 1.
            m.tiles.push_back(SNavSquareTile(p, tx, tz, kNavSampleBrick / 2));
            for (SNavPolyDesc& poly : m.tiles.back().polys) poly.flags = 2;
        }
    }
    // The wall, in mesh depth (which runs against logic y).
    const SNavSampleWall wall = SNavSampleWallOf(width, height);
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
