// The battle race end to end: the real server under a supervisor on a game database of its own.
// Qualifying, with a qualify window open all day and one race a cycle: a game master opens the
// tournament (GM:GMOpenBattleRace(1,1)); two bots signed up through "CBRMgr" are matched into one
// qualify instance and change map into it; the loser leaves it, the map's script reports the
// result, which counts in the database and mails the full-count award to both and the half-win
// award to the winner; a restart keeps the state and the week. Finals, with a one-week season
// whose draw and rounds are minutes from the start: the qualifiers of the database are drawn,
// a game master moves them into one match, they draw lots, are told to enter, enter the finals
// map, the loser leaves, walkovers carry both through the later rounds, and the places' awards
// are mailed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_botrace.h"
#include "zor_botplayers.h"
#include "zor_clockat.h"
#include "zor_supervisedrun.h"

namespace {

constexpr uint32_t kRaceMap = 7, kFinalsMap = 8;

// The caller's player id: the call "E2EBRId"(id); its role UUID and level: "E2EBRUuid"(text, n).
constexpr const char* kGate = R"(
function C2SGate.E2EBRId(player)
    SCallClient(player, "E2EBRId", player:GetID())
end
function C2SGate.E2EBRUuid(player)
    SCallClient(player, "E2EBRUuid", player:GetUUIDStr(), player:GetLevel())
end
)";

constexpr const char* kCfg =
    "[BattleRaceCommonVar]\r\ncom_continue_weeks=99\r\ncom_drawlots_week=6\r\ncom_drawlots_time=08:00-09:"
    "00\r\n"
    "[BattleRaceQualifyVar]\r\nqualifyrace_mapid=7\r\nqualifyrace_maxcnt=1\r\nqualifyrace_maxmate=2\r\n"
    "allqualify_end_week=6\r\nallqualify_end_time=07:00\r\nqualifybegin_banner_strid=3620\r\n"
    "qualify_work_time0=00:00-23:59\r\nfullcnt_award=1,1,1,1\r\nfullcnt_award_isbind=1\r\n"
    "winhalf_award=1,1,1,1\r\nwinhalf_award_isbind=1\r\n"
    "[BattleRaceFinalsVar]\r\nfinalsrace_mapid=8\r\nfinals_work_week2=0\r\nfinals_work_time2=20:00-21:00\r\n";

// "HH:MM" of a moment on the server's clock (local time).
std::string HourMinute(time_t t) {
    tm d{};
    localtime_r(&t, &d);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", d.tm_hour % 100, d.tm_min % 100);
    return text;
}

tm Local(time_t t) {
    tm d{};
    localtime_r(&t, &d);
    return d;
}

// A one-week season whose qualifying ended at 00:00 today: the finalists are drawn at once and
// draw lots until the minute finals; then round 0 runs two minutes, rounds 1 and 2 one each.
// Places 1 and 5 alone have an award, so a wrong place gets no mail.
std::string FinalsCfg(time_t finals) {
    const std::string day = std::to_string(Local(finals).tm_wday);
    const auto at = [finals](int minutes) { return HourMinute(finals + minutes * 60); };
    std::string cfg = "[BattleRaceCommonVar]\r\ncom_continue_weeks=1\r\ncom_drawlots_week=" + day +
                      "\r\ncom_drawlots_time=00:00-" + at(0) +
                      "\r\n[BattleRaceQualifyVar]\r\nqualifyrace_mapid=7\r\nallqualify_end_week=" + day +
                      "\r\nallqualify_end_time=00:00\r\n[BattleRaceFinalsVar]\r\nfinalsrace_mapid=8\r\n"
                      "finals_notify_prebegin_time=300\r\n";
    const int bounds[4] = {0, 2, 3, 4};
    for (int r = 0; r < 3; ++r) {
        const std::string n = std::to_string(r);
        cfg += "finals_work_week" + n + "=" + day + "\r\nfinals_work_time" + n + "=" + at(bounds[r]) + "-" +
               at(bounds[r + 1]) + "\r\nfinals_begin_time" + n + "=" + at(bounds[r] + 1) + "\r\n";
    }
    return cfg +
           "[BattleRaceAward]\r\nrole_award_item0=1,1,1,1\r\nrole_award_item_isbind0=1\r\n"
           "role_award_item4=1,1,1,1\r\nrole_award_item_isbind4=1\r\n";
}

