/*
 * Checks the integer and float geometry helpers against values that can be worked out by hand. Two
 * number formats run through the cases: world floats become integers at 100 units to one, and
 * positions along a segment are fractions with 0x10000 as one. The planar tests work on x and z,
 * with y as the height. The conversion scale is global state, so a test that changes it has to put
 * it back.
 */
#include "nav/zor_navgeom.h"

#include <gtest/gtest.h>

#include "zor_navtestenv.h"

namespace {

TEST(NavGeom, Conversions) {
    struct Case {
        float f;
        int32_t want;
    } cases[] = {{1.234f, 123}, {1.235f, 124}, {-1.234f, -122}, {-0.004f, 0},
                 {-0.006f, 0},  {0.0f, 0},     {2.0f, 200}};
    for (const Case& c : cases) EXPECT_EQ(FtoI(c.f), c.want) << c.f;
    EXPECT_FLOAT_EQ(ItoF(123), 1.23f);
    int32_t v[3];
    const float src[3] = {1.234f, -1.234f, 0.5f};
    VcopyFtoI(v, src);
    EXPECT_EQ(v[0], 123);
    EXPECT_EQ(v[1], -122);
    EXPECT_EQ(v[2], 50);

    SSNavSetScalemath(50.0f);
    EXPECT_FLOAT_EQ(TansRealWorTo(2.0f), 100.0f);
    EXPECT_FLOAT_EQ(TansToRealWorl(100.0f), 2.0f);
    // Restores the scale that the expectations in other tests rely on.
    SSNavSetScalemath(100.0f);
}

TEST(NavGeom, IntegerDistances) {
    SNavTestMath();
    // VLevelDist and VCubedDist return ten times the distance, keeping one decimal: 5 becomes 50
    // and 13 becomes 130. Vdist returns the plain 13.
    EXPECT_EQ(VLevelDist(0, 0, 3, 4), 50);
    EXPECT_EQ(Vdist(0, 0, 0, 3, 4, 12), 13);
    EXPECT_EQ(VCubedDist(0, 0, 0, 3, 4, 12), 130);
    const int32_t a[3] = {10, 20, 30}, b[3] = {13, 24, 42};
    EXPECT_EQ(Vdist(a, b), 13);
}

// Distances are squared and t is clamped to the segment: x = 150 lies 50 beyond q, giving 2500 at
// t = 0x10000. When both ends coincide there is no length to divide by, so t is 0 and the distance
// is that to the point, 9 + 16 = 25.
TEST(NavGeom, PointToSegment) {
    const int32_t p[3] = {0, 0, 0}, q[3] = {100, 0, 0};
    struct Case {
        int32_t pt[3];
        const int32_t* to;
        int64_t dist, t;
    } cases[] = {
        {{50, 9, 10}, q, 100, 0x8000},    // above the middle; y is ignored
        {{150, 0, 0}, q, 2500, 0x10000},  // beyond q
        {{-30, 0, 40}, q, 2500, 0},       // before p
        {{3, 0, 4}, p, 25, 0},            // p == q
    };
    for (const Case& c : cases) {
        // -1 cannot be a clamped result, so a t that was not written shows up.
        int64_t t = -1;
        EXPECT_EQ(DistancePtSegSqr2D(c.pt, p, c.to, t), c.dist);
        EXPECT_EQ(t, c.t);
    }
}

TEST(NavGeom, PolygonTests) {
    // Square 0..100 on x/z, counter-clockwise seen from above.
    const int32_t square[12] = {0, 0, 0, 0, 0, 100, 100, 0, 100, 100, 0, 0};
    const int32_t inside[3] = {50, 0, 50}, outside[3] = {150, 0, 50};
    EXPECT_TRUE(pointInPoly2(4, square, inside));
    EXPECT_FALSE(pointInPoly2(4, square, outside));
    EXPECT_FALSE(pointInPoly2(0, square, inside));
    int32_t ed[4];
    int64_t et[4];
    EXPECT_TRUE(DistancePtPolyEdgesSqr(inside, square, 4, ed, et));
    EXPECT_EQ(ed[0], 2500);
    EXPECT_FALSE(DistancePtPolyEdgesSqr(outside, square, 4, ed, et));

    int64_t tmin, tmax;
    int smin, smax;
    const int32_t a[3] = {-50, 0, 50}, b[3] = {150, 0, 50};
    ASSERT_TRUE(IntersectSegmentPoly2D(a, b, square, 4, tmin, tmax, smin, smax));
    // The segment runs from x = -50 to 150; it enters after 50 of 200 units, a quarter or 0x4000,
    // and leaves after 150, three quarters or 0xC000.
    EXPECT_EQ(tmin, 0x4000);
    EXPECT_EQ(tmax, 0xC000);
    // Parallel to an edge: outside it the segment misses, inside the edge is skipped.
    const int32_t pa[3] = {-10, 0, 0}, pb[3] = {-10, 0, 100};
    EXPECT_FALSE(IntersectSegmentPoly2D(pa, pb, square, 4, tmin, tmax, smin, smax));
    const int32_t ia[3] = {10, 0, 0}, ib[3] = {10, 0, 100};
    EXPECT_TRUE(IntersectSegmentPoly2D(ia, ib, square, 4, tmin, tmax, smin, smax));
    // Without edges nothing clips the segment, so it counts as inside and smin stays -1, meaning
    // no edge was entered.
    EXPECT_TRUE(IntersectSegmentPoly2D(ia, ib, square, 0, tmin, tmax, smin, smax));
    EXPECT_EQ(smin, -1);

    int32_t rmin[2] = {7, 7}, rmax[2] = {7, 7};
    const int32_t va[3] = {0, 10, 0}, vb[3] = {0, 30, 100};
    // The side runs along z, so its range 0 to 100 is drawn in by 1 at both ends, while the
    // heights 10 to 30 are widened by 5 to 5 and 35.
    IcalcRect(va, vb, rmin, rmax, 0, 1, 5);
    EXPECT_EQ(rmin[0], 1);
    EXPECT_EQ(rmax[0], 99);
    EXPECT_EQ(rmin[1], 5);
    EXPECT_EQ(rmax[1], 35);
    IcalcRect(va, vb, rmin, rmax, 1, 1, 5);  // diagonal sides leave it alone
    EXPECT_EQ(rmin[0], 1);
}

TEST(NavGeom, Triangles) {
    const int32_t a[3] = {0, 0, 0}, b[3] = {0, 0, 100}, c[3] = {100, 100, 0};
    int32_t out[3];
    const int32_t far[3] = {-50, 0, -50};
    IClosestPtPointTriangle(out, far, a, b, c);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 0);
    const int32_t same[3] = {5, 5, 5}, p[3] = {40, 0, 40};
    // A triangle shrunk to one point must return that point instead of dividing by a zero area.
    IClosestPtPointTriangle(out, p, same, same, same);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[2], 5);

    int32_t h = -1;
    const int32_t over[3] = {25, 999, 25};
    // The plane of this triangle has height y = x, so the point at x = 25 gets 25; its own y of
    // 999 plays no part.
    ASSERT_TRUE(ClosestHeightPointTriangle(over, a, b, c, h));
    EXPECT_EQ(h, 25);
    EXPECT_FALSE(ClosestHeightPointTriangle(over, a, a, c, h));  // two equal vertices
    const int32_t beside[3] = {-20, 0, 25};
    EXPECT_FALSE(ClosestHeightPointTriangle(beside, a, b, c, h));
    float hf = 0;
    const float fa[3] = {0, 0, 0}, fb[3] = {0, 0, 100}, fc[3] = {100, 100, 0}, fp[3] = {25, 0, 25};
    ASSERT_TRUE(ClosestHeightPointTriangle(fp, fa, fb, fc, hf));
    EXPECT_FLOAT_EQ(hf, 25.0f);

    // A horizontal triangle hit from above and from below at the same place.
    const float ta[3] = {0, 10, 0}, tb[3] = {0, 10, 100}, tc[3] = {100, 10, 0};
    const float up[3] = {20, 30, 20}, down[3] = {20, -10, 20};
    float t = 0;
    ASSERT_TRUE(SIntersectSegmentTriangle(up, down, ta, tb, tc, t));
    // From y = 30 to -10 the plane at y = 10 is met after 20 of 40 units. The reversed segment
    // gives 0.5 as well, so both sides of a triangle count as hits.
    EXPECT_FLOAT_EQ(t, 0.5f);
    ASSERT_TRUE(SIntersectSegmentTriangle(down, up, ta, tb, tc, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // The slanted edge is x + z = 100, and 90 + 90 lies well beyond it.
    const float aside[3] = {90, 30, 90}, aside2[3] = {90, -10, 90};
    EXPECT_FALSE(SIntersectSegmentTriangle(aside, aside2, ta, tb, tc, t));

    const float tri[3][3] = {{0, 10, 0}, {0, 10, 100}, {100, 10, 0}};
    const float centre[3] = {10, 10, 10}, half[3] = {5, 5, 5}, high[3] = {10, 40, 10};
    EXPECT_EQ(STriBoxOverlap(centre, half, tri), 1);
    EXPECT_EQ(STriBoxOverlap(high, half, tri), 0);
    // The box corner nearest the triangle has x + z = 180, outside the slanted edge, yet the box
    // lies within the triangle's bounds of 0 to 100. The fast test compares bounds only and
    // reports 1, while STriBoxOverlap, given the same box as centre and half size, reports 0.
    const float bmin[3] = {90, 0, 90}, bmax[3] = {95, 20, 95};
    EXPECT_EQ(SFastTriBoxIntersect(tri[0], tri[1], tri[2], bmin, bmax),
              1);  // boxes meet, the triangle does not
    const float centre2[3] = {92.5f, 10, 92.5f}, half2[3] = {2.5f, 10, 2.5f};
    EXPECT_EQ(STriBoxOverlap(centre2, half2, tri), 0);
}

}  // namespace
