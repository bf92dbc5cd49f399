// Local times of the calendar for tests of daily and weekly rules: the Unix seconds of a
// moment in the machine's local time zone (month 1..12; days past the month's end roll over).
#pragma once

#include <cstdint>
#include <ctime>

#include "runtime/zor_time.h"

namespace zortest {

inline uint32_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return uint32_t(SMakeLocalTime(t));
}

}  // namespace zortest