class BattleRaceE2E : public e2e::SSupervisedTest {
protected:
    void SetUp() override { Start(kCfg); }
    // The settings are written before the start; the saved block and the game log are this
    // test's own (the log goes to the test's database, which holds the log tables too).
    void Start(const std::string& cfg) {
        zortest::WriteFile(run.Path("settings/task/battleracecfg.ini"), cfg);
        run.Set("LogDb", "DBName", std::string(kDb) + std::to_string(getpid()));
        SetUpServer(kDb, kGate);
    }
    static constexpr const char* kDb = "zorath_test_br";
    // The first cell of a query on the test's own database; "" when none.
    std::string Cell(const std::string& sql) const {
        std::string out;
        return OnOwn(sql, &out) ? out : "";
    }
    // Polls a value until it reads as wanted or ms pass.
    bool ValueUntil(const std::string& expr, const std::string& want, uint32_t ms = e2e::kWaitMs) {
        for (uint32_t waited = 0; waited <= ms; waited += 200) {
            if (Value(expr) == want) return true;
            usleep(200000);
        }
        return false;
    }
};

TEST_F(BattleRaceE2E, SignedUpPlayersRaceAndTheResultCountsAndMails) {
    Chunk("GM:GMOpenBattleRace(1,1)");
    ASSERT_TRUE(ValueUntil("SGetCenterComShrData(6736)", "1")) << "the qualify window opens";
    EXPECT_EQ(Value("SGetCenterComShrData(6735)"), "1");
    const std::string roleA = e2e::Unique("bra"), roleB = e2e::Unique("brb");
    bool ok = false;
    {
        e2e::SPlayers players(run.Port());
        bot::SBot* a = players.Enter(e2e::Unique("braa"), roleA);
        bot::SBot* b = players.Enter(e2e::Unique("brab"), roleB);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        const auto idA = players.Ask(*a, "E2EBRId"), idB = players.Ask(*b, "E2EBRId");
        ASSERT_TRUE(idA && !idA->empty() && idB && !idB->empty());
        Chunk("CBRMgr:RspSignQulify(" + std::to_string(uint32_t((*idA)[0])) + ")");
        ASSERT_TRUE(players.Until(
            [&] {
                return !Cell(
                            "SELECT role_uuid FROM battle_race WHERE kind = 0 AND "
                            "role_name = '" +
                            roleA + "'")
                            .empty();
            },
            10000));
        Chunk("CBRMgr:RspSignQulify(" + std::to_string(uint32_t((*idB)[0])) + ")");
        ASSERT_TRUE(players.Until(
            [&] { return a->MapTemplate() == kRaceMap && b->MapTemplate() == kRaceMap; }, 20000))
            << "both changed map into the qualify instance";
        const std::string uuidA =
            Cell("SELECT role_uuid FROM battle_race WHERE kind = 0 AND role_name = '" + roleA + "'");
        const std::string uuidB =
            Cell("SELECT role_uuid FROM battle_race WHERE kind = 0 AND role_name = '" + roleB + "'");
        ASSERT_FALSE(uuidA.empty());
        ASSERT_FALSE(uuidB.empty());
        // The loser leaves the match; the qualify map's script reports the result.
        b->Close();
        const auto counted = [&] {
            return Cell(
                       "SELECT CONCAT(win_times, ':', lose_times) FROM battle_race WHERE kind = 0 AND "
                       "role_uuid = '" +
                       uuidA + "'") == "1:0" &&
                   Cell(
                       "SELECT CONCAT(win_times, ':', lose_times) FROM battle_race WHERE kind = 0 AND "
                       "role_uuid = '" +
                       uuidB + "'") == "0:1";
        };
        for (int i = 0; i < 50 && !ok; ++i, usleep(200000)) ok = counted();
    }
    EXPECT_TRUE(ok) << "the result counts in the database";
    const auto mails = [&](const std::string& role) {
        return Cell("SELECT COUNT(*) FROM mail WHERE receiver = '" + role + "'");
    };
    ok = false;
    for (int i = 0; i < 50 && !ok; ++i, usleep(200000)) ok = mails(roleA) == "2" && mails(roleB) == "1";
    EXPECT_TRUE(ok) << "the winner got both awards, the loser the full-count award: " << mails(roleA) << ", "
                    << mails(roleB);

    const std::string week = Value("SGetCenterComShrData(6738)");
    EXPECT_EQ(week, "1");
    StopServer();
    StartServer();
    EXPECT_TRUE(ValueUntil("SGetCenterComShrData(6735)", "1")) << "the state survives a restart";
    EXPECT_EQ(Value("SGetCenterComShrData(6738)"), week);
}

