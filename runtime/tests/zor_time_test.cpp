#include "runtime/zor_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

TEST(Time, MilliClockStartsNearZeroAndAdvances) {
    STimeInit();
    uint32_t first = SGetMilliSecondes();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t later = SGetMilliSecondes();
    EXPECT_GE(static_cast<uint32_t>(later - first), 29u);
}

// The coarse clock counts from the same start: it never runs ahead of the exact one and
// trails it by a kernel tick at most (generously bounded; no speed is measured). Readings
// taken before and after an exact one bound it from both sides however long the thread
// waits between them.
TEST(Time, CoarseMilliClockFollowsTheExactOne) {
    STimeInit();
    for (int i = 0; i < 100; ++i) {
        const uint32_t before = SGetCoarseMilliSecondes();
        const uint32_t exact = SGetMilliSecondes();
        const uint32_t after = SGetCoarseMilliSecondes();
        EXPECT_GE(static_cast<int32_t>(exact - before), 0);
        EXPECT_LE(static_cast<int32_t>(exact - after), 50);
    }
}

class TimeZoneUtc : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST_F(TimeZoneUtc, CalendarRoundTripAndWeekday) {
    // 2024-03-03 is a Sunday.
    _ZOR_DATETIME dt{2024, 3, 3, 7, 8, 9, 5};
    time_t t = SFromDataTime(dt);
    _ZOR_DATETIME back{};
    SToDataTime(t, back);
    EXPECT_EQ(back.weekday, 0);
    EXPECT_EQ(back.year, 2024);
    EXPECT_EQ(back.day, 3);
    EXPECT_EQ(SFromDataTime(back), t);

    _ZOR_DATETIME keep{};
    keep.weekday = 42;
    SFileTimeToDate(t, keep);
    EXPECT_EQ(keep.weekday, 42);

    _ZOR_DATETIME jan32{2024, 1, 32, 0, 0, 0, 0};
    _ZOR_DATETIME feb1{};
    SToDataTime(SFromDataTime(jan32), feb1);
    EXPECT_EQ(feb1.month, 2);
    EXPECT_EQ(feb1.day, 1);
}

TEST_F(TimeZoneUtc, FormatCutsAndTerminates) {
    _ZOR_DATETIME dt{2024, 3, 5, 7, 8, 9, 0};
    time_t t = SFromDataTime(dt);
    char buf[20];
    EXPECT_STREQ(SFormatTime(t, buf, sizeof(buf)), "2024-03-05 07:08:09");
    char small[8];
    SFormatTime(t, small, sizeof(small));
    EXPECT_STREQ(small, "2024-03");
}

TEST(Time, TimeValueNormalize) {
    struct Case {
        int64_t s, us, wantS, wantUs;
    } cases[] = {
        {1, -1, 0, 999999},
        {-1, 1, 0, -999999},
        {0, 2500000, 2, 500000},
        {0, -2500000, -2, -500000},
    };
    for (const Case& c : cases) {
        STimeValue v{c.s, c.us};
        v.Normalize();
        EXPECT_EQ(v.seconds, c.wantS) << c.s << "," << c.us;
        EXPECT_EQ(v.microseconds, c.wantUs) << c.s << "," << c.us;
    }
    STimeValue v{0, 999999};
    STimeValue before = v++;
    EXPECT_EQ(before.microseconds, 999999);
    EXPECT_EQ(v.seconds, 1);
    EXPECT_EQ(v.microseconds, 0);
}
