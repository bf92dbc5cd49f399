// The polygon mesh of a tile: the simplified contours triangulated by ear clipping, their
// corners welded into one vertex array, their triangles merged greedily into convex
// polygons of at most nvp vertices, the contours' border vertices removed and their holes
// filled again, and every polygon edge's neighbour found. Coordinates are those of the
// contours (x and z in cells from the minimum corner, y in cells) as 16-bit values. The
// mesh owns its arrays. Called on the builder's thread only.
#pragma once

#include <cstdint>

#include "navbuild/zor_navrccontour.h"

constexpr uint16_t kSRCMeshNullIdx = 0xFFFF;  // an empty vertex slot, an edge without neighbour
constexpr int kSRCMaxMeshVertices = 65533;    // a tile's welded vertices stay below the null index

struct SRCPolyMesh {
    SRCPolyMesh() = default;
    ~SRCPolyMesh();
    SRCPolyMesh(const SRCPolyMesh&) = delete;
    SRCPolyMesh& operator=(const SRCPolyMesh&) = delete;

    uint16_t* verts = nullptr;  // x, y, z per vertex
    uint16_t* polys = nullptr;  // per polygon nvp vertex indices, then nvp neighbour polygons
    uint16_t* regs = nullptr;   // region of the polygon's contour
    uint16_t* flags = nullptr;  // 0 when built; the driver sets them
    uint16_t* areas = nullptr;  // area of the polygon's contour
    int nverts = 0;
    int npolys = 0;
    int nvp = 3;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float cs = 0, ch = 0;
};

// Builds mesh (a new record) from the contours; false, logged, on failure. nvp below 3
// is refused.
bool SRCBuildPolyMesh(SRCContourSet& cset, int nvp, SRCPolyMesh& mesh);
// Joins meshes (cell grids of one cell size) into mesh, welding shared vertices; true at
// once for an empty list.
bool SRCMergePolyMeshes(SRCPolyMesh** meshes, int nmeshes, SRCPolyMesh& mesh);
