// The battle race opens by the sample's own schedule, with no game master: the sample server
// starts on a Sunday evening a few seconds before its season activity's window closes, a player
// plays from the sample as it stands, the activity opens the tournament, and right after that
// Sunday ends the player is told that qualifying has begun (state 1), never before.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_clockat.h"
#include "zor_serverrun.h"

namespace {

constexpr const char* kReady = "Server Start ready ...";

class BRSeasonE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        // A database of the test's own: no saved tournament of another test.
        m_Db = run.MakeOwnDatabase("zorath_test_brs");
        ASSERT_FALSE(m_Db.empty());
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }
    std::string m_Db;
};

TEST_F(BRSeasonE2E, TheSeasonActivityOpensQualifyingWhenSundayEnds) {
    // Sunday 23:58: the season's window (20:00-23:59) is open at the server's first ticks.
    const time_t start = e2e::ClockAt({"SundayLate", 0, 23, 58, 0});
    const time_t monday = start + 120;
    run.SetClock(start);
    ASSERT_TRUE(run.StartReady(kReady, e2e::kWaitMs)) << run.StartReport();
    e2e::SPlayers players(run);
    bot::SBot* b = &players.New(e2e::Unique("brsa"));
    b->KeepMessages(true);
    ASSERT_TRUE(players.Enter(*b, e2e::Unique("brsr"))) << b->Error();
    EXPECT_TRUE(e2e::CallsOf(*b, "BRSyncState").empty()) << "the race runs before Sunday ends";
    // Each wait ends at the state's arrival; the game clock passes Monday 00:00 within the first.
    bool told = false;
    for (int i = 0; i < 3 && !told; ++i)
        told = players.Until([&] { return !e2e::CallsOf(*b, "BRSyncState").empty(); }, e2e::kWaitMs);
    ASSERT_TRUE(told) << "no state of the race reached the player by " << run.Now() - monday
                      << " s after Sunday ended\n"
                      << zortest::ReadFile(run.Path("stdout.txt"));
    const time_t at = run.Now();
    const auto calls = e2e::CallsOf(*b, "BRSyncState");
    EXPECT_EQ(calls[0].values, (std::vector<double>{1})) << "qualifying";
    // The clock of this process and the server's run together from one offset; the second the
    // server's tick takes is the only slack.
    EXPECT_GE(at + 2, monday) << "told " << monday - at << " s before Sunday ended";
}

}  // namespace
