#include <gtest/gtest.h>

#include <vector>

#include "zor_navtestmap.h"

namespace {

class NavPathQuery : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        m_Nav = SOpenTestMap(m_Dir.Path(), "pathmap");
        ASSERT_NE(m_Nav, nullptr);
    }
    void TearDown() override {
        if (m_Nav) m_Nav->Release();
        NavScratch::TearDown();
    }
    // Every leg of the list, starting at from, walks all the way on the bricks.
    void ExpectWalkable(const SLogicVectorBase& from, const std::vector<SLogicVectorBase>& points) {
        SLogicVectorBase at = from;
        for (const SLogicVectorBase& p : points) {
            SDCollisionPar par;
            SCollisionOutPar out;
            if (p.x == at.x && p.y == at.y) continue;
            EXPECT_EQ(m_Nav->GetGroundNextPos(at, p, par, -1, out, 1, 1), 1u) << p.x << "," << p.y;
            EXPECT_EQ(out.pos.x, p.x);
            EXPECT_EQ(out.pos.y, p.y);
            at = out.pos;
        }
    }
    SNavigation* m_Nav = nullptr;
};

struct SPathResult {
    bool ok;
    std::vector<SLogicVectorBase> points;
    uint32_t count;
};

SPathResult Route(SNavigation& nav, const SLogicVectorBase& from, const SLogicVectorBase& to,
                  uint32_t checkFlags, uint32_t maxPoints = 64) {
    SLogicVectorBase points[64];
    uint8_t flags[64];
    uint32_t count = 99;
    SDCollisionPar par;
    const bool ok = nav.FindPath(from, to, maxPoints, points, count, flags, par, 0, 1, 0, checkFlags);
    return {ok, std::vector<SLogicVectorBase>(points, points + (count <= 64 ? count : 0)), count};
}

TEST_F(NavPathQuery, FindPathEdgeCases) {
    const SLogicVectorBase from = SMapAt(2, 40, 16);
    struct Case {
        const char* what;
        SLogicVectorBase to;
        uint32_t checkFlags;
        bool ok;
        std::vector<SLogicVectorBase> points;
    } cases[] = {
        {"first point pushed 30 on",
         {from.x + 100, from.y, 16},
         1,
         true,
         {{from.x + 30, from.y, 16}, {from.x + 100, from.y, 16}}},
        {"first point at the midpoint",
         {from.x + 20, from.y, 16},
         1,
         true,
         {{from.x + 10, from.y, 16}, {from.x + 20, from.y, 16}}},
        {"dynamic check on open floor",
         {from.x + 100, from.y, 16},
         3,
         true,
         {{from.x + 30, from.y, 16}, {from.x + 100, from.y, 16}}},
        {"no polygon near the end", {from.x + 100, from.y, 400}, 1, false, {}},
        {"end outside the map", {kMapEdge + 500, from.y, 16}, 1, false, {}},
    };
    for (const Case& c : cases) {
        const SPathResult r = Route(*m_Nav, from, c.to, c.checkFlags);
        EXPECT_EQ(r.ok, c.ok) << c.what;
        ASSERT_EQ(r.count, c.points.size()) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(r.points[i].x, c.points[i].x) << c.what << " " << i;
            EXPECT_EQ(r.points[i].y, c.points[i].y) << c.what << " " << i;
            EXPECT_EQ(r.points[i].z, c.points[i].z) << c.what << " " << i;
        }
    }
    // Without a point buffer only the fit is reported.
    uint32_t count = 0;
    SDCollisionPar par;
    EXPECT_TRUE(
        m_Nav->FindPath(from, {from.x + 100, from.y, 16}, 4, nullptr, count, nullptr, par, 0, 1, 0, 1));
    EXPECT_EQ(count, 2u);
}

TEST_F(NavPathQuery, BlockedPathsAreRepairedOrLeftEmpty) {
    // Right in front of the wall, the pushed first point lies inside it: the repair cannot
    // reach it and no point is handed back.
    const SLogicVectorBase atWall{20 * 32 - 4, SMapAt(0, 15, 0).y, 16};
    const SPathResult blocked = Route(*m_Nav, atWall, SMapAt(24, 15, 16), 1);
    EXPECT_FALSE(blocked.ok);
    EXPECT_EQ(blocked.count, 0u);

    // With the dynamic check every leg is walked and the wall is passed on the cube grid.
    const SLogicVectorBase from = SMapAt(17, 15, 16), to = SMapAt(23, 15, 16);
    const SPathResult around = Route(*m_Nav, from, to, 3);
    ASSERT_TRUE(around.ok);
    ASSERT_GT(around.count, 2u);
    EXPECT_EQ(around.points.back().x, to.x);
    EXPECT_EQ(around.points.back().y, to.y);
    ExpectWalkable(from, around.points);
    // Onto the raised tile the walk climbs: the last point stands on its level.
    const SPathResult up = Route(*m_Nav, SMapAt(28, 40, 16), SMapAt(36, 40, 48), 3);
    ASSERT_TRUE(up.ok);
    EXPECT_EQ(up.points.back().z, 48);
}

