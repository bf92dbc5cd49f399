// The league settings and tables: the derived values, the war windows over the process clock and
// the reads outside the tables, on files the test writes.
#include "league/zor_leaguecfg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "league/zor_leaguetables.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testtable.h"
#include "tests/support/zor_testtime.h"

namespace {

// Deleter for the table pointers: a table is given back through its own Release() and not by
// delete.
template <class T>
struct SReleaser {
    void operator()(T* table) const { table->Release(); }
};
template <class T>
using STableRef = std::unique_ptr<T, SReleaser<T>>;

// Fixture whose creators are bound to files in a temporary directory and whose tests move the
// process clock freely. Tests reach the tables through LoadCfg and LoadTab, so each table is
// released when its reference leaves scope, while the creators it depends on are still alive.
class LeagueCfgTest : public ::testing::Test {
protected:
    // A table keeps its creator's declaration: the creators live as long as the test.
    STableRef<SLeagueCfg> LoadCfg(const std::string& text) {
        return STableRef<SLeagueCfg>(zortest::LoadTable<SLeagueCfg>(m_CfgCreator, text));
    }
    // The header line is built from the creator's own declaration, so a test passes only the
    // cells, and they must stand in the order of the declared columns.
    template <class T, class Creator>
    STableRef<T> LoadTab(Creator& creator, const zortest::STabRows& rows) {
        const std::string text = zortest::TabText(zortest::ColumnNames(creator.GetDecleration()), rows);
        return STableRef<T>(zortest::LoadTable<T>(creator, text));
    }
    // Sets the process clock to a local time of the week of Sunday 2026-01-04.
    void SetWeekTime(int weekDay, int hour, int minute) {
        // Day 0 is Sunday the 4th and day 6 Saturday the 10th, so the sum stays within January for
        // the whole week.
        g_SysTime = zortest::LocalTime(2026, 1, 4 + weekDay, hour, minute, 0);
    }
    void TearDown() override { g_SysTime = m_Saved; }

