// The area table: rectangles with their edges included, the first matching row deciding, and
// points below zero in no area.
#include "map/zor_mapareacfg.h"

#include <gtest/gtest.h>

#include "map/tests/zor_maptabletest.h"

namespace {

using MapAreaCfgTest = zortest::STempDirTest;

TEST_F(MapAreaCfgTest, FirstRectangleHoldingThePointGivesItsType) {
    SMapAreaCfgCreator creator;
    const auto areas =
        maptest::LoadTable<SMapAreaCfg>(creator, m_Dir, "3\t0\t0\t100\t50\n4\t50\t0\t100\t100");
    ASSERT_NE(areas, nullptr);
    const struct {
        SLogicVectorBase pos;
        int type;
    } cases[] = {
        {{100, 50, 0}, 3},  // the right and the far edge belong to the rectangle
        {{0, 0, 0}, 3},     // so do the left and the near one
        {{60, 10, 0}, 3},   // both hold it: the earlier row decides
        {{120, 60, 9}, 4},  // z plays no part
        {{10, 10, -1}, 0},  // a negative coordinate is in no area
        {{-1, 10, 0}, 0},   //
        {{151, 10, 0}, 0},  // past every rectangle
        {{60, 101, 0}, 0},  //
    };
    for (const auto& c : cases)
        EXPECT_EQ(areas->GetAreaType(c.pos), c.type) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
}

}  // namespace
