#include "runtime/zor_time.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Monotonic start instant in microseconds; 0 until the first call.
std::atomic<uint64_t> g_StartMicro{0};

uint64_t MonotonicMicro(clockid_t clock = CLOCK_MONOTONIC) {
    timespec ts;
    clock_gettime(clock, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

// Held around every local calendar conversion (SLocalTime, SMakeLocalTime).
std::mutex g_ZoneLock;

// Milliseconds of a monotonic clock reading since the start instant, fixing the start on
// the first call.
uint32_t SinceStart(uint64_t now) {
    uint64_t start = g_StartMicro.load(std::memory_order_acquire);
    if (start == 0) {
        uint64_t expected = 0;
        if (!g_StartMicro.compare_exchange_strong(expected, now, std::memory_order_acq_rel))
            start = expected;
        else
            start = now;
    }
    // A coarse reading may lie a tick before a start taken from the fine clock.
    return now > start ? static_cast<uint32_t>((now - start) / 1000u) : 0;
}

}  // namespace

uint32_t SGetMilliSecondes() {
    return SinceStart(MonotonicMicro());
}

uint32_t SGetCoarseMilliSecondes() {
    return SinceStart(MonotonicMicro(CLOCK_MONOTONIC_COARSE));
}

uint64_t SGetMicroSecondes() {
    return MonotonicMicro();
}

bool STimeInit() {
    SGetMilliSecondes();
    SGetMicroSecondes();
    return true;
}

time_t SGetTime() {
    return time(nullptr);
}

void SLocalTime(time_t t, struct tm& out) {
    std::lock_guard<std::mutex> hold(g_ZoneLock);
    localtime_r(&t, &out);
}

time_t SMakeLocalTime(struct tm& tmv) {
    std::lock_guard<std::mutex> hold(g_ZoneLock);
    return mktime(&tmv);
}

namespace {

struct tm SplitLocal(time_t t, _ZOR_DATETIME& dt) {
    struct tm tmv {};
    SLocalTime(t, tmv);
    dt.year = tmv.tm_year + 1900;
    dt.month = tmv.tm_mon + 1;
    dt.day = tmv.tm_mday;
    dt.hour = tmv.tm_hour;
    dt.minute = tmv.tm_min;
    dt.second = tmv.tm_sec;
    return tmv;
}

}  // namespace

void SToDataTime(time_t t, _ZOR_DATETIME& dt) {
    dt.weekday = SplitLocal(t, dt).tm_wday;
}

void SGetDateTime(_ZOR_DATETIME& dt) {
    SToDataTime(SGetTime(), dt);
}

void SFileTimeToDate(time_t t, _ZOR_DATETIME& dt) {
    SplitLocal(t, dt);
}

time_t SFromDataTime(const _ZOR_DATETIME& dt) {
    struct tm tmv {};
    tmv.tm_year = dt.year - 1900;
    tmv.tm_mon = dt.month - 1;
    tmv.tm_mday = dt.day;
    tmv.tm_hour = dt.hour;
    tmv.tm_min = dt.minute;
    tmv.tm_sec = dt.second;
    // The zone decides: a fixed 0 would read summer-time hours as standard time, an hour off.
    tmv.tm_isdst = -1;
    return SMakeLocalTime(tmv);
}

time_t SDateToFileTime(const _ZOR_DATETIME& dt, time_t& t) {
    t = SFromDataTime(dt);
    return t;
}

char* SFormatTime(time_t t, char* buf, size_t size) {
    if (buf == nullptr || size == 0) return buf;
    _ZOR_DATETIME dt{};
    SFileTimeToDate(t, dt);
    snprintf(buf, size, "%.4d-%.2d-%.2d %.2d:%.2d:%.2d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
             dt.second);
    return buf;
}

char* SFormatNow(char* buf, size_t size) {
    return SFormatTime(SGetTime(), buf, size);
}

void STimeValue::Normalize() {
    while (microseconds > 999999) {
        microseconds -= 1000000;
        ++seconds;
    }
    while (microseconds < -999999) {
        microseconds += 1000000;
        --seconds;
    }
    if (seconds >= 1 && microseconds < 0) {
        microseconds += 1000000;
        --seconds;
    } else if (seconds < 0 && microseconds > 0) {
        microseconds -= 1000000;
        ++seconds;
    }
}

STimeValue& STimeValue::operator++() {
    ++microseconds;
    Normalize();
    return *this;
}

STimeValue& STimeValue::operator--() {
    --microseconds;
    Normalize();
    return *this;
}

STimeValue STimeValue::operator++(int) {
    STimeValue before = *this;
    ++*this;
    return before;
}

STimeValue STimeValue::operator--(int) {
    STimeValue before = *this;
    --*this;
    return before;
}