    // Must stay above the creators: members are initialised in the order of declaration, and each
    // creator's path is taken from this directory.
    zortest::STempDir m_Dir;
    // Read while the fixture is built, before a test body can move the clock. TearDown puts it
    // back, as g_SysTime is shared with the other tests of the process.
    uint32_t m_Saved = g_SysTime;
    SLeagueCfgCreator m_CfgCreator{m_Dir.Path("leaguecfg.ini").c_str()};
    SLeagueBuildSetCreator m_Build{m_Dir.Path("leaguebuild.txt").c_str()};
    SLeagueBuildUpgradeSetCreator m_Upgrade{m_Dir.Path("leaguebuildupgrade.txt").c_str()};
    SLeagueSkillUpSetCreator m_SkillUp{m_Dir.Path("leagueskillupcostcfg.txt").c_str()};
    SLeagueTaskSetCreator m_Tasks{m_Dir.Path("leaguetask.txt").c_str()};
};

TEST_F(LeagueCfgTest, SignupWindowOpensAtItsBeginMinuteAndShutsAtItsEnd) {
    // Signup runs on day 1 from 10:00 to 12:30. The admission keys of slot 1 give day 5, 20:00,
    // and its forbid keys day 0, 0:00.
    const auto cfg = LoadCfg(
        "[LeagueWarTime]\r\nsignup_begin_week_time=1\r\nsignup_begin_hour_time=10\r\nsignup_begin_minute_"
        "time=0\r\n"
        "signup_end_week_time=1\r\nsignup_end_hour_time=12\r\nsignup_end_minute_time=30\r\n"
        "admission_warrule_type0_time1=5\r\nadmission_warrule_type1_time1=20\r\nadmission_warrule_type2_"
        "time1=0\r\n"
        "forbid_warrule_type0_time1=0\r\nforbid_warrule_type1_time1=0\r\nforbid_warrule_type2_time1=0\r\n");
    // Ends the test on a failed load, as the checks below dereference the table.
    ASSERT_NE(cfg, nullptr);
    // The begin minute belongs to the window and the end minute does not: 12:29 is open, 12:30
    // shut. Days 0 and 2 at 11:00 show that the day counts as well as the hour.
    const struct {
        int day, hour, minute;
        bool open;
    } signup[] = {{1, 10, 0, true},   {1, 12, 29, true}, {1, 9, 59, false},
                  {1, 12, 30, false}, {2, 11, 0, false}, {0, 11, 0, false}};
    for (const auto& c : signup) {
        SetWeekTime(c.day, c.hour, c.minute);
        EXPECT_EQ(cfg->IsSignupWarTime(), c.open) << c.day << " " << c.hour << ":" << c.minute;
    }
    // Slot 1 enters from Friday 20:00 to Sunday 0:00: the end day lies before the begin day.
    for (int day = 0; day < 7; ++day) {
        // Day 5 at 22:00 is two hours past the begin and still shut: a window does not wrap over
        // the end of the week.
        SetWeekTime(day, 22, 0);
        EXPECT_FALSE(cfg->IsEnterWarMapTime(1)) << day;
    }
    EXPECT_FALSE(cfg->IsEnterWarMapTime(3));
    EXPECT_FALSE(cfg->IsLeagueWarTime(-1));
    // Slot 0's keys are all missing: -1 as a begin day never opens.
    EXPECT_FALSE(cfg->IsAnnounceWarTime(0));
}

TEST_F(LeagueCfgTest, NeedCostSkillsFollowTheFirstNewSkillSlot) {
    std::string skills = "[LeagueSkill]\r\n";
    // Slots 0 to 13 hold skills 2071 to 2084, except slot 12, which holds 0 and so stands for an
    // empty slot.
    for (int slot = 0; slot < 14; ++slot)
        skills += "league_skill_" + std::to_string(slot) + "=" +
                  std::to_string(slot == 12 ? 0 : 2071 + slot) + "\r\n";
    // With position 10 the slots 10, 11 and 13 count, which makes 3. Position 14 lies past the
    // last slot, so none do. With -1 all 14 slots qualify, less the empty one: 13.
    const struct {
        const char* skillUp;
        int needCost;  // need-cost skills
        bool last;     // slot 13's skill is one
    } cases[] = {{"newskill_pos=10\r\nnewskill_expbaselv=30\r\n", 3, true},
                 {"newskill_pos=14\r\n", 0, false},
                 {"newskill_incratio=1\r\n", 13, true}};  // missing: -1, every slot with a skill
    for (const auto& c : cases) {
        const auto cfg = LoadCfg(skills + "[LeagueSkillUp]\r\n" + c.skillUp);
        ASSERT_NE(cfg, nullptr);
        EXPECT_EQ(int(cfg->GetNeedCostSkills().size()), c.needCost) << c.skillUp;
        EXPECT_EQ(cfg->IsSkillUpNeedCost(2084), c.last) << c.skillUp;
        // Slot 12 lies behind the first new slot in two of the cases, yet its 0 must not become a
        // skill.
        EXPECT_FALSE(cfg->IsSkillUpNeedCost(0));
    }
    const auto cfg = LoadCfg(skills + "[LeagueSkillUp]\r\nnewskill_pos=10\r\nnewskill_expbaselv=30\r\n");
    // 2081 sits in slot 10, the first new one, and gets the configured base level. 2080 in slot 9
    // is an old skill and reads 0.
    EXPECT_EQ(cfg->GetSkillUpExpBaseLv(2081), 30);
    EXPECT_EQ(cfg->GetSkillUpExpBaseLv(2080), 0);
    // The map leads from the skill id to its slot: 2084 - 2071 = 13.
    EXPECT_EQ(cfg->GetNeedCostSkills().at(2084), 13);
}

TEST_F(LeagueCfgTest, WarRulesAwardItemsAndPrayerWeights) {
    const auto cfg = LoadCfg(
        "[LeagueWarRule]\r\nrule0_league3_against=2\r\nrule1_league3_against=7\r\n"
        "[LeagueWarAwardItem]\r\nwar_leader_arawditem0=1,2,3,0\r\nwar_leader_arawditem2=1,2,3,2\r\n"
        "war_leader3_arawditem0=1,2,3,33\r\nwar_leader7_arawditem0=1,2,3,77\r\n"
        "[LeaguePray]\r\npray_item_weight0=0\r\npray_item_weight1=0\r\npray_item_weight2=0\r\n"
        "pray_item_weight3=0\r\npray_item_weight4=0\r\n");
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->GetLeagueWarRule(1, 3), 7);
    EXPECT_EQ(cfg->GetLeagueWarRule(0, 3), 2);
    EXPECT_EQ(cfg->GetLeagueWarRule(1, 0), -1) << "a missing key";
    // A rule or slot out of range reads the same -1 as a missing key, so a caller cannot tell them
    // apart.
    for (auto [rule, slot] : {std::pair{2, 0}, {0, 4}, {-1, 0}})
        EXPECT_EQ(cfg->GetLeagueWarRule(rule, slot), -1);
    // The second argument picks the key family: 0 reads war_leader_arawditem, 3 reads
    // war_leader3_arawditem. The first argument is the number at the key's end.
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(0, 3), "1,2,3,33");
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(1, 3), "");
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(2, 0), "1,2,3,2");
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(0, 7), "1,2,3,77");
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(0, 8), "") << "past the section";
    EXPECT_STREQ(cfg->GetWarLeaderAwardItem(14, 0), "") << "past the section";
    EXPECT_EQ(cfg->GetPrayTotalWeight(), 0);
    EXPECT_EQ(cfg->Get(kLgCreateLv), -1) << "missing keys read -1";
    // Missing weights count -1 each.
    EXPECT_EQ(LoadCfg("[LeaguePray]\r\npray_item_weight0=10\r\n")->GetPrayTotalWeight(), 6);
}

