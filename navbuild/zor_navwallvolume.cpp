/*
 * Turns a vertical triangle into a box-shaped volume around the foot of the wall it belongs to.
 * The triangle's normal first decides whether it is steep enough and gives the direction across
 * the wall; its vertical edge and the remaining corner then give the direction along it. The four
 * corners combine both directions, and the output is written only after every test has passed.
 */
#include "navbuild/zor_navwallvolume.h"

#include <cmath>
#include <cstring>

#include "nav/zor_navgeom.h"

namespace {

constexpr float kVerticalSlope = 0.01f;  // |n.y| / |n| below this: vertical
constexpr float kReach = 0.5f;

// Compares exactly, without a tolerance: the two points must share the very same x and z.
bool VerticalEdge(const float* p, const float* q) {
    return p[0] == q[0] && p[2] == q[2];
}

}  // namespace

bool SRCWallVolume(const float* a, const float* b, const float* c, uint32_t flag, SConvexVolume& out) {
    if ((flag & 1) != 0 || flag > 0xFFFF) return false;
    const float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2],
                        e0[0] * e1[1] - e0[1] * e1[0]};
    const float len = SNavSqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Written as negated comparisons so that NaN input is refused too, and a triangle without area
    // is turned away before the division.
    if (!(len > 0.0f) || !(std::fabs(n[1]) / len < kVerticalSlope)) return false;
    // The vertical edge (the last of a-b, a-c, b-c that is one), its ends and the third corner.
    const float *p = nullptr, *q = nullptr, *third = nullptr;
    if (VerticalEdge(a, b)) p = a, q = b, third = c;
    if (VerticalEdge(a, c)) p = a, q = c, third = b;
    if (VerticalEdge(b, c)) p = b, q = c, third = a;
    if (!p) return false;
    const float* top = q[1] > p[1] ? q : p;  // equal heights: the second listed is the bottom
    const float* bottom = top == p ? q : p;
    float e[2] = {top[0] - third[0], top[2] - third[2]};
    const float elen = SNavSqrt(e[0] * e[0] + e[1] * e[1]);
    if (elen > 0.0f) {
        e[0] /= elen;
        e[1] /= elen;
    }
    const float u[2] = {n[0] / len, n[2] / len};
    std::memset(&out, 0, sizeof(out));
    // Listed in order round the rectangle. A foot from third (0, 0) to bottom (4, 0) with u = (0,
    // 1) gives (4.5, 0.5), (-0.5, 0.5), (-0.5, -0.5) and (4.5, -0.5).
    const float corners[4][2] = {
        {bottom[0] + kReach * (u[0] + e[0]), bottom[2] + kReach * (u[1] + e[1])},
        {third[0] + kReach * (u[0] - e[0]), third[2] + kReach * (u[1] - e[1])},
        {third[0] - kReach * (u[0] + e[0]), third[2] - kReach * (u[1] + e[1])},
        {bottom[0] - kReach * (u[0] - e[0]), bottom[2] - kReach * (u[1] - e[1])},
    };
    for (int i = 0; i < 4; ++i) {
        out.verts[i * 3] = corners[i][0];
        out.verts[i * 3 + 2] = corners[i][1];
    }
    out.nverts = 4;
    out.hmin = std::fmin(bottom[1], third[1]);
    out.hmax = std::fmax(top[1], third[1]);
    out.area = static_cast<int32_t>(flag);
    return true;
}
