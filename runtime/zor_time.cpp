#include "runtime/zor_time.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runtime/zor_clocksetting.h"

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

namespace {

// The clock's setting. Start-up writes it before any other thread exists, so the threads
// started later see it through their creation; relaxed loads suffice.
std::atomic<bool> g_ClockFixed{false};
std::atomic<int64_t> g_ClockSeconds{0};  // the offset, or the fixed instant

}  // namespace

time_t SGetTime() {
    const int64_t seconds = g_ClockSeconds.load(std::memory_order_relaxed);
    if (g_ClockFixed.load(std::memory_order_relaxed)) return time_t(seconds);
    return time_t(int64_t(time(nullptr)) + seconds);
}

void SSetClock(const SClockSetting& setting) {
    g_ClockFixed.store(setting.fixed, std::memory_order_relaxed);
    g_ClockSeconds.store(setting.fixed ? setting.at : setting.offset, std::memory_order_relaxed);
}

namespace {

constexpr int64_t kDay = 86400;
// The probe's step: no zone changes its offset twice within an hour.
constexpr int64_t kProbeStep = 3600;
// A thread probes again this long before its span's probe limit.
constexpr int64_t kProbeMargin = 2 * kDay;
constexpr uint64_t kZoneCheckMicro = 1000000;
constexpr const char* kZoneFile = "/etc/localtime";

// Bumped by SRefreshLocalZone; each thread's zone compares it with the one it saw.
std::atomic<uint32_t> g_ZoneGeneration{0};

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct SCivilDate {
    int64_t year, month, day;
};

SCivilDate CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (month <= 2), month, doy - (153 * mp + 2) / 5 + 1};
}

// What glibc tells of the zone at t; called under g_ZoneLock.
struct SZoneAt {
    long offset;
    int isdst;
    bool operator==(const SZoneAt&) const = default;
};

SZoneAt ZoneAt(int64_t t, struct tm* fields = nullptr) {
    struct tm tmv {};
    const time_t at = time_t(t);
    localtime_r(&at, &tmv);
    if (fields != nullptr) *fields = tmv;
    return {tmv.tm_gmtoff, tmv.tm_isdst > 0 ? 1 : 0};
}

// The first moment in (same, differs] whose zone differs from base.
int64_t FirstChange(int64_t same, int64_t differs, const SZoneAt& base) {
    while (differs - same > 1) {
        const int64_t mid = same + (differs - same) / 2;
        (ZoneAt(mid) == base ? same : differs) = mid;
    }
    return differs;
}

// The last moment in [differs, same) whose zone differs from base.
int64_t LastChange(int64_t differs, int64_t same, const SZoneAt& base) {
    while (same - differs > 1) {
        const int64_t mid = differs + (same - differs) / 2;
        (ZoneAt(mid) == base ? same : differs) = mid;
    }
    return differs;
}

// The zone as this thread last looked at it, and the span it probed.
struct SThreadZone {
    SLocalZone zone;
    bool probed = false;
    uint32_t generation = 0;
    uint64_t checkedAt = 0;  // monotonic microseconds
    uint64_t tz = 0;         // TZ's text hashed, 0 when unset; kept trivial to outlive other thread data
    struct stat file {};
    bool hasFile = false;

    // FNV-1a of TZ's text, never 0.
    static uint64_t HashTz(const char* text) {
        if (text == nullptr) return 0;
        uint64_t h = 14695981039346656037ull;
        for (; *text != '\0'; ++text) h = (h ^ uint8_t(*text)) * 1099511628211ull;
        return h | 1;
    }

    // Whether TZ or the zone file differ from what was seen, remembering what is seen now.
    bool ZoneChanged() {
        const uint64_t seenTz = HashTz(getenv("TZ"));
        bool changed = seenTz != tz;
        tz = seenTz;
        struct stat seen {};
        const bool has = stat(kZoneFile, &seen) == 0;
        changed = changed || has != hasFile ||
                  (has && (seen.st_dev != file.st_dev || seen.st_ino != file.st_ino ||
                           seen.st_size != file.st_size || seen.st_mtim.tv_sec != file.st_mtim.tv_sec ||
                           seen.st_mtim.tv_nsec != file.st_mtim.tv_nsec));
        hasFile = has;
        file = seen;
        return changed;
    }

