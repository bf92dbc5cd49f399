#include "server/zor_servercoretime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

namespace {

// Sets the process clock to a local date and time.
void SetNow(int32_t year, int32_t month, int32_t day, int32_t hour = 12, int32_t minute = 0,
            int32_t second = 0) {
    _ZOR_DATETIME dt{year, month, day, hour, minute, second, 0};
    g_SysTime = static_cast<uint32_t>(SFromDataTime(dt));
}

TEST(ServerCoreTime, CalendarWindows) {
    uint32_t saved = g_SysTime;
    SetNow(2026, 12, 20, 20, 0, 0);
    EXPECT_EQ(SGetCurYear(), 2026);
    EXPECT_EQ(SGetCurMonth(), 12);
    EXPECT_EQ(SGetCurDay(), 20);
    EXPECT_EQ(SGetCurWeekDay(), 0);  // a Sunday
    struct Hm {
        int32_t hour, minute, second;
        bool open;
    } hms[] = {{20, 0, 0, true}, {21, 0, 0, true}, {21, 0, 1, false}, {19, 59, 59, false}};
    for (const Hm& c : hms) {
        SetNow(2026, 12, 20, c.hour, c.minute, c.second);
        EXPECT_EQ(SChkInHourMinuteRange(20, 0, 21, 0), c.open)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
    EXPECT_FALSE(SChkInHourMinuteRange(22, 0, 21, 0));
    EXPECT_FALSE(SChkInHourMinuteRange(21, 30, 21, 0));

    struct Md {
        int32_t m1, d1, m2, d2, month, day, hour, minute;
        bool open;
    } mds[] = {
        {12, 20, 1, 10, 12, 31, 12, 0, true}, {12, 20, 1, 10, 1, 5, 12, 0, true},
        {12, 20, 1, 10, 1, 15, 12, 0, false}, {12, 20, 1, 10, 6, 1, 12, 0, false},
        {3, 20, 3, 5, 3, 3, 12, 0, true},     {3, 20, 3, 5, 3, 10, 12, 0, false},
        {3, 20, 3, 5, 3, 25, 12, 0, true},    {3, 20, 3, 5, 7, 1, 12, 0, true},
        {3, 1, 3, 5, 3, 1, 0, 0, true},       {3, 1, 3, 5, 3, 5, 23, 59, true},
        {3, 1, 5, 1, 2, 28, 12, 0, false},    {3, 1, 5, 1, 4, 1, 0, 0, true},
    };
    for (const Md& c : mds) {
        SetNow(2026, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(SChkInMonthDayRange(c.m1, c.d1, c.m2, c.d2), c.open)
            << c.m1 << "-" << c.d1 << ".." << c.m2 << "-" << c.d2 << " on " << c.month << "-" << c.day;
    }
    SetNow(2026, 3, 5, 23, 59, 1);  // the last 59 seconds of the last day are outside
    EXPECT_FALSE(SChkInMonthDayRange(3, 1, 3, 5));
    g_SysTime = saved;
}

// A window's hours are local hours in summer time as in winter: 20:30 in Central Europe is
// 18:30 UTC in July (+2) and 19:30 UTC in January (+1); a day starts at its local midnight.
TEST(ServerCoreTime, WindowsKeepTheirLocalHoursInSummerTime) {
    const uint32_t saved = g_SysTime;
    const char* tz = getenv("TZ");
    const std::string savedTz = tz ? tz : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    for (const uint32_t utc : {1784140200u, 1768505400u}) {  // 2026-07-15 18:30, 2026-01-15 19:30
        g_SysTime = utc;
        EXPECT_TRUE(SChkInHourMinuteRange(20, 0, 21, 0)) << utc;
        EXPECT_FALSE(SChkInHourMinuteRange(20, 45, 21, 0)) << utc;
        EXPECT_FALSE(SChkInHourMinuteRange(19, 0, 20, 15)) << utc;
    }
    g_SysTime = 1784068200u;  // 2026-07-14 22:30 UTC, the first half hour of 15 July there
    EXPECT_TRUE(SChkInMonthDayRange(7, 15, 7, 20));
    if (tz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    g_SysTime = saved;
}

}  // namespace
