#include "zor_navsamplemap.h"

namespace {

int32_t Tiles(int32_t units) {
    return (units + kNavSampleTile - 1) / kNavSampleTile;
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
    p.maxCubes = cols * rows;
    p.brickShift = kNavSampleBrickShift;
    p.brickSize = kNavSampleBrick;
    p.cubeBrickShift = 4;
    p.cubeSize = kNavSampleBrick << p.cubeBrickShift;
    // One cube per tile: the floor at brick level 0.
    for (int32_t cz = 0; cz < rows; ++cz) {
        for (int32_t cx = 0; cx < cols; ++cx) {
            SNavCubeDesc cube;
            cube.x = uint16_t(cx);
            cube.z = uint16_t(cz);
            for (uint8_t bx = 0; bx < 16; ++bx)
                for (uint8_t bz = 0; bz < 16; ++bz) cube.bricks[{bx, 0, bz}] = 1;
            m.cubes.push_back(cube);
            // Polygon filters exclude the flags they name: flag 2 passes filter 1.
            m.tiles.push_back(SNavSquareTile(p, cx, cz, kNavSampleBrick / 2));
            for (SNavPolyDesc& poly : m.tiles.back().polys) poly.flags = 2;
        }
    }
    // The wall, in mesh depth (which runs against logic y).
    const SNavSampleWall wall = SNavSampleWallOf(width, height);
    const int32_t bx = wall.x >> kNavSampleBrickShift;
    for (int32_t y = wall.y0; y < wall.y1; y += kNavSampleBrick) {
        const int32_t bz = (p.bmax[2] - 1 - y) >> kNavSampleBrickShift;
        SNavCubeDesc& cube = m.cubes[size_t((bz >> 4) * cols + (bx >> 4))];
        for (int32_t level = 1; level <= kNavSampleWallLevels; ++level)
            cube.bricks[{uint8_t(bx & 15), uint8_t(level), uint8_t(bz & 15)}] = 1;
    }
    return m;
}

std::vector<uint8_t> SWriteEmptyPathTable() {
    SNavPathFileDesc none;
    none.tableCount = 0;
    return SWritePathTableFile(none);
}
