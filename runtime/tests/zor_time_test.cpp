#include "runtime/zor_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <tuple>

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
        SRefreshLocalZone();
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

namespace {

// Runs a test in the zones it names, putting TZ back afterwards.
class TimeZones : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) m_Saved = tz;
    }
    void TearDown() override {
        if (m_Saved)
            setenv("TZ", m_Saved->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SRefreshLocalZone();
    }
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
        SRefreshLocalZone();
    }

    std::optional<std::string> m_Saved;
};

// The fields glibc and the arithmetic both fill.
std::string Fields(const struct tm& t) {
    char out[128];
    snprintf(out, sizeof out, "%d-%d-%d %d:%d:%d wday %d yday %d dst %d off %ld", t.tm_year, t.tm_mon,
             t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday, t.tm_yday, t.tm_isdst, t.tm_gmtoff);
    return out;
}

// Zones without daylight saving, one with it (Central Europe: +1, +2 from the last Sunday of
// March 01:00 UTC to the last Sunday of October 01:00 UTC), each probed around moments before,
// at and after the epoch and near both changes of 2026.
constexpr const char* kZones[] = {"UTC", "<+0530>-5:30", "<-03>3", "CET-1CEST,M3.5.0,M10.5.0/3"};
constexpr int64_t kArounds[] = {-86400 * 3, 1774396800 /* 2026-03-25 */, 1774746000 /* 2026-03-29 01:00 */,
                                1792713600 /* 2026-10-23 */, 1798416000 /* 2026-12-28 */};

TEST_F(TimeZones, TheSpanConvertsAsGlibcDoesAndEndsAtAChangeOfTheZone) {
    for (const char* zone : kZones) {
        Use(zone);
        for (const int64_t around : kArounds) {
            SLocalZone span;
            span.Probe(time_t(around));
            int covered = 0, made = 0;
            // Moments 11 days either side, 7 h 13 min 7 s apart.
            for (int64_t t = around - 11 * 86400; t < around + 11 * 86400; t += 7 * 3600 + 13 * 60 + 7) {
                const time_t at = time_t(t);
                struct tm want {};
                struct tm got {};
                localtime_r(&at, &want);
                if (span.LocalTime(at, got)) {
                    ++covered;
                    EXPECT_EQ(Fields(got), Fields(want)) << zone << " " << t;
                    EXPECT_STREQ(got.tm_zone, want.tm_zone) << zone << " " << t;
                }
                // The day point's conversions: 05:00 of the day, of the day before (a day of
                // 0), and an unnormalised minute; with the daylight flag asked and left open.
                for (const auto& [day, minute, dst] :
                     {std::tuple{0, 0, -1}, {-1, 0, -1}, {0, 75, 0}, {7, -1, 1}}) {
                    struct tm ask = want;
                    ask.tm_mday += day;
                    ask.tm_hour = 5;
                    ask.tm_min = minute;
                    ask.tm_sec = 0;
                    ask.tm_isdst = dst;
                    struct tm glibc = ask;
                    const time_t expected = mktime(&glibc);
                    time_t mine = 0;
                    if (span.MakeLocalTime(ask, mine)) {
                        ++made;
                        EXPECT_EQ(mine, expected) << zone << " " << t << " " << day << " " << minute;
                        EXPECT_EQ(Fields(ask), Fields(glibc)) << zone << " " << t << " " << day;
                    }
                }
            }
            EXPECT_GT(covered, 0) << zone << " " << around;
            EXPECT_GT(made, 0) << zone << " " << around;
        }
    }
    // The spring change of 2026 at 01:00 UTC on March 29 ends the span probed before it and
    // starts the one probed at it.
    Use("CET-1CEST,M3.5.0,M10.5.0/3");
    SLocalZone before, at;
    before.Probe(time_t(1774396800));
    at.Probe(time_t(1774746000));
    EXPECT_EQ(before.To(), 1774746000);
    EXPECT_FALSE(before.EndsAtProbeLimit());
    EXPECT_EQ(at.From(), 1774746000);
    Use("UTC");
    SLocalZone plain;
    plain.Probe(time_t(1798416000));
    EXPECT_EQ(plain.From(), 1798416000 - SLocalZone::kProbeDays * 86400);
    EXPECT_TRUE(plain.EndsAtProbeLimit());
}

// The process-wide conversions of the present follow a change of TZ once told of it.
TEST_F(TimeZones, ConversionsOfThePresentFollowTheZone) {
    const time_t now = time(nullptr);
    for (const char* zone : kZones) {
        Use(zone);
        for (time_t t = now - 9 * 86400; t < now + 86400; t += 5 * 3600 + 7) {
            struct tm want {};
            struct tm got {};
            localtime_r(&t, &want);
            SLocalTime(t, got);
            EXPECT_EQ(Fields(got), Fields(want)) << zone << " " << t;
            struct tm ask = want, glibc = want;
            ask.tm_hour = glibc.tm_hour = 5;
            ask.tm_isdst = glibc.tm_isdst = -1;
            EXPECT_EQ(SMakeLocalTime(ask), mktime(&glibc)) << zone << " " << t;
            EXPECT_EQ(Fields(ask), Fields(glibc)) << zone << " " << t;
        }
    }
}

}  // namespace
