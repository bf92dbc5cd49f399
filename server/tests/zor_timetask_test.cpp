#include "server/zor_timetask.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/zor_recordingproc.h"
#include "server/zor_centershrdata.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace std::string_literals;

// The scheduler's clocks, milliseconds for its periods and microseconds for its timing: the
// test moves them.
uint32_t g_now = 0;
uint32_t FakeClock() {
    return g_now;
}
uint64_t g_us = 0;
uint64_t FakeMicroClock() {
    return g_us;
}

// Each task records the relative times (clock less the Start time) of its runs.
struct SRuns {
    uint32_t base = 0;
    std::vector<uint32_t> times;
};
void Record(void* arg) {
    auto* runs = static_cast<SRuns*>(arg);
    runs->times.push_back(g_now - runs->base);
}

class TimeTaskTest : public ::testing::Test {
protected:
    void SetUp() override { g_now = 0; }
    // Starts at clock value start, then breathes once at each offset given.
    void Run(STimeTaskScheduler& s, std::vector<SRuns*> runs, uint32_t start,
             const std::vector<uint32_t>& at) {
        g_now = start;
        s.Start();
        for (SRuns* r : runs) r->base = start;
        for (uint32_t t : at) {
            g_now = start + t;
            s.Breathe(0);
        }
    }
    static std::vector<uint32_t> Every(uint32_t step, uint32_t end) {
        std::vector<uint32_t> at;
        for (uint32_t t = 0; t <= end; t += step) at.push_back(t);
        return at;
    }
};

TEST_F(TimeTaskTest, EveryLevelFirstRunsAfterOneSecondThenOncePerPeriod) {
    STimeTaskScheduler s(FakeClock);
    SRuns runs[kTimeTaskLevels];
    std::vector<SRuns*> all;
    for (uint32_t l = 0; l < kTimeTaskLevels; ++l) {
        ASSERT_TRUE(s.RegTimeTask(l, Record, &runs[l]));
        all.push_back(&runs[l]);
    }
    EXPECT_FALSE(s.RegTimeTask(9, Record, &runs[0]));
    Run(s, all, 5000, Every(1, 4000));
    for (uint32_t l = 0; l < kTimeTaskLevels; ++l) {
        uint32_t period = static_cast<uint32_t>(g_TimeScheduleTime[l]);
        std::vector<uint32_t> want;
        for (uint32_t t = 1000; t <= 4000; t += period) want.push_back(t);
        EXPECT_EQ(runs[l].times, want) << "level " << l << " period " << period;
    }
    EXPECT_EQ(g_TimeScheduleTime[2], 41);
}

TEST_F(TimeTaskTest, TasksOfOneLevelAreSpreadOverThePeriod) {
    STimeTaskScheduler s(FakeClock);
    SRuns runs[3];
    for (SRuns& r : runs) s.RegTimeTask(8, Record, &r);
    Run(s, {&runs[0], &runs[1], &runs[2]}, 0, Every(1, 3000));
    EXPECT_EQ(runs[0].times, (std::vector<uint32_t>{1000, 2000, 3000}));
    EXPECT_EQ(runs[1].times, (std::vector<uint32_t>{1333, 2333}));
    EXPECT_EQ(runs[2].times, (std::vector<uint32_t>{1666, 2666}));
}

// A late pass runs a task once, and the task stays on its grid: after a run at 1035 the
// period began at 1030, so 1040 is due and 1039 is not.
TEST_F(TimeTaskTest, LatePassesRunOnceAndKeepTheGrid) {
    struct Case {
        std::vector<uint32_t> at;
        std::vector<uint32_t> runs;
    } cases[] = {
        {{1000, 1035, 1040}, {1000, 1035, 1040}},
        {{1000, 1035, 1039}, {1000, 1035}},
        {{1000, 1035, 1070, 1105, 1140}, {1000, 1035, 1070, 1105, 1140}},
        {{1000, 1999, 2000}, {1000, 1999, 2000}},
    };
    for (const Case& c : cases) {
        STimeTaskScheduler s(FakeClock);
        SRuns r;
        s.RegTimeTask(0, Record, &r);
        Run(s, {&r}, 0, c.at);
        EXPECT_EQ(r.times, c.runs);
    }
}

TEST_F(TimeTaskTest, RefreshStartsANewPeriod) {
    STimeTaskScheduler s(FakeClock);
    SRuns a, b;
    s.RegTimeTask(8, Record, &a);
    s.RefreshTimeTask(9, Record);  // no such level: nothing
    g_now = 0;
    s.Start();
    a.base = b.base = 0;
    for (uint32_t t : {1000u, 1900u}) {
        g_now = t;
        s.Breathe(0);
    }
    s.RefreshTimeTask(8, Record);
    s.RefreshTimeTask(8, [](void*) {});  // never registered: nothing
    for (uint32_t t = 1901; t <= 3000; ++t) {
        g_now = t;
        s.Breathe(0);
    }
    EXPECT_EQ(a.times, (std::vector<uint32_t>{1000, 2900}));
}

