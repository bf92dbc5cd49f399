// The trap table: the grid index of the traps' bounding squares, the point tests of spheres
// (64-bit squares, so ranges above 46340 work) and turned boxes, row order where traps
// overlap, and a negative range refused at load.
#include "map/zor_maptrapcfg.h"

#include <gtest/gtest.h>

#include "map/tests/zor_maptabletest.h"
#include "runtime/zor_logicmath.h"

namespace {

struct STrapRow {
    int shape, x, y, z, dir, range, hx, hy, hz;
};

std::string Rows(std::initializer_list<STrapRow> traps) {
    std::string text;
    int id = 0;
    for (const STrapRow& t : traps) {
        ++id;
        char row[256];
        std::snprintf(row, sizeof row,
                      "%d\t%d\t%d\t%d\t%d\t%d\t0\t0\t%d\tt%d\t0\t0\t0\t0\t0\t0\t0\t%d\t%d\t%d\t0\n", id,
                      t.shape, t.x, t.y, t.z, t.dir, t.range, id, t.hx, t.hy, t.hz);
        text += row;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

class MapTrapCfgTest : public zortest::STempDirTest {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1); }
    std::unique_ptr<SMapTrapCfg> Load(std::initializer_list<STrapRow> traps) {
        return maptest::LoadTable<SMapTrapCfg>(m_Creator, m_Dir, Rows(traps));
    }
    SMapTrapCfgCreator m_Creator;
};

TEST_F(MapTrapCfgTest, TrapsAreListedInTheCellsTheirSquareTouches) {
    const auto traps = Load({
        {0, 3000, 3000, 0, 0, 100, 0, 0, 0},      // 1: cell (1, 1) only
        {0, 1000, 1000, 0, 0, 2000, 0, 0, 0},     // 2: (-1000) / 2048 = 0 .. (1000 + 2000 + 2047) / 2048 = 2
        {2, 130000, 5000, 0, 0, 0, 300, 400, 0},  // 3: any other shape, indexed by its box radius 500
    });
    ASSERT_NE(traps, nullptr);
    EXPECT_EQ(traps->GetCellTraps(1, 1), (std::vector<unsigned int>{1, 2}));
    EXPECT_EQ(traps->GetCellTraps(0, 0), (std::vector<unsigned int>{2}));
    EXPECT_EQ(traps->GetCellTraps(0, 1), (std::vector<unsigned int>{2}));
    EXPECT_EQ(traps->GetCellTraps(2, 1), (std::vector<unsigned int>{}));
    EXPECT_EQ(traps->GetCellTraps(63, 2), (std::vector<unsigned int>{3}));  // 130500 lies past the grid
    EXPECT_EQ(traps->GetCellTraps(64, 2), (std::vector<unsigned int>{}));
    EXPECT_EQ(traps->FindTrap(130000, 5000, 0), 0u);  // indexed but never found
}

TEST_F(MapTrapCfgTest, FindTrapTestsTheTrapsOfThePointsCellInRowOrder) {
    const auto traps = Load({
        {0, 3000, 3000, 0, 0, 100, 0, 0, 0},              // 1
        {0, 3000, 3000, 0, 0, 400, 0, 0, 0},              // 2: overlaps 1, listed after it
        {0, 100, 100, 0, 0, 2000, 0, 0, 0},               // 3
        {0, 80000, 80000, 0, 0, 50000, 0, 0, 0},          // 4: a range whose square passes 32 bits
        {1, 20000, 20000, 500, 0, 0, 400, 100, 100},      // 5: a box along x
        {1, 30000, 20000, 500, 16384, 0, 400, 100, 100},  // 6: the same box turned a quarter
    });
    ASSERT_NE(traps, nullptr);
    const struct {
        int x, y, z;
        unsigned int trap;
    } cases[] = {
        {3050, 3000, 0, 1},      // inside both spheres: the first row wins
        {3100, 3000, 0, 2},      // exactly 100 away: outside trap 1
        {3400, 3000, 0, 0},      // exactly 400 away: outside trap 2
        {-10, 100, 0, 3},        // x below 0 but above -2048 looks in column 0
        {-2048, 100, 0, 0},      //
        {100, -2048, 0, 0},      //
        {129999, 80000, 0, 4},   // 49999 away from the centre of trap 4
        {80000, 130000, 0, 0},   // 50000 away
        {20350, 20000, 500, 5},  // along the box
        {20000, 20150, 500, 0},  // across it
        {30000, 20350, 500, 6},  // along the turned box
        {30350, 20000, 500, 0},  //
        {131071, 131071, 0, 0},  // the last cell, empty
        {131072, 100, 0, 0},     // past the grid
    };
    for (const auto& c : cases)
        EXPECT_EQ(traps->FindTrap(c.x, c.y, c.z), c.trap) << c.x << "," << c.y << "," << c.z;
}

TEST_F(MapTrapCfgTest, ANegativeRangeFailsTheLoad) {
    EXPECT_EQ(Load({{0, 100, 100, 0, 0, -1, 0, 0, 0}}), nullptr);
    const auto empty = Load({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FindTrap(100, 100, 0), 0u);
}

}  // namespace