// The finals' rounds are minutes of the server's clock: round 0 opens the first whole minute
// at least kLeadS after the settings are written, time enough to start, log in and draw. The
// clock starts at the parameter's moment; the draw and all rounds lie within its day.
class BattleRaceFinalsE2E : public BattleRaceE2E, public ::testing::WithParamInterface<e2e::SClockAt> {
protected:
    static constexpr time_t kLeadS = 100;
    void SetUp() override {
        run.SetClock(e2e::ClockAt(GetParam()));
        const time_t now = run.Now();
        m_Finals = (now + kLeadS + 59) / 60 * 60;
        ASSERT_EQ(Local(m_Finals + 5 * 60).tm_yday, Local(now).tm_yday) << "the finals end within the day";
        Start(FinalsCfg(m_Finals));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(e2e::OnTheRunsClock(Value("SUnixTimeStamp()"), run));
    }
    // Milliseconds from now until the given minutes after round 0 opens, plus a margin.
    uint32_t MsTill(int minutes) const {
        const time_t left = m_Finals + minutes * 60 - run.Now();
        return uint32_t(std::max<time_t>(left, 0) + 60) * 1000;
    }
    // The bot's role UUID and level, asked of the gate.
    static std::pair<std::string, int> Role(e2e::SPlayers& players, bot::SBot& b) {
        std::pair<std::string, int> role{"", 0};
        if (!players.Run(b, "call E2EBRUuid")) return role;
        players.Until(
            [&] {
                const auto calls = e2e::CallsOf(b, "E2EBRUuid");
                if (!calls.empty() && !calls[0].texts.empty() && !calls[0].values.empty())
                    role = {calls[0].texts[0], int(calls[0].values[0])};
                return !role.first.empty();
            },
            5000);
        return role;
    }
    // The places the bot drew: the check-only flag and the place of each "BRDLResult".
    static std::vector<std::pair<int, int>> Drawn(const bot::SBot& b) {
        std::vector<std::pair<int, int>> out;
        for (const bot::SClientCall& c : e2e::CallsOf(b, "BRDLResult"))
            if (c.values.size() >= 2) out.emplace_back(int(c.values[0]), int(c.values[1]));
        return out;
    }
    time_t m_Finals = 0;
};

// Well inside the day; the draw from midnight; the last round ending a minute before midnight.
INSTANTIATE_TEST_SUITE_P(Clock, BattleRaceFinalsE2E,
                         ::testing::Values(e2e::SClockAt{"Noon", -1, 12, 0, 0},
                                           e2e::SClockAt{"AfterMidnight", -1, 0, 0, 5},
                                           e2e::SClockAt{"BeforeMidnight", -1, 23, 52, 0}),
                         e2e::ClockAtName);

