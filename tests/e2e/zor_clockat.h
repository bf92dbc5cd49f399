// The start times of end-to-end tests that run on the server's clock (SServerRun::SetClock):
// a named local moment of the coming week, given to a test as its parameter, so each test runs
// at the times its schedule turns on whatever the real hour.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>

#include "zor_serverrun.h"

namespace e2e {

struct SClockAt {
    const char* name;  // the test's name suffix
    int weekday;       // 0 Sunday .. 6 Saturday; -1 today
    int hour, minute, second;
};

// The first such moment from today's 00:00 on, in local time.
time_t ClockAt(const SClockAt& at);
// The parameter's name in the test's name, and as the test prints it.
std::string ClockAtName(const ::testing::TestParamInfo<SClockAt>& info);
inline void PrintTo(const SClockAt& at, std::ostream* out) {
    *out << at.name;
}
// Whether a server's reading of its clock (Unix seconds, as text) is the run's clock, within
// the minute a loaded machine may take to answer.
::testing::AssertionResult OnTheRunsClock(const std::string& reading, const SServerRun& run);

}  // namespace e2e
