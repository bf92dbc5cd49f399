// Contours: the closed outlines of a tile's regions, traced along the borders of their
// spans in the compact heightfield's grid (x and z count cell corners from the minimum
// corner, y is a floor height in cells). Each contour keeps its raw ring (every corner
// passed) and the simplified ring (where the neighbouring region or the area changes, where
// the outline strays from a straight wall by more than the error, and where a wall edge is
// too long). The set owns its contours and each contour its two rings. Called on the
// builder's thread only.
#pragma once

#include <cstdint>

#include "navbuild/zor_navrcarea.h"

// Vertex flags beside the region id across the edge (bits 0-15, 0 for a wall).
constexpr int kSRCBorderVertex = 0x10000;  // removed by the polygon mesh
constexpr int kSRCAreaBorder = 0x20000;    // raw vertices only
constexpr int kSRCContourRegMask = 0xFFFF;

struct SRCContour {
    int* verts = nullptr;   // simplified ring: x, y, z, flags per vertex
    int nverts = 0;         // 0 for a hole merged into its region's outline
    int* rverts = nullptr;  // raw ring, same layout
    int nrverts = 0;
    uint16_t reg = 0;
    uint16_t area = 0;  // of the span where the walk started
};

struct SRCContourSet {
    SRCContourSet() = default;
    ~SRCContourSet() { Release(); }
    SRCContourSet(const SRCContourSet&) = delete;
    SRCContourSet& operator=(const SRCContourSet&) = delete;
    // Frees every contour's rings and the array.
    void Release();

    SRCContour* conts = nullptr;
    int nconts = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float cs = 0, ch = 0;
};

// Traces every region of chf into cset (emptied first); false when the span flags or the
// contour array cannot be allocated.
bool SRCBuildContours(SRCCompactHeightfield& chf, float maxError, int maxEdgeLen, SRCContourSet& cset);
// Signed area of a ring of 4-int vertices, (doubled area + 1) / 2 toward zero; negative
// for a hole.
int calcAreaOfPolygon2D(const int* verts, int nverts);
