#include "runtime/zor_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/zor_time.h"

namespace {

constexpr char kStampGap[] = "                   ";  // as wide as "YYYY-MM-DD hh:mm:ss"
constexpr char kArrow[] = " -> ";

}  // namespace

SLog::SLog(const char* path) : SStrOutput(0) {
    if (path != nullptr) m_File.open(path, std::ios::out | std::ios::trunc);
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
