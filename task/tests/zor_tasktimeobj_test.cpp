// The calendar points of the daily and weekly rules computed by several world threads at once:
// each thread gets the points one thread alone gets. With TZ unset every glibc conversion
// reloads the zone, which its one lock keeps to one thread at a time (the thread sanitizer
// checks that); the points near the present need none. Then the points against glibc's
// conversions in zones east and west of UTC, and the activity windows.
#include "task/zor_tasktimeobj.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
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
        SRefreshLocalZone();
    }
    void TearDown() override {
        if (m_Saved) setenv("TZ", m_Saved->c_str(), 1);
        tzset();
        SRefreshLocalZone();
    }

    std::optional<std::string> m_Saved;
};

TEST_F(TaskTimeThreadsTest, EveryThreadGetsThePointsOneThreadGets) {
    // Moments from the start of March (through glibc) and of the present (the threads' zones).
    const uint32_t now = uint32_t(time(nullptr)) - kMoments * (7 * 3600 + 13 * 60) / 2;
    std::vector<Points> present(kThreads);
    std::vector<std::thread> around;
    for (int t = 0; t < kThreads; ++t)
        around.emplace_back([&present, t, now] { present[size_t(t)] = Compute(now); });
    for (std::thread& thread : around) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(present[size_t(t)] == Compute(now)) << "thread " << t;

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

// The day point and the week point as glibc's conversions give them, one call at a time.
uint32_t GlibcDayPoint(uint32_t time, int32_t hour, struct tm& date) {
    const time_t at = time_t(time);
    localtime_r(&at, &date);
    date.tm_hour = hour;
    date.tm_min = date.tm_sec = 0;
    date.tm_isdst = -1;
    time_t point = mktime(&date);
    if (point > at) {
        date.tm_mday -= 1;
        date.tm_hour = hour;
        date.tm_isdst = -1;
        point = mktime(&date);
    }
    return uint32_t(point);
}

uint32_t GlibcWeekPoint(uint32_t time, int32_t wday, int32_t hour) {
    struct tm date {};
    const uint32_t day = GlibcDayPoint(time, hour, date);
    const int32_t back = ((date.tm_wday - wday) % 7 + 7) % 7;
    if (back == 0) return day;
    date.tm_mday -= back;
    date.tm_hour = hour;
    date.tm_min = date.tm_sec = 0;
    date.tm_isdst = -1;
    return uint32_t(mktime(&date));
}

class TaskTimeZonesTest : public TaskTimeThreadsTest {};

// Around the present, in zones without daylight saving: the last second before each local
// midnight and reset hour and the first at it, for every weekday of the week rule (so every
// week boundary), hours 0, 5 and 23.
TEST_F(TaskTimeZonesTest, ThePointsAreGlibcsAtTheHourAndAcrossTheWeek) {
    for (const char* zone : {"UTC", "<+0530>-5:30", "<-03>3"}) {
        setenv("TZ", zone, 1);
        tzset();
        SRefreshLocalZone();
        const time_t now = time(nullptr);
        struct tm today {};
        localtime_r(&now, &today);
        for (int day = -1; day <= 1; ++day) {
            for (const int32_t hour : {0, 5, 23}) {
                struct tm at = today;
                at.tm_mday += day;
                at.tm_hour = hour;
                at.tm_min = at.tm_sec = 0;
                at.tm_isdst = -1;
                const uint32_t point = uint32_t(mktime(&at));
                for (const uint32_t t : {point - 1, point, point + 1}) {
                    for (const int32_t h : {0, 5, 23}) {
                        struct tm mine {};
                        struct tm glibc {};
                        EXPECT_EQ(STaskTimeObj::FixPointDayTime(t, h, mine), GlibcDayPoint(t, h, glibc))
                            << zone << " " << t << " hour " << h;
                        EXPECT_EQ(mine.tm_wday, glibc.tm_wday) << zone << " " << t;
                        EXPECT_EQ(mine.tm_mday, glibc.tm_mday) << zone << " " << t;
                        for (int32_t wday = 0; wday < 7; ++wday)
                            EXPECT_EQ(STaskTimeObj::FixPointWeakTime(t, wday, h, mine),
                                      GlibcWeekPoint(t, wday, h))
                                << zone << " " << t << " weekday " << wday << " hour " << h;
                    }
                }
            }
        }
        struct tm date {};
        const uint32_t five = uint32_t(now) - uint32_t(now % 86400) + 5 * 3600;  // in UTC: today 05:00
        if (std::string(zone) == "UTC") {
            EXPECT_EQ(STaskTimeObj::FixPointDayTime(five - 1, 5, date), five - 86400) << "04:59:59";
            EXPECT_EQ(STaskTimeObj::FixPointDayTime(five, 5, date), five) << "05:00";
        }
    }
}

// In summer time a window opens at its local hour (Central Europe: +2 in July), as in winter.
TEST_F(TaskTimeZonesTest, AWindowKeepsItsLocalHoursInSummerTime) {
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    SRefreshLocalZone();
    STaskTimeObj t;
    t.RecTime(STaskTimeObj::kEveryDay, "", "20:00-21:30");
    for (const int month : {1, 7}) {
        const uint32_t seven = zortest::LocalTime(2026, month, 15, 19, 0, 0);
        EXPECT_EQ(t.GetLeftTimeToAt(seven, 1), 3600) << "month " << month;
        EXPECT_EQ(t.DayOpenStateAt(seven + 3600 + 60), task_day_time_process) << "month " << month;
    }
}

// The windows of activities: 2026-12-26 is a Saturday, 2026-12-28 a Monday.
uint32_t At(int day, int hour, int minute, int second) {
    return zortest::LocalTime(2026, 12, day, hour, minute, second);
}

TEST(TaskTimeObjTest, AnEmptyTimeIsTheWholeDay) {
    STaskTimeObj t;
    t.RecTime(STaskTimeObj::kEveryDay, "", "");
    EXPECT_EQ(t.GetDuration(), 86340u);
    EXPECT_TRUE(t.NeedOpenAt(At(26, 12, 0, 0)));
}

TEST(TaskTimeObjTest, ADailyWindowOpensInItsStartMinuteAndClosesInItsEndMinute) {
    STaskTimeObj t;
    t.RecTime(STaskTimeObj::kEveryDay, "", "20:00-21:30");
    struct Case {
        uint32_t now;
        bool open, close;
        int32_t state;
    } cases[] = {
        {At(26, 19, 59, 59), false, false, task_day_time_pre},
        {At(26, 20, 0, 0), true, false, task_day_time_pre},  // the start minute still counts as before
        {At(26, 20, 0, 59), true, false, task_day_time_pre},
        {At(26, 20, 1, 0), true, false, task_day_time_process},
        {At(26, 21, 29, 59), true, false, task_day_time_process},
        {At(26, 21, 30, 0), false, true, task_day_time_process},
        {At(26, 21, 30, 59), false, true, task_day_time_process},
        {At(26, 21, 31, 0), false, true, task_day_time_post},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.NeedOpenAt(c.now), c.open) << c.now;
        EXPECT_EQ(t.NeedCloseAt(c.now), c.close) << c.now;
        EXPECT_EQ(t.DayOpenStateAt(c.now), c.state) << c.now;
    }
    EXPECT_EQ(t.GetLeftTimeToAt(At(26, 19, 0, 30), 1), 3600) << "whole minutes: the second is kept";
    STaskTimeObj none;
    none.RecTime(STaskTimeObj::kEveryDay, "", "08:00-08:00");
    EXPECT_EQ(none.DayOpenStateAt(At(26, 8, 0, 0)), task_day_time_null);
}

