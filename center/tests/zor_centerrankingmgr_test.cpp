// The center point ranking module through its tick, the worlds' script calls and its database
// answers: one ranking refreshed per 20 s (fresh types skipped, the recharge type by its own
// procedure, the worlds told on success), the weekly gains only in their hour and again after
// GMRankGains (a shared score type asked once, one list a tick, then the season), gains answers
// paying places 1..10 and logging each, the protected point types never cleaned, the season once a
// month, the statues and their period of 0, the clear-all, and bad answers changing nothing.
#include <algorithm>

#include "center/tests/zor_rankrig.h"
#include "runtime/zor_bytecodec.h"

namespace {

using ranktest::Bytes;

// Builds the context that comes back with a database answer: byte 0 is 12 and byte 1 the kind that
// picks the handler. In these tests 0 is a statue, 1 the gains, 2 a refresh and 3 the clear-all.
// The remaining bytes depend on the kind, with numbers stored low byte first.
std::vector<uint8_t> Ctx(uint8_t kind, std::vector<uint8_t> rest = {}) {
    std::vector<uint8_t> c(2 + rest.size());
    c[0] = 12;
    c[1] = kind;
    std::copy(rest.begin(), rest.end(), c.begin() + 2);
    return c;
}

// The full gains context: after the two leading bytes come the score type, the gains id and two
// text fields of 17 bytes each. The buffer has the module's own length, because a shorter context
// is refused.
std::vector<uint8_t> GainsCtx(int32_t scoreType, int32_t gainsId, const char* list, const char* label) {
    std::vector<uint8_t> c(SCenterRankingMgr::kGainsCtxLen);
    SByteWriter(c.data(), c.size()).U8(12).U8(1).I32(scoreType).I32(gainsId).Text(list, 17).Text(label, 17);
    return c;
}

// The rows carry no place number, so the place is the row's position: r1 is first and r15
// fifteenth. The second column is the role name.
std::vector<std::vector<std::string>> Roles(int n) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({"uuid" + std::to_string(i), "r" + std::to_string(i), "", "", "9", "2"});
    return rows;
}

class CenterRankingTest : public ranktest::RankRig {};

// The first tick refreshes at once and the next step comes 20 ticks later, hence the silent 19.
// Each refresh raises the version of its type, and that version travels in the context so the
// worlds learn which one is ready.
TEST_F(CenterRankingTest, OneRankingIsRefreshedPerTwentySecondsAndTheWorldsReloadIt) {
    Ticks(Ranking(), 1);
    EXPECT_EQ(DbCalls("Refresh"), (std::vector<std::string>{"RefreshPointRank(1,1,1,1,1,1,1)"}));
    Ticks(Ranking(), 19);
    EXPECT_TRUE(DbCalls("Refresh").empty());
    // Row 2 is type 1 again, fresh: the same step goes on to the recharge row.
    Ticks(Ranking(), 20);
    EXPECT_EQ(DbCalls("Refresh"), (std::vector<std::string>{"RefreshPointRankCharge(3,7)"}));
    Ticks(Ranking(), 20);
    EXPECT_EQ(DbCalls("Refresh"), (std::vector<std::string>{"RefreshPointRank(4,5,0,1,2,10,20)"}));
    Ticks(Ranking(), 40);
    EXPECT_TRUE(DbCalls("Refresh").empty()) << "every type fresh, the cursor wrapped to row 0";
    // The extra 61 s make type 1 stale again, so its second refresh brings version 2.
    g_SysTime += 61;
    Ticks(Ranking(), 20);
    EXPECT_EQ(DbCalls("Refresh"), (std::vector<std::string>{"RefreshPointRank(1,1,1,1,1,1,1)"}));
    ASSERT_NE(Ranking().GetRefreshState(1), nullptr);
    EXPECT_EQ(Ranking().GetRefreshState(1)->version, 2);

    Sent();
    // Bytes 1,0,0,0 are rank type 1 and 2,0 is version 2, the two values each world is told.
    Answer(Ranking(), Ctx(2, {1, 0, 0, 0, 2, 0}));
    const auto told = Named(Sent(), "WRankMgr:RefRank");
    ASSERT_EQ(told.size(), 3u) << "every world";
    EXPECT_EQ(told[0].values, (std::vector<std::string>{"1", "2"}));
    Answer(Ranking(), Ctx(2, {1, 0, 0, 0, 3, 0}), {}, 0);
    // One byte short: the version needs two.
    Answer(Ranking(), Ctx(2, {1, 0, 0, 0, 3}));
    EXPECT_TRUE(Sent().empty()) << "a failed refresh or a short context tells nobody";

    // The game master refreshes row 1 at once, fresh or not.
    Run("GM:RefreshRank(1)");
    EXPECT_EQ(DbCalls("Refresh"), (std::vector<std::string>{"RefreshPointRank(1,1,1,1,1,1,1)"}));
    // Going from 2 to 3 also shows that the two bad answers above did not touch the version.
    EXPECT_EQ(Ranking().GetRefreshState(1)->version, 3);
}

