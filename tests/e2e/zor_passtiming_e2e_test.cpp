// The pass report on the real server: a world with a player online logs, once its first minute
// of passes is over, a line for each level of its scheduler that has tasks (the 40 Hz pass of
// the actor set among them) and one for its loop turns, each with the period and duration
// (p50, p99, max) and the players it served; the world without players logs nothing. The
// center, with a player in the worlds, logs its own levels (the login manager's 20 Hz pass).
// The lines reach the center's running log.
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

    const std::string figures =
        R"(period p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, duration p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, )"
        R"(players (\d+))";
    const std::regex pass(R"((World\d) 40 Hz pass \(level 1, 1 task\) over (\d+\.\d) s: (\d+) passes at )"
                          R"(([\d.]+) Hz of 40 Hz, )" +
                          figures);
    const std::regex turns(R"((World\d) loop turns over (\d+\.\d) s: (\d+) turns, )" + figures);
    const std::regex center(R"(Center 20 Hz pass \(level 3, \d+ tasks?\) over \d+\.\d s: \d+ passes at )");
    std::smatch m, t;
    std::string log;
    ASSERT_TRUE(players.Until([&] {
        log = zortest::ReadFile(run.Path("svrrunnig.log"));
        return std::regex_search(log, m, pass) && std::regex_search(log, t, turns) &&
               std::regex_search(log, center);
    })) << log;
    EXPECT_EQ(m[11], "1") << m[0];
    EXPECT_EQ(t[10], "1") << t[0];
    EXPECT_EQ(t[1], m[1]) << t[0];
    const double seconds = std::stod(m[2]);
    EXPECT_GE(seconds, 60.0);
    // The pass runs once in each of its periods at most, and the loop turns far more often.
    const uint64_t passes = std::stoull(m[3]);
    EXPECT_GT(passes, 0u) << m[0];
    EXPECT_LE(double(passes), seconds * 40 + 1) << m[0];
    EXPECT_GT(std::stoull(t[3]), passes) << t[0];
    for (const std::smatch* line : {&m, &t}) {
        const int at = line == &m ? 5 : 4;  // period, then duration: p50 <= p99 <= max
        for (int f : {at, at + 3}) {
            EXPECT_LE(std::stod((*line)[f]), std::stod((*line)[f + 1])) << (*line)[0];
            EXPECT_LE(std::stod((*line)[f + 1]), std::stod((*line)[f + 2])) << (*line)[0];
        }
    }
    // Only the world the player is on reports.
    const std::string world = m[1];
    for (const std::regex* re : {&pass, &turns})
        for (auto it = std::sregex_iterator(log.begin(), log.end(), *re); it != std::sregex_iterator(); ++it)
            EXPECT_EQ((*it)[1], world) << (*it)[0];
}

}  // namespace
