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

// localtime_r and mktime of the local time zone. Each thread keeps an SLocalZone of the
// present and converts the times it covers by arithmetic; it looks at TZ and the zone file
// "/etc/localtime" at most once a second and probes again when either changed or the present
// nears the span's end. Other times go to glibc one call at a time process-wide: its mktime
// reloads the zone on every call (with TZ unset it frees and copies the zone's name again),
// which two threads must not do at once. Every local calendar conversion goes through these.
void SLocalTime(time_t t, struct tm& out);
time_t SMakeLocalTime(struct tm& tmv);
// Makes every thread look at the zone again before its next conversion: for a program that
// has just changed TZ (as tests do).
void SRefreshLocalZone();

// The local zone's offset over the span of time around a moment in which it does not change,
// as glibc's conversions see it; a plain value, probed under the conversions' lock. Within the
// span the conversions are arithmetic and give glibc's results; outside it they answer false.
class SLocalZone {
public:
    // The span holds at most kProbeDays days either side of around.
    static constexpr int64_t kProbeDays = 10;

    // Reads TZ again (tzset) and probes the offsets around around to the second.
    void Probe(time_t around);
    // localtime_r of t when t lies in the span.
    bool LocalTime(time_t t, struct tm& out) const;
    // mktime of tmv when the local time it names lies a day or more inside the span, so that it
    // names one moment only, and its daylight flag (when not -1) is the span's.
    bool MakeLocalTime(struct tm& tmv, time_t& out) const;

    int64_t From() const { return m_From; }
    int64_t To() const { return m_To; }
    // The span ends where the probe stopped looking, not at a change of the zone.
    bool EndsAtProbeLimit() const { return m_To == m_ProbeEnd; }

private:
    void Fill(int64_t local, struct tm& out) const;

    int64_t m_From = 0, m_To = 0;  // [m_From, m_To): one offset; empty until probed
    int64_t m_ProbeEnd = 0;
    int32_t m_Offset = 0;  // seconds east of UTC
    int32_t m_IsDst = 0;
    bool m_Arithmetic = false;  // false for a zone whose fields are not the time plus its offset
    char m_Abbr[16] = {};       // the zone's abbreviation, for tm_zone
};

// "YYYY-MM-DD hh:mm:ss" in local time, at most size bytes with the terminator; returns buf.
char* SFormatNow(char* buf, size_t size);
char* SFormatTime(time_t t, char* buf, size_t size);
