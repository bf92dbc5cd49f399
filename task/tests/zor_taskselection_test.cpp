// The task selection tables built from small files: the weighted pick of a random range by its
// draw (rising and falling bounds, a first bound of 0, the uniform draw below 10000), the line
// pick round the 250 slots, the circle map and level groups, and the random task board's bands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "task/zor_circletaskcfg.h"
#include "task/zor_randomtaskcfg.h"
#include "task/zor_taskrandrangecfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

// A tab file of the columns, each row's cells by column name (missing ones 0).
std::string TabOf(const std::vector<std::string>& cols,
                  const std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
    // The file starts with the column names and a row of 1s, so the callers' rows begin on the
    // third line.
    std::vector<std::vector<std::string>> cells{cols, std::vector<std::string>(cols.size(), "1")};
    for (const auto& row : rows) {
        // Cells start as "0", which the tables under test treat as an empty slot or an unused
        // group. A pair whose name is not among cols changes nothing, so a misspelt column shows
        // up as a 0; of two pairs with the same name the later wins.
        std::vector<std::string> line(cols.size(), "0");
        for (const auto& [name, value] : row) {
            for (size_t c = 0; c < cols.size(); ++c)
                if (cols[c] == name) line[c] = value;
        }
        cells.push_back(line);
    }
    return cfgtest::Tab(cells);
}

// Taking the names from the creator's own declaration gives the test files the full set of columns
// in declared order, without a second list to keep in step.
std::vector<std::string> Names(const STabConfigCreator& creator) {
    std::vector<std::string> names;
    for (const STabConfigCol& col : creator.GetDecleration().cols) names.push_back(col.name);
    return names;
}

// A range row: slot k holds ids[k] with bound bounds[k].
std::vector<std::pair<std::string, std::string>> Range(int id, const std::vector<int>& ids,
                                                       const std::vector<int>& bounds, int first = 0) {
    // Both lists are walked by the length of ids, so bounds must be at least as long. Slot numbers
    // start at first: Range(2, {3, 4}, {1, 2}, 248) fills slots 248 and 249 and leaves the others
    // at 0 through TabOf.
    std::vector<std::pair<std::string, std::string>> row{{"task_rand_range_id", std::to_string(id)}};
    for (size_t k = 0; k < ids.size(); ++k) {
        row.emplace_back("taskrand_rand_id" + std::to_string(first + int(k)), std::to_string(ids[k]));
        row.emplace_back("taskrand_rand_range" + std::to_string(first + int(k)), std::to_string(bounds[k]));
    }
    return row;
}

// The path goes to WriteFile and not to the table, so it has to be the one the table reads by
// itself. A null result means that the write or the load failed. T must be the type the creator
// makes, since the cast is unchecked, and the returned pointer owns the table.
template <class T>
std::unique_ptr<T> Build(STabConfigCreator& creator, const std::string& path, const std::string& text) {
    if (!zortest::WriteFile(path, text)) return nullptr;
    std::unique_ptr<T> table(static_cast<T*>(creator.Create()));
    table->Preload();
    return table->Reload(nullptr) ? std::move(table) : nullptr;
}

class TaskSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Paks.Ready());
        // Each row has its own purpose: 1 has plain rising bounds, 2 a first bound of 0, 3 a
        // second bound below the first, and 4 an uneven split for the draw test. The circle test
        // reuses all four as its task lists.
        m_Ranges = Build<STaskRandRangeCfg>(
            STaskRandRangeCfg::m_Creator, "./settings/task/taskrandrange.txt",
            TabOf(Names(STaskRandRangeCfg::m_Creator),
                  {Range(1, {11, 12}, {5000, 10000}), Range(2, {21, 22, 23}, {0, 5000, 10000}),
                   Range(3, {31, 32, 33}, {6000, 3000, 10000}), Range(4, {41, 42}, {2768, 10000})}));
        ASSERT_NE(m_Ranges, nullptr);
    }

    // Members are built in this order: the temporary directory is entered first, so the relative
    // "./settings" paths land inside it, then the paks are set up. Destruction runs backwards, so
    // the table goes before the paks and the directory.
    zortest::STempDir m_Dir{zortest::STempDir::kEnter};
    cfgtest::SGlobalPaks m_Paks;
    std::unique_ptr<STaskRandRangeCfg> m_Ranges;
};

