// Calendar helpers of the game code over the process clock (SUnixTimeStamp): the fields of
// the current local date and the check of hour-minute and month-day windows, both ends
// included. Safe from any thread.
#pragma once

#include <cstdint>

int32_t SGetCurYear();
int32_t SGetCurMonth();    // 1..12
int32_t SGetCurDay();      // 1..31
int32_t SGetCurWeekDay();  // 0..6, 0 Sunday
// Today from h1:m1:00 to h2:m2:00; false when h1 > h2.
bool SChkInHourMinuteRange(int32_t h1, int32_t m1, int32_t h2, int32_t m2);
// From m1-d1 00:00:00 to m2-d2 23:59:00, wrapping over the new year when m1 > m2 and over
// almost a year when m1 == m2 and d1 > d2.
bool SChkInMonthDayRange(int32_t m1, int32_t d1, int32_t m2, int32_t d2);