// Two stored values steer the run: the time of the last finished run and the last list handled.
// Each tick handles one list, 1 and then 2; the tick that finds no list left arranges the season,
// stamps the time and sets the list back to 0.
TEST_F(CenterRankingTest, WeeklyGainsRunInTheirHourOnceAndAgainAfterGMRankGains) {
    // Done earlier today: nothing.
    SChgGlobalTaskUShrData(SCenterRankingMgr::kGainsDoneVal, g_SysTime - 600);
    Ticks(Ranking(), 3);
    EXPECT_TRUE(DbCalls("GetPointRank(1)").empty());
    // This lifts the done mark but not the hour: the request stays pending outside the hour and
    // runs once the clock is back inside it.
    FromWorld("CRankMgr:GMRankGains");
    // Outside the hour: nothing either.
    g_SysTime += 3600;
    Ticks(Ranking(), 3);
    EXPECT_TRUE(DbCalls("GetPointRank(1)").empty());
    g_SysTime -= 3600;
    Db();
    // List 1 and its label share score type 1: asked once; list 2 the next tick.
    Ranking().TimeTrigger1FPS();
    EXPECT_EQ(DbCalls("GetPointRank(1)").size(), 1u);
    EXPECT_EQ(SGetGlobalTaskShrData(SCenterRankingMgr::kGainsListVal), 1);
    Ranking().TimeTrigger1FPS();
    EXPECT_EQ(DbCalls("GetPointRank("), (std::vector<std::string>{"GetPointRank(2)"}));
    EXPECT_EQ(SGetGlobalTaskShrData(SCenterRankingMgr::kGainsListVal), 2);
    Sent();
    Ranking().TimeTrigger1FPS();
    const auto calls = Db();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "RecoverPoint(5,1000,0)"), calls.end()) << "the season";
    // The time is stored as a signed value, so it is cast back before comparing.
    EXPECT_EQ(uint32_t(SGetGlobalTaskShrData(SCenterRankingMgr::kGainsDoneVal)), g_SysTime.load());
    EXPECT_EQ(SGetGlobalTaskShrData(SCenterRankingMgr::kGainsListVal), 0);
    EXPECT_EQ(SGetGlobalTaskShrData(SCenterRankingMgr::kSeasonCountVal), 1);
    const auto season = Named(Sent(), "BRMgr:ArrangeBattleRank");
    ASSERT_EQ(season.size(), 3u);
    EXPECT_EQ(season[0].values, (std::vector<std::string>{"1000", "0", "1"}));
    Ticks(Ranking(), 3);
    EXPECT_TRUE(DbCalls("GetPointRank(1)").empty()) << "done for this week";
}

// Fifteen rows come in and places 11 to 15 get nothing. Place 3 has no reward, so nine mails stand
// against ten log lines. Each mail goes through world 1 alone and not to every world, so nobody is
// paid several times.
TEST_F(CenterRankingTest, AGainsAnswerPaysPlacesOneToTenAndLogsEachPlace) {
    Answer(Ranking(), GainsCtx(1, 1, "Level", "All"), Roles(15));
    std::vector<std::string> mailed;
    for (const auto& c : Named(Sent(), "GM:SendMailToPlayer")) {
        EXPECT_EQ(c.world, 1u);
        ASSERT_GE(c.values.size(), 8u);
        EXPECT_EQ(c.values[1], "Ranking reward");
        EXPECT_EQ(c.values[2], "Your place in Level (All) earns this reward.");
        mailed.push_back(c.values[0] + ":" + c.values[6] + "," + c.values[7]);
    }
    EXPECT_EQ(mailed, (std::vector<std::string>{"r1:7,1", "r2:7,2", "r4:7,4", "r5:7,5", "r6:7,6", "r7:7,7",
                                                "r8:7,8", "r9:7,9", "r10:7,10"}));
    const auto logged = DbCalls("WriteLog(222,");
    ASSERT_EQ(logged.size(), 10u) << "the place without a reward is logged too";
    // Index 2 is place 3. Only the start of the line is compared, as the fields after it are not
    // fixed here.
    EXPECT_EQ(logged[2].rfind("WriteLog(222,'r3','Level','All',", 0), 0u) << logged[2];

    // Three ways to fail: a context of 10 bytes, a refused call that still carries rows, and a
    // successful call without rows. The short context still holds the score type in its first four
    // bytes, so the log can name it.
    const struct {
        std::vector<uint8_t> ctx;
        int32_t ret;
        int rows;
        const char* log;
    } bad[] = {
        {Ctx(1, {1, 0, 0, 0, 1, 0, 0, 0}), 1, 3, "Param size less than sizeof(SCENTER_RANKOP_GAINS), PointType = 1"},
        {GainsCtx(2, 1, "Level", "All"), 0, 3, "RetCode = 0, PointType = 2"},
        {GainsCtx(3, 1, "Level", "All"), 1, 0, "RowCount <= 0, PointType = 3"},
    };
    for (const auto& b : bad) {
        Answer(Ranking(), b.ctx, Roles(b.rows), b.ret);
        EXPECT_TRUE(Named(Sent(), "GM:SendMailToPlayer").empty()) << b.log;
        EXPECT_TRUE(Logged(std::string("Rank gains failed because ") + b.log)) << b.log;
    }
}

