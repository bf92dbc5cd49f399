// The navigation builder's voxel stages: a small triangle soup and build parameters from
// the bytes run through every stage, tile by tile, into SDTNavMesh::AddTile, and the mesh
// is checked and searched.
#include "fuzz/zor_fuzznavvoxel.h"
#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_navnodepool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    const zorfuzz::SVoxelFuzzInput in = zorfuzz::SVoxelFuzzInput::Decode(data, size);
    if (in.scene.TriangleCount() == 0) return 0;
    SDTNavMesh mesh;
    if (navbuildtest::BuildMesh(in.scene, in.settings, mesh) == 0) return 0;
    int32_t x = 0, z = 0;
    if (!mesh.CheckNavMeshDate(x, z)) __builtin_trap();
    // A search between the first and last corners of the scene.
    const float* a = &in.scene.verts[0];
    const float* b = &in.scene.verts[in.scene.verts.size() - 3];
    int32_t from[3], to[3], near[3];
    VcopyFtoI(from, a);
    VcopyFtoI(to, b);
    const int32_t extents[3] = {400, 400, 400};
    const uint32_t start = mesh.FindNearestPoly(from, extents, 0, near);
    const uint32_t end = mesh.FindNearestPoly(to, extents, 0, near);
    if (!start || !end) return 0;
    SDTNodePool pool(512, 128);
    SDTNodeQueue queue(512);
    uint32_t path[64];
    const int32_t n = mesh.FindPath(start, end, from, to, 0, path, 64, &pool, &queue, 0, 0);
    int32_t straight[64 * 3];
    if (n > 0) mesh.FindStraightPath(from, to, path, n, straight, nullptr, nullptr, 64);
    return 0;
}
