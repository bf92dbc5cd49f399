// The map path table over the revive points of the sample's template 1 (gate (6000, 6000),
// square (12000, 6000), market (30000, 30000)): point positions and directions, and the
// nearest point, which skips points that do not resolve.
#include "map/zor_mappathset.h"

#include <gtest/gtest.h>

#include <string>

#include "actor/tests/zor_actorworld.h"

namespace {

// Path 1: points 1, 2, 3 of template 1; path 2: no points; path 3: a missing revive row (9)
// before point 3; path 4: a template without a revive table; path 5: three points used of
// which only two are listed.
std::string PathRow(int id, int map, int used, std::initializer_list<int> points) {
    std::string row =
        std::to_string(id) + "\t" + std::to_string(map) + "\t0\t0\t0\t0\t" + std::to_string(used);
    int k = 0;
    for (int p : points) {
        row += "\t" + std::to_string(p) + "\t0\t0";
        ++k;
    }
    for (; k < 20; ++k) row += "\t0\t0\t0";
    return row + "\r\n";
}

class MapPathSetTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        const std::string sample = zortest::ReadFile(m_Dir.Path("settings/map/pathset.txt"));
        const size_t header = sample.find("\r\n", sample.find("\r\n") + 2) + 2;
        zortest::WriteFile(m_Dir.Path("settings/map/pathset.txt"),
                           sample.substr(0, header) + PathRow(1, 1, 3, {1, 2, 3}) + PathRow(2, 1, 0, {1}) +
                               PathRow(3, 1, 2, {9, 3}) + PathRow(4, 77, 1, {1}) + PathRow(5, 1, 3, {2, 1}));
        ActorWorld::SetUp();
    }
};

TEST_F(MapPathSetTest, PointsResolveThroughTheRevivePointsOfThePathsMap) {
    const SMapPathSetQueryer path(1);
    ASSERT_TRUE(path.IsValid());
    SLogicVectorBase at;
    EXPECT_TRUE(path.GetPointPos(1, at));
    EXPECT_EQ(at.x, 12000);
    EXPECT_EQ(at.y, 6000);
    EXPECT_EQ(path.GetPointDir(1), 16384);
    EXPECT_EQ(path.GetPointDir(2), 32768);
    const struct {
        uint32_t path;
        int32_t k;
    } missing[] = {{1, 3}, {1, -1}, {2, 0}, {3, 0}, {4, 0}, {5, 2}, {9, 0}};
    for (const auto& c : missing) {
        at = {1, 1, 1};
        EXPECT_FALSE(SMapPathSetQueryer(c.path).GetPointPos(c.k, at)) << c.path << ":" << c.k;
        EXPECT_EQ(at.x, 0);
        EXPECT_EQ(SMapPathSetQueryer(c.path).GetPointDir(c.k), 0);
    }
}

TEST_F(MapPathSetTest, TheNearestPointSkipsPointsThatDoNotResolve) {
    const struct {
        uint32_t path;
        SLogicVectorBase pos;
        int32_t nearest;
    } cases[] = {
        {1, {6100, 6000, 0}, 0},   {1, {11000, 6000, 0}, 1}, {1, {29000, 31000, 0}, 2},
        {1, {9000, 6000, 0}, 0},  // equally far from points 0 and 1: the first wins
        {2, {6000, 6000, 0}, -1},  {3, {6000, 6000, 0}, 1},  {4, {6000, 6000, 0}, -1},
        {5, {30000, 30000, 0}, 0}, {9, {6000, 6000, 0}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SMapPathSetQueryer(c.path).FindNearestPointIdx(c.pos), c.nearest)
            << c.path << " " << c.pos.x;
}

}  // namespace
