// The path finder of a wolf on the sample map's navigation: a path around the wall's end,
// the walk through its points with the end mark past the last, the index rules, the direct
// reach tests, and an owner that cannot build.
#include "npc/zor_pathfinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "map/zor_navgeometryset.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navmesh.h"
#include "npc/tests/zor_npcthreatworld.h"
#include "tests/support/zor_samplenav.h"
#include "tools/navgen/zor_navfilewriter.h"

namespace {

constexpr int32_t kEdge = 65536;  // Greenvale's width and height

class PathFinderTest : public threattest::NpcThreatWorld {
protected:
    void SetUp() override {
        NpcThreatWorld::SetUp();
        if (HasFatalFailure()) return;
        OpenFloor();
        m_Wolf = FloorWolf({m_Wall.x - 600, 30000, 0});
        ASSERT_NE(m_Wolf, nullptr);
        m_Finder.Init(m_Wolf->GetIndex());
    }
    // Both sides of the wall, 600 units from it and 2768 short of its end.
    SLogicVector West() const { return SLogicVector(m_Wall.x - 600, 30000, 0); }
    SLogicVector East() const { return SLogicVector(m_Wall.x + 600, 30000, 0); }
    std::vector<SLogicVectorBase> Walk() {
        std::vector<SLogicVectorBase> points;
        SLogicVectorBase p;
        while (m_Finder.GetNextPos(p) == 1) points.push_back(p);
        return points;
    }

    const SNavSampleWall m_Wall = SNavSampleWallOf(kEdge, kEdge);
    SNpc* m_Wolf = nullptr;
    SPathFinder m_Finder;
};

TEST_F(PathFinderTest, APathAroundTheWallIsWalkedPointByPointUpToTheEndMark) {
    for (unsigned quick : {0u, 1u}) {
        ASSERT_EQ(m_Finder.Build(West(), East(), quick), 1) << quick;
        const int count = m_Finder.GetCount();
        ASSERT_GE(count, 3) << quick;
        SLogicVectorBase current;
        ASSERT_EQ(m_Finder.GetCurrentPos(current), 1);
        EXPECT_EQ(current.x, m_Finder.GetWayPoint(0)->x) << "the first point is current";
        const std::vector<SLogicVectorBase> points = Walk();
        ASSERT_EQ(int(points.size()), count) << "every point once, then no more";
        // No leg crosses the wall's column short of its end.
        bool passed = false;
        for (int i = 1; i < count; ++i) {
            const SLogicVectorBase& a = points[size_t(i - 1)];
            const SLogicVectorBase& b = points[size_t(i)];
            if (std::min(a.x, b.x) < m_Wall.x + kNavSampleBrick && std::max(a.x, b.x) >= m_Wall.x) {
                EXPECT_GE(std::min(a.y, b.y), m_Wall.y1) << "leg " << i;
                passed = true;
            }
        }
        EXPECT_TRUE(passed) << "the path gets past the wall";
        if (quick != 0) {
            // The quick build's points are the built path table's answer.
            auto* nav =
                static_cast<SNavigation*>(SGetGeometrySet()->GetGeometry(npctest::SSampleFloor::kGreenvale));
            SLogicVectorBase table[SPathFinder::kMaxWayPoints];
            uint32_t n = 0;
            ASSERT_TRUE(nav->FindPathQuick(West(), East(), SPathFinder::kMaxWayPoints, table, n, 1, 500));
            ASSERT_EQ(int(n), count);
            for (int i = 0; i < count; ++i) EXPECT_EQ(points[size_t(i)].y, table[i].y) << "point " << i;
        }
        EXPECT_EQ(points.back().x, East().x);
        EXPECT_EQ(points.back().y, East().y);
        EXPECT_EQ(m_Finder.GetFinalPos(), m_Finder.GetWayPoint(count - 1));
        // Past the last point the walk reads the end mark and gets nothing more.
        ASSERT_EQ(m_Finder.GetCurrentPos(current), 1);
        EXPECT_EQ(current.x, -1);
        EXPECT_EQ(current.y, -1);
        EXPECT_EQ(current.z, -1);
        SLogicVectorBase untouched{7, 7, 7};
        EXPECT_EQ(m_Finder.GetNextPos(untouched), 0);
        EXPECT_EQ(untouched.x, 7);
    }
}

// A path table whose stored paths between any two polygons of the first tile (the map's
// north-west corner: mesh depth runs against logic y) are 300 points long: a quick build takes
// 256 of them, the whole list, and the walk hands out all 256.
TEST_F(PathFinderTest, ALongQuickPathFillsTheListAndNoMore) {
    constexpr int kPolys = 64;  // more than the tile has
    SNavPathRecordDesc tile;
    for (int i = 0; i < 300; ++i) tile.points.push_back({100 + i * 4, 2000, 0});
    tile.pairs.assign(kPolys * (kPolys + 1) / 2, STilePathPair{0, 300});
    SNavPathFileDesc file;
    file.masks[0] = 1;
    file.groups = {{tile}};
    ASSERT_TRUE(SWriteBytes("./map/long.SPath", SWritePathTableFile(file)));
    auto* nav = static_cast<SNavigation*>(SGetGeometrySet()->GetGeometry(npctest::SSampleFloor::kGreenvale));
    ASSERT_EQ(nav->GetMesh()->LoadFindPath("./map/long.SPath"), 1);
    ASSERT_EQ(m_Finder.LocalSimpBuild(SLogicVector(300, 65200, 0), SLogicVector(1800, 63700, 0)), 1);
    EXPECT_EQ(m_Finder.GetCount(), SPathFinder::kMaxWayPoints);
    EXPECT_NE(m_Finder.GetWayPoint(255), nullptr);
    EXPECT_EQ(m_Finder.GetWayPoint(256), nullptr);
    EXPECT_EQ(Walk().size(), 256u);
    SLogicVectorBase current;
    EXPECT_EQ(m_Finder.GetCurrentPos(current), 0) << "no slot past the 256th";
}

TEST_F(PathFinderTest, OnlyIndexesBelowTheLastPointAreSet) {
    ASSERT_EQ(m_Finder.Build(West(), East(), 0), 1);
    const int count = m_Finder.GetCount();
    const struct {
        int index;
        int next;  // the point GetNextPos hands out afterwards
    } cases[] = {{1, 1}, {count - 2, count - 2}, {count - 1, 0}, {count, 0}, {-1, 0}};
    for (const auto& c : cases) {
        m_Finder.SetNextPos(0);
        m_Finder.SetNextPos(c.index);
        SLogicVectorBase p;
        ASSERT_EQ(m_Finder.GetNextPos(p), 1) << c.index;
        EXPECT_EQ(p.y, m_Finder.GetWayPoint(c.next)->y) << c.index;
    }
    // Rolling back steps over the point last handed out, and stays at the first.
    m_Finder.SetNextPos(0);
    m_Finder.RollbackPos();
    SLogicVectorBase p, q;
    m_Finder.GetNextPos(p);
    m_Finder.RollbackPos();
    m_Finder.GetNextPos(q);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.y, m_Finder.GetWayPoint(0)->y);
    const struct {
        int index;
        bool some;
    } points[] = {{-1, false}, {0, true}, {count - 1, true}, {count, false}};
    for (const auto& c : points) EXPECT_EQ(m_Finder.GetWayPoint(c.index) != nullptr, c.some) << c.index;
    // Clearing empties the list: nothing to hand out and no final point.
    m_Finder.Clear();
    EXPECT_EQ(m_Finder.GetFinalPos(), nullptr);
    EXPECT_EQ(m_Finder.GetNextPos(p), 0);
}

