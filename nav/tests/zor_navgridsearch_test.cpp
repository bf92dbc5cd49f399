#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "nav/zor_navigation.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_navquery.h"
#include "zor_navbrickscene.h"

namespace {

using SColumn = std::array<int32_t, 3>;  // brick x, level, z

constexpr int32_t kFloor = 2;

// Ground at height 2 over bricks 0..63 x 0..63, and a wall two bricks high across x 20
// from z 0 to 16.
SBrickScene FloorScene() {
    SBrickScene scene;
    scene.Fill(0, kFloor, 0, 63, kFloor, 63, 1);
    scene.Fill(20, kFloor + 1, 0, 20, kFloor + 2, 16, 1);
    return scene;
}

// The three searches: two-brick steps, one-brick steps to the exact column, and two-brick
// steps over nodes keyed by column and level.
enum class SGrid { kLevel, kAccurate, kCube };

class NavGridSearch : public NavBrickTest {
protected:
    void SetUp() override {
        NavBrickTest::SetUp();
        ASSERT_TRUE(m_Nav.Init(kNavPathNodes));
        m_Mesh = Load(FloorScene());
    }
    // The path between the bricks' centres as columns.
    std::vector<SColumn> Find(SColumn from, SColumn to, SGrid grid, int32_t maxPath = 512) {
        int32_t a[3], b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = from[k] * 32 + 16;
            b[k] = to[k] * 32 + 16;
        }
        std::vector<uint32_t> path(size_t(std::max(maxPath, 1)), 0);
        SDCollisionPar par;
        SCollisionOutPar out;
        auto search = grid == SGrid::kLevel      ? &SDTNavMesh::FindLevelFath
                      : grid == SGrid::kAccurate ? &SDTNavMesh::FindLevelFathAccurate
                                                 : &SDTNavMesh::FindCubeFath;
        const int32_t n = (m_Mesh->*search)(a, b, path.data(), maxPath, m_Nav.GetCubePool(),
                                            m_Nav.GetCubeQueue(), par, out, ~0u, 1, nullptr);
        std::vector<SColumn> cols;
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t e = path[i];
            EXPECT_EQ(e & 0xC0000000u, 0xC0000000u);
            cols.push_back({from[0] + int32_t((e >> 20) & 0x3FF) - 512,
                            from[1] + int32_t((e >> 10) & 0x3FF) - 512, from[2] + int32_t(e & 0x3FF) - 512});
        }
        return cols;
    }

    SNavigation m_Nav;
    SDTNavMesh* m_Mesh = nullptr;
};

// Each step moves step bricks along one axis, on the ground.
void ExpectSteps(const std::vector<SColumn>& cols, int32_t step) {
    for (size_t i = 1; i < cols.size(); ++i) {
        const int32_t dx = std::abs(cols[i][0] - cols[i - 1][0]), dz = std::abs(cols[i][2] - cols[i - 1][2]);
        EXPECT_EQ(dx + dz, step) << i;
        EXPECT_TRUE(dx == 0 || dz == 0) << i;
        EXPECT_EQ(cols[i][1], kFloor) << i;
    }
}

TEST_F(NavGridSearch, ShortCases) {
    EXPECT_EQ(Find({5, 2, 5}, {9, 2, 5}, SGrid::kLevel, 0).size(), 0u);
    int32_t a[3] = {16, 80, 16};
    uint32_t path[4];
    SDCollisionPar par;
    SCollisionOutPar out;
    EXPECT_EQ(m_Mesh->FindLevelFath(a, a, path, 4, nullptr, m_Nav.GetCubeQueue(), par, out, ~0u, 1, nullptr),
              0);
    EXPECT_EQ(m_Mesh->FindLevelFathAccurate(a, nullptr, path, 4, m_Nav.GetCubePool(), m_Nav.GetCubeQueue(),
                                            par, out, ~0u, 1, nullptr),
              0);
    ASSERT_EQ(m_Mesh->FindLevelFath(a, a, path, 4, m_Nav.GetCubePool(), m_Nav.GetCubeQueue(), par, out, ~0u,
                                    1, nullptr),
              1);
    EXPECT_EQ(path[0], 0xE0080200u);
    // One brick away: the level search is there at once, the accurate one steps once.
    EXPECT_EQ(Find({5, 2, 5}, {6, 2, 5}, SGrid::kLevel), (std::vector<SColumn>{{5, 2, 5}}));
    EXPECT_EQ(Find({5, 2, 5}, {6, 2, 5}, SGrid::kCube), (std::vector<SColumn>{{5, 2, 5}}));
    EXPECT_EQ(Find({5, 2, 5}, {6, 2, 5}, SGrid::kAccurate), (std::vector<SColumn>{{5, 2, 5}, {6, 2, 5}}));
    ASSERT_EQ(m_Mesh->FindCubeFath(a, a, path, 4, m_Nav.GetCubePool(), m_Nav.GetCubeQueue(), par, out, ~0u, 1,
                                   nullptr),
              1);
    EXPECT_EQ(path[0], 0xE0080200u);
    EXPECT_EQ(m_Mesh->FindCubeFath(a, a, path, 0, m_Nav.GetCubePool(), m_Nav.GetCubeQueue(), par, out, ~0u, 1,
                                   nullptr),
              0);
}

