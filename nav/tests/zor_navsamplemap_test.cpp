// The sample maps' navigation as the build makes it from their scenes (sample/navscene/):
// every map's bricks are the floor and the wall of tests/support/zor_samplenav.h, its floor
// polygons stop an agent radius short of the wall, paths go round the wall's end, the path
// table answers the quick query, and on Greenvale a path climbs the ramp to the terrace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "nav/zor_navigation.h"
#include "tests/support/zor_samplenav.h"
#include "zor_navtestenv.h"

namespace {

constexpr uint32_t kFilter = 1;  // the walkers' filter; the floor's polygons carry flag 0
constexpr uint32_t kTableFlag = 3;
// The floor's polygons end the agent radius (0.3: one cell of 32 units) short of the wall;
// 200 units off it they are there.
constexpr int32_t kRadius = 32, kOffWall = 200;

struct SSampleMap {
    const char* name;
    int32_t edge;
};
constexpr SSampleMap kMaps[] = {{"greenvale", 65536}, {"hollowkeep", 16384}, {"redfield", 32768},
                                {"trialhall", 16384}, {"emberring", 16384},  {"towerhall", 16384}};

class NavSampleMapTest : public NavScratch {
protected:
    // The map's built files, loaded with the path table beside them.
    SNavigation* Open(const char* name) {
        const std::string stem = std::string(ZOR_SAMPLE_NAV_DIR) + "/map/" + name;
        return static_cast<SNavigation*>(
            SCreateNavigation((stem + ".SNav").c_str(), 1, (stem + ".SPath").c_str()));
    }
    // The brick flag at a logic point; mesh depth runs against logic y.
    static uint32_t Brick(const SDTNavMesh& mesh, int32_t edge, int32_t x, int32_t y, int32_t level) {
        return mesh.GetCollionFlag(x, level * kNavSampleBrick + kNavSampleBrick / 2, edge - 1 - y);
    }
};

TEST_F(NavSampleMapTest, TheBricksAreTheFloorAndTheWall) {
    for (const SSampleMap& m : kMaps) {
        SNavigation* nav = Open(m.name);
        ASSERT_NE(nav, nullptr) << m.name;
        const SDTNavMesh& mesh = *nav->GetMesh();
        int32_t bricksPerCube = 0, brick = 0;
        nav->GetCubeAndBrickSize(bricksPerCube, brick);
        EXPECT_EQ(brick, kNavSampleBrick) << m.name;
        EXPECT_EQ(bricksPerCube, 16) << m.name;
        int32_t lo[3], hi[3];
        mesh.GetMapBox(lo, hi);
        EXPECT_EQ(hi[0] - lo[0], m.edge) << m.name;
        EXPECT_EQ(hi[2] - lo[2], m.edge) << m.name;
        EXPECT_EQ(hi[1] - lo[1], 4096) << m.name;
        for (const int32_t at : {0, m.edge / 3, m.edge - 1}) {
            EXPECT_EQ(Brick(mesh, m.edge, at, m.edge - 1 - at, 0), 1u) << m.name << ": floor at " << at;
            EXPECT_EQ(Brick(mesh, m.edge, at, m.edge - 1 - at, 1), 0u) << m.name << ": over the floor";
        }
        const SNavSampleWall wall = SNavSampleWallOf(m.edge, m.edge);
        int32_t wrong = 0;
        for (int32_t y = wall.y0 - kNavSampleBrick; y < wall.y1 + kNavSampleBrick; y += kNavSampleBrick) {
            for (int32_t x = wall.x - kNavSampleBrick; x <= wall.x + kNavSampleBrick; x += kNavSampleBrick) {
                for (int32_t level = 1; level <= kNavSampleWallLevels + 1; ++level) {
                    const bool in = wall.Holds({x, y, 0}) && level <= kNavSampleWallLevels;
                    wrong += (Brick(mesh, m.edge, x, y, level) != 0) != in;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << m.name << ": bricks round the wall";
        nav->Release();
    }
    // Greenvale's terrace: one brick over the floor, with nothing above it.
    SNavigation* nav = Open("greenvale");
    ASSERT_NE(nav, nullptr);
    const SNavSampleArea& t = kGreenvaleTerrace;
    for (int32_t x = t.x0; x < t.x1; x += kNavSampleBrick) {
        EXPECT_EQ(Brick(*nav->GetMesh(), 65536, x, (t.y0 + t.y1) / 2, 1), 1u) << x;
        EXPECT_EQ(Brick(*nav->GetMesh(), 65536, x, (t.y0 + t.y1) / 2, 2), 0u) << x;
    }
    nav->Release();
}

TEST_F(NavSampleMapTest, TheFloorStopsShortOfTheWallAndPathsGoRoundItsEnd) {
    for (const SSampleMap& m : kMaps) {
        SNavigation* nav = Open(m.name);
        ASSERT_NE(nav, nullptr) << m.name;
        const SNavSampleWall wall = SNavSampleWallOf(m.edge, m.edge);
        const int32_t mid = wall.x + kNavSampleBrick / 2, y = (wall.y0 + wall.y1) / 2;
        const struct {
            const char* what;
            SLogicVectorBase at;
            bool onFloor;
        } points[] = {
            {"in the wall by its south end", {mid, wall.y0 + 100, 0}, false},
            {"in the wall by its north end", {mid, wall.y1 - 100, 0}, false},
            {"in the wall's middle", {mid, y, 0}, false},
            {"west of the wall", {wall.x - kOffWall, y, 0}, true},
            {"east of the wall", {wall.x + kNavSampleBrick + kOffWall, y, 0}, true},
            {"past its south end", {mid, wall.y0 - kOffWall, 0}, true},
            {"past its north end", {mid, wall.y1 + kOffWall, 0}, true},
        };
        for (const auto& c : points) {
            uint32_t area = 0;
            SLogicVectorBase nearest;
            // On the floor the nearest point is the point itself.
            const bool on = nav->FindNearestPoint(c.at, {10, 10, 100}, area, nearest, kFilter) &&
                            nearest.x == c.at.x && nearest.y == c.at.y;
            EXPECT_EQ(on, c.onFloor) << m.name << ": " << c.what << " (nearest at height " << nearest.z
                                     << ")";
        }
        // The nearest floor to either face of the wall lies the agent radius off it, give or
        // take the cell the face's voxels round to.
        for (const int32_t side : {-1, 1}) {
            uint32_t area = 0;
            SLogicVectorBase nearest;
            const int32_t face = side < 0 ? wall.x : wall.x + kNavSampleBrick;
            ASSERT_TRUE(
                nav->FindNearestPoint({face + side * 20, y, 0}, {100, 100, 100}, area, nearest, kFilter));
            EXPECT_GE(side * (nearest.x - face), kRadius) << m.name << " side " << side;
            EXPECT_LE(side * (nearest.x - face), 2 * kRadius) << m.name << " side " << side;
        }
        // Across the wall 1000 short of its north end, searched and from the table: the points
        // lead past an end (the search's round the near one), and no leg crosses the wall's
        // column between its ends.
        ASSERT_EQ(nav->GetMesh()->GetPathTableMask(0), kTableFlag) << m.name;
        const SLogicVectorBase from{wall.x - 600, wall.y1 - 1000, 0}, to{wall.x + 600, wall.y1 - 1000, 0};
        for (const bool quick : {false, true}) {
            SLogicVectorBase way[256];
            uint8_t flags[256];
            uint32_t count = 0;
            SDCollisionPar par;
            ASSERT_TRUE(quick ? nav->FindPathQuick(from, to, 256, way, count, kFilter, 500)
                              : nav->FindPath(from, to, 256, way, count, flags, par, 0, kFilter, 0, 1))
                << m.name << " quick " << quick;
            ASSERT_GE(count, 3u) << m.name << ": round the end";
            SLogicVectorBase at = from;
            for (uint32_t i = 0; i < count; ++i) {
                if (std::min(at.x, way[i].x) < wall.x + kNavSampleBrick &&
                    std::max(at.x, way[i].x) >= wall.x) {
                    const bool north = std::min(at.y, way[i].y) >= wall.y1;
                    EXPECT_TRUE(north || (quick && std::max(at.y, way[i].y) < wall.y0))
                        << m.name << " quick " << quick << ": leg " << i;
                }
                at = way[i];
            }
            EXPECT_EQ(at.x, to.x) << m.name;
            EXPECT_EQ(at.y, to.y) << m.name;
        }
        nav->Release();
    }
}

TEST_F(NavSampleMapTest, APathOnGreenvaleClimbsTheRampToTheTerrace) {
    SNavigation* nav = Open("greenvale");
    ASSERT_NE(nav, nullptr);
    const SNavSampleArea &r = kGreenvaleRamp, &t = kGreenvaleTerrace;
    // West of the terrace, whose side a walker cannot climb.
    const SLogicVectorBase from{500, (t.y0 + t.y1) / 2, 0};
    const SLogicVectorBase to{(t.x0 + t.x1) / 2, (t.y0 + t.y1) / 2, kGreenvaleTerraceHeight};
    uint32_t area = 0;
    SLogicVectorBase top;
    ASSERT_TRUE(nav->FindNearestPoint(to, {10, 10, 100}, area, top, kFilter));
    EXPECT_NEAR(top.z, kGreenvaleTerraceHeight, 16) << "the terrace's polygons stand on its top";
    SLogicVectorBase way[64];
    uint8_t flags[64];
    uint32_t count = 0;
    SDCollisionPar par;
    ASSERT_TRUE(nav->FindPath(from, top, 64, way, count, flags, par, 0, kFilter, 0, 1));
    ASSERT_GE(count, 1u);
    EXPECT_EQ(way[count - 1].y, top.y);
    // The path crosses the terrace's edge over the ramp.
    SLogicVectorBase at = from;
    for (uint32_t i = 0; i < count; ++i) {
        if (at.y < t.y0 && way[i].y >= t.y0) {
            const int64_t x = at.x + int64_t(way[i].x - at.x) * (t.y0 - at.y) / (way[i].y - at.y);
            EXPECT_GE(x, r.x0) << "leg " << i;
            EXPECT_LT(x, r.x1) << "leg " << i;
        }
        at = way[i];
    }
    nav->Release();
}

}  // namespace
