// The chunky triangle mesh: a spatial index on the ground plane (x and z) over the input
// triangles of the builder. Triangles are split by the median of their rectangles into
// leaves of at most trisPerChunk triangles; the tree is stored flat in depth-first order,
// an inner node holding minus the size of its subtree, so a query walks it front to back
// without recursion. The index owns its two arrays. Built once, then only read; called on
// the builder's thread only.
#pragma once

#include <cstdint>

struct SRCChunkyTriMeshNode {
    float bmin[2];  // smallest x and z below the node
    float bmax[2];  // largest x and z below the node
    int32_t i;      // a leaf (>= 0): first triangle in the index's array; inner: -(subtree size)
    int32_t n;      // a leaf: its triangle count
};

struct SRCChunkyTriMesh {
    SRCChunkyTriMesh() = default;
    ~SRCChunkyTriMesh();
    SRCChunkyTriMesh(const SRCChunkyTriMesh&) = delete;
    SRCChunkyTriMesh& operator=(const SRCChunkyTriMesh&) = delete;

    SRCChunkyTriMeshNode* nodes = nullptr;  // capacity 4 nodes per chunk
    int32_t nnodes = 0;
    int32_t* tris = nullptr;  // 3 vertex indices per triangle, leaf by leaf
    int32_t ntris = 0;
    int32_t maxTrisPerChunk = 0;  // the largest leaf, 0 without leaves
};

// Builds cm (a new, empty record) over ntris triangles of tris (3 indices each into
// verts, 3 floats per vertex). False when trisPerChunk is below 1 or an array cannot be
// allocated; what was stored stays for the record's owner to free.
bool SRCCreateChunkyTriMesh(const float* verts, const int* tris, int ntris, int trisPerChunk,
                            SRCChunkyTriMesh* cm);
// Writes into ids, in depth-first order, the node positions of at most maxIds leaves whose
// rectangle overlaps (or touches) bmin..bmax (x, z); returns how many it wrote.
int SRCGetChunksInRect(const SRCChunkyTriMesh* cm, const float bmin[2], const float bmax[2], int* ids,
                       int maxIds);
