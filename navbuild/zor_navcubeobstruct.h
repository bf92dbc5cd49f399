// The cube and brick obstruction of a navigation mesh: one walk of a triangle over a
// regular grid of cells (columns on x and z, each cut from the triangle by clipping, then
// the cells of the column's height range), used over the mesh's cubes to record which
// accurate triangles touch a cube, over one cube's bricks to set their collision flags,
// over its eight half-cubes to sort its triangles, and over any box to count cubes or
// list cells. Coordinates are floats of integer navigation units, y up. The mesh members
// that drive the walks per cube (SDTNavMesh::BuildCubeInsectTri,
// SDTNavMesh::BuildBeforeBrickFormAccTri, SDTNavMeshCube::SetBrickFlagBefore) are
// defined with these functions. Called on the builder's thread only.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "runtime/zor_logicvector.h"

class SDTNavMesh;
struct SDTNavMeshCube;

// The largest number of entries of a cube's packed triangle list: its byte count is 16-bit.
constexpr uint32_t kNavCubeMaxTriEntries = 0xFFFF / 3;

// Records triangle tri in every cube of mesh that it touches, making the missing cubes
// while the pool has slots; bmin and bmax are the grid's origin and maximum. A cube that
// exists without a triangle list records nothing.
void CaculeObstruct_BuildTriInsCube(SDTNavMesh* mesh, const float* p0, const float* p1, const float* p2,
                                    const float* bmin, const float* bmax, unsigned int tri);
// Sets flag on every brick of cube that the triangle touches: n bricks per cube edge of
// size cs (ics its inverse), bmin and bmax the cube's box.
void CaculeObstruct(const float* p0, const float* p1, const float* p2, unsigned int flag,
                    SDTNavMeshCube* cube, unsigned int n, float ics, float cs, const float* bmin,
                    const float* bmax);
// Appends tri to lists[4 hx + 2 hy + hz] for every half-cube (hx, hy, hz) of the cube that
// the triangle touches: each edge of n bricks halved, so the eight lists hold any cube.
void CaculeObstruct_BuildTri(std::vector<unsigned int>* lists, const float* p0, const float* p1,
                             const float* p2, SDTNavMeshCube* cube, unsigned int n, float ics, float cs,
                             const float* bmin, const float* bmax, unsigned int tri);
// The key of cube (x, y, z) in the sets below.
inline unsigned long long SNavCubeKey(int x, int y, int z) {
    return static_cast<unsigned long long>(x) << 40 | static_cast<unsigned long long>(y) << 20 |
           static_cast<unsigned long long>(z);
}
// Adds the keys (x << 40 | y << 20 | z) of the cubes of edge cs in bmin..bmax that the triangle touches.
void SCauleTotalCubes(const float* p0, const float* p1, const float* p2, const float* bmin, const float* bmax,
                      float cs, std::set<unsigned long long>& cubes);
// SCauleTotalCubes for every triangle of an indexed mesh whose flag (triFlags at its first
// vertex index / 3) is not 0; a triangle naming a vertex beyond nverts is passed over. True.
bool SCaculeCubeNumber(const float* verts, unsigned int nverts, const int* tris, unsigned int ntris,
                       const unsigned int* triFlags, const float* bmin, const float* bmax,
                       std::set<unsigned long long>& cubes, float cs);
// Appends (x, y, z) for every cell of edge cs of the box bmin..bmax that the triangle touches.
void SCauleInsetctBrick(const float* p0, const float* p1, const float* p2, const float* bmin,
                        const float* bmax, float cs, std::vector<SLogicVectorBase>& bricks);
// CaculeObstruct with flag 0, which sets no brick, for each triangle of a soup (9 floats each).
void SCaculeObstructs(const float* tris, unsigned int ntris, SDTNavMeshCube* cube, unsigned int n, float cs,
                      const float* bmin, const float* bmax);
// CaculeObstruct with each flagged triangle's flag (read as SCaculeCubeNumber reads it);
// true when a triangle was processed.
bool SCaculeObstructs(const float* verts, unsigned int nverts, const int* tris, unsigned int ntris,
                      const unsigned int* triFlags, SDTNavMeshCube* cube, unsigned int n, float cs,
                      const float* bmin, const float* bmax);
// No mesh is tested against a box: always false.
bool IsInsectMesh(const float* verts, unsigned int nverts, const int* tris, unsigned int ntris,
                  const float* bmin, const float* bmax, unsigned int);
