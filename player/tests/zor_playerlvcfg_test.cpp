// The level tables: the load check of the experience columns, the 64-bit experience of a row,
// the named getters by their column and the invalid queryers outside the tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "player/zor_playerlvcfgmgr.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// Writes small tab tables, loads them through a creator and checks the experience that a queryer
// reads back; a second test overwrites one row of a table already in place and reads it through
// the getters. A loaded table is owned by a unique pointer whose deleter calls Release instead of
// delete. The tests share no state: the first brings its own directory and file, the second uses
// the tables found under its world fixture.
struct CfgRelease {
    void operator()(ILogicCfg* c) const { c->Release(); }
};
using LvPtr = std::unique_ptr<SPlayerLvCfg, CfgRelease>;

// A level file of the creator's columns whose rows give (exp_low, exp_high); other cells 7.
std::string LevelFile(const SPlayerLvCreator& creator,
                      const std::vector<std::pair<std::string, std::string>>& rows) {
    std::vector<std::vector<std::string>> all(2);
    // The header follows the creator's own columns in their order, so the kLvCol numbers used
    // below as cell indexes hit the columns they name.
    for (const STabConfigCol& col : creator.GetDecleration().cols) {
        all[0].push_back(col.name);
        all[1].push_back("1");
    }
    for (const auto& [low, high] : rows) {
        std::vector<std::string> row(all[0].size(), "7");
        row[kLvColExpLow] = low;
        row[kLvColExpHigh] = high;
        all.push_back(row);
    }
    return cfgtest::Tab(all);
}

TEST(PlayerLvCfgTest, ALoadRefusesANegativeExperience) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> rows;
        bool loads;
        int64_t lastExp;  // of the last row when it loads
    };
    // The experience is high * 2^32 plus the low cell taken as unsigned: high 1 and low -1 give
    // 4294967296 + 4294967295 = 8589934591. With high 0 a low of -1 is refused, and one bad row
    // refuses the whole file even after a good one.
    const Case cases[] = {
        {"no rows", {}, true, 0},
        {"plain", {{"100", "0"}, {"2000000000", "0"}}, true, 2000000000},
        {"high 1 low -1 is 2^33 - 1", {{"-1", "1"}}, true, 8589934591},
        {"high 0 low -1", {{"100", "0"}, {"-1", "0"}}, false, 0},
        {"negative high", {{"5", "-1"}}, false, 0},
        {"missing high reads -1", {{"5", ""}}, false, 0},
    };
    zortest::STempDir dir(zortest::STempDir::kEnter);
    for (const Case& c : cases) {
        SPlayerLvCreator creator;
        creator.Init(2, 0);
        EXPECT_EQ(creator.GetPath(), "./settings/player/playerlv/levelup_2_0.txt");
        LvPtr table(zortest::LoadTable<SPlayerLvCfg>(creator, LevelFile(creator, c.rows)));
        ASSERT_EQ(table != nullptr, c.loads) << c.what;
        // An empty table loads too, but its last row index would be 0 - 1 = -1, so there is
        // nothing to query.
        if (!c.loads || c.rows.empty()) continue;
        SPlayerLvCfgQueyer q;
        ASSERT_TRUE(table->GetRowQueryer(q, table->GetRowNum() - 1)) << c.what;
        EXPECT_EQ(q.GetLvExp(), c.lastExp) << c.what;
    }
}

class PlayerLvTablesTest : public actortest::ActorWorld {};

TEST_F(PlayerLvTablesTest, GettersReadTheirColumnsAndInvalidQueryersReadMinusOne) {
    SPlayerLvCfg* table = SGetPlayerLvTable(1, 0);
    ASSERT_NE(table, nullptr);
    for (int col = 0; col < kLvColNum; ++col) {
        // Row 2 is level 3, as rows count from 0 and levels from 1. Every integer cell gets a
        // distinct value, so a getter reading a neighbouring column is caught. The tip is text and
        // keeps its loaded value.
        if (col != kLvColTip) table->SetInt(2, col, 1000 + col);
    }
    const SPlayerLvCfgQueyer q = SGetPlayerLvCfg(1, 0, 3);
    ASSERT_TRUE(q.IsValid());
    struct Getter {
        int col;
        int value;
    };
    const Getter getters[] = {
        {kLvColLifeUpLimit, q.GetLifeUpLimit()},
        {kLvColMinistunResist, q.GetMnistunResist()},
        {kLvColMagDefense, q.GetMagDefense()},
        {kLvColSkill + 2, q.GetSkill(2)},
        {kLvColTheoryMaxMagDefense, q.GetTheroyMaxMagDefense()},
        {kLvColElemAttack + 4, q.GetElemAtk(4)},
        {kLvColElemAttackProb, q.GetElemAtkProb(0)},
        {kLvColElemResist + 2, q.GetElemProbResist(2)},
        {kLvColManaRecovery, q.GetManaRecovery()},
        {kLvColStoneStatus + 4, q.GetWeaponResStatus(4)},
        {kLvColTheoryWeaponEnergyRec, q.GetTheroyMaxWeaponRec()},
        {kLvColTalent, q.GetTalent()},
        {kLvColHorseExp, q.GetRideLvExp()},
        {kLvColEnergyPrayRate, q.GetPrayEnergyPSpeed()},
        {kLvColLearnSkill + 4, q.GetLearnSkill(4)},
        {kLvColGuideEnable, q.NeedGuide()},
        {kLvColStatus, q.GetLvUpStatus()},
    };
    for (const Getter& g : getters) EXPECT_EQ(g.value, 1000 + g.col) << "column " << g.col;
    EXPECT_STREQ(q.GetTip(), "level3");
    // On a valid row an index outside the group reads 0; the -1 further down means that there is
    // no row at all.
    EXPECT_EQ(q.GetSkill(3), 0);
    EXPECT_EQ(q.GetWeaponResStatus(-1), 0);
    EXPECT_EQ(q.GetLvExp(), int64_t(1002) << 32 | 1001);

    struct Invalid {
        int profession, series, level;
    };
    // Levels run from 1 to 10 here, so 0 and 11 miss on either side; the other two miss by
    // profession or series.
    for (const Invalid& c : {Invalid{1, 0, 0}, Invalid{1, 0, 11}, Invalid{5, 0, 1}, Invalid{0, 1, 1}}) {
        const SPlayerLvCfgQueyer none = SGetPlayerLvCfg(c.profession, c.series, c.level);
        EXPECT_FALSE(none.IsValid()) << c.profession << " " << c.series << " " << c.level;
        EXPECT_EQ(none.GetLvExp(), -1);
        EXPECT_EQ(none.GetSkill(0), -1);
        EXPECT_EQ(none.GetLifeUpLimit(), -1);
        EXPECT_STREQ(none.GetTip(), "");
    }
    EXPECT_EQ(SGetPlayerMaxLv(1, 0), 10);
    EXPECT_EQ(SGetPlayerMaxLv(5, 0), 0);
}

}  // namespace
