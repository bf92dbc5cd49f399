// The instance reward tables: the numbered tables up to the first missing file, the rank
// table, and the twelve-slot weighted draw (offsets, weights below 1, an even chi-square).
#include "map/zor_instreward.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_mapcfgfamilies.h"
#include "server/zor_logicrand.h"
#include "zor_maptabletest.h"

namespace {

// Rows with these draw weights, every other cell 0 and no item.
std::string Rows(std::initializer_list<int> weights) {
    std::string rows;
    // Eight cells a row, in the order of the reward table's columns: the empty second cell is the
    // item and the seventh the weight. One cell more or less before it would move the weight into
    // another column.
    for (int w : weights) rows += "0\t\t0\t0\t0\t0\t" + std::to_string(w) + "\t0\n";
    return rows;
}

class InstRwdDrawTest : public ::testing::Test {
protected:
    // The fixed seed makes the random draws repeat from run to run, so the statistical bounds
    // below give the same verdict each time.
    void SetUp() override { g_RandomSeed = 12345; }
    std::unique_ptr<SInstRwdCfg> Load(std::initializer_list<int> weights) {
        return maptest::LoadTable<SInstRwdCfg>(m_Creator, m_Dir, Rows(weights));
    }
    // Draw counts per slot over n draws from start.
    static std::array<int, 12> Slots(const SInstRwdCfg& table, int32_t start, int n) {
        std::array<int, 12> counts{};
        for (int i = 0; i < n; ++i) {
            SInstRwdDraw draw;
            EXPECT_TRUE(table.Draw(start, draw));
            // With three rows and start 2, slot 4 must give row (2 + 4) mod 3 = 0.
            EXPECT_EQ(draw.row, (start + draw.slot) % table.GetRowNum())
                << "slot i offers row (start + i) mod n";
            // The slot is used as an index, so this relies on Draw giving 0 to 11.
            ++counts[size_t(draw.slot)];
        }
        return counts;
    }

    zortest::STempDir m_Dir;
    SInstRwdCreator m_Creator;
};

TEST_F(InstRwdDrawTest, ThreeRowsFromOffsetTwoOfferTwoZeroOneAndWeightsBelowOneCountOne) {
    const auto table = Load({0, -1, 10});
    ASSERT_NE(table, nullptr);
    // The raw weights 0 and -1 both read back as 1, which keeps those rows in the draw instead of
    // shutting them out.
    EXPECT_EQ(table->GetWeight(0), 1);
    EXPECT_EQ(table->GetWeight(1), 1);
    EXPECT_EQ(table->GetWeight(2), 10);
    // Slots 0, 3, 6, 9 offer row 2 (weight 10), the others rows 0 and 1 (weight 1): 40 of 48.
    const std::array<int, 12> counts = Slots(*table, 2, 4800);
    for (int slot = 0; slot < 12; ++slot) {
        // The slots of row 2 expect 4800 x 10 / 48 = 1000 draws, each of the others 100.
        const double expected = 4800.0 * (slot % 3 == 0 ? 10 : 1) / 48;
        // Five square roots of the expected count leave about 158 around 1000 and 50 around 100.
        EXPECT_NEAR(counts[size_t(slot)], expected, 5 * std::sqrt(expected)) << slot;
    }
}

TEST_F(InstRwdDrawTest, EvenWeightsPassAChiSquareTestOverTheTwelveSlots) {
    const auto table = Load({1, 1, 1, 1, 1});
    ASSERT_NE(table, nullptr);
    const int n = 12000;
    // Slots are counted, not rows: twelve slots over five rows give rows 0 and 1 three slots each
    // and rows 2 to 4 two, so the rows are not even although the slots are.
    const std::array<int, 12> counts = Slots(*table, 0, n);
    double chi2 = 0;
    // About 1000 draws are expected per slot; a count of 1030 adds 30 x 30 / 1000 = 0.9.
    for (int c : counts) chi2 += (c - n / 12.0) * (c - n / 12.0) / (n / 12.0);
    EXPECT_LT(chi2, 31.26) << "11 degrees of freedom at p = 0.001";
}

TEST_F(InstRwdDrawTest, AnEmptyTableOrANegativeOffsetDrawsNothing) {
    // A table without rows still loads; it is Draw that refuses it, as there is no row count to
    // take a remainder by.
    const auto empty = Load({});
    ASSERT_NE(empty, nullptr);
    SInstRwdDraw draw;
    EXPECT_FALSE(empty->Draw(0, draw));
    const auto table = Load({3});
    EXPECT_FALSE(table->Draw(-1, draw));
    // A start past the last row is allowed and wraps: (7 + slot) mod 1 is row 0 for whichever slot
    // comes up.
    EXPECT_TRUE(table->Draw(7, draw));
    EXPECT_EQ(draw.row, 0);
}

// r1, r2 and r4 exist, r3 does not: tables 1 and 2 only.
class InstRwdTablesTest : public actortest::ActorWorld {
protected:
    // The files must be in place before the base SetUp, which brings up the world whose reward
    // tables the test reads.
    void SetUp() override {
        zortest::WriteFile(m_Dir.Path("settings/map/instrwd/r2.txt"),
                           zortest::ReadFile(m_Dir.Path("settings/map/instrwd/r1.txt")));
        zortest::WriteFile(m_Dir.Path("settings/map/instrwd/r4.txt"),
                           zortest::ReadFile(m_Dir.Path("settings/map/instrwd/r1.txt")));
        ActorWorld::SetUp();
    }
};

TEST_F(InstRwdTablesTest, TablesStopAtTheFirstMissingFileAndTheRankTableHoldsFiveRows) {
    const SInstRwdMgr* mgr = SGetInstRwdMgr();
    ASSERT_NE(mgr, nullptr);
    // Id 4 tells a gap from a missing file: r4 is on disk, but the missing r3 ends the loading
    // before it.
    const struct {
        uint32_t id;
        bool present;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {4, false}, {64, false}, {65, false}};
    for (const auto& c : cases) EXPECT_EQ(mgr->GetRwdCfg(c.id) != nullptr, c.present) << c.id;
    const SInstRwdCfg* sample = mgr->GetRwdCfg(1);
    ASSERT_EQ(sample->GetRowNum(), 4);
    EXPECT_STREQ(sample->GetStr(0, inst_rwd_attr_item), "1,1,1,1");
    EXPECT_EQ(sample->GetInt(1, inst_rwd_attr_exp), 800);
    const SInsRankCfg* rank = SGetInsRankCfg();
    ASSERT_NE(rank, nullptr);
    ASSERT_EQ(rank->GetRowNum(), SInsRankCfg::kRankRows);
    for (int k = 0; k < SInsRankCfg::kRankRows; ++k)
        EXPECT_EQ(rank->GetInt(k, SInsRankCfg::kScoreCol), 20 * (k + 1));
}

}  // namespace
