// Clocks and calendar: the 32-bit millisecond interval clock of every timer, the
// 64-bit monotonic microsecond clock, Unix seconds and local date-time records.
// Every function is safe from any thread once STimeInit has run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

struct _ZOR_DATETIME {
    int32_t year;     // full year
    int32_t month;    // 1-12
    int32_t day;      // 1-31
    int32_t hour;     // 0-23
    int32_t minute;   // 0-59
    int32_t second;   // 0-60
    int32_t weekday;  // 0-6, 0 = Sunday; filled by SToDataTime and SGetDateTime only
};

struct STimeValue {
    int64_t seconds = 0;
    int64_t microseconds = 0;

    void Normalize();
    STimeValue& operator++();
    STimeValue& operator--();
    STimeValue operator++(int);
    STimeValue operator--(int);
};

// Milliseconds since the first call, wrapping at 2^32; compare only by unsigned difference.
// Taken from the monotonic clock so that a wall clock set back never makes intervals negative.
uint32_t SGetMilliSecondes();
// The same clock read at the kernel tick's resolution (a few ms behind at most), for a
// fraction of the cost: for throttles of hundreds of ms read on every step of many actors.
uint32_t SGetCoarseMilliSecondes();
// Monotonic clock: seconds * 1000000 + nanoseconds / 1000.
uint64_t SGetMicroSecondes();
// Fixes the start instant; called once by platform start-up before other threads exist.
bool STimeInit();

time_t SGetTime();
void SToDataTime(time_t t, _ZOR_DATETIME& dt);
void SGetDateTime(_ZOR_DATETIME& dt);
void SFileTimeToDate(time_t t, _ZOR_DATETIME& dt);
time_t SFromDataTime(const _ZOR_DATETIME& dt);
time_t SDateToFileTime(const _ZOR_DATETIME& dt, time_t& t);

// localtime_r and mktime of the local time zone, one call at a time process-wide: glibc's
// mktime reloads the zone on every call (with TZ unset it frees and copies the zone's name
// again), which two threads must not do at once. Every local calendar conversion goes
// through these.
void SLocalTime(time_t t, struct tm& out);
time_t SMakeLocalTime(struct tm& tmv);

// "YYYY-MM-DD hh:mm:ss" in local time, at most size bytes with the terminator; returns buf.
char* SFormatNow(char* buf, size_t size);
char* SFormatTime(time_t t, char* buf, size_t size);
