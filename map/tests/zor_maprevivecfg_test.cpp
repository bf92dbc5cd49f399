// The revive position table: points by position, their facing and cells, names found exactly,
// and rows outside the table treated as absent.
#include "map/zor_maprevivecfg.h"

#include <gtest/gtest.h>

#include "map/tests/zor_maptabletest.h"

namespace {

class MapReviveCfgTest : public zortest::STempDirTest {
protected:
    void SetUp() override {
        // Five tab-separated rows whose first column, 7 to 11, differs on purpose from their
        // positions 1 to 5. The last row has no line end and must count all the same.
        m_Cfg = maptest::LoadTable<SMapReviveCfg>(m_Creator, m_Dir,
                                                  "7\t100\t200\t30\t4\t5\t16384\tgate\n"
                                                  "8\t300\t400\t0\t0\t0\t0\twell\n"
                                                  "9\t500\t600\t0\t0\t0\t0\t\n"
                                                  "10\t700\t800\t0\t0\t0\t0\tWell\n"
                                                  "11\t900\t1000\t0\t0\t0\t32768\twell");
        ASSERT_NE(m_Cfg, nullptr);
    }
    SMapReviveCfgCreator m_Creator;
    // Declared after the creator and so destroyed before it.
    std::unique_ptr<SMapReviveCfg> m_Cfg;
};

TEST_F(MapReviveCfgTest, PointsAreRowsByPosition) {
    ASSERT_EQ(m_Cfg->GetRowNum(), 5);
    SLogicVectorBase at;
    ASSERT_TRUE(m_Cfg->GetPos(1, at));  // row 1, whatever its id column says
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 200);
    EXPECT_EQ(at.z, 30);
    EXPECT_EQ(m_Cfg->GetDir(1), 16384);
    // 32768 does not fit a signed 16-bit number, so a facing stored that narrowly would come back
    // negative.
    EXPECT_EQ(m_Cfg->GetDir(5), 32768);
    EXPECT_EQ(m_Cfg->GetIntAttr(1, revive_pos_info_rol), 4);
    EXPECT_EQ(m_Cfg->GetIntAttr(1, revive_id), 7);
    // Positions run from 1 to 5, so these are the one before the first, the one after the last,
    // and the largest unsigned value.
    for (unsigned int n : {0u, 6u, 0xFFFFFFFFu}) {
        // Odd starting values show that a failed lookup leaves the caller's vector as it was.
        SLogicVectorBase untouched{-5, -6, -7};
        EXPECT_FALSE(m_Cfg->GetPos(n, untouched)) << n;
        EXPECT_EQ(untouched.x, -5);
        EXPECT_EQ(untouched.z, -7);
        EXPECT_EQ(m_Cfg->GetDir(n), 0);
        EXPECT_EQ(m_Cfg->GetIntAttr(n, revive_pos_info_x), 0);
    }
}

TEST_F(MapReviveCfgTest, NamesAreFoundExactlyFirstRowFirst) {
    // Row 0 means not found. "well" stands in rows 2 and 5 and gives 2; "Well" is a different name
    // and gives 4.
    const struct {
        const char* name;
        unsigned int row;
    } cases[] = {{"gate", 1}, {"well", 2}, {"Well", 4}, {"WELL", 0}, {"", 3}, {"none", 0}, {nullptr, 0}};
    for (const auto& c : cases) EXPECT_EQ(m_Cfg->FindRevivePos(c.name), c.row) << (c.name ? c.name : "null");
}

}  // namespace