// A slot holds the draws from the previous slot's bound up to, but not including, its own. For
// range 3 with 6000, 3000, 10000, a draw of 7000 is past slot 0, slot 1 would run from 6000 to
// 3000 and is empty, and slot 2 runs from 3000 to 9999 and gives 33. With a first bound of 0 the
// pick starts at slot r mod 250 instead and goes round to the next filled slot: 9999 mod 250 is
// 249, which is empty, so slot 0 gives 21.
TEST_F(TaskSelectionTest, TheWeightedPickFollowsTheWalkOfTheBounds) {
    struct Case {
        uint32_t range;
        int32_t r;
        uint32_t want;
        const char* why;
    } cases[] = {
        {1, 0, 11, "first slot from 0"},
        {1, 4999, 11, "below the first bound"},
        {1, 5000, 12, "the first bound belongs to the next slot"},
        {1, 9999, 12, "last draw"},
        {2, 3, 21, "a first bound of 0 falls back to slot r mod 250"},
        {2, 251, 22, "fallback from slot 1"},
        {2, 9999, 21, "fallback from slot 249 goes round to slot 0"},
        {3, 2000, 31, "falling bounds: the first slot holds 0..5999"},
        {3, 7000, 33, "falling bounds: a slot whose bound is below its start never holds r"},
        {3, 4000, 31, "falling bounds: 4000 is below the first bound"},
        {5, 0, 0, "no such row"},
        {0, 0, 0, "range 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(m_Ranges->SelectIdFor(c.range, c.r, nullptr), c.want) << c.why;
}

TEST_F(TaskSelectionTest, TheDrawIsUniformBelowTenThousand) {
    // 15 random bits taken mod 10000 would give slot 0 of range 4 (bounds 2768, 10000) 3/9 of
    // the draws instead of 2768/10000.
    constexpr int kDraws = 100000;
    int first = 0;
    for (int i = 0; i < kDraws; ++i) first += m_Ranges->SelectId(4, nullptr) == 41 ? 1 : 0;
    // With 100000 draws the share's standard deviation is about 0.0014, so 0.01 leaves some seven
    // of them and chance failures are very unlikely, while a share near a third would still be far
    // outside.
    EXPECT_NEAR(double(first) / kDraws, 0.2768, 0.01);
}

TEST_F(TaskSelectionTest, TheLinePickGoesRoundTheSlotsAndCountsLeadingIds) {
    // This overwrites the file the fixture's table was read from. m_Ranges was loaded before and
    // keeps its own rows, which is why range 2 still counts three ids there further down, against
    // none in wide.
    auto wide = Build<STaskRandRangeCfg>(
        STaskRandRangeCfg::m_Creator, "./settings/task/taskrandrange.txt",
        TabOf(Names(STaskRandRangeCfg::m_Creator), {Range(1, {7}, {10000}), Range(2, {3, 4}, {1, 2}, 248)}));
    ASSERT_NE(wide, nullptr);
    std::vector<uint32_t> out;
    // The result is 1 when the wanted number of ids was found and 0 otherwise, but ids found on
    // the way stay in out. Here the search starts at slot 249, finds 7 in slot 0 and comes full
    // circle without a second one.
    EXPECT_EQ(wide->LineSelectId(1, 249, 2, out, nullptr), 0) << "one id in 250 slots";
    EXPECT_EQ(out, std::vector<uint32_t>{7});
    out.clear();
    EXPECT_EQ(wide->LineSelectId(2, 249, 2, out, nullptr), 1);
    EXPECT_EQ(out, (std::vector<uint32_t>{4, 3})) << "slot 249, then round to slot 248";
    out.clear();
    EXPECT_EQ(wide->LineSelectId(2, 249 + 250, 1, out, nullptr), 1);
    EXPECT_EQ(out, std::vector<uint32_t>{4}) << "the start is taken mod 250";
    EXPECT_EQ(wide->LineSelectId(3, 0, 1, out, nullptr), 0) << "no row";
    EXPECT_EQ(wide->GetLineCount(1), 1);
    // The count stops at the first empty slot, so the ids in slots 248 and 249 are not reached.
    EXPECT_EQ(wide->GetLineCount(2), 0) << "slot 0 is empty";
    EXPECT_EQ(m_Ranges->GetLineCount(2), 3);
    EXPECT_EQ(m_Ranges->GetLineCount(0), 0);
}

TEST_F(TaskSelectionTest, TheCircleMapAndLevelGroups) {
    const auto group = [](int g, int min, int max, int range) {
        const std::string n = std::to_string(g);
        return std::vector<std::pair<std::string, std::string>>{
            {"task_series_lv_group_task_lv_min" + n, std::to_string(min)},
            {"task_series_lv_group_task_lv_max" + n, std::to_string(max)},
            {"task_series_lv_group_task" + n, std::to_string(range)}};
    };
    auto row = [&](int id, std::vector<std::vector<std::pair<std::string, std::string>>> groups) {
        std::vector<std::pair<std::string, std::string>> r{{"task_rand_range_id", std::to_string(id)}};
        for (const auto& g : groups) r.insert(r.end(), g.begin(), g.end());
        return r;
    };
    // Circle 1 has two adjoining level groups, circle 2 leaves a gap between groups 0 and 5, and
    // circle 3 puts a group with reversed levels ahead of a good one.
    auto circles = Build<SCircleTaskCfg>(
        SCircleTaskCfg::m_Creator, "./settings/task/circletaskseries.txt",
        TabOf(Names(SCircleTaskCfg::m_Creator), {row(1, {group(0, 1, 30, 1), group(1, 30, 60, 2)}),
                                                 row(2, {group(0, 1, 10, 3), group(5, 1, 100, 4)}),
                                                 row(3, {group(0, 50, 40, 4), group(1, 1, 10, 1)})}));
    // Without the current random ranges the load fails.
    EXPECT_EQ(circles, nullptr);
    // Build has already written the file, so the table is made by hand from it. The qualified call
    // below runs the base class's Reload, which reads the rows without needing current ranges, and
    // BuildTaskMap is then given the fixture's ranges directly.
    auto table =
        std::unique_ptr<SCircleTaskCfg>(static_cast<SCircleTaskCfg*>(SCircleTaskCfg::m_Creator.Create()));
    table->Preload();
    ASSERT_TRUE(table->STabConfigHelper::Reload(nullptr));
    table->BuildTaskMap(*m_Ranges);
    struct Case {
        uint32_t task, circle;
        const char* why;
    } cases[] = {
        {21, 1, "range 2 of circle 1's group 1, its first bound 0 notwithstanding"},
        {31, 2, "range 3 of circle 2"},
        {11, 3, "listed by circles 1 and 3: the later one"},
        {41, 0, "group 5 is never read; group 0 of circle 3 has lv_min above lv_max"},
        {0, 0, "task 0"},
        {4097, 0, "past 4096"},
    };
    // A task is found through the ranges its circles list. Range 1 holds task 11 and is listed by
    // circle 1 and by circle 3's group 1, so the later circle wins; it also shows that circle 3's
    // reversed group 0 is skipped without ending the groups after it.
    for (const Case& c : cases) EXPECT_EQ(table->TaskId2CircleId(c.task), c.circle) << c.why;
    // A group holds lv_min up to, but not including, lv_max: level 29 is in 1..30, level 30 in
    // 30..60, and level 60 in neither, which gives 0.
    EXPECT_EQ(table->GetGroupRange(1, 29), 1u);
    EXPECT_EQ(table->GetGroupRange(1, 30), 2u) << "a level at lv_max falls into the next group";
    EXPECT_EQ(table->GetGroupRange(1, 60), 0u);
    EXPECT_EQ(table->GetGroupRange(2, 50), 0u) << "group 5 takes no part";
    EXPECT_EQ(table->GetGroupRange(9, 1), 0u);
}

TEST_F(TaskSelectionTest, ABoardBandHoldsItsLevelsAndARangeOfZeroEndsTheBands) {
    // Band 1 gets range 0 between two filled bands. Band 2 would hold level 20, so an answer of 7
    // for that level would mean the search had gone past the gap.
    std::vector<std::pair<std::string, std::string>> row{
        {"randomtask_rantask_id", "1"}, {"randomtask_randataid0", "5"}, {"randomtask_minlv0", "1"},
        {"randomtask_maxlv0", "20"},    {"randomtask_randataid1", "0"}, {"randomtask_randataid2", "7"},
        {"randomtask_minlv2", "20"},    {"randomtask_maxlv2", "40"}};
    auto boards = Build<SRandomTasktCfg>(SRandomTasktCfg::m_Creator, "./settings/task/randomtask.txt",
                                         TabOf(Names(SRandomTasktCfg::m_Creator), {row}));
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetBandRange(1, 1), 5u);
    // Level 19 is the last one in band 0, as maxlv itself is outside, the same rule as for the
    // circle groups.
    EXPECT_EQ(boards->GetBandRange(1, 19), 5u);
    EXPECT_EQ(boards->GetBandRange(1, 20), 0u) << "band 1's range 0 ends the search before band 2";
    // Level 5 has a range on board 1, so the 0 here and on the next line comes from the board id
    // alone: there is no row 0 or 2.
    EXPECT_EQ(boards->GetBandRange(0, 5), 0u);
    EXPECT_EQ(boards->GetBandRange(2, 5), 0u);
}

}  // namespace