TEST(TaskTimeObjTest, AWeeklyWindowCountsTheDaysToItsWeekday) {
    STaskTimeObj monday;
    monday.RecTime(STaskTimeObj::kEveryWeek, "1", "10:00-11:00");
    EXPECT_EQ(monday.GetLeftTimeToAt(At(26, 10, 0, 0), 1), 2 * 86400) << "Monday seen on Saturday";
    EXPECT_EQ(monday.WeakOpenStateAt(At(26, 10, 0, 0)), 3);
    EXPECT_EQ(monday.WeakOpenStateAt(At(28, 10, 0, 0)), 2);
    EXPECT_EQ(monday.DayOpenStateAt(At(26, 10, 30, 0)), task_day_time_null);
    EXPECT_EQ(monday.DayOpenStateAt(At(28, 10, 30, 0)), task_day_time_process);
    STaskTimeObj fixed;
    fixed.RecTime(STaskTimeObj::kFixedDate, "2026-12-31", "12:00-13:00");
    EXPECT_EQ(fixed.GetLeftTimeToAt(At(31, 11, 0, 0), 1), 3600);
    EXPECT_EQ(fixed.DayOpenStateAt(At(30, 12, 30, 0)), task_day_time_null);
}

TEST(TaskTimeObjTest, ResetPointsAndWeekdays) {
    struct tm date {};
    EXPECT_EQ(STaskTimeObj::FixPointDayTime(At(28, 4, 59, 59), 5, date), At(27, 5, 0, 0));
    EXPECT_EQ(STaskTimeObj::FixPointDayTime(At(28, 5, 0, 0), 5, date), At(28, 5, 0, 0));
    EXPECT_EQ(STaskTimeObj::FixPointWeakTime(At(28, 12, 0, 0), 0, 5, date), At(27, 5, 0, 0))
        << "Monday: Sunday";
    EXPECT_EQ(STaskTimeObj::GetWeekDay(2026, 12, 28), 0) << "Monday";
    EXPECT_EQ(STaskTimeObj::GetWeekDay(2026, 12, 27), 6) << "Sunday";
    EXPECT_EQ(STaskTimeObj::GetWeekDay(2027, 1, 1), 4) << "Friday, January counted in the year before";
}

}  // namespace