TEST_F(NavPathQuery, CubePaths) {
    SDCollisionPar par;
    SLogicVectorBase points[64];
    uint32_t count = 0;
    // Fifteen walkable cells in a row: positions 0, 7 and 14.
    const SLogicVectorBase from = SMapAt(2, 50, 16), to = SMapAt(16, 50, 16);
    ASSERT_TRUE(m_Nav->FindCubePathAccurate(from, to, 64, par, points, count, 1, 1));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(points[1].x, SMapAt(9, 50, 16).x);
    EXPECT_EQ(points[2].x, to.x);
    EXPECT_EQ(points[2].z, 16);

    // Around the wall the strides are blocked and the cells come one by one.
    const SLogicVectorBase west = SMapAt(18, 15, 16), east = SMapAt(22, 15, 16);
    ASSERT_TRUE(m_Nav->FindCubePathAccurate(west, east, 64, par, points, count, 1, 1));
    EXPECT_GT(count, 4u);
    ExpectWalkable(west, std::vector<SLogicVectorBase>(points + 1, points + count));

    // A destination one level below the reached cell: the accurate search ends on its x and
    // y at the cell's height; the plain one needs the exact cell.
    const SLogicVectorBase raised{36 * 32 + 5, SMapAt(0, 40, 0).y + 3, 16};
    ASSERT_TRUE(m_Nav->FindCubePathAccurate(SMapAt(28, 40, 16), raised, 64, par, points, count, 1, 1));
    EXPECT_EQ(points[count - 1].x, raised.x);
    EXPECT_EQ(points[count - 1].y, raised.y);
    EXPECT_EQ(points[count - 1].z, 48);
    ASSERT_TRUE(m_Nav->FindCubePath(SMapAt(28, 40, 16), raised, 64, par, points, count, 1, 1));
    EXPECT_NE(points[count - 1].x, raised.x);

    count = 77;
    EXPECT_FALSE(m_Nav->FindCubePathAccurate(from, to, 0, par, points, count, 1, 1));
    EXPECT_EQ(count, 77u) << "an empty result leaves the count";
}

TEST_F(NavPathQuery, PointQueries) {
    uint32_t area = 9;
    SLogicVectorBase nearest{};
    EXPECT_TRUE(m_Nav->FindNearestPoint(SMapAt(5, 5, 40), {50, 50, 50}, area, nearest, 1));
    EXPECT_EQ(nearest.z, 16);
    EXPECT_EQ(area, 0u);
    EXPECT_FALSE(m_Nav->FindNearestPoint(SMapAt(5, 5, 400), {50, 50, 50}, area, nearest, 1));
    EXPECT_TRUE(m_Nav->TestOnNavmesh(SMapAt(5, 5, 16), 1));
    EXPECT_FALSE(m_Nav->TestOnNavmesh({kMapEdge + 100, 100, 16}, 1));
}

}  // namespace

namespace {

// A path table for tile (0, 0) of the test map: its polygon 0 holds the north-west half
// (logic x small, y small), polygon 1 the south-east half. Pairs (0, 0) [P0], (1, 0)
// [P1, P2], (1, 1) [P3].
const SNavPoint kP0{150, 1200, 16}, kP1{300, 1500, 16}, kP2{500, 1600, 16}, kP3{800, 1900, 16};

SNavPathFileDesc TestMapTable() {
    SNavPathRecordDesc home;
    home.pairs = {{0, 1}, {1, 3}, {3, 4}};
    home.points = {kP0, kP1, kP2, kP3};
    SNavPathFileDesc f;
    f.tableCount = 1;
    f.masks[0] = 1;
    f.groups = {{home}};
    return f;
}

SLogicVectorBase At(const SNavPoint& p) {
    return {p[0], p[1], p[2]};
}

TEST_F(NavPathQuery, PathTableQueries) {
    ASSERT_EQ(
        m_Nav->GetMesh()->LoadFindPath(Put("pathmap.SPath", SWritePathTableFile(TestMapTable())).c_str()), 1);
    const SLogicVectorBase from{100, 1148, 16}, to{900, 1948, 16};
    struct Case {
        const char* what;
        uint32_t maxPoints;
        std::vector<SLogicVectorBase> points;
    } cases[] = {
        {"waypoints, then the target", 8, {At(kP2), At(kP1), to}},
        {"as many points as the table gives: no target, no detection", 2, {At(kP2), At(kP1)}},
    };
    for (const Case& c : cases) {
        SLogicVectorBase points[8];
        uint32_t count = 0;
        ASSERT_TRUE(m_Nav->FindPathQuick(from, to, c.maxPoints, points, count, 1, 100)) << c.what;
        ASSERT_EQ(count, c.points.size()) << c.what;
        for (uint32_t i = 0; i < count; ++i) {
            EXPECT_EQ(points[i].x, c.points[i].x) << c.what << " " << i;
            EXPECT_EQ(points[i].y, c.points[i].y) << c.what << " " << i;
            EXPECT_EQ(points[i].z, c.points[i].z) << c.what << " " << i;
        }
    }
    SLogicVectorBase points[8];
    uint32_t count = 5;
    EXPECT_FALSE(m_Nav->FindPathQuick(from, to, 8, points, count, 8, 100)) << "no table for the flags";
    EXPECT_EQ(count, 0u);

    SLogicVectorBase point{};
    ASSERT_TRUE(m_Nav->FindNavmeshPathPoint(from, point, 200, 1));
    EXPECT_EQ(point.x, kP0[0]);
    EXPECT_EQ(point.y, kP0[1]);
    EXPECT_FALSE(m_Nav->FindNavmeshPathPoint(from, point, 200, 8));
}

}  // namespace
