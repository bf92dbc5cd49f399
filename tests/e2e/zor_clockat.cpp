/*
 * Computes a test's start time from a weekday and local time, and checks a server's clock reading
 * against the run's.
 */
#include "zor_clockat.h"

#include <cstdlib>

namespace e2e {

time_t ClockAt(const SClockAt& at) {
    const time_t now = time(nullptr);
    tm day{};
    localtime_r(&now, &day);
    // On a Wednesday, Sunday adds (0 - 3 + 7) % 7 = 4 days; mktime carries days past the month's
    // end.
    if (at.weekday >= 0) day.tm_mday += (at.weekday - day.tm_wday + 7) % 7;
    day.tm_hour = at.hour;
    day.tm_min = at.minute;
    day.tm_sec = at.second;
    // The target day's daylight saving may differ from today's, so mktime determines it.
    day.tm_isdst = -1;
    return mktime(&day);
}

::testing::AssertionResult OnTheRunsClock(const std::string& reading, const SServerRun& run) {
    constexpr long long kSlackS = 60;
    const long long read = atoll(reading.c_str()), want = static_cast<long long>(run.Now());
    if (read >= want - kSlackS && read <= want + kSlackS) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the server's clock reads " << reading << ", the test's " << want;
}

std::string ClockAtName(const ::testing::TestParamInfo<SClockAt>& info) {
    return info.param.name;
}

}  // namespace e2e
