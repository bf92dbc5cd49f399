/*
 * Checks the clock setting from its text form to its effect on the game's time. Parsing takes the
 * real time as an argument, so a constant keeps the expected offsets exact, while the tests of the
 * running clock compare with time(). A setting either shifts the real clock by an offset or fixes
 * it at one moment. Clock and time zone are process-wide state, so the fixture puts both back
 * after each test.
 */
#include "runtime/zor_clocksetting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/zor_time.h"

namespace {

// The real clock's reading in every case: 2026-12-23 07:06:40 UTC.
constexpr time_t kNow = 1798009600;
// 2027-01-03 23:59:00 UTC.
constexpr int64_t kSundayNight = 1799020740;

// Starts each test in UTC, so that local times in the texts equal the UTC constants above. A test
// may change the zone or the clock without affecting the next one.
class ClockSettingTest : public ::testing::Test {
protected:
    void SetUp() override { Zone("UTC"); }
    void TearDown() override {
        SSetClock(SClockSetting{});
        Zone("UTC");
    }
    // The order matters: tzset reads the TZ variable just set, and the runtime's own refresh comes
    // after the C library knows the new zone.
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
        SRefreshLocalZone();
    }
};

// A date without "fixed" becomes an offset from the real clock: 1799020740 - 1798009600 = 1011140
// seconds. With "fixed" the moment itself goes into at and the offset stays 0. The last row is the
// highest accepted second, 0xFFFFFFFF.
TEST_F(ClockSettingTest, ParsesEachForm) {
    struct Case {
        const char* text;
        bool fixed;
        int64_t offset, at;
    } cases[] = {
        {nullptr, false, 0, 0},
        {"", false, 0, 0},
        {"+3600", false, 3600, 0},
        {"-86400", false, -86400, 0},
        {"+0", false, 0, 0},
        {"2027-01-03 23:59:00", false, kSundayNight - kNow, 0},
        {"fixed 2027-01-03 23:59:00", true, 0, kSundayNight},
        {"fixed 2106-02-07 06:28:15", true, 0, 0xFFFFFFFFll},
    };
    for (const Case& c : cases) {
        const std::string text = c.text != nullptr ? c.text : "(unset)";
        SClockSetting s;
        // Starts with text in it to show that a successful parse clears the reason.
        std::string why = "stale";
        ASSERT_TRUE(SParseClockSetting(c.text, kNow, s, why)) << text << ": " << why;
        EXPECT_EQ(why, "") << text;
        EXPECT_EQ(s.fixed, c.fixed) << text;
        EXPECT_EQ(s.offset, c.offset) << text;
        EXPECT_EQ(s.at, c.at) << text;
    }
}

// Each refusal names the value and why; the setting falls back to the real clock.
TEST_F(ClockSettingTest, RefusesBadValuesWithTheReason) {
    const std::string forms =
        "expected +seconds, -seconds, YYYY-MM-DD hh:mm:ss or fixed YYYY-MM-DD hh:mm:ss (local time)";
    const std::string range = "the clock would leave 1970-01-01 .. 2106-02-07 (UTC)";
    struct Case {
        const char* text;
        const std::string& reason;
        const char* why;
    } cases[] = {
        {"3600", forms, "an offset needs its sign"},
        {"+", forms, "a sign alone"},
        {"+12x", forms, "trailing text"},
        {" +5", forms, "leading blank"},
        {"+5 ", forms, "trailing blank"},
        {"+99999999999999999999", forms, "past 64 bits"},
        {"tomorrow", forms, "a word"},
        {"2027-01-03 23:59", forms, "no seconds"},
        {"2027-1-03 23:59:00", forms, "a short month"},
        {"2027-13-01 00:00:00", forms, "month 13"},
        {"2027-02-29 00:00:00", forms, "not a leap year"},
        {"2027-01-03 24:00:00", forms, "hour 24"},
        {"2027-01-03 23:60:00", forms, "minute 60"},
        {"fixed", forms, "fixed without its time"},
        {"fixed +5", forms, "fixed takes a date"},
        {"-1798009600", range, "the epoch itself"},
        {"+4294967296", range, "an offset past 32 bits"},
        {"1969-12-31 23:59:59", range, "before the epoch"},
        {"fixed 2106-02-07 06:28:16", range, "past 32 bits"},
    };
    // The range applies to the resulting time, not to the offset: 1798009600 - 1798009600 = 0 is
    // refused, although the offset itself is well formed.
    for (const Case& c : cases) {
        SClockSetting s;
        // Makes the setting differ from the real clock beforehand, so IsReal below proves that a
        // refusal resets it.
        s.offset = 5;
        std::string why;
        EXPECT_FALSE(SParseClockSetting(c.text, kNow, s, why)) << c.why;
        EXPECT_EQ(why, std::string("ZOR_CLOCK=\"") + c.text + "\" is refused: " + c.reason) << c.why;
        EXPECT_TRUE(s.IsReal()) << c.why;
    }
}

