/*
 * Implements integer and float geometry on mesh points, where x and z span the plane and index 1
 * is the height. The integer routines build on the wrapping helpers of the unnamed namespace, so
 * large coordinates wrap around instead of running into undefined overflow. Segment parameters are
 * fixed point, with 65536 for the far end. The polygon routines walk edges with j trailing i, so
 * an edge bears the index of its start vertex, and ClosestPtPolyBoundary depends on this when it
 * turns the results of DistancePtPolyEdgesSqr back into a point.
 */
#include "nav/zor_navgeom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "nav/zor_navmeshtypes.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"

using namespace zor_logicint;

float g_fScale = 100.0f;

namespace {

// 64-bit products and sums that wrap instead of overflowing.
int64_t Mul64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
int64_t Add64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t Sub64(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t Div64(int64_t a, int64_t b) {
    // A zero divisor gives 0, so callers with degenerate edges need no test of their own before
    // dividing. The case -1 is a wrapping negation because the lowest 64-bit value divided by -1
    // does not fit and would be undefined.
    if (b == 0) return 0;
    if (b == -1) return Sub64(0, a);
    return a / b;
}
// Arithmetic right shift of a signed 64-bit value.
int64_t Shr64(int64_t v, int s) {
    // Rounds towards minus infinity, unlike Div64, which truncates towards zero: -1 shifted by 16
    // stays -1, while -1 / 65536 is 0.
    return v >> s;
}

// 32-bit dot product on x, y, z (wrapping), widened.
int64_t Dot32(const int32_t* a, const int32_t* b) {
    return Add32(Add32(Mul32(a[0], b[0]), Mul32(a[1], b[1])), Mul32(a[2], b[2]));
}
// 32-bit dot product on x and z.
int32_t Dot2D32(const int32_t* a, const int32_t* b) {
    return Add32(Mul32(a[0], b[0]), Mul32(a[2], b[2]));
}
void Sub3(int32_t* out, const int32_t* a, const int32_t* b) {
    for (int i = 0; i < 3; ++i) out[i] = Sub32(a[i], b[i]);
}
// out = base + dir * num / den per component (64-bit product, truncating division).
void Lerp3(int32_t* out, const int32_t* base, const int32_t* dir, int64_t num, int64_t den) {
    for (int i = 0; i < 3; ++i) out[i] = Wrap32(Add64(base[i], Div64(Mul64(dir[i], num), den)));
}

float Dot3f(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
void Sub3f(float* out, const float* a, const float* b) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}
void Cross3f(float* out, const float* a, const float* b) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

int32_t SqrtOf(int64_t v) {
    return g_MathUtility.Sqrt(v);
}

}  // namespace

int32_t FtoI(float f) {
    return static_cast<int32_t>(static_cast<double>(f) * 100.0 + 0.5);
}

void VcopyFtoI(int32_t* dst, const float* src) {
    for (int i = 0; i < 3; ++i) dst[i] = FtoI(src[i]);
}

float TansRealWorTo(float f) {
    return f * g_fScale;
}

void TansRealWorTo(float* dst, const float* src) {
    for (int i = 0; i < 3; ++i) dst[i] = src[i] * g_fScale;
}

float TansToRealWorl(float f) {
    return f / g_fScale;
}

void TansToRealWorl(float* dst, const float* src) {
    // One reciprocal serves the three components, so the last bit may differ from the single-value
    // form, which divides. The factor must not be zero in either.
    const float inv = 1.0f / g_fScale;
    for (int i = 0; i < 3; ++i) dst[i] = src[i] * inv;
}

void SSNavSetScalemath(float f) {
    // Affects only the TansRealWorTo and TansToRealWorl conversions; FtoI and ItoF keep their
    // fixed factor of 100.
    g_fScale = f;
}

float SNavSqrt(float f) {
    return std::sqrt(f);
}
float SNavCos(float f) {
    return std::cos(f);
}
float SNavSin(float f) {
    return std::sin(f);
}
float SNavFloor(float f) {
    return std::floor(f);
}
float SNavCeil(float f) {
    return std::ceil(f);
}

int32_t Vdist(const int32_t* a, const int32_t* b) {
    return Vdist(a[0], a[1], a[2], b[0], b[1], b[2]);
}

int32_t Vdist(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2) {
    return SqrtOf(SqSum64(Sub32(x2, x1), Sub32(y2, y1), Sub32(z2, z1)));
}

int32_t VLevelDist(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // The factor 100 goes in under the root, which keeps one more decimal digit than scaling the
    // rounded root would: offsets of 3 and 4 give the root of 2500, so 50 for a distance of 5.
    return SqrtOf(Mul64(100, SqSum64(Sub32(x2, x1), Sub32(y2, y1), 0)));
}

int32_t VCubedDist(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2) {
    return SqrtOf(Mul64(100, SqSum64(Sub32(x2, x1), Sub32(y2, y1), Sub32(z2, z1))));
}

int64_t DistancePtSegSqr2D(const int32_t* pt, const int32_t* p, const int32_t* q, int64_t& t) {
    const int64_t pqx = Sub32(q[0], p[0]);
    const int64_t pqz = Sub32(q[2], p[2]);
    const int64_t d = Add64(Mul64(pqx, pqx), Mul64(pqz, pqz));
    // Projects pt onto the segment and scales before dividing, as the plain quotient would
    // truncate to 0 or 1. With p at (0, 0), q at (10, 0) and pt at (5, 3) in x and z, t is 50 *
    // 65536 / 100 = 32768, the nearest point is (5, 0) and the result is 9.
    t = Mul64(Add64(Mul64(Sub32(pt[0], p[0]), pqx), Mul64(Sub32(pt[2], p[2]), pqz)), kNavFixedOne);
    // When p and q coincide in the plane, the numerator is 0 as well, so t stays 0 and the result
    // is the squared distance to p.
    if (d > 0) t = Div64(t, d);
    // The clamp keeps the nearest point on the segment: beyond p it is p itself, beyond q it is q.
    if (t < 0) t = 0;
    if (t > kNavFixedOne) t = kNavFixedOne;
    const int64_t dx = Add64(Sub64(p[0], pt[0]), Shr64(Mul64(pqx, t), 16));
    const int64_t dz = Add64(Sub64(p[2], pt[2]), Shr64(Mul64(pqz, t), 16));
    return Add64(Mul64(dx, dx), Mul64(dz, dz));
}

bool DistancePtPolyEdgesSqr(const int32_t* pt, const int32_t* verts, int nverts, int32_t* ed, int64_t* et) {
    if (nverts < 1) return false;
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        const int32_t* vi = &verts[i * 3];
        const int32_t* vj = &verts[j * 3];
        // Strict comparison on both ends makes the span half open, so a vertex level with pt is
        // not counted for both of its edges. It also skips edges of constant z, hence dz is not
        // zero below.
        if ((pt[2] < vi[2]) != (pt[2] < vj[2])) {
            const int64_t dz = Sub32(vj[2], vi[2]);
            const int64_t cross = Div64(Mul64(Sub32(vj[0], vi[0]), Sub32(pt[2], vi[2])), dz);
            // Each crossing on the greater-x side of pt flips the state; an odd number of them
            // means inside.
            if (int64_t{Sub32(pt[0], vi[0])} < cross) inside = !inside;
        }
        // Filed under j, with the parameter running from vj to vi. Distances are filled in for
        // inside points too, so the loop has no early exit.
        ed[j] = Wrap32(DistancePtSegSqr2D(pt, vj, vi, et[j]));
    }
    return inside;
}