TEST_F(LeagueCfgTest, TablesAnswerZeroOrMinusOneOutsideTheirRows) {
    const auto build = LoadTab<SLeagueBuildSet>(
        m_Build, {{"1", "20", "100", "1000", "5", "3", "2"}, {"2", "30", "200", "2000", "6", "4", "3"}});
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->GetExchangeCnt(2), 3);
    EXPECT_EQ(build->GetMemCntLmt(1), 20);
    EXPECT_EQ(build->GetGoldLmt(2), 2000);
    EXPECT_EQ(build->GetExchangeCnt(0), 0);
    EXPECT_EQ(build->GetExchangeCnt(3), 0);
    // Level 1 has a row, but no text cell in it, and the name reads as an empty string, not null.
    EXPECT_STREQ(build->GetBuildName(1), "");

    // Build 0 takes its costs from 500, 50, 40 and 9. Builds 1 to 5 each have their own gold, 101
    // to 105, and share 60, 70 and 8.
    zortest::STabRows upRows{{"1", "1", "2", "1", "500", "50", "40", "9", "1", "101", "102", "103", "104",
                              "105", "60", "70", "8"}};
    const auto upgrade = LoadTab<SLeagueBuildUpgradeSet>(m_Upgrade, upRows);
    ASSERT_NE(upgrade, nullptr);
    // Build 6, level 0 and level 2 have no entry: their costs read -1, which keeps them apart from
    // a cost of 0, while the permission reads 0.
    const struct {
        int build, level, gold, prosperity, popularity, progress, can;
    } up[] = {{0, 1, 500, 50, 40, 9, 1}, {1, 1, 101, 60, 70, 8, 1}, {5, 1, 105, 60, 70, 8, 1},
              {6, 1, -1, -1, -1, -1, 0}, {1, 0, -1, -1, -1, -1, 0}, {0, 0, -1, -1, -1, -1, 0},
              {2, 2, -1, -1, -1, -1, 0}};
    for (const auto& c : up) {
        EXPECT_EQ(upgrade->GetLgBuildUpCostGold(c.build, c.level), c.gold) << c.build << "," << c.level;
        EXPECT_EQ(upgrade->GetLgBuildUpCostProsperity(c.build, c.level), c.prosperity) << c.build;
        EXPECT_EQ(upgrade->GetLgBuildUpCostPopularity(c.build, c.level), c.popularity) << c.build;
        EXPECT_EQ(upgrade->GetLgBuildUpNeedProgress(c.build, c.level), c.progress) << c.build;
        EXPECT_EQ(upgrade->CanBuUpgradeBuild(c.build, c.level), c.can) << c.build << "," << c.level;
    }

    // The second row of level 3 replaces all four values of the first. The level 0 row is filled
    // with 9 so that a read of it would show.
    const auto skillUp = LoadTab<SLeagueSkillUpSet>(
        m_SkillUp, {{"3", "1", "100", "10", "20"}, {"0", "9", "9", "9", "9"}, {"3", "2", "300", "30", "40"}});
    ASSERT_NE(skillUp, nullptr);
    EXPECT_EQ(skillUp->GetSkillUpLevel(3), 2) << "the later row of level 3";
    EXPECT_EQ(skillUp->GetSkillUpCost(3), 300);
    EXPECT_EQ(skillUp->GetIncMaintain(3), 30);
    EXPECT_EQ(skillUp->GetLevelMaintain(3), 40);
    EXPECT_EQ(skillUp->GetLevelMaintain(0), 0) << "level 0 rows are skipped";
    EXPECT_EQ(skillUp->GetSkillUpCost(4), 0);

    const auto tasks = LoadTab<SLeagueTaskSet>(m_Tasks, {{"1", "500", "1", "Patrol", "0"}});
    ASSERT_NE(tasks, nullptr);
    EXPECT_STREQ(tasks->GetTaskName(1), "Patrol");
    EXPECT_STREQ(tasks->GetTaskName(0), "");
    EXPECT_STREQ(tasks->GetTaskName(2), "");
    EXPECT_EQ(tasks->CalcTaskCostMoney(1, 3), 0);
    EXPECT_EQ(tasks->CalcTaskFinCntLmt(1, 3), 0);
}

}  // namespace
