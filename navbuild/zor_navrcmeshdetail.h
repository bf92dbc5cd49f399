// The detail mesh of a tile: for every polygon of the polygon mesh a small triangle mesh
// that follows the floor heights of the compact heightfield. The polygon's edges are sampled
// at a fixed spacing, the outline is triangulated (Delaunay, inside the hull of the kept
// edge samples), and interior samples are added one at a time, the farthest from the
// current triangles first, until every sample lies within the allowed error. Vertices are
// real-world floats; a polygon's sub-mesh starts with its own corners. The record owns its
// arrays. Called on the builder's thread only.
#pragma once

#include <cstdint>

#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrcmesh.h"

// Edge flags of a detail triangle (a, b, c): set when the edge lies on the polygon outline.
constexpr uint8_t kSRCDetailEdgeAB = 1, kSRCDetailEdgeBC = 4, kSRCDetailEdgeCA = 16;

struct SRCPolyMeshDetail {
    SRCPolyMeshDetail() = default;
    ~SRCPolyMeshDetail();
    SRCPolyMeshDetail(const SRCPolyMeshDetail&) = delete;
    SRCPolyMeshDetail& operator=(const SRCPolyMeshDetail&) = delete;

    uint16_t* meshes = nullptr;  // per polygon: first vertex, vertex count, first triangle, triangle count
    float* verts = nullptr;      // x, y, z
    uint8_t* tris = nullptr;     // three indices local to the sub-mesh, then the edge flags
    int nmeshes = 0;
    int nverts = 0;
    int ntris = 0;
};

// The floor heights under one polygon, in cells; 0xFFFF is unset.
struct SRCHeightPatch {
    uint16_t* data = nullptr;  // width * height, row after row
    int xmin = 0, ymin = 0;    // grid x and z of the first column and row
    int width = 0, height = 0;
};

// sampleDist and sampleMaxError are real-world; a sampleDist of 0 or less samples nothing
// and gives every polygon the fan of its corners. True also for an empty mesh.
bool SRCBuildPolyMeshDetail(const SRCPolyMesh& mesh, const SRCCompactHeightfield& chf, float sampleDist,
                            float sampleMaxError, SRCPolyMeshDetail& dmesh);
// Concatenates the non-null meshes into mesh.
bool SRCMergePolyMeshDetails(SRCPolyMeshDetail** meshes, int nmeshes, SRCPolyMeshDetail& mesh);