// A row number outside the table, 0 or 999, falls back to row 1. Without a second argument the age
// is 604800 s, which is 7 days of 86400 s.
TEST_F(CenterRankingTest, PointCleansSkipTheProtectedTypesAndOutsideRowsCleanRowOne) {
    const struct {
        const char* call;
        std::vector<std::string> cleaned;
    } cases[] = {
        {"CRankMgr:GMRefreshPoint(0)", {"CleanPointRank(1,604800)"}},
        {"CRankMgr:GMRefreshPoint(999, 60)", {"CleanPointRank(1,60)"}},
        {"CRankMgr:GMRefreshPoint(3)", {"CleanPointRank(7,604800)"}},
        {"CRankMgr:GMRefreshPoint(4)", {}},
    };
    for (const auto& c : cases) {
        Run(c.call);
        EXPECT_EQ(DbCalls("CleanPointRank"), c.cleaned) << c.call;
    }
    // The hourly clean walks the rows, one an hour, passing point type 5.
    std::vector<std::string> hourly;
    // Six hours give five cleans: rows 1 to 5 have point types 1, 1, 7, 5 and 6, the hour of type
    // 5 passes without a clean, and the sixth hour wraps to row 1.
    for (int hour = 0; hour < 6; ++hour) {
        Ticks(Ranking(), 3600);
        for (const std::string& c : DbCalls("CleanPointRank")) hourly.push_back(c);
    }
    EXPECT_EQ(hourly, (std::vector<std::string>{"CleanPointRank(1,604800)", "CleanPointRank(1,604800)",
                                                "CleanPointRank(7,604800)", "CleanPointRank(6,604800)",
                                                "CleanPointRank(1,604800)"}));
    Limit(true);
    // The same row was cleaned when asked for above, so only the limit can have stopped it.
    Run("CRankMgr:GMRefreshPoint(1)");
    EXPECT_TRUE(DbCalls("CleanPointRank").empty()) << "a data-limited server";
}

// The rows depend on their order, since the month of the last arrangement carries over. The first
// argument forces a new arrangement within the month and the second raises the season count; a
// call without arguments arranges but does not count.
TEST_F(CenterRankingTest, TheSeasonIsArrangedOnceAMonthUnlessForced) {
    struct tm march = {};
    march.tm_year = 2026 - 1900;
    // Months count from 0, so 2 is March. The 10th is far enough from both ends of the month that
    // no time zone can move it into another one.
    march.tm_mon = 2;
    march.tm_mday = 10;
    g_SysTime = uint32_t(timegm(&march));
    const struct {
        const char* call;
        size_t arranged;
        int32_t season;
    } cases[] = {
        {"CRankMgr:ArrangeBattleRank(0, 0)", 1, 0},
        {"CRankMgr:ArrangeBattleRank(0, 0)", 0, 0},
        {"CRankMgr:ArrangeBattleRank(1, 0)", 1, 0},
        {"CRankMgr:ArrangeBattleRank()", 1, 0},
        {"CRankMgr:ArrangeBattleRank(1, 1)", 1, 1},
    };
    for (const auto& c : cases) {
        Run(c.call);
        const auto calls = Db();
        EXPECT_EQ(size_t(std::count(calls.begin(), calls.end(), "RecoverPoint(5,1000,0)")), c.arranged) << c.call;
        EXPECT_EQ(size_t(std::count(calls.begin(), calls.end(), "ClearPointRank(41)")), c.arranged) << c.call;
        // One notice for each of the three worlds, or none when nothing was arranged.
        EXPECT_EQ(Named(Sent(), "BRMgr:ArrangeBattleRank").size(), 3 * c.arranged) << c.call;
        EXPECT_EQ(SGetGlobalTaskShrData(SCenterRankingMgr::kSeasonCountVal), c.season) << c.call;
    }
    // Next month arranges again.
    g_SysTime += 31 * 86400;
    // 31 days after 10 March is 10 April, a new month, so the unforced call arranges again.
    Run("CRankMgr:ArrangeBattleRank(0, 0)");
    EXPECT_EQ(DbCalls("RecoverPoint").size(), 1u);
}