TEST_P(BattleRaceFinalsE2E, DrawnFinalistsPlayTheRoundsAndThePlacesAreMailed) {
    const std::string roleA = e2e::Unique("bfa"), roleB = e2e::Unique("bfb");
    e2e::SPlayers players(run.Port());
    bot::SBot* a = players.Enter(e2e::Unique("bfaa"), roleA);
    bot::SBot* b = players.Enter(e2e::Unique("bfab"), roleB);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::pair<std::string, int> ra = Role(players, *a), rb = Role(players, *b);
    const std::string uuidA = ra.first, uuidB = rb.first;
    const int levelA = ra.second, levelB = rb.second;
    ASSERT_FALSE(uuidA.empty());
    ASSERT_FALSE(uuidB.empty());
    // The season's qualifiers, A ahead of B; B's row holds a level B does not have.
    ASSERT_TRUE(OnOwn("INSERT INTO battle_race (role_uuid, kind, role_name, level, svr_id, combat_val, "
                      "win_times, lose_times) VALUES ('" +
                      uuidA + "', 0, '" + roleA + "', " + std::to_string(levelA) + ", 1, 100, 3, 0), ('" +
                      uuidB + "', 0, '" + roleB + "', " + std::to_string(levelB + 50) + ", 1, 90, 1, 2)"));
    Chunk("GM:GMOpenBattleRace(1,0)");
    ASSERT_TRUE(ValueUntil("SGetCenterComShrData(6735)", "2")) << "the last week's draw begins";
    const auto logged = [&](int event) {
        return Cell("SELECT COUNT(*) FROM game_log WHERE event = " + std::to_string(event));
    };
    ASSERT_TRUE(players.Until([&] { return logged(306) == "4"; })) << "the system draw placed them";

    // The game master puts them into match 0, A in group 1; both learn their places.
    Chunk("CBRMgr:GMSetDrawLostResult('" + uuidA + "', 1)");
    Chunk("CBRMgr:GMSetDrawLostResult('" + uuidB + "', 2)");
    const auto drawn = [&](size_t n) { return [&, n] { return Drawn(*a).size() == n; }; };
    const auto tooSoon = [&] { return e2e::TooSoon(*a); };
    ASSERT_TRUE(players.Spaced(*a, "br draw 1", drawn(1), tooSoon)) << a->Error();
    ASSERT_TRUE(players.Spaced(*a, "br draw 0", drawn(2), tooSoon)) << a->Error();
    ASSERT_TRUE(players.Run(*b, "br draw 0")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return Drawn(*a).size() == 2 && Drawn(*b).size() == 1; }));
    EXPECT_EQ(Drawn(*a), (std::vector<std::pair<int, int>>{{1, 0}, {0, 1}})) << "check-only gives place 0";
    EXPECT_EQ(Drawn(*b), (std::vector<std::pair<int, int>>{{0, 2}}));

    // Round 0: both are told to enter, enter the finals map, and B leaves it.
    ASSERT_TRUE(players.Until(
        [&] { return !e2e::CallsOf(*a, "BRNtyEnter").empty() && !e2e::CallsOf(*b, "BRNtyEnter").empty(); },
        MsTill(1)))
        << "round 0 opens and tells the finalists";
    EXPECT_EQ(Value("SGetCenterComShrData(6735)"), "3");
    EXPECT_EQ(Value("SGetCenterComShrData(6739)"), "0");
    ASSERT_TRUE(players.Run(*a, "br enter")) << a->Error();
    ASSERT_TRUE(players.Run(*b, "br enter")) << b->Error();
    ASSERT_TRUE(players.Until([&] { return a->MapTemplate() == kFinalsMap && b->MapTemplate() == kFinalsMap; },
                              20000))
        << "both entered the match's finals map";
    EXPECT_EQ(a->MapInstance(), b->MapInstance());
    b->Close();
    ASSERT_TRUE(players.Until(
        [&] {
            return Cell("SELECT CONCAT(object_a, ':', object_b) FROM game_log WHERE event = 304") ==
                   uuidA + ":" + uuidB;
        },
        10000))
        << "the map reported A's win";
    EXPECT_TRUE(players.Until(
        [&] {
            return Cell("SELECT level FROM battle_race WHERE kind = 0 AND role_uuid = '" + uuidB + "'") ==
                   std::to_string(levelB);
        },
        10000))
        << "B's logout updated B's battle race row";

    // Rounds 1 and 2 are walkovers; the finals end with A first and B fifth.
    const auto mails = [&](const std::string& role) {
        return Cell("SELECT COUNT(*) FROM mail WHERE receiver = '" + role + "'");
    };
    ASSERT_TRUE(players.Until([&] { return mails(roleA) == "1" && mails(roleB) == "1"; }, MsTill(4)))
        << "the places' award mails: " << mails(roleA) << ", " << mails(roleB);
    EXPECT_EQ(Value("SGetCenterComShrData(6739)"), "2");
    EXPECT_EQ(Value("SGetCenterComShrData(6736)"), "2");
    EXPECT_EQ(logged(303), "2") << "two places had an award";

    // The bracket A's client reads: round 0's match 0 and round 2's matches 0 and 2.
    const size_t before = a->Received().size();
    ASSERT_TRUE(players.Run(*a, "br bracket")) << a->Error();
    std::string bracket;
    players.Until(
        [&] {
            for (size_t i = before; i < a->Received().size() && bracket.empty(); ++i)
                bracket = bot::DescribeRaceMsg(a->Received()[i]);
            return !bracket.empty();
        },
        5000);
    EXPECT_NE(bracket.find("\n  0: " + roleA + " - " + roleB + ", won by 1"), std::string::npos) << bracket;
    EXPECT_NE(bracket.find("\n  8: " + roleA + " - , won by 1"), std::string::npos) << bracket;
    EXPECT_NE(bracket.find("\n  10: " + roleB + " - , won by 1"), std::string::npos) << bracket;
}

}  // namespace
