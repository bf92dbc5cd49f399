// The center league settings on a center over the sample settings: the module's Init takes
// leaguecfg.ini and the league tables through their readers, the rules of a loaded league count
// upkeep, limits and scores with those numbers, and the one-second pass takes the new numbers
// once the center's live update replaced a table.
#include <gtest/gtest.h>

#include <string>

#include "league/tests/zor_cleaguerig.h"
#include "runtime/zor_thread.h"
#include "server/zor_centerupdatemgr.h"
#include "tests/support/zor_testfile.h"

namespace {

using cleaguetest::CLeagueRig;

// The rig overwrites the league settings only while ownSettings is true, so in these tests the
// numbers that Leagues().Init() read from the sample stay in force.
class CLeagueSampleSettingsTest : public CLeagueRig {
protected:
    // Set in the constructor because gtest runs SetUp right after it, and SetUp is where the flag
    // is read.
    CLeagueSampleSettingsTest() { ownSettings = false; }
};

TEST_F(CLeagueSampleSettingsTest, InitTakesTheSampleSettingsAndTables) {
    const SCLeagueSettings& s = Leagues().Settings();
    EXPECT_EQ(s.prosperityCfg[0], 10);
    EXPECT_EQ(s.prosperityCfg[1], 100);
    EXPECT_EQ(s.reduceLvAddMoney, 50000);
    EXPECT_EQ(s.reduceLvAddPopularity, 100);
    EXPECT_EQ(s.praySettingsCost, 5000);
    EXPECT_EQ(s.buildCfg[0], 200);
    EXPECT_EQ(s.buildCfg[1], 300);
    EXPECT_EQ(s.buildName[1], "Coffers");
    EXPECT_EQ(s.buildName[5], "College");
    EXPECT_EQ(s.maintainChgVal[4], 50);
    EXPECT_EQ(s.maintainUpLmt[0], 1000);
    EXPECT_EQ(s.skillIds[0], 2071);
    EXPECT_EQ(s.skillIds[13], 2084);
    EXPECT_EQ(s.newSkillPos, 10);
    EXPECT_EQ(s.newSkillExpBaseLv, 30);
    // Index 0 holds 2071 and index 13 holds 2084, so newSkillPos 10 falls on 2081; 2080 is one
    // place before it and costs nothing.
    EXPECT_TRUE(s.IsSkillUpNeedCost(2081)) << "the skill at key 10";
    EXPECT_FALSE(s.IsSkillUpNeedCost(2080));
    EXPECT_EQ(s.armsIncLimitRatio, 50);

    ASSERT_EQ(s.build.size(), 5u);
    // Levels count from 1 here: level 0 and level 6, one past the five rows, both answer 0 instead
    // of failing.
    EXPECT_EQ(s.GetMemCntLmt(2), 40);
    EXPECT_EQ(s.GetResourceLmt(2), 2000);
    EXPECT_EQ(s.GetGoldLmt(1), 100000);
    EXPECT_EQ(s.GetDiscuss(1), 10);
    EXPECT_EQ(s.GetMedicineRef(2), 10);
    EXPECT_EQ(s.GetMemCntLmt(6), 0) << "past the rows";
    EXPECT_EQ(s.GetLgBuildUpNeedProgress(0, 1), 1000);
    EXPECT_EQ(s.GetLgBuildUpNeedProgress(3, 2), 1000);
    EXPECT_EQ(s.GetLgBuildUpNeedProgress(1, 1), 500);
    EXPECT_EQ(s.GetSkillUpCost(1), 10000);
    EXPECT_EQ(s.GetLevelMaintain(2), 200);
    EXPECT_EQ(s.GetSkillUpCost(0), 0);
    ASSERT_EQ(s.warAward.size(), 3u);
    EXPECT_EQ(s.GetLeaderAwardItem(0, 0), "1,2,10,1");
    EXPECT_EQ(s.GetMemberAwardItem(0, 7), "1,2,107,1");
    EXPECT_EQ(s.GetLeaderAwardItem(1, 0), "1,2,18,1");
    // Only three awards are loaded, so index 3 is past the end and gives an empty item string.
    EXPECT_EQ(s.GetLeaderAwardItem(3, 0), "");
}

TEST_F(CLeagueSampleSettingsTest, LoadedLeagueCountsWithTheSampleNumbers) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    ASSERT_EQ(league->GetUnaryAttr(league_unary_level), 3);
    EXPECT_EQ(league->GetBaseMaintainGold(), 3 * 1000 + 500);
    int32_t score = 0;
    // Each building adds its level times its index plus one. The levels are read back from the
    // league, so the sum doesn't depend on which column of the row fills which building.
    for (int b = league_build_league; b <= league_build_college; ++b)
        score += league->GetBuildLevel(b) * (b + 1);
    EXPECT_EQ(league->GetScoreValue(), score);
    const int32_t house = league->GetBuildLevel(league_build_house);
    ASSERT_TRUE(house == 1 || house == 2);
    // A house of level 1 allows 30 members and one of level 2 allows 40, the same 40 that
    // GetMemCntLmt(2) gives in the settings.
    EXPECT_EQ(league->GetMemCntLmt(), 20 + 10 * house);
    EXPECT_EQ(league->GetArmsLimitPreWeek(), 500);

