// A runtime mesh with a cube grid and nothing else, filled with accurate triangles as
// the builder fills it, for the tests of the cube passes. Header only; one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "nav/zor_navmesh.h"

namespace navbuildtest {

constexpr uint32_t kNewVertex = 0xFFFFFFFF;

// Flag word of an accurate triangle that puts collision flag flag on its bricks.
inline uint32_t FlagWord(uint32_t flag) {
    return flag << 20;
}

// A mesh whose grid runs from the origin to max, with cubes of 512 units (16 bricks of 32).
inline std::unique_ptr<SDTNavMesh> CubeMesh(int32_t maxX, int32_t maxY, int32_t maxZ, int32_t maxCubes) {
    SDTNavMeshParams p{};
    p.bmax[0] = maxX;
    p.bmax[1] = maxY;
    p.bmax[2] = maxZ;
    p.tileWidth = p.tileHeight = 1024;
    p.maxTiles = 1;
    p.maxPolys = 1;
    p.maxNodes = 16;
    p.maxCubes = maxCubes;
    p.cubeSize = 512;
    p.brickSize = 32;
    p.cubeBrickShift = 4;
    p.brickShift = 5;
    auto mesh = std::make_unique<SDTNavMesh>();
    if (!mesh->Init(&p)) return nullptr;
    return mesh;
}

inline void AddTri(SDTNavMesh& mesh, const float* a, const float* b, const float* c, uint32_t word) {
    uint32_t ia = kNewVertex, ib = kNewVertex, ic = kNewVertex;
    mesh.AddTriangles(a, b, c, word, ia, ib, ic);
}

// The quad x0..x1 by z0..z1 at height y as two triangles.
inline void AddFlat(SDTNavMesh& mesh, float x0, float x1, float z0, float z1, float y, uint32_t word) {
    const float a[3] = {x0, y, z0}, b[3] = {x0, y, z1}, c[3] = {x1, y, z1}, d[3] = {x1, y, z0};
    AddTri(mesh, a, b, c, word);
    AddTri(mesh, a, c, d, word);
}

// Every cube pass of the build in the driver's order, without the packing.
inline void BuildCubes(SDTNavMesh& mesh) {
    mesh.BuildCubeInsectTri();
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i)
        mesh.BuildBeforeBrickFormAccTri(static_cast<uint32_t>(i));
}

// The triangle entries of a cube's octant.
inline std::vector<uint32_t> OctantTris(const SDTNavMeshCube& cube, int octant) {
    std::vector<uint32_t> out;
    for (uint32_t e = cube.octant[octant]; e < cube.octant[octant + 1]; ++e) out.push_back(cube.GetTriRef(e));
    return out;
}

}  // namespace navbuildtest
