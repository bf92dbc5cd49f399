// The battle rates by level difference: which row's rates a difference takes.
#include "player/zor_playerbattlepredefscore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using TablePtr = std::unique_ptr<SPlayerBattlePredefScore, CfgRelease>;

class PlayerBattlePredefScoreTest : public ::testing::Test {
protected:
    // A table of rows "line high low" at the table's own path; the high rate is 100 + row,
    // the low one 200 + row.
    TablePtr Load(const std::vector<int>& lines) {
        std::string text =
            "battle_predefscore_line\tbattle_predefscore_rate_high\tbattle_predefscore_rate_"
            "low\r\n1\t1\t1\r\n";
        int row = 0;
        for (int line : lines) {
            text += std::to_string(line) + "\t" + std::to_string(100 + row) + "\t" +
                    std::to_string(200 + row) + "\r\n";
            ++row;
        }
        TablePtr table(
            zortest::LoadTable<SPlayerBattlePredefScore>(SPlayerBattlePredefScore::m_Creator, text));
        EXPECT_NE(table, nullptr);
        return table;
    }

    zortest::STempDir m_Dir{zortest::STempDir::kEnter};
};

TEST_F(PlayerBattlePredefScoreTest, DifferenceTakesTheRowOfItsRange) {
    const struct {
        std::vector<int> lines;
        int diff;
        bool found;
        int row;
    } cases[] = {
        {{0, 10, 20}, 5, true, 0},
        {{0, 10, 20}, 10, true, 1},
        {{0, 10, 20}, 19, true, 1},
        {{0, 10, 20}, 20, true, 2},    // at the last line: the last row
        {{0, 10, 20}, 9999, true, 2},  // beyond it too
        {{3, 10}, 1, true, 0},         // below row 0's line: row 0
        {{3, 10}, 5, true, 0},
        {{3, 10}, 25, true, 1},
        {{10, 3, 20}, 5, true, 0},    // below row 0 wins over a later range
        {{0, 10, 20}, -1, false, 0},  // a negative difference has no rates
        {{}, 5, false, 0},            // nor has an empty table
    };
    for (const auto& c : cases) {
        auto table = Load(c.lines);
        int high = -7;
        int low = -7;
        EXPECT_EQ(table->GetPredefRate(c.diff, high, low), c.found) << c.diff;
        EXPECT_EQ(high, c.found ? 100 + c.row : 0) << c.diff;
        EXPECT_EQ(low, c.found ? 200 + c.row : 0) << c.diff;
    }
}

}  // namespace