TEST_F(NavGridSearch, FlatFloor) {
    for (SGrid grid : {SGrid::kLevel, SGrid::kCube}) {
        const std::vector<SColumn> cols = Find({5, 2, 5}, {15, 2, 9}, grid);
        ASSERT_FALSE(cols.empty());
        ExpectSteps(cols, 2);
        EXPECT_LT(std::abs(cols.back()[0] - 15), 2);
        EXPECT_LT(std::abs(cols.back()[2] - 9), 2);
        EXPECT_EQ(cols.size(), 8u);  // 10 + 4 bricks in steps of two, the last within one brick
    }
    const std::vector<SColumn> exact = Find({5, 2, 5}, {15, 2, 9}, SGrid::kAccurate);
    ExpectSteps(exact, 1);
    EXPECT_EQ(exact.back(), (SColumn{15, 2, 9}));
    EXPECT_EQ(exact.size(), 15u);
    // A path longer than the buffer is cut after maxPath entries from the start.
    EXPECT_EQ(Find({5, 2, 5}, {15, 2, 9}, SGrid::kAccurate, 4),
              (std::vector<SColumn>(exact.begin(), exact.begin() + 4)));
}

TEST_F(NavGridSearch, AroundTheWall) {
    for (SGrid grid : {SGrid::kLevel, SGrid::kAccurate, SGrid::kCube}) {
        const bool accurate = grid == SGrid::kAccurate;
        const std::vector<SColumn> cols = Find({14, 2, 10}, {26, 2, 10}, grid);
        ASSERT_FALSE(cols.empty());
        ExpectSteps(cols, accurate ? 1 : 2);
        if (accurate) {
            EXPECT_EQ(cols.back(), (SColumn{26, 2, 10}));
        } else {
            EXPECT_LT(std::abs(cols.back()[0] - 26), 2);
            EXPECT_LT(std::abs(cols.back()[2] - 10), 2);
        }
        // The step that crosses the wall's column lies beyond its end.
        bool passed = false;
        for (size_t i = 1; i < cols.size(); ++i) {
            const int32_t lo = std::min(cols[i - 1][0], cols[i][0]),
                          hi = std::max(cols[i - 1][0], cols[i][0]);
            if (lo != hi && lo <= 20 && hi >= 20) {
                EXPECT_GT(cols[i][2], 16) << "around the wall's end";
                passed = true;
            }
        }
        EXPECT_TRUE(passed);
    }
}

TEST_F(NavGridSearch, EntriesCarryTheLevelClimbedTo) {
    // A step one brick up from x 30 on: every search climbs it, and the entries from there on
    // carry level 3.
    SBrickScene scene = FloorScene();
    scene.Fill(30, kFloor + 1, 0, 40, kFloor + 1, 63, 1);
    m_Mesh = Load(scene);
    const std::vector<SColumn> up = {{22, 2, 40}, {24, 2, 40}, {26, 2, 40}, {28, 2, 40},
                                     {30, 3, 40}, {32, 3, 40}, {34, 3, 40}, {36, 3, 40}};
    EXPECT_EQ(Find({22, 2, 40}, {36, 3, 40}, SGrid::kLevel), up);
    EXPECT_EQ(Find({22, 2, 40}, {36, 3, 40}, SGrid::kCube), up);
}

TEST_F(NavGridSearch, UnreachableEndGivesTheClosestColumn) {
    // The ground ends at z 63: the path leads to the column closest to the end.
    EXPECT_EQ(Find({10, 2, 10}, {10, 2, 100}, SGrid::kLevel).back(), (SColumn{10, 2, 62}));
    EXPECT_EQ(Find({10, 2, 10}, {10, 2, 100}, SGrid::kCube).back(), (SColumn{10, 2, 62}));
    EXPECT_EQ(Find({10, 2, 10}, {10, 2, 100}, SGrid::kAccurate).back(), (SColumn{10, 2, 63}));
}

}  // namespace
