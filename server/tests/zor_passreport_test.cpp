#include "server/zor_passreport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "server/zor_timetask.h"

namespace {

// One microsecond clock drives the scheduler's periods and the timing; the tasks and the loop
// below move it.
uint64_t g_us = 0;
uint64_t PassClock() {
    return g_us;
}
uint32_t MilliClock() {
    return uint32_t(g_us / 1000);
}

constexpr uint64_t kTurnWorkUs = 50;  // a turn's message intake, besides the scheduler
constexpr uint64_t kYieldUs = 50;     // between turns
constexpr uint64_t kStartUs = 5'000'000;

// A core's loop on the test clock: each turn breathes the scheduler, then does its other
// work, until the clock reaches kStartUs + seconds s. The lines of the last window reported.
std::vector<std::string> RunUntil(STimeTaskScheduler& s, SPassReport& report, uint32_t players,
                                  uint64_t seconds) {
    std::vector<std::string> lines;
    while (g_us < kStartUs + seconds * 1'000'000) {
        const uint64_t start = g_us;
        s.Breathe(0);
        g_us += kTurnWorkUs;
        report.Turn(start, g_us, players, s, lines);
        g_us += kYieldUs;
    }
    return lines;
}

// The figures of a line: passes (or turns), period then duration p50/p99/max in ms.
struct SFigures {
    uint64_t count = 0;
    double period[3] = {}, duration[3] = {};
};
SFigures Read(const std::string& line) {
    static const std::regex re(
        R"(: (\d+) (?:passes|turns).* period p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, )"
        R"(duration p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, players \d+$)");
    std::smatch m;
    SFigures f;
    EXPECT_TRUE(std::regex_search(line, m, re)) << line;
    if (m.empty()) return f;
    f.count = std::stoull(m[1]);
    for (int i = 0; i < 3; ++i) f.period[i] = std::stod(m[2 + i]), f.duration[i] = std::stod(m[5 + i]);
    return f;
}

class PassReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_us = kStartUs;
        report.SetName("World1");
    }
    STimeTaskScheduler s{MilliClock, PassClock};
    SPassReport report;
};

// The 40 Hz pass takes 30 ms in one pass of ten, 100 us in the others. Its own line shows the
// late passes in its period p99; the loop turns, which carry it in one turn of 250, stay short
// at p99 and show the slow turn only in their max.
TEST_F(PassReportTest, ASlowPassShowsInItsLevelNotInTheLoopTurns) {
    static int calls;
    calls = 0;
    s.RegTimeTask(
        1, [](void*) { g_us += ++calls % 10 == 0 ? 30'000 : 100; }, nullptr);
    s.Start();
    const std::vector<std::string> lines = RunUntil(s, report, 1, 121);
    ASSERT_EQ(lines.size(), 2u);
    const SFigures pass = Read(lines[0]), turns = Read(lines[1]);
    EXPECT_EQ(lines[0].rfind("World1 40 Hz pass (level 1, 1 task) over 60.0 s: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" passes at 40.00 Hz of 40 Hz, "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("World1 loop turns over 60.0 s: ", 0), 0u) << lines[1];
    EXPECT_NEAR(double(pass.count), 2400, 1) << lines[0];
    EXPECT_GE(pass.period[1], 30.0) << lines[0];
    EXPECT_GE(pass.duration[1], 30.0) << lines[0];
    EXPECT_LT(pass.duration[0], 0.2) << lines[0];
    EXPECT_LT(turns.period[1], 1.0) << lines[1];
    EXPECT_LT(turns.duration[1], 1.0) << lines[1];
    EXPECT_GE(turns.duration[2], 30.0) << lines[1];
    EXPECT_GT(turns.count, 100 * pass.count) << lines[1];
}

// Every level with tasks has its line, in level order, before the loop turns'; a level's
// rate is per task, its period from one call of a task to the next call of the same task.
TEST_F(PassReportTest, EveryLevelWithTasksHasItsLine) {
    auto busy = [](void*) { g_us += 2000; };
    s.RegTimeTask(8, busy, nullptr);
    s.RegTimeTask(8, busy, nullptr);
    s.RegTimeTask(4, busy, nullptr);
    s.Start();
    const std::vector<std::string> lines = RunUntil(s, report, 3, 121);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind(
                  "World1 10 Hz pass (level 4, 1 task) over 60.0 s: 600 passes at 10.00 Hz of 10 Hz, ", 0),
              0u)
        << lines[0];
    EXPECT_EQ(
        lines[1].rfind("World1 1 Hz pass (level 8, 2 tasks) over 60.0 s: 120 passes at 1.00 Hz of 1 Hz, ", 0),
        0u)
        << lines[1];
    EXPECT_EQ(lines[2].rfind("World1 loop turns over 60.0 s: ", 0), 0u) << lines[2];
    for (const std::string& line : lines) EXPECT_EQ(line.substr(line.size() - 11), ", players 3") << line;
    const SFigures slow = Read(lines[1]);
    EXPECT_GE(slow.period[0], 1000.0) << lines[1];
    EXPECT_LE(slow.period[2], 1003.0) << lines[1];
    EXPECT_GE(slow.duration[0], 2.0) << lines[1];
    EXPECT_LE(slow.duration[2], 2.0) << lines[1];
}

// A window that closes without players is not reported, and its figures, the scheduler's too,
// are dropped: the next window counts only its own passes.
TEST_F(PassReportTest, AWindowWithoutPlayersIsDropped) {
    s.RegTimeTask(
        1, [](void*) { g_us += 100; }, nullptr);
    s.Start();
    EXPECT_TRUE(RunUntil(s, report, 0, 61).empty());
    const std::vector<std::string> lines = RunUntil(s, report, 2, 121);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(double(Read(lines[0]).count), 2400, 1) << lines[0];
    EXPECT_EQ(lines[1].substr(lines[1].size() - 11), ", players 2") << lines[1];
}

// A window whose players all left before it closed (a mass logout) is still reported, with
// the most that were online in it; the next window without any is dropped.
TEST_F(PassReportTest, AWindowThePlayersLeftIsReported) {
    s.RegTimeTask(
        1, [](void*) { g_us += 100; }, nullptr);
    s.Start();
    EXPECT_TRUE(RunUntil(s, report, 3, 30).empty());
    const std::vector<std::string> lines = RunUntil(s, report, 0, 61);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 11), ", players 3") << lines[1];
    EXPECT_TRUE(RunUntil(s, report, 0, 122).empty());
}

}  // namespace
