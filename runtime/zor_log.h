// SLog: a text log file. The << operators and Out(format, ...) collect one line; ending it
// with SOEndl writes "YYYY-MM-DD hh:mm:ss -> text" and flushes, so the line is on disk when
// the call returns. Each log starts a new file when it is made; the files of the starts before
// are kept beside it as path.1 (the last) to path.5, so a failed start's cause survives the next
// start. Each log is written by one thread (the start-up log by the start-up thread, the running
// log by the center's).
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "runtime/zor_stream.h"

class SLog : public SStrOutput {
public:
    // Files of earlier starts kept beside the log.
    static constexpr int kKeptLogs = 5;

    // Moves the earlier files on (path to path.1, path.1 to path.2, ...; the oldest is dropped)
    // and opens path anew; a file that cannot be opened loses every line.
    explicit SLog(const char* path);

    // Collects text only while the log is enabled: a disabled log keeps nothing for later.
    uint32_t ToDevice(const char* data, uint32_t len) override;

    using SStrOutput::Out;
    // A plain text or string is not logged: lines come from << or a format with arguments.
    void Out(const char* text) override;
    void Out(const std::string& text) override;
    // Adds the formatted text (cut to 8191 characters) to the line and ends it.
    void OutFormat(const char* format, ...) override __attribute__((format(printf, 2, 3)));

    using SStrOutput::operator<<;
    // Writes the collected line: flag 0 stamps it with the date and time, any other flag with
    // 19 spaces so that a continuation lines up under the text above. Nothing while disabled.
    SOutput& operator<<(SOEndl e) override;

    void SetEnabled(bool on) { m_Enabled = on ? 1 : 0; }
    bool IsEnabled() const { return m_Enabled != 0; }

private:
    void EndLine(int32_t flag);

    std::fstream m_File;
    uint32_t m_Enabled = 1;  // set again by start-up after creating its log
};
