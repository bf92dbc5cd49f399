/*
 * Checks the spatial queries of the mesh: box and nearest-polygon searches, heights, closest
 * points, raycasts and straight paths. Two fixtures build the meshes, one from the four-tile
 * sample floor and one from the portal tile, fresh for each test, so flags set or tiles removed in
 * one test do not reach another. A zero or outdated reference is refused, but the value returned
 * for it differs by query: GetPolyHeight gives 0, while Raycast gives 1, the same as for a hit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

// The sample floor: tiles (0, 0), (1, 0), (0, 1) at height 0 and (1, 1) at 30, two
// triangles each; tile (0, 0) also holds a one-way off-mesh connection (polygon 2).
class NavQuery : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_TRUE(m_Nav.IsOk());
        for (const SNavTileDesc& t : SNavSampleScene().tiles) ASSERT_NE(m_Nav.Add(t), 0u);
    }
    SDTNavMesh& Mesh() { return m_Nav.Mesh(); }

    NavTestMesh m_Nav{SNavSampleParams()};
};

TEST_F(NavQuery, BoxQueriesWalkTheTreesTileRowByTileRow) {
    const int32_t center[3] = {0, 0, 0}, extents[3] = {100, 200, 100};
    uint32_t polys[16];
    const uint32_t all[] = {m_Nav.Poly(0, 0, 0), m_Nav.Poly(0, 0, 1), m_Nav.Poly(1, 0, 0),
                            m_Nav.Poly(1, 0, 1), m_Nav.Poly(0, 1, 0), m_Nav.Poly(0, 1, 1),
                            m_Nav.Poly(1, 1, 0), m_Nav.Poly(1, 1, 1)};
    // The box is centred on the corner where the four tiles meet, so it touches all eight
    // triangles; results run along x first, then go on to the next row.
    ASSERT_EQ(Mesh().QueryPolygons(center, extents, 0, polys, 16), 8);
    EXPECT_EQ(std::vector<uint32_t>(polys, polys + 8), std::vector<uint32_t>(all, all + 8));
    ASSERT_EQ(Mesh().QueryPolygons(center, extents, 0, polys, 3), 3) << "stops at the capacity";
    EXPECT_EQ(polys[2], all[2]);

    // Filters exclude by shared flag bits; flags 0 pass every filter.
    Mesh().SetPolyFlags(all[0], 2);
    Mesh().SetPolyFlags(all[1], 0);
    // all[0] now shares bit 2 with the filter and drops out, which moves all[1] to the front.
    ASSERT_EQ(Mesh().QueryPolygons(center, extents, 2, polys, 16), 7);
    EXPECT_EQ(polys[0], all[1]);
    EXPECT_EQ(Mesh().QueryPolygons(center, extents, 0xFFFF, polys, 16), 1);
    EXPECT_EQ(polys[0], all[1]);
}

TEST_F(NavQuery, NearestPolygonAndHeights) {
    struct Case {
        int32_t pos[3];
        uint32_t poly;  // expected for FindNearestPoly, 0 none
        int32_t nearest[3];
    } cases[] = {
        {{-900, 50, -100}, m_Nav.Poly(0, 0, 0), {-900, 0, -100}},
        {{-100, -80, -900}, m_Nav.Poly(0, 0, 1), {-100, 0, -900}},
        {{500, 90, 200}, m_Nav.Poly(1, 1, 1), {500, 30, 200}},
        {{-1200, 0, -900}, m_Nav.Poly(0, 0, 0), {-1024, 0, -900}},  // off the mesh: the border
        {{-1500, 0, -900}, 0, {}},
    };
    // The box reaches 300 each way: from x -1200 the border at -1024 is 176 away and is found,
    // from -1500 it is 476 away and nothing is.
    const int32_t extents[3] = {300, 300, 300};
    for (const Case& c : cases) {
        int32_t nearest[3] = {7, 7, 7};
        EXPECT_EQ(Mesh().FindNearestPoly(c.pos, extents, 0, nearest), c.poly) << c.pos[0];
        if (c.poly) {
            EXPECT_EQ(std::vector<int32_t>(nearest, nearest + 3),
                      std::vector<int32_t>(c.nearest, c.nearest + 3));
        }
    }

    // Surfaces at most 100 units above the point count, 101 do not.
    struct Low {
        int32_t y;
        uint32_t poly;
    } lows[] = {{-70, m_Nav.Poly(1, 1, 1)}, {-71, 0}, {200, m_Nav.Poly(1, 1, 1)}};
    // The floor here is at 30, so a point at -70 is exactly 100 below it and one at -71 is 101
    // below. From 200 the floor is 170 down, within the box's 200.
    const int32_t box[3] = {50, 200, 50};
    for (const Low& l : lows) {
        const int32_t center[3] = {500, l.y, 200};
        int32_t h = -1;
        EXPECT_EQ(Mesh().FindLowPoint(center, box, 0, &h), l.poly) << l.y;
        if (l.poly) {
            EXPECT_EQ(h, 30);
        }
        EXPECT_EQ(Mesh().FindLowPoint(center, 0, &h), l.poly) << "column, " << l.y;
    }

    // The point queries look 100 units up and down from the point.
    const int32_t on[3] = {-900, 50, -100}, high[3] = {-900, 300, -100};
    // The floor at 0 is 50 below the first point and 300 below the second, so only the first finds
    // it.
    EXPECT_EQ(Mesh().FindLowPoint2(on, 0, nullptr), m_Nav.Poly(0, 0, 0));
    EXPECT_EQ(Mesh().FindLowPoint2(high, 0, nullptr), 0u);
    const int32_t diagonal[3] = {-500, 0, -500};  // on the edge both triangles share
    uint32_t found[4];
    uint32_t count = 4;
    Mesh().FindLowPoint3(diagonal, 0, nullptr, found, count);
    EXPECT_GE(count, 1u);
    // count is the capacity going in and the number found coming out, so it is set again before
    // the next call.
    count = 4;
    Mesh().FindLowPoint3(high, 0, nullptr, found, count);
    EXPECT_EQ(count, 0u);
}

TEST_F(NavQuery, PointsOnPolygonsAndOffMeshEnds) {
    const uint32_t p0 = m_Nav.Poly(0, 0, 0), off = m_Nav.Poly(0, 0, 2);
    int32_t out[3];
    const int32_t inside[3] = {-900, 40, -100};
    // A point over the polygon comes back unchanged, with its own height of 40 and not the floor's
    // 0.
    ASSERT_EQ(Mesh().ClosestPointOnPolyBoundary(p0, inside, out), 1);
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), std::vector<int32_t>(inside, inside + 3));
    const int32_t across[3] = {-100, 0, -900};  // in the other triangle: onto the shared diagonal
    // The nearest point on the diagonal x = z has both coordinates at (-100 - 900) / 2 = -500.
    ASSERT_EQ(Mesh().ClosestPointOnPolyBoundary(p0, across, out), 1);
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{-500, 0, -500}));
    EXPECT_EQ(Mesh().ClosestPointOnPolyBoundary(p0 + 40, across, out), 0) << "no such polygon";

    int32_t h = -1;
    EXPECT_EQ(Mesh().GetPolyHeight(p0, inside, &h), 1);
    EXPECT_EQ(h, 0);
    const int32_t start[3] = {-900, 0, -900};
    EXPECT_EQ(Mesh().GetPolyHeight(off, start, &h), 1);
    EXPECT_EQ(h, 0);

    int32_t a[3], b[3];
    // The first reference sets the order of the two ends: polygon 0 gives the stored one, polygon
    // 1 the reverse.
    ASSERT_EQ(Mesh().GetOffMeshConnectionPolyEndPoints(p0, off, a, b), 1);
    EXPECT_EQ(std::vector<int32_t>(a, a + 3), (std::vector<int32_t>{-900, 0, -900})) << "stored order";
    ASSERT_EQ(Mesh().GetOffMeshConnectionPolyEndPoints(m_Nav.Poly(0, 0, 1), off, a, b), 1);
    EXPECT_EQ(std::vector<int32_t>(a, a + 3), (std::vector<int32_t>{-600, 0, -600})) << "reversed";
    EXPECT_EQ(Mesh().GetOffMeshConnectionPolyEndPoints(p0, p0, a, b), 0) << "a ground polygon";

    int32_t c[3];
    // The mean of the corners is cut to whole numbers: x (0 + 0 + 1024) / 3 = 341 and z (0 + 1024
    // + 1024) / 3 = 682.
    ASSERT_EQ(Mesh().GetPolyCenterPoint(m_Nav.Poly(1, 1, 0), c), 1);
    EXPECT_EQ(std::vector<int32_t>(c, c + 3), (std::vector<int32_t>{341, 30, 682}));
    EXPECT_EQ(Mesh().IsSidePoly(p0), 1);
    const int32_t box[3] = {-500, 0, -500}, small[3] = {10, 10, 10}, above[3] = {-500, 200, -500};
    EXPECT_EQ(Mesh().BoxInsect(box, small), 1);
    // This box spans heights 190 to 210, clear of the floor at 0.
    EXPECT_EQ(Mesh().BoxInsect(above, small), 0);
}

// Squared distances are 32-bit. A point 46000 units off corner 1 of triangle (0, 1, 2) lies
// 46724 units from triangle (0, 2, 3), whose squared distance wraps past 2^31: compared
// signed it reads negative and takes the point; compared unsigned the nearer triangle keeps it.
TEST(NavQueryTile, ClosestPointsCompareDistancesSignedOrUnsigned) {
    SNavTestMath();
    NavTestMesh nav(SNavSampleParams());
    SNavTileDesc quad = SNavSquareTile(SNavSampleParams(), 0, 0, 0);
    quad.polys = {SNavPolyDesc{{0, 1, 2, 3}, 1, 0}};  // detail triangles (0, 1, 2) and (0, 2, 3)
    ASSERT_NE(nav.Add(quad), 0u);
    uint32_t index = 99;
    const SDTMeshTile* tile = nav.Mesh().GetTileByPolyRef(nav.Poly(0, 0, 0), &index);
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(index, 0u);
    using V = std::vector<int32_t>;
    // In the fourth row corner 1 is 32527 off on both axes, 2116011458 squared, just under 2^31 =
    // 2147483648. The point (-512, -512) is 33039 off on both, 2183151042 squared, which read as
    // signed is -2111816254 and looks nearer.
    struct Case {
        const char* what;
        uint32_t poly;
        V pos, bySigned, byUnsigned;
    } cases[] = {
        {"over triangle (0, 1, 2)", 0, {-900, 40, -100}, {-900, 0, -100}, {-900, 0, -100}},
        {"over triangle (0, 2, 3)", 0, {-100, 40, -900}, {-100, 0, -900}, {-100, 0, -900}},
        {"off the mesh", 0, {-1100, 0, 300}, {-1024, 0, 0}, {-1024, 0, 0}},
        {"46000 units off corner 1", 0, {-33551, 0, 32527}, {-512, 0, -512}, {-1024, 0, 0}},
        {"no detail mesh: untouched", 1, {-900, 40, -100}, {7, 7, 7}, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        // A polygon without a detail mesh still returns 1, so the 7s left in the output are the
        // only sign that nothing was written.
        V a = {7, 7, 7}, b = {7, 7, 7};
        EXPECT_EQ(nav.Mesh().closestPointOnPolyInTile(tile, c.poly, c.pos.data(), a.data()), 1) << c.what;
        EXPECT_EQ(nav.Mesh().IclosestPointOnPolyInTile(tile, c.poly, c.pos.data(), b.data()), 1) << c.what;
        EXPECT_EQ(a, c.bySigned) << c.what;
        EXPECT_EQ(b, c.byUnsigned) << c.what;
    }
}

TEST_F(NavQuery, StaleReferencesAreRefused) {
    const uint32_t old = m_Nav.Poly(1, 0, 0);
    ASSERT_EQ(Mesh().RemoveTile(Mesh().GetTileRefAt(1, 0), nullptr, nullptr, 0), 1);
    // The same tile goes back to the same place, so only the reference itself can tell the old
    // polygon from the new one.
    ASSERT_NE(m_Nav.Add(SNavSquareTile(SNavSampleParams(), 1, 0, 0)), 0u);
    int32_t out[3];
    const int32_t pos[3] = {500, 0, -500};
    EXPECT_EQ(Mesh().ClosestPointOnPoly(old, pos, out), 0);
    EXPECT_EQ(Mesh().GetPolyHeight(old, pos, out), 0);
    EXPECT_EQ(Mesh().GetPolyCenterPoint(old, out), 0);
    // Raycast answers a refused reference with 1, as for a hit, so the way does not count as free.
    EXPECT_EQ(Mesh().Raycast(old, pos, pos, 0, out, nullptr, nullptr, 0), 1);
    uint32_t path[4] = {old, old, 0, 0};
    int32_t points[12];
    EXPECT_EQ(Mesh().FindStraightPath(pos, pos, path, 2, points, nullptr, nullptr, 4), 0);
}

TEST_F(NavQuery, RaycastsStopAtWallsWithTheEdgeNormal) {
    using V = std::vector<int32_t>;
    const uint32_t p0 = m_Nav.Poly(0, 0, 0), p1 = m_Nav.Poly(0, 0, 1), east = m_Nav.Poly(1, 0, 0);
    struct Case {
        const char* what;
        V to;
        uint32_t filter;
        int32_t hit;
        V hitPos, normal;
        std::vector<uint32_t> visited;
    } cases[] = {
        {"into the border wall", {-1100, 0, -100}, 0, 1, {-1024, 0, -100}, {1024, 0, 0}, {p0}},
        {"ends inside", {-800, 0, -200}, 0, 0, {-800, 0, -200}, {0, 0, 0}, {p0}},
        {"over the diagonal and the tile border",
         {500, 0, -100},
         0,
         0,
         {500, 0, -100},
         {0, 0, 0},
         {p0, p1, east}},
        {"excluded polygon", {500, 0, -100}, 4, 1, {-100, 0, -100}, {-1024, 0, 1024}, {p0}},
    };
    // Only the last case filters on bit 4; the cases with filter 0 ignore this flag.
    Mesh().SetPolyFlags(p1, 4);
    const int32_t from[3] = {-900, 0, -100};
    for (const Case& c : cases) {
        // The normal starts at 9 because a ray that hits nothing must set it to zeros.
        int32_t hitPos[3], normal[3] = {9, 9, 9};
        uint32_t path[8] = {};
        EXPECT_EQ(Mesh().Raycast(p0, from, c.to.data(), c.filter, hitPos, normal, path, 8), c.hit) << c.what;
        // Hit points are whole units, hence the tolerance of 1.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(hitPos[a], c.hitPos[a], 1) << c.what;
        // The normal points back into the polygon the ray was in and grows with the edge: the
        // 1024-unit border gives (1024, 0, 0), the diagonal (-1024, 0, 1024).
        EXPECT_EQ(V(normal, normal + 3), c.normal) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(path, path + c.visited.size()), c.visited) << c.what;
    }
    int32_t normal[3] = {9, 9, 9};
    EXPECT_EQ(Mesh().Raycast(0, from, from, 0, nullptr, normal, nullptr, 0), 1);
    EXPECT_EQ(normal[0], 9) << "untouched for an invalid start";
}

// The portal tile: S, the narrow M1, the wide M2 and E.
class NavCorridor : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_TRUE(m_Nav.IsOk());
        ASSERT_NE(m_Nav.Add(SNavPortalTile(true)), 0u);
    }
    static std::vector<int32_t> At(int32_t x, int32_t z) {
        return {kNavPortalOrigin + x, 0, kNavPortalOrigin + z};
    }
    uint32_t Poly(uint32_t i) const { return m_Nav.Poly(0, 0, i); }
    SDTNavMesh& Mesh() { return m_Nav.Mesh(); }

    NavTestMesh m_Nav{SNavSampleParams()};
};

// The three lists run in parallel, one entry per point of the path.
struct SStraight {
    std::vector<std::vector<int32_t>> points;
    std::vector<int> flags;
    std::vector<uint32_t> refs;
};

SStraight Straight(const SDTNavMesh& mesh, const std::vector<int32_t>& from, const std::vector<int32_t>& to,
                   const std::vector<uint32_t>& path, int32_t max) {
    // The buffers hold 16 points, so max must not exceed 16.
    int32_t points[3 * 16];
    uint8_t flags[16];
    uint32_t refs[16];
    const int32_t n = mesh.FindStraightPath(from.data(), to.data(), path.data(), int32_t(path.size()), points,
                                            flags, refs, max);
    SStraight s;
    for (int32_t i = 0; i < n; ++i) {
        s.points.push_back({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
        s.flags.push_back(flags[i]);
        s.refs.push_back(refs[i]);
    }
    return s;
}

TEST_F(NavCorridor, StraightPathsCarryFlagsAndKeepOffLongPortalEnds) {
    // One polygon: the start and the end; one point when they are the same.
    SStraight s = Straight(Mesh(), At(20, 20), At(80, 150), {Poly(0)}, 16);
    EXPECT_EQ(s.points, (std::vector<std::vector<int32_t>>{At(20, 20), At(80, 150)}));
    EXPECT_EQ(s.flags, (std::vector<int>{kNavStraightStart, kNavStraightEnd}));
    EXPECT_EQ(s.refs, (std::vector<uint32_t>{Poly(0), 0}));
    s = Straight(Mesh(), At(20, 20), At(20, 20), {Poly(0)}, 16);
    // The single point counts as the end, not the start, and so carries reference 0.
    EXPECT_EQ(s.flags, (std::vector<int>{kNavStraightEnd}));
    EXPECT_EQ(s.refs, (std::vector<uint32_t>{0}));
    // A full output stops the path early: with room for one point only the start is written, and
    // no end flag appears.
    EXPECT_EQ(Straight(Mesh(), At(20, 20), At(350, 90), {Poly(0), Poly(2), Poly(3)}, 1).flags,
              (std::vector<int>{kNavStraightStart}));

    // Through the wide portals at height z 90: the 100-unit portals are narrowed by a
    // quarter from each end, so the path bends at z 75 on the first one and keeps below
    // the narrowed top of the second.
    s = Straight(Mesh(), At(50, 90), At(350, 90), {Poly(0), Poly(2), Poly(3)}, 16);
    // Narrowing by 25 units leaves z 25 to 75. From the first bend at (100, 75) a straight line to
    // the end would cross x 300 at z 87, above 75, so a second bend follows.
    ASSERT_EQ(s.points.size(), 4u);
    EXPECT_EQ(s.flags, (std::vector<int>{kNavStraightStart, 0, 0, kNavStraightEnd}));
    EXPECT_EQ(s.points[1], At(100, 75));
    EXPECT_EQ(s.points[2][0], kNavPortalOrigin + 300);
    EXPECT_GT(s.points[2][2], kNavPortalOrigin + 70);
    EXPECT_LT(s.points[2][2], kNavPortalOrigin + 85);
    // A bend carries the polygon entered there, here M2.
    EXPECT_EQ(s.refs[1], Poly(2));

    // Over the off-mesh connection: its entry carries the off-mesh flag.
    s = Straight(Mesh(), At(20, 150), At(380, 150), {Poly(0), Poly(4), Poly(3)}, 16);
    ASSERT_GE(s.points.size(), 3u);
    EXPECT_EQ(s.points[1], At(50, 150));
    EXPECT_EQ(s.flags[1], kNavStraightOffMesh);
    EXPECT_EQ(s.flags.back(), kNavStraightEnd);

    // A corridor whose portal breaks ends at the last good polygon, flagged 0.
    s = Straight(Mesh(), At(50, 90), At(350, 90), {Poly(0), Poly(3)}, 16);
    // S and E share no portal. The missing end flag is how a caller sees that the path stops short
    // of the target.
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.flags[1], 0);
    EXPECT_EQ(s.refs[1], Poly(0));
}

}  // namespace
