// The treasure and lottery pools and their weighted draws, the repair price of the wear
// configuration and the column families of the counted-spending table, on tables written into a
// temporary settings tree.
#include "item/zor_treasurecfg.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "item/zor_itemabradecfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// The header row is made from the columns the creator declares, so each row of cells must follow
// that order.
std::string TabFile(const STabConfigCreator& creator, const zortest::STabRows& rows) {
    return zortest::TabText(zortest::ColumnNames(creator.GetDecleration()), rows);
}

class TreasureTest : public ::testing::Test {
protected:
    // Loads a table from the text and keeps it for TearDown to release, so a test must not release
    // it itself. A failed load returns null and is not kept, which each caller has to check.
    template <class T, class Creator>
    T* Load(Creator& creator, const std::string& text) {
        T* table = zortest::LoadTable<T>(creator, text);
        if (table != nullptr) m_Tables.push_back(table);
        return table;
    }
    void TearDown() override {
        for (ILogicCfg* t : m_Tables) t->Release();
    }
    // A treasure row of area 1 for profession 0 and level band 0.
    static std::vector<std::string> Treasure(int id, int weight, int area = 1) {
        return {std::to_string(id),
                "",
                "1,1,1," + std::to_string(id),
                std::to_string(weight),
                std::to_string(area),
                "1",
                "1",
                "0",
                "0",
                "0",
                "0"};
    }
    // How often each treasure id comes out of rounds draws of 50.
    static std::map<int, int> Tally(const STreasureCfg& cfg, int rounds) {
        // An id that is never drawn gets no entry, so the size of the map is the number of
        // different treasures seen.
        std::map<int, int> seen;
        STreasureInfo out[kTreasureDrawMax];
        for (int r = 0; r < rounds; ++r) {
            const int n = cfg.RandomTreasure(0, 0, 0, out, kTreasureDrawMax, kTreasureDrawMax);
            for (int i = 0; i < n; ++i) ++seen[out[i].id];
        }
        return seen;
    }

    zortest::SSampleTree m_Dir{{"settings/item"}};
    std::vector<ILogicCfg*> m_Tables;
};

TEST_F(TreasureTest, DrawsFollowTheWeightsOverTheWholePool) {
    const STreasureCfg* small = Load<STreasureCfg>(
        STreasureCfg::m_Creator, TabFile(STreasureCfg::m_Creator, {Treasure(1, 1), Treasure(2, 3)}));
    ASSERT_NE(small, nullptr);
    const std::map<int, int> seen = Tally(*small, 200);
    ASSERT_EQ(seen.size(), 2u);
    // 200 rounds of 50 are 10000 draws, about 2500 of weight 1 and 7500 of weight 3. The bounds
    // around 3 leave room for chance. The size is checked first because at throws on a missing id.
    const double ratio = double(seen.at(2)) / seen.at(1);
    EXPECT_GT(ratio, 2.6);
    EXPECT_LT(ratio, 3.4);

    // A pool past the generator's 15 bits reaches every entry.
    const STreasureCfg* wide = Load<STreasureCfg>(
        STreasureCfg::m_Creator,
        TabFile(STreasureCfg::m_Creator, {Treasure(1, 30000), Treasure(2, 30000), Treasure(3, 30000)}));
    ASSERT_NE(wide, nullptr);
    // The weights add up to 90000, while 15 bits end at 32767: a draw limited to them would stop
    // within the second entry and never give the third.
    EXPECT_EQ(Tally(*wide, 20).size(), 3u);
}

TEST_F(TreasureTest, CountsCapacitiesAndAreaLimitsBoundTheDraw) {
    const STreasureCfg* cfg = Load<STreasureCfg>(
        STreasureCfg::m_Creator,
        TabFile(STreasureCfg::m_Creator, {Treasure(1, 5), Treasure(2, 5, 0), Treasure(3, 5, 7)}));
    ASSERT_NE(cfg, nullptr);
    STreasureInfo out[101];
    // 80 are asked for and the buffer may take 100, so the limit per draw decides.
    EXPECT_EQ(cfg->RandomTreasure(0, 0, 0, out, 100, 80), kTreasureDrawMax);
    // More than the stated capacity is refused outright instead of being cut down, although the
    // array itself has room for 101.
    EXPECT_EQ(cfg->RandomTreasure(0, 0, 0, out, 100, 101), 0);
    // The area argument counts from 0, so 6 stands for area 7, which is out of range; its row was
    // not taken into a pool.
    EXPECT_EQ(cfg->RandomTreasure(6, 0, 0, out, 100, 1), 0);
    EXPECT_EQ(cfg->RandomTreasure(0, 1, 0, out, 100, 1), 0);  // no weight for profession 1
    // Two rounds of 50 all give id 1. The rows of areas 0 and 7 have the same weight and would
    // show up if they had been put into a pool.
    EXPECT_EQ(Tally(*cfg, 2), (std::map<int, int>{{1, 2 * kTreasureDrawMax}}));
}