TEST_F(TimeTaskTest, TasksKeepTheirPeriodAcrossTheClockWrap) {
    STimeTaskScheduler s(FakeClock);
    SRuns r;
    s.RegTimeTask(8, Record, &r);
    Run(s, {&r}, 0xFFFFFFFFu - 2500, Every(1, 5000));
    EXPECT_EQ(r.times, (std::vector<uint32_t>{1000, 2000, 3000, 4000, 5000}));
}

// A task registered from a callback is reached in the same pass when its level comes later;
// a task registered after Start first runs once its period has passed.
TEST_F(TimeTaskTest, TasksAddedDuringAPass) {
    static STimeTaskScheduler* sched;
    static SRuns late;
    STimeTaskScheduler s(FakeClock);
    sched = &s;
    late = SRuns();
    SRuns first;
    s.RegTimeTask(
        0,
        [](void* arg) {
            Record(arg);
            if (late.times.empty() && sched != nullptr) {
                sched->RegTimeTask(8, Record, &late);
                sched = nullptr;
            }
        },
        &first);
    Run(s, {&first, &late}, 0, {1000, 1500, 2000, 2001});
    EXPECT_EQ(late.times, (std::vector<uint32_t>{1000, 2000}));
}

// With slot 6754 on, a breathing core samples its tasks (in whole milliseconds of their
// timed calls) and writes them under "LogicBreathe" into the log database once the sample
// period has passed.
TEST_F(TimeTaskTest, SamplesArePrintedWhenSwitchedOn) {
    zortest::STestWorldCore core;
    zortest::SRecordingProc log;
    core.SetDBProcs(nullptr, &log);
    zortest::SOnCore on(&core);
    STimeTaskScheduler s(FakeClock, FakeMicroClock);
    g_us = 1;
    s.RegTimeTask(
        8,
        [](void*) {
            g_now += 7;
            g_us += 7900;
        },
        nullptr);
    SChgCenterComShrData(kCShrBreatheSamples, 1);
    SChgCenterComShrData(kCShrBreatheThreshold, 5);
    g_now = 10000;
    s.Start();
    g_now = 11000;
    s.Breathe(1);
    SChgCenterComShrData(kCShrBreatheSamples, 0);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0], "WriteSystemLog(17,'LogicBreathe Data 0-8-7\n\0')"s);
    g_now += 6000;
    s.Breathe(1);  // switched off: nothing more
    EXPECT_EQ(log.calls.size(), 1u);
}

// Each call is a pass of its level, timed on the microsecond clock: two tasks of one level,
// spread half a period apart, each give periods of the whole period, from the task's own call
// before; the first call of a task gives none.
TEST_F(TimeTaskTest, CallsAreTimedIntoTheirLevel) {
    STimeTaskScheduler s(FakeClock, FakeMicroClock);
    static const uint64_t kCallUs[2] = {300, 1200};
    static uint32_t taskOf[2] = {0, 1};
    for (uint32_t& t : taskOf)
        s.RegTimeTask(
            8, [](void* arg) { g_us += kCallUs[*static_cast<uint32_t*>(arg)]; }, &t);
    s.RegTimeTask(
        1, [](void*) {}, nullptr);
    g_now = 0;
    s.Start();
    for (uint32_t t = 1; t <= 4000; ++t) {
        g_now = t;
        g_us = uint64_t(t) * 1000;
        s.Breathe(0);
    }
    EXPECT_EQ(s.GetTaskCount(8), 2u);
    EXPECT_EQ(s.GetTaskCount(0), 0u);
    EXPECT_EQ(s.GetTaskCount(9), 0u);
    const SPassTiming& slow = s.GetTiming(8);
    EXPECT_EQ(slow.Passes(), 7u);  // at 1000..4000 and 1500..3500
    EXPECT_EQ(slow.Period(0.0), 1'000'000u);
    EXPECT_EQ(slow.Period(1.0), 1'000'000u);
    EXPECT_EQ(slow.Duration(0.0), 303u);  // the upper end of the step holding 300
    EXPECT_EQ(slow.Duration(1.0), 1200u);
    EXPECT_EQ(s.GetTiming(1).Passes(), 121u);  // every 25 ms from 1000 to 4000
    s.ClearTiming();
    EXPECT_EQ(s.GetTiming(8).Passes(), 0u);
    EXPECT_EQ(s.GetTiming(8).Period(1.0), 0u);
}

}  // namespace