    const SLocalZone& Current() {
        const uint32_t seen = g_ZoneGeneration.load(std::memory_order_acquire);
        const uint64_t micro = MonotonicMicro(CLOCK_MONOTONIC_COARSE);
        if (probed && seen == generation && micro - checkedAt < kZoneCheckMicro) return zone;
        checkedAt = micro;
        const bool changed = ZoneChanged() || seen != generation || !probed;
        generation = seen;
        // The span lies around the game's present, which the conversions are asked about.
        const int64_t now = int64_t(SGetTime());
        if (changed || now < zone.From() || now >= zone.To() ||
            (zone.EndsAtProbeLimit() && now + kProbeMargin >= zone.To())) {
            zone.Probe(time_t(now));
            probed = true;
        }
        return zone;
    }
};

thread_local SThreadZone t_Zone;

}  // namespace

void SLocalZone::Probe(time_t around) {
    std::lock_guard<std::mutex> hold(g_ZoneLock);
    tzset();
    const int64_t at = int64_t(around);
    struct tm fields {};
    const SZoneAt base = ZoneAt(at, &fields);
    m_Offset = int32_t(base.offset);
    m_IsDst = base.isdst;
    snprintf(m_Abbr, sizeof m_Abbr, "%s", fields.tm_zone != nullptr ? fields.tm_zone : "");
    m_ProbeEnd = at + kProbeDays * kDay;
    m_To = m_ProbeEnd;
    for (int64_t t = at; t < m_ProbeEnd;) {
        const int64_t next = std::min(t + kProbeStep, m_ProbeEnd);
        if (!(ZoneAt(next) == base)) {
            m_To = FirstChange(t, next, base);
            break;
        }
        t = next;
    }
    m_From = at - kProbeDays * kDay;
    for (int64_t t = at; t > m_From;) {
        const int64_t prev = std::max(t - kProbeStep, m_From);
        if (!(ZoneAt(prev) == base)) {
            m_From = LastChange(prev, t, base) + 1;
            break;
        }
        t = prev;
    }
    // A zone whose fields are not its offset added to the time (one that counts leap
    // seconds) converts through glibc only.
    struct tm mine {};
    Fill(at + m_Offset, mine);
    m_Arithmetic = mine.tm_year == fields.tm_year && mine.tm_yday == fields.tm_yday &&
                   mine.tm_hour == fields.tm_hour && mine.tm_min == fields.tm_min &&
                   mine.tm_sec == fields.tm_sec;
}

void SLocalZone::Fill(int64_t local, struct tm& out) const {
    const int64_t days = FloorDiv(local, kDay);
    const int64_t seconds = local - days * kDay;
    const SCivilDate date = CivilFromDays(days);
    out.tm_year = int(date.year - 1900);
    out.tm_mon = int(date.month - 1);
    out.tm_mday = int(date.day);
    out.tm_hour = int(seconds / 3600);
    out.tm_min = int(seconds / 60 % 60);
    out.tm_sec = int(seconds % 60);
    out.tm_wday = int(days - FloorDiv(days + 4, 7) * 7 + 4);  // 1970-01-01 was a Thursday
    out.tm_yday = int(days - DaysFromCivil(date.year, 1, 1));
    out.tm_isdst = m_IsDst;
    out.tm_gmtoff = m_Offset;
    out.tm_zone = m_Abbr;
}

bool SLocalZone::LocalTime(time_t t, struct tm& out) const {
    if (!m_Arithmetic || int64_t(t) < m_From || int64_t(t) >= m_To) return false;
    Fill(int64_t(t) + m_Offset, out);
    return true;
}

bool SLocalZone::MakeLocalTime(struct tm& tmv, time_t& out) const {
    if (!m_Arithmetic || (tmv.tm_isdst >= 0 && (tmv.tm_isdst > 0 ? 1 : 0) != m_IsDst)) return false;
    const int64_t years = FloorDiv(tmv.tm_mon, 12);
    const int64_t days = DaysFromCivil(1900 + int64_t(tmv.tm_year) + years, tmv.tm_mon - years * 12 + 1, 1) +
                         int64_t(tmv.tm_mday) - 1;
    const int64_t local = days * kDay + int64_t(tmv.tm_hour) * 3600 + int64_t(tmv.tm_min) * 60 + tmv.tm_sec;
    const int64_t at = local - m_Offset;
    if (at - kDay < m_From || at + kDay >= m_To) return false;
    Fill(local, tmv);
    out = time_t(at);
    return true;
}

void SRefreshLocalZone() {
    g_ZoneGeneration.fetch_add(1, std::memory_order_acq_rel);
}

void SLocalTime(time_t t, struct tm& out) {
    if (t_Zone.Current().LocalTime(t, out)) return;
    std::lock_guard<std::mutex> hold(g_ZoneLock);
    localtime_r(&t, &out);
}

time_t SMakeLocalTime(struct tm& tmv) {
    time_t at = 0;
    if (t_Zone.Current().MakeLocalTime(tmv, at)) return at;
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