bool ClosestPtPolyBoundary(const int32_t* pt, const int32_t* verts, int nverts, int32_t* closest) {
    int32_t ed[kNavVertsPerPoly];
    int64_t et[kNavVertsPerPoly];
    // The local arrays hold kNavVertsPerPoly entries, so a larger polygon must not reach
    // DistancePtPolyEdgesSqr. It is answered like an empty one: closest becomes pt and the return
    // value is false.
    const bool usable = nverts >= 1 && nverts <= kNavVertsPerPoly;
    const bool inside = usable && DistancePtPolyEdgesSqr(pt, verts, nverts, ed, et);
    if (!usable || inside) {
        for (int a = 0; a < 3; ++a) closest[a] = pt[a];
        return inside;
    }
    int best = 0;
    for (int k = 1; k < nverts; ++k) {
        if (ed[k] < ed[best]) best = k;
    }
    const int32_t* va = &verts[best * 3];
    const int32_t* vb = &verts[((best + 1) % nverts) * 3];
    // Rebuilds the point from the edge's start and its parameter: an edge component of 10 with et
    // 32768 adds 5. The height is interpolated as well, though the distances were planar.
    for (int a = 0; a < 3; ++a)
        closest[a] = Add32(va[a], Wrap32((int64_t{Sub32(vb[a], va[a])} * et[best]) >> 16));
    return false;
}

