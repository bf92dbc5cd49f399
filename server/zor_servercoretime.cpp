/*
 * Answers calendar questions from the process clock. Today splits the current stamp into date
 * fields, At turns chosen fields back into a stamp, and the window checks build both ends with At
 * and compare them with now.
 */
#include "server/zor_servercoretime.h"

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

namespace {

_ZOR_DATETIME Today() {
    _ZOR_DATETIME dt{};
    SToDataTime(static_cast<time_t>(SUnixTimeStamp()), dt);
    return dt;
}

time_t At(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    _ZOR_DATETIME dt{year, month, day, hour, minute, 0, 0};
    return SFromDataTime(dt);
}

}  // namespace

int32_t SGetCurYear() {
    return Today().year;
}

int32_t SGetCurMonth() {
    return Today().month;
}

int32_t SGetCurDay() {
    return Today().day;
}

int32_t SGetCurWeekDay() {
    return Today().weekday;
}

bool SChkInHourMinuteRange(int32_t h1, int32_t m1, int32_t h2, int32_t m2) {
    if (h1 > h2) return false;
    _ZOR_DATETIME d = Today();
    time_t now = static_cast<time_t>(SUnixTimeStamp());
    return At(d.year, d.month, d.day, h1, m1) <= now && now <= At(d.year, d.month, d.day, h2, m2);
}

bool SChkInMonthDayRange(int32_t m1, int32_t d1, int32_t m2, int32_t d2) {
    _ZOR_DATETIME d = Today();
    int32_t y = d.year, start = y, end = y;
    // One end moves by a year depending on today. For 11-20 to 2-10, December puts the end in next
    // year and January the start in last year; in June neither moves, so the start lies ahead and
    // the result is false.
    if (m1 > m2) {
        if (d.month >= m1) {
            end = y + 1;
        } else if (d.month <= m2) {
            start = y - 1;
        }
    } else if (m1 == m2 && d1 > d2) {
        if (d.month > m2 || (d.month == m2 && d.day >= d1)) {
            end = y + 1;
        } else if (d.month < m2 || d.day <= d2) {
            start = y - 1;
        }
    }
    time_t now = static_cast<time_t>(SUnixTimeStamp());
    return At(start, m1, d1, 0, 0) <= now && now <= At(end, m2, d2, 23, 59);
}
