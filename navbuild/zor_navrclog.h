// The build log and the build times of the navigation builder: one process-wide message
// log (SRCLog, installed by the editor) and one process-wide record of stage times
// (SRCBuildTimes, installed by the tile build). Both are optional: a stage that finds none
// installed reports nothing. The globals are plain and unlocked; the builder runs on the
// one thread of its host.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <new>

// Category byte of a log message.
enum SRCLogCategory : uint8_t {
    SRC_LOG_PROGRESS = 1,  // progress and information
    SRC_LOG_WARNING = 2,   // a stage goes on
    SRC_LOG_ERROR = 3,     // a stage fails
};

// Up to kMaxMessages messages in a fixed text pool. Each record is the category byte, the
// text and its terminating zero; a message points at its category byte. A message longer
// than the space left is stored cut, and since the pool counts its full length no message
// after it is stored until the log is cleared.
class SRCLog {
public:
    static constexpr int kMaxMessages = 1000;
    static constexpr int kTextPoolSize = 8000;

    SRCLog();
    // Uninstalls this log when it is the installed one.
    ~SRCLog();
    SRCLog(const SRCLog&) = delete;
    SRCLog& operator=(const SRCLog&) = delete;

    void Log(SRCLogCategory category, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void LogV(SRCLogCategory category, const char* format, va_list args)
        __attribute__((format(printf, 3, 0)));

    int GetMessageCount() const { return m_MessageCount; }
    // The text of message i (one byte after its record's start); i must be below the count.
    const char* GetMessageText(int i) const { return m_Messages[i] + 1; }
    SRCLogCategory GetMessageCategory(int i) const { return static_cast<SRCLogCategory>(m_Messages[i][0]); }
    int GetTextPoolSize() const { return m_TextPoolSize; }
    // Empties the log: the next message is stored at the start of the pool.
    void Clear() {
        m_MessageCount = 0;
        m_TextPoolSize = 0;
    }

private:
    const char* m_Messages[kMaxMessages];
    int m_MessageCount = 0;
    char m_TextPool[kTextPoolSize];
    int m_TextPoolSize = 0;  // may pass kTextPoolSize after a cut message, which blocks the rest
};

// Build-time counters, by stage.
enum SRCTimeCounter {
    SRC_TIME_RASTERIZE = 0,
    SRC_TIME_COMPACT = 1,
    SRC_TIME_CONTOURS = 2,
    SRC_TIME_CONTOUR_FLAGS = 3,
    SRC_TIME_CONTOUR_TRACE = 4,
    SRC_TIME_FILTER_LEDGE = 5,
    SRC_TIME_FILTER_LOW_HEIGHT = 6,
    SRC_TIME_POLYMESH = 8,
    SRC_TIME_ERODE = 9,
    SRC_TIME_DISTANCE_FIELD = 10,
    SRC_TIME_DISTANCE = 11,
    SRC_TIME_DISTANCE_BLUR = 12,
    SRC_TIME_REGIONS = 13,
    SRC_TIME_REGIONS_WATERSHED = 14,
    SRC_TIME_REGIONS_EXPAND = 15,
    SRC_TIME_REGIONS_FLOOD = 16,
    SRC_TIME_REGIONS_FILTER = 17,
    SRC_TIME_DETAIL_MESH = 18,
    SRC_TIME_MERGE_POLYMESH = 19,
    SRC_TIME_MERGE_DETAIL_MESH = 20,
    SRC_TIME_COUNTERS = 21,
};

// Elapsed microseconds per stage, added to by each stage. A record uninstalls itself when
// it goes away, so no stage timer writes through a freed one.
struct SRCBuildTimes {
    ~SRCBuildTimes();
    uint32_t counters[SRC_TIME_COUNTERS] = {};
};

void SRCSetLog(SRCLog* log);
SRCLog* SRCGetLog();
void SRCSetBuildTimes(SRCBuildTimes* times);
SRCBuildTimes* SRCGetBuildTimes();

// Time stamps and their distance in microseconds. The builder keeps no clock, so both
// answer 0 and the counters keep their values.
long long SRCGetPerformanceTimer();
int SRCGetDeltaTimeUsec(long long start, long long end);

// Logs one message to the installed log, if any.
void SRCLogf(SRCLogCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// A new array of n elements, each fill; null, with "<stage>: Out of memory '<name>'
// (<shown>)." logged, when it cannot be allocated.
template <typename T>
T* SRCNewArray(size_t n, T fill, const char* stage, const char* name, int shown,
               SRCLogCategory category = SRC_LOG_ERROR) {
    T* p = new (std::nothrow) T[n];
    if (!p) {
        SRCLogf(category, "%s: Out of memory '%s' (%d).", stage, name, shown);
        return nullptr;
    }
    std::fill(p, p + n, fill);
    return p;
}

// Frees an array of a stage's record and clears its pointer.
template <typename T>
void SRCDeleteArray(T*& p) {
    delete[] p;
    p = nullptr;
}

// Times one stage from construction to destruction into counter of the installed record.
class SRCStageTimer {
public:
    explicit SRCStageTimer(SRCTimeCounter counter) : m_Counter(counter), m_Start(SRCGetPerformanceTimer()) {}
    ~SRCStageTimer();
    SRCStageTimer(const SRCStageTimer&) = delete;
    SRCStageTimer& operator=(const SRCStageTimer&) = delete;

private:
    SRCTimeCounter m_Counter;
    long long m_Start;
};