bool pointInPoly2(int nverts, const int32_t* verts, const int32_t* pt) {
    if (nverts < 1) return false;
    bool inside = false;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        const int32_t* vi = &verts[i * 3];
        const int32_t* vj = &verts[j * 3];
        // Same half-open parity test as in DistancePtPolyEdgesSqr, without the distances; the
        // crossing product is kept in 32 bits here.
        if ((vi[2] > pt[2]) != (pt[2] < vj[2])) {
            const int32_t product = Mul32(Sub32(vj[0], vi[0]), Sub32(pt[2], vi[2]));
            if (pt[0] < Add32(Div32(product, Sub32(vj[2], vi[2])), vi[0])) inside = !inside;
        }
    }
    return inside;
}

bool IntersectSegmentPoly2D(const int32_t* p0, const int32_t* p1, const int32_t* verts, int nverts,
                            int64_t& tmin, int64_t& tmax, int& segMin, int& segMax) {
    // Starts from the whole segment and lets each edge cut a piece off. A segMin left at -1 means
    // that no edge cut the start, a segMax left at -1 that none cut the end; a polygon without
    // vertices cuts nothing.
    tmin = 0;
    tmax = kNavFixedOne;
    segMin = segMax = -1;
    if (nverts < 1) return true;
    int32_t dir[3];
    Sub3(dir, p1, p0);
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
        int32_t edge[3], diff[3];
        Sub3(edge, &verts[i * 3], &verts[j * 3]);
        Sub3(diff, p0, &verts[j * 3]);
        // The sign of n tells the side of the edge p0 is on, with n >= 0 inside. This fixes the
        // winding: (0, 0), (0, 10), (10, 10), (10, 0) in x and z is the accepted order.
        const int32_t n = Sub32(Mul32(edge[2], diff[0]), Mul32(edge[0], diff[2]));
        const int32_t d = Sub32(Mul32(dir[2], edge[0]), Mul32(dir[0], edge[2]));
        // The segment runs parallel to the edge, so it is either wholly outside, which settles the
        // miss, or not limited by this edge.
        if (d == 0) {
            if (n < 0) return false;
            continue;
        }
        const int64_t t = Div64(Mul64(n, kNavFixedOne), d);
        // A positive d means the segment leaves through this edge and lowers tmax, a negative one
        // that it enters and raises tmin. For the square above and a segment from (-5, 5) to (15,
        // 5), the edge at x = 0 gives -50 / -200, so tmin is 16384, and the edge at x = 10 gives
        // 150 / 200, so tmax is 49152.
        if (d > 0) {
            if (t < tmax) {
                tmax = t;
                segMax = j;
                if (tmax < tmin) return false;
            }
        } else if (t > tmin) {
            tmin = t;
            segMin = j;
            if (tmin > tmax) return false;
        }
    }
    return true;
}

void IcalcRect(const int32_t* va, const int32_t* vb, int32_t* rmin, int32_t* rmax, int side, int32_t padx,
               int32_t pady) {
    int axis;
    if (side == 0 || side == 4) {
        axis = 2;
    } else if (side == 2 || side == 6) {
        axis = 0;
    } else {
        // Other sides leave rmin and rmax untouched, so the caller must not read them in that
        // case.
        return;
    }
    // padx shortens the span at both ends while pady widens the height range: 10 to 30 with padx 2
    // becomes 12 to 28, and 5 to 8 with pady 1 becomes 4 to 9. A padx above half the length leaves
    // rmin[0] greater than rmax[0].
    rmin[0] = Add32(std::min(va[axis], vb[axis]), padx);
    rmin[1] = Sub32(std::min(va[1], vb[1]), pady);
    rmax[0] = Sub32(std::max(va[axis], vb[axis]), padx);
    rmax[1] = Add32(std::max(va[1], vb[1]), pady);
}

