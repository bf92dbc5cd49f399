#include "task/zor_tasktimeobj.h"

#include "runtime/zor_time.h"

uint32_t STaskTimeObj::FixPointDayTime(uint32_t time, int32_t hour, struct tm& dateTime) {
    const time_t at = time_t(time);
    SLocalTime(at, dateTime);
    dateTime.tm_hour = hour;
    dateTime.tm_min = dateTime.tm_sec = 0;
    dateTime.tm_isdst = -1;
    time_t point = SMakeLocalTime(dateTime);
    if (point > at) {
        // The hour has not come yet today: the same hour of the day before.
        dateTime.tm_mday -= 1;
        dateTime.tm_hour = hour;
        dateTime.tm_isdst = -1;
        point = SMakeLocalTime(dateTime);
    }
    return uint32_t(point);
}

uint32_t STaskTimeObj::FixPointWeakTime(uint32_t time, int32_t wday, int32_t hour, struct tm& dateTime) {
    const uint32_t day = FixPointDayTime(time, hour, dateTime);
    const int32_t back = ((dateTime.tm_wday - wday) % 7 + 7) % 7;
    if (back == 0) return day;
    dateTime.tm_mday -= back;
    dateTime.tm_hour = hour;
    dateTime.tm_min = dateTime.tm_sec = 0;
    dateTime.tm_isdst = -1;
    return uint32_t(SMakeLocalTime(dateTime));
}