    const int32_t coffers = league->GetBuildLevel(league_build_coffers);
    ASSERT_TRUE(coffers == 1 || coffers == 2);
    // 900000 is above the limit of either accepted coffers level (100000 or 200000), so the setter
    // must cut the value down.
    league->SetUnaryAttr(league_unary_gold, 900000);
    EXPECT_EQ(league->GetUnaryAttr(league_unary_gold), 100000 * coffers) << "the coffers' gold limit";

    league->WarAwardScore(0, 3);
    // In whole numbers this is 40051 / 100 = 400. The added 51 rounds up only when the remainder
    // is 49 or more, and here it is 0.
    EXPECT_EQ(league->GetWarAwardScore(), (800 * 50 + 51) / 100);
}

// The center's live update of one table, released with the test.
class SLiveUpdate {
public:
    // A constructor can't use ASSERT, so the result of Init is kept for the test to check through
    // Ready.
    explicit SLiveUpdate(SCenterUpdateMgr& mgr) : m_Mgr(mgr) { m_Ready = m_Mgr.Init(); }
    ~SLiveUpdate() { m_Mgr.Unit(); }
    bool Ready() const { return m_Ready; }
    // Runs the update to its end, each world answering once it was told.
    bool Run(const char* table) {
        if (m_Mgr.QueueUpdateTask({table}, "", "") != 1) return false;
        // The pass limit turns an update that never ends into a failed test instead of a hang; the
        // yield gives other threads time between passes.
        for (int pass = 0; pass < 20000; ++pass) {
            m_Mgr.UpdateRoutine();
            // No world runs in the rig, so both answers are given here, and again on a later pass
            // if the state is still kWorlds.
            if (m_Mgr.GetState() == SCenterUpdateMgr::kWorlds)
                for (uint32_t w = 1; w <= uint32_t(cleaguetest::kWorlds); ++w) m_Mgr.NotiWorldUpDone(w);
            // Idle counts as the end only after UpdateRoutine has run at least once for the queued
            // task.
            if (m_Mgr.GetState() == SCenterUpdateMgr::kIdle) return true;
            SThreadYield();
        }
        return false;
    }

private:
    SCenterUpdateMgr& m_Mgr;
    bool m_Ready = false;
};

TEST_F(CLeagueSampleSettingsTest, PassAfterALiveUpdateTakesTheReplacedTable) {
    SCPlayer* ann = Online(1, "u1", "Ann");
    ASSERT_NE(ann, nullptr);
    SCLeagueObj* league = Loaded(ann, "lg-1", Row("lg-1", "Alpha"));
    ASSERT_NE(league, nullptr);
    // Taken under the old number, so the last check can compare the difference alone.
    const int32_t before = league->GetNormalMaintainGold();
    ASSERT_EQ(Leagues().Settings().buildCfg[0], 200);

    const std::string path = "./settings/task/leaguecfg.ini";
    std::string ini = zortest::ReadFile(path);
    const size_t at = ini.find("league_build_cfg0=200");
    ASSERT_NE(at, std::string::npos);
    // 21 is the length of "league_build_cfg0=200", so exactly that text is replaced and the rest
    // of the file stays as it was.
    ini.replace(at, 21, "league_build_cfg0=250\r\nleague_build_cfg0Updatable=1");
    zortest::WriteFile(path, ini);
    // The pass is called directly and not through a timer. It must not reread the file by itself:
    // only a finished update may bring in the 250.
    SCLeagueMgr::TimeTrigger1FPS(&Leagues());
    EXPECT_EQ(Leagues().Settings().buildCfg[0], 200) << "the file alone changes nothing";

    SLiveUpdate update(core.GetModuleMgr().GetCenterUpdateMgr());
    ASSERT_TRUE(update.Ready());
    ASSERT_TRUE(update.Run("LeagueCfg"));
    SCLeagueMgr::TimeTrigger1FPS(&Leagues());
    EXPECT_EQ(Leagues().Settings().buildCfg[0], 250);
    int32_t levels = 0;
    for (int b = league_build_league; b <= league_build_college; ++b) levels += league->GetBuildLevel(b);
    // The setting rose from 200 to 250, which is 50 more per building level; five levels in all
    // would add 250. The league was loaded before the update, so it must count with the current
    // settings.
    EXPECT_EQ(league->GetNormalMaintainGold(), before + 50 * levels) << "the league counts with it";
}

}  // namespace