void IClosestPtPointTriangle(int32_t* out, const int32_t* p, const int32_t* a, const int32_t* b,
                             const int32_t* c) {
    int32_t ab[3], ac[3], ap[3], bp[3], cp[3], bc[3];
    Sub3(ab, b, a);
    Sub3(ac, c, a);
    Sub3(ap, p, a);
    // The dot products place p against the regions around the triangle. Corners and edges are
    // ruled out in turn, and each later test relies on the earlier ones having failed, so the
    // order must stay.
    const int64_t d1 = Dot32(ab, ap), d2 = Dot32(ac, ap);
    auto copy = [out](const int32_t* v) {
        for (int i = 0; i < 3; ++i) out[i] = v[i];
    };
    if (d1 <= 0 && d2 <= 0) return copy(a);
    Sub3(bp, p, b);
    const int64_t d3 = Dot32(ab, bp), d4 = Dot32(ac, bp);
    if (d3 >= 0 && d4 <= d3) return copy(b);
    const int64_t vc = Sub64(Mul64(d1, d4), Mul64(d3, d2));
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const int64_t denom = d1 - d3;
        // With d1 >= 0 and d3 <= 0 the difference is zero only if both are, as when a and b
        // coincide; any point of that edge then serves.
        if (denom == 0) return copy(b);
        // With a at the origin, b at x = 10 and p at x = 4, d1 is 40 and d3 is -60, so the point
        // lies 10 * 40 / 100 = 4 along the edge.
        return Lerp3(out, a, ab, d1, denom);
    }
    Sub3(cp, p, c);
    const int64_t d5 = Dot32(ab, cp), d6 = Dot32(ac, cp);
    if (d6 >= 0 && d5 <= d6) return copy(c);
    const int64_t vb = Sub64(Mul64(d5, d2), Mul64(d1, d6));
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const int64_t denom = d2 - d6;
        if (denom == 0) return copy(c);
        return Lerp3(out, a, ac, d2, denom);
    }
    const int64_t va = Sub64(Mul64(d3, d6), Mul64(d5, d4));
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const int64_t denom = Add64(d4 - d3, d5 - d6);
        if (denom == 0) return copy(c);
        Sub3(bc, c, b);
        return Lerp3(out, b, bc, d4 - d3, denom);
    }
    // What remains is the face: vb and vc over the sum are the weights of b and c. A sum of zero
    // offers no weights, so corner a is returned.
    const int64_t denom = Add64(Add64(va, vb), vc);
    if (denom == 0) return copy(a);
    for (int i = 0; i < 3; ++i) {
        out[i] = Wrap32(Add64(a[i], Div64(Add64(Mul64(ab[i], vb), Mul64(ac[i], vc)), denom)));
    }
}

