// The world pass timing on the real server: a world with a player online logs, once its first
// minute of passes is over, the passes' period and duration (p50, p99, max) and the players it
// served; the world without players logs nothing. The lines reach the center's running log.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"

namespace {

class PassTimingE2E : public e2e::SBotTest {};

TEST_F(PassTimingE2E, AWorldWithAPlayerLogsItsPassesOnceAMinute) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    ASSERT_NE(players.Enter(e2e::Unique("pa"), e2e::Unique("pt")), nullptr);

    const std::regex line(
        R"((World\d) passes over (\d+\.\d) s: (\d+) passes, period p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, )"
        R"(duration p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, players (\d+))");
    std::smatch m;
    std::string log;
    ASSERT_TRUE(players.Until([&] {
        log = zortest::ReadFile(run.Path("svrrunnig.log"));
        return std::regex_search(log, m, line);
    })) << log;
    EXPECT_EQ(m[10], "1") << m[0];
    EXPECT_GE(std::stod(m[2]), 60.0);
    EXPECT_GT(std::stoull(m[3]), 100u) << "a world passes far more often than ten times a minute";
    for (int at : {4, 7}) {  // period, then duration: p50 <= p99 <= max
        EXPECT_LE(std::stod(m[at]), std::stod(m[at + 1])) << m[0];
        EXPECT_LE(std::stod(m[at + 1]), std::stod(m[at + 2])) << m[0];
    }
    // Only the world the player is on reports.
    const std::string world = m[1];
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        EXPECT_EQ((*it)[1], world) << (*it)[0];
}

}  // namespace
