// Marking walkable triangles and rasterizing triangles into the solid heightfield.
#include <algorithm>
#include <cmath>

#include "navbuild/zor_navrccells.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrclog.h"

namespace {

constexpr float kPi = 3.1415927f;

// Hands each span that SRCTriangleSpans reports for the triangle straight to SRCAddSpan with the
// triangle's area. The casts need bottom and top to fit in 16 bits.
void rasterizeTri(const float* p0, const float* p1, const float* p2, unsigned char area, SRCHeightfield& hf,
                  const float* bmin, const float* bmax, float cs, float ics, float ich, int flagMergeThr) {
    SRCTriangleSpans(p0, p1, p2, hf.width, hf.height, bmin, bmax, cs, ics, ich,
                     [&](int x, int z, int bottom, int top) {
                         SRCAddSpan(hf, x, z, static_cast<unsigned short>(bottom),
                                    static_cast<unsigned short>(top), area, flagMergeThr);
                     });
}

// Rasterizes triangle i of nt with corners(i, p0, p1, p2) filling the corners and
// telling whether the triangle takes part.
template <typename Corners>
void RasterizeAll(SRCHeightfield& hf, const unsigned char* areas, int nt, int flagMergeThr, Corners corners) {
    SRCStageTimer timer(SRC_TIME_RASTERIZE);
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    for (int i = 0; i < nt; ++i) {
        // These stay unset until corners fills them, so they may not be read when it returns
        // false.
        const float *p0, *p1, *p2;
        if (!corners(i, p0, p1, p2)) continue;
        // areas is indexed by triangle number, so a triangle that is left out still needs its
        // entry.
        rasterizeTri(p0, p1, p2, areas[i], hf, hf.bmin, hf.bmax, hf.cs, ics, ich, flagMergeThr);
    }
}

}  // namespace

void SRCMarkWalkableTriangles(float walkableSlopeAngle, const float* verts, int, const int* tris, int nt,
                              unsigned char* areas) {
    // The limit comes in degrees and becomes the bound for the y of a unit normal: 45 gives about
    // 0.707, while a level triangle facing up has 1.
    const float threshold = std::cos(walkableSlopeAngle / 180.0f * kPi);
    for (int i = 0; i < nt; ++i) {
        const float* v0 = &verts[tris[i * 3] * 3];
        const float* v1 = &verts[tris[i * 3 + 1] * 3];
        const float* v2 = &verts[tris[i * 3 + 2] * 3];
        const float e0[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        const float e1[3] = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
        // The winding decides the sign of y: corners (0,0,0), (0,0,1), (1,0,0) give 1 * 1 - 0 * 0
        // = 1, and swapping the last two gives -1, which fails for a limit below 90 degrees.
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                            e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has length 0 and is left alone, which also avoids the division
        // by zero. The bit is only added, never cleared, so areas must hold its starting values
        // before the call.
        if (len > 0.0f && n[1] / len > threshold) areas[i] |= kSRCSpanWalkable;
    }
}

void SRCRasterizeTriangle(const float* p0, const float* p1, const float* p2, unsigned char area,
                          SRCHeightfield& hf, int flagMergeThr) {
    // The area parameter serves as an array of one entry, which is enough because the count is 1.
    RasterizeAll(hf, &area, 1, flagMergeThr, [&](int, const float*& a, const float*& b, const float*& c) {
        a = p0;
        b = p1;
        c = p2;
        return true;
    });
}

void SRCRasterizeTriangles(const float* verts, const unsigned char* areas, int nt, SRCHeightfield& hf,
                           int flagMergeThr) {
    RasterizeAll(hf, areas, nt, flagMergeThr, [&](int i, const float*& a, const float*& b, const float*& c) {
        a = &verts[i * 9];
        b = &verts[i * 9 + 3];
        c = &verts[i * 9 + 6];
        return true;
    });
}

void SRCRasterizeTriangles(const float* verts, int, const unsigned short* tris, const unsigned char* areas,
                           int nt, SRCHeightfield& hf, int flagMergeThr) {
    RasterizeAll(hf, areas, nt, flagMergeThr, [&](int i, const float*& a, const float*& b, const float*& c) {
        a = &verts[tris[i * 3] * 3];
        b = &verts[tris[i * 3 + 1] * 3];
        c = &verts[tris[i * 3 + 2] * 3];
        return true;
    });
}

void SRCRasterizeTriangles(const float* verts, int, const int* tris, const unsigned char* areas, int nt,
                           SRCHeightfield& hf, const unsigned int* triFlags, int flagMergeThr) {
    RasterizeAll(hf, areas, nt, flagMergeThr, [&](int i, const float*& a, const float*& b, const float*& c) {
        // Only a flag of exactly 1 lets the triangle in. The first corner alone picks the entry: a
        // first index of 7 reads flag 7 / 3 = 2.
        if (triFlags[tris[i * 3] / 3] != 1) return false;
        a = &verts[tris[i * 3] * 3];
        b = &verts[tris[i * 3 + 1] * 3];
        c = &verts[tris[i * 3 + 2] * 3];
        return true;
    });
}
