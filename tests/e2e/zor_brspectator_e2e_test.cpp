// Battle race spectators end to end on one server (sample copy, MariaDB, payment stand-in): the
// server starts on a game database of its own in the draw of lots of a season whose round 0 runs
// and may be watched all day, so it enters the finals and opens the four matches' maps at once.
// Test clients pay to watch side 0 of match 0 and are moved into its map; the shared spectator
// count follows them in and, when one logs out, out again, and a client beyond the side's places
// is refused with 152 until a place is free. The side holds two spectators here: the refusal is
// one comparison at any size, which the center's tests check at 50, while every place costs a
// client's login and map change.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"
#include "zor_brfinalists.h"
#include "zor_clockat.h"
#include "zor_supervisedrun.h"

namespace {

constexpr uint32_t kFinalsMap = 8;
constexpr int kWatchFull = 152;
constexpr int32_t kPlaces = 2;

// Game money for the caller, the tournament's state and sub-state, and the spectator counts of
// the two sides of match 0.
constexpr const char* kGate = R"(
function C2SGate.E2EBRFund(player)
    GM:AddMoneyToPlayer(player, 10)
    SCallClient(player, "E2EBRFund", player:GetMoneyInBox())
end
function C2SGate.E2EBRState(player)
    SCallClient(player, "E2EBRState", SGetCenterComShrData(6735), SGetCenterComShrData(6736))
end
function C2SGate.E2EBRWatchers(player)
    SCallClient(player, "E2EBRWatchers", SGetCenterComShrData(6742), SGetCenterComShrData(6743))
end
)";

// The server's clock starts at the parameter's moment, within round 0's day.
class BRSpectatorE2E : public e2e::SSupervisedTest, public ::testing::WithParamInterface<e2e::SClockAt> {
protected:
    void SetUp() override {
        run.SetClock(e2e::ClockAt(GetParam()));
        const time_t now = run.Now();
        struct tm today = {};
        localtime_r(&now, &today);
        const int32_t day = today.tm_wday;
        ASSERT_TRUE(zortest::WriteFile(
            run.Path("settings/task/battleracecfg.ini"),
            e2e::BRSeasonCfg(day, day, "00:00-00:00", day, "00:00-23:59", "00:00-23:59", kPlaces)));
        SetUpServer("zorath_test_brw", kGate);
        if (IsSkipped() || HasFatalFailure()) return;
        StopServer();
        SBattleRaceSavedState draw;
        draw.state = 2;
        draw.week = 1;
        draw.weekAnchor = uint32_t(now);
        ASSERT_TRUE(OnOwn(e2e::BRFinalsSql(e2e::BRFinalists("brw"), draw)));
        StartServer();
        ASSERT_TRUE(e2e::OnTheRunsClock(Value("SUnixTimeStamp()"), run));
    }
};

// Round 0's windows run from 00:00 to 23:59: the test starts in their first seconds, well
// inside them, and minutes before they close.
INSTANTIATE_TEST_SUITE_P(Clock, BRSpectatorE2E,
                         ::testing::Values(e2e::SClockAt{"AfterMidnight", -1, 0, 0, 5},
                                           e2e::SClockAt{"Noon", -1, 12, 0, 0},
                                           e2e::SClockAt{"LateEvening", -1, 23, 55, 0}),
                         e2e::ClockAtName);

TEST_P(BRSpectatorE2E, SpectatorPlacesFollowClientsInAndOutAndAFullSideRefuses) {
    e2e::SPlayers players(run.Port());
    std::vector<bot::SBot*> bots;
    for (int i = 0; i <= kPlaces; ++i) {
        bot::SBot* b =
            players.Enter(e2e::Unique("brwa" + std::to_string(i)), e2e::Unique("brwr" + std::to_string(i)));
        ASSERT_NE(b, nullptr);
        b->KeepMessages(true);
        const auto money = players.Ask(*b, "E2EBRFund");
        ASSERT_TRUE(money && !money->empty() && (*money)[0] >= 1);
        bots.push_back(b);
    }
    bot::SBot& last = *bots.back();
    const auto open = [&] {
        const auto v = players.Ask(last, "E2EBRState");
        return v && *v == std::vector<double>{3, 1};
    };
    bool opened = false;
    for (uint32_t i = 0; i < e2e::kWaitMs / 200 && !(opened = open()); ++i) players.Until([] { return false; }, 200);
    ASSERT_TRUE(opened) << "the finals' round 0 opens";
    // Whether the spectator counts of match 0 read as want within the shared wait; the last read in seen.
    std::vector<double> seen;
    const auto watchers = [&](bot::SBot& asker, std::vector<double> want) {
        for (uint32_t i = 0; i < e2e::kWaitMs / 200; ++i, players.Until([] { return false; }, 200)) {
            if (const auto v = players.Ask(asker, "E2EBRWatchers")) seen = *v;
            if (seen == want) return true;
        }
        return false;
    };
    // Watches side 0 of match 0, again on each refusal as too soon after the last request: the
    // answer's code (0 once let in).
    const auto watch = [&](bot::SBot& b) {
        const size_t before = e2e::SocietyAnswers(b).size();
        if (!players.Spaced(
                b, "br watch 0 0", [&] { return e2e::SocietyAnswers(b).size() > before; },
                [&] { return e2e::TooSoon(b); }))
            return -1;
        return e2e::SocietyAnswers(b).back();
    };

    for (int i = 0; i < kPlaces; ++i) {
        bot::SBot& b = *bots[size_t(i)];
        ASSERT_EQ(watch(b), 0);
        EXPECT_TRUE(players.Until([&] { return b.MapTemplate() == kFinalsMap; }))
            << "moved into the match";
        EXPECT_TRUE(watchers(b, {double(i + 1), 0}))
            << "spectator " << i + 1 << " counts on side 0: " << ::testing::PrintToString(seen);
    }
    EXPECT_EQ(watch(last), kWatchFull);
    EXPECT_NE(last.MapTemplate(), kFinalsMap);

    bots[0]->Close();
    EXPECT_TRUE(watchers(last, {double(kPlaces - 1), 0}))
        << "a spectator who logs out frees the place: " << ::testing::PrintToString(seen);
    ASSERT_EQ(watch(last), 0);
    EXPECT_TRUE(players.Until([&] { return last.MapTemplate() == kFinalsMap; }));
    EXPECT_TRUE(watchers(last, {double(kPlaces), 0})) << ::testing::PrintToString(seen);
}

}  // namespace