TEST_F(PathFinderTest, DirectReachStepsStraightThroughTheGeometry) {
    const SLogicVector open(m_Wall.x - 2000, 30000, 0);
    const SLogicVector north(m_Wall.x + 600, 36000, 0);
    const struct {
        const char* name;
        SLogicVector from, to;
        int radius;
        int direct, around;
    } cases[] = {
        {"the same place, any radius", West(), West(), 0, 1, 1},
        {"the same x and y at another height", West(), SLogicVector(West().x, West().y, 500), 0, 1, 1},
        {"open floor", West(), open, 10, 1, 1},
        {"past the wall's end", SLogicVector(m_Wall.x - 600, 34000, 0), north, 10, 1, 1},
        {"into the wall: the step stops in front of it", West(), East(), 100, 0, 0},
        // The wall's bricks would stop the step within the agent radius of the wall, off the
        // floor's polygons, so the step stays where it began, 1200 from the target.
        {"a radius that reaches across it", West(), East(), 1300, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_Finder.CanDirectGoto(c.from, c.to), c.direct) << c.name;
        EXPECT_EQ(m_Finder.CanGotoAround(c.from, c.to, c.radius), c.around) << c.name;
    }
}

TEST_F(PathFinderTest, AnOwnerThatIsNoActorOnAMapBuildsNothing) {
    ASSERT_EQ(m_Finder.Build(West(), East(), 0), 1);
    SPathFinder lost;
    lost.Init(-1);
    EXPECT_EQ(lost.Build(West(), East(), 0), 0);
    EXPECT_EQ(lost.CanDirectGoto(West(), West()), 0);
    EXPECT_EQ(lost.CanGotoAround(West(), West(), 10), 0);
    m_Floor.Map().RemoveNpc(m_Wolf->GetIndex(), m_Wolf->GetZoneIdx());
    m_Wolf->SetMapZone(-1, -1);
    EXPECT_EQ(m_Finder.Build(West(), East(), 0), 0);
    EXPECT_EQ(m_Finder.GetCount(), 0) << "a failed build leaves the list empty";
    EXPECT_EQ(m_Finder.GetFinalPos(), nullptr);
    // The wait time runs from the last point taken or refresh.
    m_Finder.RefreshCurPointTime();
    EXPECT_LT(m_Finder.GetCurPointWaitTime(), 60000u);
}

// The fixture's own map has no navigation: nothing stands in the way there.
TEST_F(PathFinderTest, AMapWithoutNavigationLeavesNothingInTheWay) {
    SNpc* wolf = Wolf({1000, 1000, 0});
    SPathFinder finder;
    finder.Init(wolf->GetIndex());
    const SLogicVector from(1000, 1000, 0), to(5000, 1000, 0);
    EXPECT_EQ(finder.CanDirectGoto(from, to), 1);
    EXPECT_EQ(finder.CanGotoAround(from, to, 1), 1);
    EXPECT_EQ(finder.Build(from, to, 1), 0) << "but no way points either";
}

}  // namespace
