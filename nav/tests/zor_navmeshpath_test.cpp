/*
 * Runs corridor searches, corridor walks, wall distance and neighbourhood queries on small
 * hand-made meshes and compares the polygons, points and costs they return. Many path searches go
 * through Find, which lends the fixture's node pool and queue to the mesh; the pool keeps the
 * nodes of the last search, and one test reads them back. Polygon references depend on the tiles
 * added, so a test builds its mesh before asking for them. Filters work by shared bits: a polygon
 * is shut out when its flags and the filter have a bit in common.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "zor_navtestenv.h"

namespace {

using V = std::vector<int32_t>;

// Takes a position relative to the portal tile's origin, so the tests can use small numbers; the
// height is 0.
V At(int32_t x, int32_t z) {
    return {kNavPortalOrigin + x, 0, kNavPortalOrigin + z};
}

class NavSearch : public ::testing::Test {
protected:
    void SetUp() override { SNavTestMath(); }

    std::vector<uint32_t> Find(SDTNavMesh& mesh, uint32_t from, uint32_t to, const V& a, const V& b,
                               uint32_t filter = 0, int32_t max = 64, uint32_t limited = 0) {
        // The buffer holds 64 polygons, so max must not be larger. A refused search returns 0 and
        // gives an empty vector.
        uint32_t path[64];
        const int32_t n =
            mesh.FindPath(from, to, a.data(), b.data(), filter, path, max, &m_Pool, &m_Queue, limited, 0);
        return std::vector<uint32_t>(path, path + n);
    }
    // Every step of a corridor crosses a portal, and no polygon comes twice.
    static void ExpectLinked(const SDTNavMesh& mesh, const std::vector<uint32_t>& path) {
        int32_t mid[3];
        for (size_t i = 1; i < path.size(); ++i)
            EXPECT_EQ(mesh.getEdgeMidPoint(path[i - 1], path[i], mid), 1) << i;
        EXPECT_EQ(std::set<uint32_t>(path.begin(), path.end()).size(), path.size());
    }

    SDTNodePool m_Pool{2048, 512};
    SDTNodeQueue m_Queue{2048};
};

TEST_F(NavSearch, PrefersWidePortalsAndHonoursFilters) {
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(SNavPortalTile(false)), 0u);
    SDTNavMesh& mesh = nav.Mesh();
    const uint32_t s = nav.Poly(0, 0, 0), m1 = nav.Poly(0, 0, 1), m2 = nav.Poly(0, 0, 2),
                   e = nav.Poly(0, 0, 3);
    // Both routes travel the same distance; the wide portals (100 units) beat the narrow (20).
    EXPECT_EQ(Find(mesh, s, e, At(50, 80), At(350, 80)), (std::vector<uint32_t>{s, m2, e}));
    EXPECT_EQ(Find(mesh, e, s, At(350, 80), At(50, 80)), (std::vector<uint32_t>{e, m2, s}));
    // With room for one polygon the corridor is cut after its start, not refused.
    EXPECT_EQ(Find(mesh, s, e, At(50, 80), At(350, 80), 0, 1), (std::vector<uint32_t>{s}));
    mesh.SetPolyFlags(m2, 4);
    EXPECT_EQ(Find(mesh, s, e, At(50, 80), At(350, 80), 4), (std::vector<uint32_t>{s, m1, e}));
    // Flags 0 pass every filter; E is shut out, so the corridor ends where it came nearest.
    mesh.SetPolyFlags(m1, 0);
    EXPECT_EQ(Find(mesh, s, e, At(50, 80), At(350, 80), 0xFFFF), (std::vector<uint32_t>{s, m1}));

    uint32_t path[4];
    EXPECT_EQ(mesh.FindPath(s, s, At(1, 1).data(), At(2, 2).data(), 0, path, 4, nullptr, nullptr, 0, 0), 1)
        << "one polygon needs no pool";
    EXPECT_EQ(path[0], s);
    // Each row breaks one condition: a zero start, a zero end, no room for output, and an end
    // reference with its low seven bits all set.
    struct Bad {
        uint32_t from, to;
        int32_t max;
    } bad[] = {{0, e, 4}, {s, 0, 4}, {s, e, 0}, {s, e | 0x7F, 4}};
    for (const Bad& b : bad) {
        EXPECT_EQ(mesh.FindPath(b.from, b.to, At(1, 1).data(), At(2, 2).data(), 0, path, b.max, &m_Pool,
                                &m_Queue, 0, 0),
                  0);
    }
}

TEST_F(NavSearch, TheMeshsOwnPoolSearchesAndKeepsItsClosedList) {
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(SNavPortalTile(false)), 0u);
    SDTNavMesh& mesh = nav.Mesh();
    const uint32_t s = nav.Poly(0, 0, 0), m1 = nav.Poly(0, 0, 1), m2 = nav.Poly(0, 0, 2),
                   e = nav.Poly(0, 0, 3);
    EXPECT_FALSE(mesh.IsInClosedList(s)) << "no search yet";
    uint32_t path[8];
    const int32_t n = mesh.FindPath(s, e, At(50, 80).data(), At(350, 80).data(), 0, path, 8);
    // Find repeats the search in m_Pool, and its nodes must still be there when the loop below
    // compares closed flags, so no other search may run in between.
    EXPECT_EQ(std::vector<uint32_t>(path, path + n), Find(mesh, s, e, At(50, 80), At(350, 80)));
    // The mesh's pool closed what the same search closed in the caller's pool.
    for (uint32_t ref : {s, m1, m2, e}) {
        const SDTNode* node = m_Pool.FindNode(ref);
        // A polygon the search never reached has no node and counts as not closed.
        EXPECT_EQ(mesh.IsInClosedList(ref), node != nullptr && (node->flags & SDTNode::kNodeClosed) != 0)
            << ref;
    }
    EXPECT_TRUE(mesh.IsInClosedList(s));
    EXPECT_TRUE(mesh.IsInClosedList(e));
    EXPECT_FALSE(mesh.IsInClosedList(0));

    SDTNavMeshParams params = SNavSampleParams();
    params.maxNodes = 0;
    NavTestMesh poolless(params);
    ASSERT_NE(poolless.Add(SNavPortalTile(false)), 0u);
    EXPECT_EQ(poolless.Mesh().FindPath(s, e, At(50, 80).data(), At(350, 80).data(), 0, path, 8), 0)
        << "a mesh made without search nodes has no pool";
    EXPECT_FALSE(poolless.Mesh().IsInClosedList(s));
}

TEST_F(NavSearch, APointSlidesAlongTheCorridorUntilItStopsLeadingOn) {
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(SNavPortalTile(false)), 0u);
    const uint32_t s = nav.Poly(0, 0, 0), m1 = nav.Poly(0, 0, 1), m2 = nav.Poly(0, 0, 2),
                   e = nav.Poly(0, 0, 3);
    // index is the place in the corridor of the polygon where the point stops, and result is the
    // end point pulled into that polygon. With the corridor S, M2 and the end (350, 50), M2
    // reaches only to x 300, so the point stops at (300, 50) with index 1.
    struct Case {
        const char* what;
        std::vector<uint32_t> path;
        V end;
        int32_t index;
        V result;
    } cases[] = {
        {"through both portals into the end polygon", {s, m2, e}, At(350, 50), 2, At(350, 50)},
        {"the end inside the first polygon", {s, m2, e}, At(20, 30), 0, At(20, 30)},
        {"the nearest edge of S is not the portal to M1", {s, m1, e}, At(350, 50), 0, At(100, 50)},
        {"held by the wall above the portal to M2", {s, m2, e}, At(350, 150), 0, At(100, 150)},
        {"the corridor ends before the end point", {s, m2}, At(350, 50), 1, At(300, 50)},
        {"S and E share no portal", {s, e}, At(350, 50), 0, At(100, 50)},
        {"an empty corridor keeps the start", {}, At(350, 50), 0, At(50, 50)},
        {"a stale reference keeps the start", {s | 0x7F}, At(350, 50), 0, At(50, 50)},
    };
    for (const Case& c : cases) {
        // Index 0 also comes back for an empty or stale corridor, so only the point tells these
        // apart from a stop inside S.
        V result(3, -1);
        EXPECT_EQ(nav.Mesh().MoveAlongPathCorridor(At(50, 50).data(), c.end.data(), result.data(),
                                                   c.path.data(), static_cast<int32_t>(c.path.size())),
                  c.index)
            << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

TEST_F(NavSearch, TheNearestWallWithinARadius) {
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(SNavPortalTile(false)), 0u);
    SDTNavMesh& mesh = nav.Mesh();
    const uint32_t m1 = nav.Poly(0, 0, 1), m2 = nav.Poly(0, 0, 2);
    // From M2, 5 below its shared edge with M1: the wall is M1's far side, 25 away, found
    // across the portal; M2's own floor edge lies 95 away.
    const V center = At(150, 95);
    V hit = {7, 7, 7}, normal(3, 0);
    EXPECT_EQ(mesh.FindDistanceToWall(m2, center.data(), 1000, 0, hit.data(), normal.data()), 25);
    EXPECT_EQ(hit, At(150, 120));
    // The normal is centre minus hit and is not scaled to unit length: z 95 - 120 gives -25.
    EXPECT_EQ(normal, (V{0, 0, -25}));
    // Nothing in reach: the radius, and the caller's point stays.
    hit = {7, 7, 7};
    EXPECT_EQ(mesh.FindDistanceToWall(m2, center.data(), 3, 0, hit.data(), normal.data()), 3);
    EXPECT_EQ(hit, (V{7, 7, 7}));
    // The normal is worked out even without a hit, from whatever the hit array held, so the 7s
    // placed there show up in it: the height gives 0 - 7 = -7.
    EXPECT_EQ(normal, (V{center[0] - 7, -7, center[2] - 7}));
    // A polygon the filter shuts out is a wall too.
    mesh.SetPolyFlags(m1, 4);
    EXPECT_EQ(mesh.FindDistanceToWall(m2, center.data(), 1000, 4, hit.data(), normal.data()), 5);
    EXPECT_EQ(hit, At(150, 100));
    EXPECT_EQ(mesh.FindDistanceToWall(0, center.data(), 1000, 0, hit.data(), normal.data()), 0);

    SDTNavMeshParams params = SNavSampleParams();
    params.maxNodes = 0;
    NavTestMesh poolless(params);
    ASSERT_NE(poolless.Add(SNavPortalTile(false)), 0u);
    EXPECT_EQ(poolless.Mesh().FindDistanceToWall(m2, center.data(), 1000, 0, hit.data(), normal.data()), 0)
        << "a mesh made without search nodes has no pool";
}

TEST_F(NavSearch, StepLimitAndTableSearchEndAtTheBestNode) {
    const SNavMeshDesc grid = SNavGridScene(12);
    NavTestMesh nav(grid.params);
    for (const SNavTileDesc& t : grid.tiles) ASSERT_NE(nav.Add(t), 0u);
    SDTNavMesh& mesh = nav.Mesh();
    const uint32_t from = nav.Poly(0, 0, 0), to = nav.Poly(11, 11, 1);
    // Tile t spans (t - 1) * 1024 to t * 1024 on each axis, so tile 11 runs from 10240 to 11264
    // and b, at x 11164 and z 10364, lies in it.
    const V a = {-900, 0, -100}, b = {11 * 1024 - 100, 0, 11 * 1024 - 900};

    const std::vector<uint32_t> full = Find(mesh, from, to, a, b);
    // Tiles (0, 0) and (11, 11) are 22 border crossings apart, so the corridor has at least 23
    // polygons, and it still fits the 64 that Find allows.
    ASSERT_GT(full.size(), 20u);
    EXPECT_EQ(full.front(), from);
    EXPECT_EQ(full.back(), to);
    ExpectLinked(mesh, full);

    const std::vector<uint32_t> limited = Find(mesh, from, to, a, b, 0, 64, 1);
    ASSERT_GE(limited.size(), 1u);
    EXPECT_NE(limited.back(), to) << "40 expansions do not reach the far corner";
    EXPECT_EQ(limited.front(), from);
    ExpectLinked(mesh, limited);

    // The table builder's search stays within two tiles of the start.
    uint32_t path[64];
    const int32_t n = mesh.FindPathForTable(
        from, nav.Poly(4, 0, 0), a.data(), V{4 * 1024 - 500, 0, -500}.data(), 0, path, 64, &m_Pool, &m_Queue);
    ASSERT_GE(n, 1);
    const SDTMeshTile* last = mesh.GetTileByPolyRef(path[n - 1], nullptr);
    ASSERT_NE(last, nullptr);
    // Tile 4 is out of the search's reach, so the result ends at the best polygon within tiles 0
    // to 2; tile 2 itself is still reached below.
    EXPECT_LE(last->header->x, 2);
    const int32_t m = mesh.FindPathForTable(
        from, nav.Poly(2, 0, 1), a.data(), V{2 * 1024 - 100, 0, -900}.data(), 0, path, 64, &m_Pool, &m_Queue);
    ASSERT_GE(m, 1);
    EXPECT_EQ(path[m - 1], nav.Poly(2, 0, 1));
}

// Twelve thin wedges around a centre with 8000-unit spokes: every portal is so wide that
// 1000 less half its width is far below zero. An island triangle lies apart.
SNavTileDesc FanTile() {
    SNavTileDesc t;
    t.bmin = {-9000, -100, -9000};
    t.bmax = {9000, 100, 9000};
    t.verts.push_back({0, 0, 0});
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        t.verts.push_back(
            {int32_t(std::lround(8000 * std::cos(a))), 0, int32_t(std::lround(8000 * std::sin(a)))});
    }
    for (uint16_t i = 0; i < 12; ++i) {
        // The remainder closes the ring: wedge 11 takes vertices 0, 1 and 12, so it shares a spoke
        // with wedge 0.
        t.polys.push_back(SNavPolyDesc{{0, uint16_t(1 + (i + 1) % 12), uint16_t(1 + i)}, 1, 0});
    }
    t.verts.push_back({8600, 0, 8600});
    t.verts.push_back({8600, 0, 8900});
    t.verts.push_back({8900, 0, 8900});
    t.polys.push_back(SNavPolyDesc{{13, 14, 15}, 1, 0});
    return t;
}

// Half of an 8000-unit portal is 4000, and 1000 - 4000 = -3000. A step cost allowed to fall below
// zero would make each further lap round the hub cheaper, and the search might never settle.
TEST_F(NavSearch, WidePortalsMakeNoNegativeCyclesAndAnUnreachableEndFallsBack) {
    NavTestMesh nav(SNavSampleParams());
    ASSERT_NE(nav.Add(FanTile()), 0u);
    SDTNavMesh& mesh = nav.Mesh();
    const uint32_t island = nav.Poly(0, 0, 12);
    const std::vector<uint32_t> path =
        Find(mesh, nav.Poly(0, 0, 6), island, V{-5000, 0, 700}, V{8700, 0, 8800});
    ASSERT_GE(path.size(), 1u);
    EXPECT_LE(path.size(), 12u);
    EXPECT_EQ(path.front(), nav.Poly(0, 0, 6));
    // The island has no portal, so the search ends at its best node. Wedge 1 covers 30 to 60
    // degrees and the island lies near 45, which makes that wedge the closest.
    EXPECT_NE(path.back(), island);
    // The corridor leads to the wedge that faces the island.
    EXPECT_EQ(path.back(), nav.Poly(0, 0, 1));
    ExpectLinked(mesh, path);
}

// The grid scene made uneven: a tile is dropped, split along the other diagonal, or a fan of
// four triangles around an off-centre point, and some triangles carry flag 2, all chosen by
// a hash of the tile.
SNavMeshDesc UnevenScene(int32_t n) {
    SNavMeshDesc m = SNavGridScene(n);
    // The fan below makes four polygons in one tile, so the limit must allow four.
    m.params.maxPolys = 4;
    std::vector<SNavTileDesc> tiles;
    for (SNavTileDesc t : m.tiles) {
        const uint32_t h = uint32_t(t.x * 73856093) ^ uint32_t(t.y * 19349663);
        if (h % 7 == 0) continue;
        if (h % 3 == 1) {
            t.polys = {SNavPolyDesc{{0, 1, 3}, 1, 0}, SNavPolyDesc{{1, 2, 3}, 1, 0}};
        } else if (h % 3 == 2) {
            // The shifts leave at most 24 bits, so the remainders cannot be negative and the
            // offsets stay between 200 and 799 from vertex 0. The new point becomes vertex 4, the
            // hub of the fan.
            t.verts.push_back({t.verts[0][0] + 200 + int32_t(h >> 8) % 600, 0,
                               t.verts[0][2] + 200 + int32_t(h >> 16) % 600});
            t.polys = {SNavPolyDesc{{0, 1, 4}, 1, 0}, SNavPolyDesc{{1, 2, 4}, 1, 0},
                       SNavPolyDesc{{2, 3, 4}, 1, 0}, SNavPolyDesc{{3, 0, 4}, 1, 0}};
        }
        if (h % 11 == 3) t.polys[0].flags = 2;
        tiles.push_back(t);
    }
    m.tiles = tiles;
    return m;
}

// The portal table holds what the search would work out: over many random queries, with and
// without a filter, reachable or not, full or limited, the corridors are those of a mesh
// without the table. A tile removed or added drops the table.
TEST_F(NavSearch, PortalTableLeavesCorridorsUnchanged) {
    const int32_t n = 24;
    const SNavMeshDesc scene = UnevenScene(n);
    // Both meshes get the same tiles in the same order, so a reference found in one names the same
    // polygon in the other and corridors can be compared number by number.
    NavTestMesh plain(scene.params), tabled(scene.params);
    for (const SNavTileDesc& t : scene.tiles) {
        ASSERT_NE(plain.Add(t), 0u);
        ASSERT_NE(tabled.Add(t), 0u);
    }
    tabled.Mesh().BuildPortalTable();
    ASSERT_TRUE(tabled.Mesh().HasPortalTable());
    EXPECT_GT(tabled.Mesh().GetPortalTableMemory(), 0u);
    uint32_t seed = 7;
    // A fixed seed repeats the same queries on each run. The top 24 bits are used because the low
    // bits of such a generator repeat quickly, and the result is never negative.
    auto next = [&seed](int32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return int32_t((seed >> 8) % uint32_t(range));
    };
    const int32_t extents[3] = {200, 200, 200};
    int reached = 0, missed = 0;
    for (int q = 0; q < 3000; ++q) {
        // Braced lists are evaluated left to right, so x is drawn before z and the sequence does
        // not depend on the compiler.
        const V a = {scene.params.bmin[0] + next(n * 1024), 0, scene.params.bmin[2] + next(n * 1024)};
        const V b = {scene.params.bmin[0] + next(n * 1024), 0, scene.params.bmin[2] + next(n * 1024)};
        int32_t pa[3], pb[3];
        const uint32_t from = plain.Mesh().FindNearestPoly(a.data(), extents, 0, pa);
        const uint32_t to = plain.Mesh().FindNearestPoly(b.data(), extents, 0, pb);
        // Dropped tiles leave holes; a point too deep in one has no polygon within 200 and is
        // skipped.
        if (!from || !to) continue;
        // Every fourth query filters out flag 2 and every fifth is limited, so every twentieth
        // does both.
        const uint32_t filter = q % 4 == 0 ? 2 : 0, limited = q % 5 == 0 ? 1 : 0;
        const V sa(pa, pa + 3), sb(pb, pb + 3);
        const std::vector<uint32_t> expected = Find(plain.Mesh(), from, to, sa, sb, filter, 64, limited);
        ASSERT_EQ(Find(tabled.Mesh(), from, to, sa, sb, filter, 64, limited), expected) << "query " << q;
        (expected.back() == to ? reached : missed) += 1;
    }
    EXPECT_GT(reached, 800);
    EXPECT_GT(missed, 200) << "ends out of reach, behind filtered polygons or past 40 expansions";

    const SNavTileDesc& first = scene.tiles[0];
    ASSERT_EQ(tabled.Mesh().RemoveTile(tabled.Mesh().GetTileRefAt(first.x, first.y), nullptr, nullptr, 0), 1);
    EXPECT_FALSE(tabled.Mesh().HasPortalTable());
    // The table is built again so that the following Add has one to drop.
    tabled.Mesh().BuildPortalTable();
    ASSERT_NE(tabled.Add(first), 0u);
    EXPECT_FALSE(tabled.Mesh().HasPortalTable());
}

TEST_F(NavSearch, PolygonsAroundAPoint) {
    NavTestMesh nav(SNavSampleParams());
    for (const SNavTileDesc& t : SNavSampleScene().tiles) ASSERT_NE(nav.Add(t), 0u);
    const uint32_t start = nav.Poly(0, 0, 0);
    const V center = {-900, 0, -100};
    uint32_t refs[16], parents[16];
    int32_t costs[16];
    ASSERT_EQ(
        nav.Mesh().FindPolysAround(start, center.data(), 0, 0, refs, parents, costs, 16, &m_Pool, &m_Queue),
        1);
    EXPECT_EQ(refs[0], start);
    EXPECT_EQ(costs[0], 0);
    // Within 300: the tile border 100 units away, the off-mesh connection linked at the left
    // border (124 away) and, behind the border, the far triangle's diagonal; not the shared
    // diagonal 565 away.
    ASSERT_EQ(
        nav.Mesh().FindPolysAround(start, center.data(), 300, 0, refs, parents, costs, 16, &m_Pool, &m_Queue),
        4);
    // Compared as a set, so the order in which the polygons are found is left open.
    EXPECT_EQ(std::set<uint32_t>(refs, refs + 4),
              (std::set<uint32_t>{start, nav.Poly(0, 0, 2), nav.Poly(0, 1, 1), nav.Poly(0, 1, 0)}));
    for (int i = 1; i < 4; ++i) EXPECT_GT(costs[i], 0);
    EXPECT_EQ(parents[0], 0u);
    // 600 reaches past the diagonal at 565, so polygon 1 of the start tile can join the four.
    EXPECT_GE(
        nav.Mesh().FindPolysAround(start, center.data(), 600, 0, refs, parents, costs, 16, &m_Pool, &m_Queue),
        5);
    EXPECT_EQ(
        nav.Mesh().FindPolysAround(0, center.data(), 600, 0, refs, parents, costs, 16, &m_Pool, &m_Queue), 0);
}

}  // namespace
