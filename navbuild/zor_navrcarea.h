// The compact heightfield of one tile: the open spans above the walkable solid spans,
// column by column, each linked to its neighbours in the four directions; and the area
// operations around it: the deletion volumes on the solid heightfield, erosion by the
// agent radius and the convex volumes that mark area ids. The record owns its arrays.
// Called on the builder's thread only.
#pragma once

#include <cstdint>

#include "navbuild/zor_navrcheightfield.h"

constexpr int kSRCNotConnected = 63;           // a neighbour link that leads nowhere
constexpr int kSRCMaxLinkIndex = 62;           // largest span index a link stores
constexpr int kSRCMaxCellSpans = 255;          // spans a cell counts
constexpr int kSRCMaxSpanIndex = 0xFFFFFF;     // first span index a cell stores
constexpr int kSRCMaxSpanHeight = 255;         // open height a span stores
constexpr uint16_t kSRCWalkableArea = 0xFFFF;  // plain walkable area of a new compact span
constexpr uint16_t kSRCNullArea = 0;

struct SRCCompactCell {
    uint32_t index : 24;  // first span of the column
    uint32_t count : 8;
};

struct SRCCompactSpan {
    uint16_t y;         // floor: the top of the solid span below
    uint16_t reg;       // region id, 0 for none
    uint32_t con : 24;  // 6 bits per direction: the neighbour's index in its column, or 63
    uint32_t h : 8;     // open height above y
};

inline void SRCSetCon(SRCCompactSpan& s, int dir, int i) {
    const uint32_t shift = static_cast<uint32_t>(dir) * 6;
    s.con = (s.con & ~(0x3Fu << shift)) | ((static_cast<uint32_t>(i) & 0x3F) << shift);
}
inline int SRCGetCon(const SRCCompactSpan& s, int dir) {
    return static_cast<int>((s.con >> (static_cast<uint32_t>(dir) * 6)) & 0x3F);
}

struct SRCCompactHeightfield {
    SRCCompactHeightfield() = default;
    ~SRCCompactHeightfield();
    SRCCompactHeightfield(const SRCCompactHeightfield&) = delete;
    SRCCompactHeightfield& operator=(const SRCCompactHeightfield&) = delete;

    int width = 0, height = 0;
    int spanCount = 0;
    int walkableHeight = 0, walkableClimb = 0;
    uint16_t maxDistance = 0;  // largest distance of the distance field
    uint16_t maxRegions = 0;   // region ids in use, set by the region build
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};  // y raised by walkableHeight cells
    float cs = 0, ch = 0;
    SRCCompactCell* cells = nullptr;  // width * height
    SRCCompactSpan* spans = nullptr;  // spanCount, column by column
    uint16_t* dist = nullptr;         // distance field, spanCount
    uint16_t* areas = nullptr;        // area flags, spanCount
};

// Whether a column whose spans start at index with count spans can be described by a cell.
inline bool SRCCompactCellFits(int64_t index, int64_t count) {
    return count <= kSRCMaxCellSpans && (count == 0 || index <= kSRCMaxSpanIndex);
}

// The index of the span linked across direction dir of span i in column (x, z).
inline int SRCNeighbourIndex(const SRCCompactHeightfield& chf, int x, int z, int i, int dir) {
    const int ax = x + SRCGetDirOffsetX(dir), az = z + SRCGetDirOffsetY(dir);
    return static_cast<int>(chf.cells[ax + az * chf.width].index) + SRCGetCon(chf.spans[i], dir);
}

inline bool SRCIsLinked(const SRCCompactSpan& s, int dir) {
    return SRCGetCon(s, dir) != kSRCNotConnected;
}

// Moves (x, z, i) to the span linked across direction dir; false, unmoved, when none is.
inline bool SRCStepAcross(const SRCCompactHeightfield& chf, int& x, int& z, int& i, int dir) {
    if (!SRCIsLinked(chf.spans[i], dir)) return false;
    i = SRCNeighbourIndex(chf, x, z, i, dir);
    x += SRCGetDirOffsetX(dir);
    z += SRCGetDirOffsetY(dir);
    return true;
}

// Calls visit(x, z, span index) for every span, rows z outer, columns x inner.
template <typename Visit>
void SRCForEachSpan(const SRCCompactHeightfield& chf, Visit&& visit) {
    for (int z = 0; z < chf.height; ++z) {
        for (int x = 0; x < chf.width; ++x) {
            const SRCCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) visit(x, z, i);
        }
    }
}

// The two chamfer passes of a distance over the linked spans: forward through x - 1 (+2)
// and its z - 1 diagonal (+3), then z - 1 (+2) and its x + 1 diagonal (+3); backward
// through x + 1 and its z + 1 diagonal, then z + 1 and its x - 1 diagonal. relax(d,
// candidate) decides whether the candidate replaces distance d.
template <typename D, typename Relax>
void SRCChamferPasses(const SRCCompactHeightfield& chf, D* dist, Relax&& relax) {
    auto step = [&](int x, int z, int i, int dirA, int dirB) {
        if (!SRCIsLinked(chf.spans[i], dirA)) return;
        const int ax = x + SRCGetDirOffsetX(dirA), az = z + SRCGetDirOffsetY(dirA);
        const int ai = SRCNeighbourIndex(chf, x, z, i, dirA);
        relax(dist[i], dist[ai] + 2);
        if (!SRCIsLinked(chf.spans[ai], dirB)) return;
        relax(dist[i], dist[SRCNeighbourIndex(chf, ax, az, ai, dirB)] + 3);
    };
    SRCForEachSpan(chf, [&](int x, int z, int i) {
        step(x, z, i, 0, 3);
        step(x, z, i, 3, 2);
    });
    for (int z = chf.height - 1; z >= 0; --z) {
        for (int x = chf.width - 1; x >= 0; --x) {
            const SRCCompactCell& c = chf.cells[x + z * chf.width];
            for (int i = c.index, ni = c.index + c.count; i < ni; ++i) {
                step(x, z, i, 2, 1);
                step(x, z, i, 1, 0);
            }
        }
    }
}

// Clears the walkable bit of the spans between hmin and hmax whose column centre lies in
// the polygon (x and z of nverts vertices of 3 floats).
void SRCDeleteConvexPolyArea(const float* verts, int nverts, float hmin, float hmax, SRCHeightfield& hf);
// Builds chf from the spans whose area equals area; false, logged, when an array cannot be
// allocated or a column cannot be described (more than 255 spans, or past the 24-bit index).
bool SRCBuildCompactHeightfield(int walkableHeight, int walkableClimb, unsigned char area, SRCHeightfield& hf,
                                SRCCompactHeightfield& chf);
// Clears the area of every span within radius cells of a border of the areaId area.
bool SRCErodeArea(unsigned short areaId, int radius, SRCCompactHeightfield& chf);
// Lowers to areaId the area of the spans whose floor lies within the box (cells by the box's
// corners, truncated); the areas at or below areaId stay.
void SRCMarkBoxArea(const float* bmin, const float* bmax, unsigned short areaId, SRCCompactHeightfield& chf);
// Gives the spans inside the prism the area id: replacing the plain walkable area, ORed
// into another; area 0 stays.
void SRCMarkConvexPolyArea(const float* verts, int nverts, float hmin, float hmax, unsigned short areaId,
                           SRCCompactHeightfield& chf);
