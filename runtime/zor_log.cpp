/*
 * Collects text in memory and writes it to the log file when the line is ended, behind a time
 * stamp or an equally wide gap. Formatted output and the end-of-line operator both finish in
 * EndLine, which writes, flushes and empties the collected text.
 */
#include "runtime/zor_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/zor_time.h"

namespace {

constexpr char kStampGap[] = "                   ";  // as wide as "YYYY-MM-DD hh:mm:ss"
constexpr char kArrow[] = " -> ";

}  // namespace

namespace {

// Number 0 is the current log itself, so a.log stays a.log while number 2 gives a.log.2.
std::string Kept(const std::string& path, int n) {
    return n == 0 ? path : path + "." + std::to_string(n);
}

// path.4 to path.5, ..., path to path.1: a missing file is no gap, the next moves on anyway.
void KeepEarlierFiles(const std::string& path) {
    // Runs from the highest number down, so each name has been moved on before the next older
    // start's file takes it.
    for (int n = SLog::kKeptLogs - 1; n >= 0; --n)
        std::rename(Kept(path, n).c_str(), Kept(path, n + 1).c_str());
}

}  // namespace

SLog::SLog(const char* path) : SStrOutput(0) {
    if (path == nullptr) return;
    // Must come before the open, which would truncate the previous start's log.
    KeepEarlierFiles(path);
    m_File.open(path, std::ios::out | std::ios::trunc);
}

uint32_t SLog::ToDevice(const char* data, uint32_t len) {
    return m_Enabled ? SStrOutput::ToDevice(data, len) : 0;
}

void SLog::Out(const char*) {}

void SLog::Out(const std::string&) {}

void SLog::OutFormat(const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
    EndLine(0);
}

SOutput& SLog::operator<<(SOEndl e) {
    EndLine(e.flag);
    return *this;
}

void SLog::EndLine(int32_t flag) {
    if (!m_Enabled) return;
    char stamp[32];
    if (flag == 0)
        SFormatNow(stamp, sizeof(stamp));
    else
        snprintf(stamp, sizeof(stamp), "%s", kStampGap);
    m_File << stamp << kArrow << m_Text << '\n';
    m_File.flush();
    m_Text.clear();
}
