// STaskTimeObj: the calendar points of the daily task rules, in local time. Safe from any thread.
#pragma once

#include <time.h>

#include <cstdint>

class STaskTimeObj {
public:
    // The latest moment at hour:00:00 of a day at or before time (Unix seconds, local time), and
    // its date in dateTime.
    static uint32_t FixPointDayTime(uint32_t time, int32_t hour, struct tm& dateTime);
    // The latest moment at hour:00:00 of weekday wday (0 Sunday .. 6) at or before time, and its
    // date in dateTime.
    static uint32_t FixPointWeakTime(uint32_t time, int32_t wday, int32_t hour, struct tm& dateTime);
};
