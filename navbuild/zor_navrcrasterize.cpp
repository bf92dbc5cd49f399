// Marking walkable triangles and rasterizing triangles into the solid heightfield.
#include <algorithm>
#include <cmath>

#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navrclog.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr int kClipVerts = 7;  // a triangle cut by four half-planes

bool Overlap(const float* amin, const float* amax, const float* bmin, const float* bmax) {
    for (int a = 0; a < 3; ++a) {
        if (amin[a] > bmax[a] || amax[a] < bmin[a]) return false;
    }
    return true;
}

int ClampCell(int v, int limit) {
    return std::min(std::max(v, 0), limit);
}

void rasterizeTri(const float* p0, const float* p1, const float* p2, unsigned char area, SRCHeightfield& hf,
                  const float* bmin, const float* bmax, float cs, float ics, float ich, int flagMergeThr) {
    const int w = hf.width, h = hf.height;
    const float by = bmax[1] - bmin[1];
    float tmin[3], tmax[3];
    float tri[9];
    std::copy(p0, p0 + 3, tri);
    std::copy(p1, p1 + 3, tri + 3);
    std::copy(p2, p2 + 3, tri + 6);
    SRCCalcBounds(tri, 3, tmin, tmax);
    if (!Overlap(bmin, bmax, tmin, tmax)) return;

    const int x0 = ClampCell(static_cast<int>((tmin[0] - bmin[0]) * ics), w - 1);
    const int x1 = ClampCell(static_cast<int>((tmax[0] - bmin[0]) * ics), w - 1);
    const int z0 = ClampCell(static_cast<int>((tmin[2] - bmin[2]) * ics), h - 1);
    const int z1 = ClampCell(static_cast<int>((tmax[2] - bmin[2]) * ics), h - 1);

    float in[kClipVerts * 3], out[kClipVerts * 3], inrow[kClipVerts * 3];
    for (int z = z0; z <= z1; ++z) {
        const float cz = bmin[2] + z * cs;
        int nvrow = clipPoly(tri, 3, out, 0, 1, -cz);
        if (nvrow < 3) continue;
        nvrow = clipPoly(out, nvrow, inrow, 0, -1, cz + cs);
        if (nvrow < 3) continue;
        for (int x = x0; x <= x1; ++x) {
            const float cx = bmin[0] + x * cs;
            int nv = clipPoly(inrow, nvrow, out, 1, 0, -cx);
            if (nv < 3) continue;
            nv = clipPoly(out, nv, in, -1, 0, cx + cs);
            if (nv < 3) continue;
            float smin = in[1], smax = in[1];
            for (int i = 1; i < nv; ++i) {
                smin = std::min(smin, in[i * 3 + 1]);
                smax = std::max(smax, in[i * 3 + 1]);
            }
            smin -= bmin[1];
            smax -= bmin[1];
            if (smax < 0.0f || smin > by) continue;
            smin = std::max(smin, 0.0f);
            smax = std::min(smax, by);
            const int bottom = std::clamp(static_cast<int>(std::floor(smin * ich)), 0, kSRCSpanMaxHeight);
            const int top = std::clamp(static_cast<int>(std::ceil(smax * ich)), 0, kSRCSpanMaxHeight);
            SRCAddSpan(hf, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top), area,
                       flagMergeThr);
        }
    }
}

// Rasterizes triangle i of nt with corners(i, p0, p1, p2) filling the corners and
// telling whether the triangle takes part.
template <typename Corners>
void RasterizeAll(SRCHeightfield& hf, const unsigned char* areas, int nt, int flagMergeThr, Corners corners) {
    SRCStageTimer timer(SRC_TIME_RASTERIZE);
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    for (int i = 0; i < nt; ++i) {
        const float *p0, *p1, *p2;
        if (!corners(i, p0, p1, p2)) continue;
        rasterizeTri(p0, p1, p2, areas[i], hf, hf.bmin, hf.bmax, hf.cs, ics, ich, flagMergeThr);
    }
}

}  // namespace

void SRCMarkWalkableTriangles(float walkableSlopeAngle, const float* verts, int, const int* tris, int nt,
                              unsigned char* areas) {
    const float threshold = std::cos(walkableSlopeAngle / 180.0f * kPi);
    for (int i = 0; i < nt; ++i) {
        const float* v0 = &verts[tris[i * 3] * 3];
        const float* v1 = &verts[tris[i * 3 + 1] * 3];
        const float* v2 = &verts[tris[i * 3 + 2] * 3];
        const float e0[3] = {v1[0] - v0[0], v1[1] - v0[1], v1[2] - v0[2]};
        const float e1[3] = {v2[0] - v0[0], v2[1] - v0[1], v2[2] - v0[2]};
        const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                            e0[0] * e1[1] - e0[1] * e1[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len > 0.0f && n[1] / len > threshold) areas[i] |= kSRCSpanWalkable;
    }
}

void SRCRasterizeTriangle(const float* p0, const float* p1, const float* p2, unsigned char area,
                          SRCHeightfield& hf, int flagMergeThr) {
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
        if (triFlags[tris[i * 3] / 3] != 1) return false;
        a = &verts[tris[i * 3] * 3];
        b = &verts[tris[i * 3 + 1] * 3];
        c = &verts[tris[i * 3 + 2] * 3];
        return true;
    });
}