void ClosestPtPointTriangle(float* out, const float* p, const float* a, const float* b, const float* c) {
    float ab[3], ac[3], ap[3], bp[3], cp[3];
    Sub3f(ab, b, a);
    Sub3f(ac, c, a);
    Sub3f(ap, p, a);
    auto copy = [out](const float* v) {
        for (int i = 0; i < 3; ++i) out[i] = v[i];
    };
    // Takes the regions in the same order as IClosestPtPointTriangle, so the weights at the end
    // are reached only for points over the face.
    const float d1 = Dot3f(ab, ap), d2 = Dot3f(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return copy(a);
    Sub3f(bp, p, b);
    const float d3 = Dot3f(ab, bp), d4 = Dot3f(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return copy(b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        const float v = d1 / (d1 - d3);
        for (int i = 0; i < 3; ++i) out[i] = a[i] + v * ab[i];
        return;
    }
    Sub3f(cp, p, c);
    const float d5 = Dot3f(ab, cp), d6 = Dot3f(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return copy(c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float w = d2 / (d2 - d6);
        for (int i = 0; i < 3; ++i) out[i] = a[i] + w * ac[i];
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        for (int i = 0; i < 3; ++i) out[i] = b[i] + w * (c[i] - b[i]);
        return;
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    for (int i = 0; i < 3; ++i) out[i] = a[i] + ab[i] * v + ac[i] * w;
}

bool ClosestHeightPointTriangle(const int32_t* p, const int32_t* a, const int32_t* b, const int32_t* c,
                                int32_t& h) {
    const int32_t ec[3] = {Sub32(c[0], a[0]), 0, Sub32(c[2], a[2])};
    const int32_t eb[3] = {Sub32(b[0], a[0]), 0, Sub32(b[2], a[2])};
    const int64_t mc = std::max(std::llabs(ec[0]), std::llabs(ec[2]));
    const int64_t mb = std::max(std::llabs(eb[0]), std::llabs(eb[2]));
    // An edge from a without planar extent spans no area, and its length is a divisor for the
    // tolerance below.
    if (mc == 0 || mb == 0) return false;
    const int32_t ep[3] = {Sub32(p[0], a[0]), 0, Sub32(p[2], a[2])};
    const int64_t cc = Dot2D32(ec, ec), cb = Dot2D32(ec, eb), cp = Dot2D32(ec, ep);
    const int64_t bb = Dot2D32(eb, eb), bp = Dot2D32(eb, ep);
    const int64_t denom = Sub64(Mul64(cc, bb), Mul64(cb, cb));
    // Solves p = a + u * ec + v * eb in the plane. Both u and v stay multiplied by denom, which
    // delays the division to the height itself.
    const int64_t u = Sub64(Mul64(cp, bb), Mul64(cb, bp));
    const int64_t v = Sub64(Mul64(cc, bp), Mul64(cb, cp));
    // Tolerance of about four units, expressed as a share of the edge: with mc = 100, u may fall 4
    // percent of denom below zero. Points just off a shared edge thus still find a height.
    const int64_t epsU = Div64(Mul64(4, denom), mc);
    const int64_t epsV = Div64(Mul64(4, denom), mb);
    if (u < -epsU || v < -epsV || Add64(u, v) > Add64(denom, Add64(epsU, epsV) / 2) || denom == 0)
        return false;
    // The v weight belongs to b and the u weight to c: with u half of denom, v zero and c 20
    // higher than a, h is a's height plus 10. h is written only on success.
    const int64_t num = Add64(Mul64(v, Sub32(b[1], a[1])), Mul64(u, Sub32(c[1], a[1])));
    h = Wrap32(Add64(a[1], Div64(num, denom)));
    return true;
}

bool ClosestHeightPointTriangle(const float* p, const float* a, const float* b, const float* c, float& h) {
    const float ec[2] = {c[0] - a[0], c[2] - a[2]};
    const float eb[2] = {b[0] - a[0], b[2] - a[2]};
    const float ep[2] = {p[0] - a[0], p[2] - a[2]};
    const float cc = ec[0] * ec[0] + ec[1] * ec[1], cb = ec[0] * eb[0] + ec[1] * eb[1];
    const float cp = ec[0] * ep[0] + ec[1] * ep[1], bb = eb[0] * eb[0] + eb[1] * eb[1];
    const float bp = eb[0] * ep[0] + eb[1] * ep[1];
    const float inv = 1.0f / (cc * bb - cb * cb);
    const float u = (bb * cp - cb * bp) * inv;
    const float v = (cc * bp - cb * cp) * inv;
    const float eps = 1e-4f;
    // Written as a negated condition so that NaN fails it too. If the determinant is exactly zero,
    // u and v become infinite or NaN, and the point is turned down here.
    if (!(u >= -eps && v >= -eps && u + v <= 1.0f + eps)) return false;
    h = a[1] + (c[1] - a[1]) * u + (b[1] - a[1]) * v;
    return true;
}

bool SIntersectSegmentTriangle(const float* sp, const float* sq, const float* a, const float* b,
                               const float* c, float& t) {
    float ab[3], ac[3], qp[3], ap[3], norm[3], e[3];
    Sub3f(ab, b, a);
    Sub3f(ac, c, a);
    Sub3f(qp, sp, sq);
    Cross3f(norm, ab, ac);
    const float d = Dot3f(qp, norm);
    // Zero means that the segment is parallel to the plane or the triangle has no area.
    if (d == 0.0f) return false;
    Sub3f(ap, sp, a);
    Cross3f(e, qp, ap);
    // From the back the roles of the two edges swap and every sign turns.
    const float s = d > 0.0f ? 1.0f : -1.0f;
    const float dd = d * s;
    // t stays multiplied by dd until the hit is certain, so the rejections need no division and t
    // means something only on a true return. A start 3 in front of the plane and an end 1 behind
    // it give 3 / 4 = 0.75.
    t = Dot3f(ap, norm) * s;
    if (t < 0.0f || t > dd) return false;
    const float v = (d > 0.0f ? Dot3f(ac, e) : Dot3f(ab, e));
    if (v < 0.0f || v > dd) return false;
    const float w = -(d > 0.0f ? Dot3f(ab, e) : Dot3f(ac, e));
    if (w < 0.0f || v + w > dd) return false;
    t /= dd;
    return true;
}

int planeBoxOverlap(const float* normal, float d, const float* maxBox) {
    float vmin[3], vmax[3];
    for (int q = 0; q < 3; ++q) {
        // Picks the box corners lying furthest against and furthest along the normal, for a box
        // centred on the origin. If the first is already in front of the plane, or the second
        // still behind it, the plane misses the box. With normal (0, 1, 0), half size 2 and d =
        // -3, the far corner gives -1, hence 0; d = -1 gives 1, hence an overlap.
        if (normal[q] > 0.0f) {
            vmin[q] = -maxBox[q];
            vmax[q] = maxBox[q];
        } else {
            vmin[q] = maxBox[q];
            vmax[q] = -maxBox[q];
        }
    }
    if (Dot3f(normal, vmin) + d > 0.0f) return 0;
    if (Dot3f(normal, vmax) + d >= 0.0f) return 1;
    return 0;
}

int STriBoxOverlap(const float* boxCenter, const float* boxHalfSize, const float triVerts[3][3]) {
    float v[3][3], e[3][3];
    // Moving the box centre to the origin lets each separating-axis test compare against plus and
    // minus a radius.
    for (int i = 0; i < 3; ++i) Sub3f(v[i], triVerts[i], boxCenter);
    for (int i = 0; i < 3; ++i) Sub3f(e[i], v[(i + 1) % 3], v[i]);
    // The nine axes edge x box axis.
    for (int i = 0; i < 3; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            float n[3] = {0, 0, 0};
            // The cross product of the box axis and the edge; its component on the axis itself is
            // zero, so the radius needs two terms. An edge parallel to the axis gives a zero
            // vector, which never separates.
            n[a1] = -e[i][a2];
            n[a2] = e[i][a1];
            float mn = Dot3f(n, v[0]), mx = mn;
            for (int k = 1; k < 3; ++k) {
                const float p = Dot3f(n, v[k]);
                mn = std::min(mn, p);
                mx = std::max(mx, p);
            }
            const float rad = std::fabs(n[a1]) * boxHalfSize[a1] + std::fabs(n[a2]) * boxHalfSize[a2];
            if (mn > rad || mx < -rad) return 0;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float mn = std::min({v[0][axis], v[1][axis], v[2][axis]});
        const float mx = std::max({v[0][axis], v[1][axis], v[2][axis]});
        // The comparisons are strict, so a triangle that merely touches the box counts as
        // overlapping.
        if (mn > boxHalfSize[axis] || mx < -boxHalfSize[axis]) return 0;
    }
    float normal[3];
    Cross3f(normal, e[0], e[1]);
    const float d = -Dot3f(normal, v[0]);
    // The last candidate axis is the triangle's own normal.
    return planeBoxOverlap(normal, d, boxHalfSize);
}

int SFastTriBoxIntersect(const float* a, const float* b, const float* c, const float* bmin,
                         const float* bmax) {
    // Compares bounding boxes only, so it can return 1 for a slanted triangle that STriBoxOverlap
    // rules out. The box comes as two corners here, not as centre and half size.
    for (int i = 0; i < 3; ++i) {
        if (std::min({a[i], b[i], c[i]}) > bmax[i]) return 0;
        if (std::max({a[i], b[i], c[i]}) < bmin[i]) return 0;
    }
    return 1;
}

void CalcPolyCenter(float* out, const uint16_t* indices, int n, const float* verts) {
    out[0] = out[1] = out[2] = 0.0f;
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) out[k] += verts[indices[i] * 3 + k];
    }
    // Averages the listed vertices, which is not the centre of area: an index listed twice weighs
    // twice. An empty list leaves the origin.
    const float s = 1.0f / static_cast<float>(n);
    for (int k = 0; k < 3; ++k) out[k] *= s;
}
