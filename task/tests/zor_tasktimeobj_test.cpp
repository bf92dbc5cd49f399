// The calendar points of the daily and weekly rules computed by several world threads at once:
// each thread gets the points one thread alone gets. With TZ unset every conversion reloads
// the zone, which the points' one lock keeps to one thread at a time (the thread sanitizer
// checks that).
#include "task/zor_tasktimeobj.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/zor_testtime.h"

namespace {

constexpr int kThreads = 4;
constexpr int kMoments = 400;

struct Points {
    std::vector<uint32_t> day, week;
    bool operator==(const Points&) const = default;
};

// The day point at hour 5 and the week point at Monday 5:00 of moments 7 h 13 min apart.
Points Compute(uint32_t from) {
    Points out;
    for (int i = 0; i < kMoments; ++i) {
        const uint32_t at = from + uint32_t(i) * (7 * 3600 + 13 * 60);
        struct tm date {};
        out.day.push_back(STaskTimeObj::FixPointDayTime(at, 5, date));
        out.week.push_back(STaskTimeObj::FixPointWeakTime(at, 1, 5, date));
    }
    return out;
}

class TaskTimeThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) m_Saved = tz;
        unsetenv("TZ");
    }
    void TearDown() override {
        if (m_Saved) setenv("TZ", m_Saved->c_str(), 1);
    }

    std::optional<std::string> m_Saved;
};

TEST_F(TaskTimeThreadsTest, EveryThreadGetsThePointsOneThreadGets) {
    const uint32_t from = zortest::LocalTime(2026, 3, 1, 0, 0, 0);
    const Points alone = Compute(from);
    EXPECT_EQ(alone.day[0], zortest::LocalTime(2026, 2, 28, 5, 0, 0)) << "before 5:00: the day before";
    EXPECT_EQ(alone.week[0], zortest::LocalTime(2026, 2, 23, 5, 0, 0)) << "the Monday before";
    std::vector<Points> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&seen, t, from] { seen[size_t(t)] = Compute(from); });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(seen[size_t(t)] == alone) << "thread " << t;
}

}  // namespace
