// The 2 x 2 tile test map of the movement and path tests, origin 0, 32-unit bricks:
// a floor of flag 1 bricks at level 0 under all four tiles; tile (1, 1) raised by one
// brick (level 1, polygons at height 48); a wall at x brick 20, depth bricks 10..20,
// levels 1..3; a pillar at x bricks 10..11, depth bricks 30..31 up to the top; a void
// (no floor) at x bricks 40..43, depth bricks 4..7. The map's top, 1000, lies inside the
// top cube layer. One sloped accurate triangle lies over the cube of x and depth
// bricks 48..63. Points stand in their floor brick:
// logic z 16 on the floor, 48 on the raised tile.
#pragma once

#include <string>

#include "nav/zor_navigation.h"
#include "zor_navbrickscene.h"

constexpr int32_t kMapEdge = 2048;
constexpr int32_t kMapTop = 1000;  // inside the top cube: a column can reach past it

// Logic point of the centre of brick column (bx, depth bz) at logic height z.
inline SLogicVectorBase SMapAt(int32_t bx, int32_t bz, int32_t z) {
    return {bx * 32 + 16, kMapEdge - (bz * 32 + 16), z};
}

inline SNavMeshDesc SNavTestMap() {
    SBrickScene s(0);
    SDTNavMeshParams& p = s.desc.params;
    p.bmax[0] = p.bmax[2] = kMapEdge;
    p.bmax[1] = kMapTop;
    p.maxTiles = 4;
    p.maxPolys = 4;
    p.maxCubes = 256;
    s.Fill(0, 0, 0, 63, 0, 63, 1);
    s.Fill(32, 1, 32, 63, 1, 63, 1);
    s.Fill(20, 1, 10, 20, 3, 20, 1);
    s.Fill(10, 1, 30, 11, 31, 31, 1);
    for (int32_t x = 40; x <= 43; ++x)
        for (int32_t z = 4; z <= 7; ++z)
            s.Cube(x >> 4, 0, z >> 4).bricks.erase({uint8_t(x & 15), 0, uint8_t(z & 15)});
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 2; ++x) {
            s.desc.tiles.push_back(SNavSquareTile(p, x, y, x == 1 && y == 1 ? 48 : 16));
            // Polygon filters exclude the flags they name: flag 2 passes filter 1, which is
            // also the brick mask of the path checks.
            for (SNavPolyDesc& poly : s.desc.tiles.back().polys) poly.flags = 2;
        }
    }
    // One sloped accurate triangle over the raised tile's far corner cube.
    s.desc.accVerts = {1536, 64, 1536, 1536, 64, 2047, 2047, 128, 1536};
    s.desc.accTris = {0, 1, 2};
    s.desc.accFlags = {1};
    return s.desc;
}

// A navigation object of the test map written to dir, loaded whole.
inline SNavigation* SOpenTestMap(const std::string& dir, const char* stem) {
    const std::string path = dir + "/" + stem + ".SNav";
    if (!SWriteBytes(path, SWriteNavFile(SNavTestMap()))) return nullptr;
    return static_cast<SNavigation*>(SCreateNavigation(path.c_str(), 1, nullptr));
}