TEST_F(TreasureTest, LotteryPagesComeFromTheAreaTable) {
    const STabConfigHelper* areas = Load<SLotteryAreaCfg>(
        SLotteryAreaCfg::m_Creator, TabFile(SLotteryAreaCfg::m_Creator, {{"1", "a", "0", "1", "1", "0"},
                                                                         {"2", "b", "4", "1", "1", "0"}}));
    ASSERT_NE(areas, nullptr);
    // Made by hand because this table also needs Build with the area table. It is handed to
    // m_Tables at once, so it is released even when a later ASSERT ends the test.
    auto* lottery = static_cast<SLotteryCfg*>(SLotteryCfg::m_Creator.Create());
    m_Tables.push_back(lottery);
    ASSERT_TRUE(zortest::WriteFile(
        SLotteryCfg::m_Creator.GetPath(),
        TabFile(SLotteryCfg::m_Creator, {{"1", "", "1,1,1,1", "30", "0", "0", "1", "0"},
                                         {"2", "", "2,1,1,1", "10", "0", "0", "1", "1"},
                                         {"3", "", "1,2,1,1", "10", "0", "0", "2", "0"}})));
    lottery->Preload();
    // The qualified name calls the base class's Reload and not an override, so the rows are read
    // here and the pages are built by the separate call below.
    ASSERT_TRUE(lottery->STabConfigHelper::Reload(nullptr));
    ASSERT_TRUE(lottery->Build(areas));
    EXPECT_EQ(lottery->GetLotteryAreaID(0, 0), 1);
    EXPECT_EQ(lottery->GetLotteryPageCnt(0), 1);
    EXPECT_EQ(lottery->GetLotteryPageCnt(4), 0);  // the panel-4 page and its prize are skipped
    EXPECT_EQ(lottery->GetLotteryItemCnt(0, 0), 2);
    // Weight 10 comes before weight 30, so prize 2 stands at index 0 although its row is the
    // second.
    EXPECT_EQ(lottery->GetLotteryItemTmpId(0, 0, 0), (SItemTemplateId{2, 1, 1, 1}));  // lighter first
    SRandItemInfo out[20];
    EXPECT_EQ(lottery->RandomLottery(0, 0, out, 20, 20, 0), kLotteryDrawMax);
    // With 1 as the last argument only the prize with a 1 in its last column is drawn. It is
    // repeated until the limit is reached, so one fitting prize is enough for a full draw.
    const int n = lottery->RandomLottery(0, 0, out, 20, 20, 1);
    ASSERT_EQ(n, kLotteryDrawMax);
    for (int i = 0; i < n; ++i) EXPECT_EQ(out[i].id, 2);
    // Without the area table there are no pages to put prizes in, so the build fails.
    EXPECT_FALSE(lottery->Build(nullptr));
}

TEST_F(TreasureTest, RepairPriceAndSpendingColumns) {
    const SItemAbradeCfg* abrade = Load<SItemAbradeCfg>(
        SItemAbradeCfg::m_Creator,
        "[abrade_repair]\r\nabrade_repair_factor=100\r\nabrade_repair_maxdur_dropfactor=200\r\n");
    ASSERT_NE(abrade, nullptr);
    EXPECT_EQ(abrade->RepairPrice(2, 50), 4);
    EXPECT_EQ(abrade->GetInt(1, 0), -1);  // a mode section the file does not give
    const auto& cols = SItemCostRewardCfg::m_Creator.GetDecleration().cols;
    // Checked first because the lines below index into the columns without a check of their own.
    ASSERT_EQ(cols.size(), size_t(kCostRewardColNum));
    // GiftCol turns a first column, a reward type and a gift number into an index. Comparing the
    // names at those indices ties the constants to the declared order, so a column added or moved
    // in one place alone fails here.
    EXPECT_EQ(cols[size_t(SItemCostRewardCfg::GiftCol(kCostRewardGift0, 4, 2))].name,
              "itemcost_rewardtype4_gift2");
    EXPECT_EQ(cols[size_t(SItemCostRewardCfg::GiftCol(kCostRewardCnt0, 4, 2))].name,
              "itemcost_rewardtype4_cnt2");
    EXPECT_EQ(cols[size_t(SItemCostRewardCfg::GiftCol(kCostRewardBind0, 4, 2))].name,
              "itemcost_rewardtype4_isbind2");
}

}  // namespace
