// The navigation builder's OBJ text mesh loader: the bytes load as a text mesh, whose
// triangles must index its vertices, and the mesh is indexed by chunks, which must hold
// every triangle once and answer a query over the whole mesh with every leaf.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "navbuild/zor_navchunkytrimesh.h"
#include "navbuild/zor_navrcmeshloaderobj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SRCMeshLoaderObj mesh;
    if (!mesh.LoadText(reinterpret_cast<const char*>(data), size)) return 0;
    const int nverts = mesh.getVertCount();
    const int ntris = mesh.getTriCount();
    for (int i = 0; i < ntris * 3; ++i)
        if (mesh.getTris()[i] < 0 || mesh.getTris()[i] >= nverts) __builtin_trap();
    for (int i = 0; i < (nverts + 2) / 3; ++i)
        if (mesh.getFlags()[i] != 1) __builtin_trap();

    SRCChunkyTriMesh chunks;
    if (!SRCCreateChunkyTriMesh(mesh.getVerts(), mesh.getTris(), ntris, 4, &chunks)) return 0;
    int held = 0, leaves = 0;
    for (int i = 0; i < chunks.nnodes; ++i) {
        if (chunks.nodes[i].i < 0) continue;
        ++leaves;
        held += chunks.nodes[i].n;
    }
    if (held != ntris) __builtin_trap();
    // Rectangles with a NaN corner overlap nothing; the others all overlap the whole plane.
    for (int i = 0; i < nverts * 3; ++i)
        if (std::isnan(mesh.getVerts()[i])) return 0;
    const float bmin[2] = {-INFINITY, -INFINITY}, bmax[2] = {INFINITY, INFINITY};
    std::vector<int> ids(static_cast<size_t>(leaves) + 1);
    if (SRCGetChunksInRect(&chunks, bmin, bmax, ids.data(), leaves + 1) != leaves) __builtin_trap();
    return 0;
}