// A local time the zone skips (the spring's 02:00-03:00 of central Europe) names no moment.
TEST_F(ClockSettingTest, RefusesAnHourTheZoneSkips) {
    // One hour ahead of UTC, with summer time from the last Sunday of March, which is 28 March in
    // 2027. At 02:00 the clocks go to 03:00, so 03:30 is already summer time, two hours ahead:
    // 01:30 UTC, or 1806197400.
    Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    SClockSetting s;
    std::string why;
    EXPECT_FALSE(SParseClockSetting("2027-03-28 02:30:00", kNow, s, why));
    EXPECT_NE(why.find("is refused"), std::string::npos) << why;
    ASSERT_TRUE(SParseClockSetting("2027-03-28 03:30:00", kNow, s, why)) << why;
    EXPECT_EQ(s.offset, 1806197400 - kNow);
}

// The game's clock and calendar follow the setting; the default setting is the real clock.
TEST_F(ClockSettingTest, TheGameClockFollowsTheSetting) {
    SClockSetting ahead;
    // Taken from time() rather than kNow, because the installed offset is added to the clock of
    // the running system.
    ahead.offset = kSundayNight - int64_t(time(nullptr));
    SSetClock(ahead);
    const int64_t read = int64_t(SGetTime());
    EXPECT_GE(read, kSundayNight);
    EXPECT_LE(read, kSundayNight + 5) << "runs on from the set time";
    _ZOR_DATETIME dt{};
    SGetDateTime(dt);
    // Weekdays count from Sunday as 0. The set time is a minute before midnight, so a few seconds
    // of delay do not change the day.
    EXPECT_EQ(dt.weekday, 0);
    EXPECT_EQ(dt.day, 3);

    SClockSetting fixed;
    fixed.fixed = true;
    // 61 seconds after 23:59:00 crosses midnight into 4 January. A fixed clock does not advance,
    // so the text and the time can be compared exactly.
    fixed.at = kSundayNight + 61;
    SSetClock(fixed);
    char text[32];
    EXPECT_STREQ(SFormatNow(text, sizeof text), "2027-01-04 00:00:01");
    EXPECT_EQ(SGetTime(), time_t(kSundayNight + 61));

    // Back on the real clock, the reading must lie between two direct readings taken around it.
    SSetClock(SClockSetting{});
    const time_t before = time(nullptr);
    const time_t now = SGetTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, time(nullptr));
}

TEST_F(ClockSettingTest, DescribesTheSettingForTheLog) {
    SClockSetting s;
    std::string why;
    ASSERT_TRUE(SParseClockSetting("-3600", kNow, s, why));
    // An offset is described with the resulting local time, here 07:06:40 less one hour; a fixed
    // setting shows just its moment.
    EXPECT_EQ(SDescribeClock("-3600", s, kNow),
              "Clock: ZOR_CLOCK=\"-3600\": -3600 s from the real clock, now 2026-12-23 06:06:40");
    ASSERT_TRUE(SParseClockSetting("fixed 2027-01-03 23:59:00", kNow, s, why));
    EXPECT_EQ(SDescribeClock("fixed 2027-01-03 23:59:00", s, kNow),
              "Clock: ZOR_CLOCK=\"fixed 2027-01-03 23:59:00\": fixed at 2027-01-03 23:59:00");
}

}  // namespace