// One tick asks for the first place of all four statue types, and each answer is matched to its
// statue by the type in its context. An empty answer and a refused call are logged differently.
TEST_F(CenterRankingTest, StatuesTellEveryWorldTheFirstPlaceOrLogWhy) {
    Ranking().TimeTrigger1FPS();
    EXPECT_EQ(DbCalls("GetPointRank("), (std::vector<std::string>{"GetPointRank(58)", "GetPointRank(4)",
                                                                   "GetPointRank(39)", "GetPointRank(55)"}));
    Answer(Ranking(), Ctx(0, {58, 0, 0, 0}), {{"u", "Hero", "", "", "1", "3"}});
    const auto statues = Named(Sent(), "WRankMgr:UpdateStatue");
    ASSERT_EQ(statues.size(), 3u);
    EXPECT_EQ(statues[0].values, (std::vector<std::string>{"Hero", "3", "58"}));
    Answer(Ranking(), Ctx(0, {4, 0, 0, 0}), {}, 1);
    EXPECT_TRUE(Logged("Refresh rank statue failed because RowCount = 0, PointType=4"));
    Answer(Ranking(), Ctx(0, {39, 0, 0, 0}), {}, 0);
    EXPECT_TRUE(Logged("Refresh rank statue failed because call db failed, RetCode=0 ExeCode=0 PointType=39"));
    // Neither answer may reach a world, although both carry a valid row: the first has three of
    // the four type bytes, the second the kind 9.
    Answer(Ranking(), Ctx(0, {39, 0, 0}), {{"u", "Hero", "", "", "1", "3"}});
    Answer(Ranking(), Ctx(9, {39, 0, 0, 0}), {{"u", "Hero", "", "", "1", "3"}});
    EXPECT_TRUE(Sent().empty()) << "a short context, an unknown kind";
    // The first tick asked, so 599 more stay silent and the next one completes the period of 600.
    Ticks(Ranking(), 599);
    EXPECT_TRUE(DbCalls("GetPointRank(58)").empty());
    Ranking().TimeTrigger1FPS();
    EXPECT_EQ(DbCalls("GetPointRank(58)").size(), 1u) << "the next period";
}

class ZeroStatuePeriodTest : public ranktest::RankRig {
protected:
    void SetUp() override {
        // Must be set before the rig's SetUp, which starts the module with this value.
        figurePeriod = "0";
        RankRig::SetUp();
    }
};

// With a period above 0 the first tick would already ask, so 30 silent ticks show that 0 turns the
// timer off. The script call does not look at the period.
TEST_F(ZeroStatuePeriodTest, APeriodOfZeroSkipsTheStatues) {
    Ticks(Ranking(), 30);
    EXPECT_TRUE(DbCalls("GetPointRank(58)").empty());
    Run("CRankMgr:RankRefStatue()");
    EXPECT_EQ(DbCalls("GetPointRank(58)").size(), 1u) << "the script call still asks";
}

TEST_F(CenterRankingTest, ClearingAllPointsTellsTheWorldsEveryRankTypeWithItsNextVersion) {
    Ticks(Ranking(), 1);  // type 1 refreshed: version 1
    Db();
    Run("GM:ClearAllPointRank()");
    const auto calls = Db();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ClearPoint(1)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ClearPointRank(-1)"), calls.end());
    Sent();
    // The worlds are told even though this answer reports a failure.
    Answer(Ranking(), Ctx(3), {}, 0);
    std::vector<std::string> told;
    // Every world gets the same notices, so world 1 stands for all.
    for (const auto& c : Named(Sent(), "WRankMgr:RefRank"))
        if (c.world == 1) told.push_back(c.values[0] + "/" + c.values[1]);
    // There is one notice for each ranking row, not for each type. Type 1 fills three rows and
    // stood at version 1, so it appears with 2, 3 and 4; types 3 and 4 were never refreshed and
    // start at 1.
    EXPECT_EQ(told, (std::vector<std::string>{"1/2", "1/3", "3/1", "4/1", "1/4"}));

    Run("CRankMgr:SetChargeRankSwitch(1)");
    EXPECT_TRUE(DbCalls("SetChargeRankSwitch").empty()) << "the shared slot is off";
    // The same call reaches the database once the shared slot is 1, so the slot decides and not
    // the argument.
    SChgCenterComShrData(int32_t(SCenterRankingMgr::kChargeRankSlot), 1);
    Run("CRankMgr:SetChargeRankSwitch(1)");
    EXPECT_EQ(DbCalls("SetChargeRankSwitch"), (std::vector<std::string>{"SetChargeRankSwitch(1)"}));
}

}  // namespace
