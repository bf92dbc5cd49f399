// The process-wide build log and build-times record, and the stage timer.
#include "navbuild/zor_navrclog.h"

#include <cstdio>

namespace {

SRCLog* g_Log = nullptr;
SRCBuildTimes* g_Times = nullptr;

}  // namespace

SRCLog::SRCLog() = default;

SRCLog::~SRCLog() {
    if (g_Log == this) g_Log = nullptr;
}

void SRCLog::Log(SRCLogCategory category, const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogV(category, format, args);
    va_end(args);
}

void SRCLog::LogV(SRCLogCategory category, const char* format, va_list args) {
    const int left = kTextPoolSize - m_TextPoolSize;
    if (m_MessageCount >= kMaxMessages || left < 2) return;
    char* record = m_TextPool + m_TextPoolSize;
    record[0] = static_cast<char>(category);
    record[1] = 0;  // a text cut to nothing still ends
    const int length = std::vsnprintf(record + 1, static_cast<size_t>(left - 2), format, args);
    // An empty text keeps its two bytes too, so the next message does not overwrite it.
    if (length >= 0) m_TextPoolSize += length + 2;
    m_Messages[m_MessageCount++] = record;
}

SRCBuildTimes::~SRCBuildTimes() {
    if (g_Times == this) g_Times = nullptr;
}

void SRCSetLog(SRCLog* log) {
    g_Log = log;
}

SRCLog* SRCGetLog() {
    return g_Log;
}

void SRCSetBuildTimes(SRCBuildTimes* times) {
    g_Times = times;
}

SRCBuildTimes* SRCGetBuildTimes() {
    return g_Times;
}

long long SRCGetPerformanceTimer() {
    return 0;
}

int SRCGetDeltaTimeUsec(long long, long long) {
    return 0;
}

void SRCLogf(SRCLogCategory category, const char* format, ...) {
    if (!g_Log) return;
    va_list args;
    va_start(args, format);
    g_Log->LogV(category, format, args);
    va_end(args);
}

SRCStageTimer::~SRCStageTimer() {
    if (g_Times) {
        g_Times->counters[m_Counter] +=
            static_cast<uint32_t>(SRCGetDeltaTimeUsec(m_Start, SRCGetPerformanceTimer()));
    }
}
