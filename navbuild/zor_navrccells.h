// The cells of a heightfield grid that one triangle covers and the solid span it gives in
// each: the triangle is clipped to each row and each column of its bounding box, and the
// clipped polygon's lowest and highest points become the span's bottom and top in cells.
// The rasterizer writes these spans into the heightfield; a template so that the same
// traversal can feed another span store. Pure; any thread.
#pragma once

#include <algorithm>
#include <cmath>

#include "navbuild/zor_navrcheightfield.h"

// Room for a triangle cut by four half-planes: 7 vertices, and the 13 that rounding can
// leave at most (a cut keeps each vertex inside and adds one per change of side).
constexpr int kSRCClipVerts = 13;

// Calls column(x, z, smin, smax) for every cell x0..x1 by z0..z1 of the grid from origin
// (cell size cs) in which triangle tri (9 floats) leaves a polygon whose height range
// smin..smax above the origin meets 0..height.
template <typename Column>
void SRCClipCells(const float* tri, int x0, int x1, int z0, int z1, const float* origin, float cs,
                  float height, Column&& column) {
    float in[kSRCClipVerts * 3], out[kSRCClipVerts * 3], inrow[kSRCClipVerts * 3];
    for (int z = z0; z <= z1; ++z) {
        const float cz = origin[2] + static_cast<float>(z) * cs;
        int nvrow = clipPoly(tri, 3, out, 0, 1, -cz);
        if (nvrow < 3) continue;
        nvrow = clipPoly(out, nvrow, inrow, 0, -1, cz + cs);
        if (nvrow < 3) continue;
        for (int x = x0; x <= x1; ++x) {
            const float cx = origin[0] + static_cast<float>(x) * cs;
            int nv = clipPoly(inrow, nvrow, out, 1, 0, -cx);
            if (nv < 3) continue;
            nv = clipPoly(out, nv, in, -1, 0, cx + cs);
            if (nv < 3) continue;
            float smin = in[1], smax = in[1];
            for (int i = 1; i < nv; ++i) {
                smin = std::min(smin, in[i * 3 + 1]);
                smax = std::max(smax, in[i * 3 + 1]);
            }
            smin -= origin[1];
            smax -= origin[1];
            if (smax < 0.0f || smin > height) continue;
            column(x, z, smin, smax);
        }
    }
}

// Calls emit(x, z, bottom, top) for every cell of the w x h grid from bmin (cell size cs,
// ics = 1 / cs, ich = 1 / cell height) that triangle p0, p1, p2 covers within the box.
template <typename Emit>
void SRCTriangleSpans(const float* p0, const float* p1, const float* p2, int w, int h, const float* bmin,
                      const float* bmax, float cs, float ics, float ich, Emit&& emit) {
    const float by = bmax[1] - bmin[1];
    float tri[9];
    std::copy(p0, p0 + 3, tri);
    std::copy(p1, p1 + 3, tri + 3);
    std::copy(p2, p2 + 3, tri + 6);
    float tmin[3], tmax[3];
    SRCCalcBounds(tri, 3, tmin, tmax);
    for (int a = 0; a < 3; ++a) {
        if (bmin[a] > tmax[a] || tmin[a] > bmax[a]) return;
    }
    auto cell = [](float v, int limit) { return std::min(std::max(static_cast<int>(v), 0), limit); };
    const int x0 = cell((tmin[0] - bmin[0]) * ics, w - 1), x1 = cell((tmax[0] - bmin[0]) * ics, w - 1);
    const int z0 = cell((tmin[2] - bmin[2]) * ics, h - 1), z1 = cell((tmax[2] - bmin[2]) * ics, h - 1);

    SRCClipCells(tri, x0, x1, z0, z1, bmin, cs, by, [&](int x, int z, float smin, float smax) {
        smin = std::max(smin, 0.0f);
        smax = std::min(smax, by);
        const int bottom = std::clamp(static_cast<int>(std::floor(smin * ich)), 0, kSRCSpanMaxHeight);
        const int top = std::clamp(static_cast<int>(std::ceil(smax * ich)), 0, kSRCSpanMaxHeight);
        emit(x, z, bottom, top);
    });
}
