// Process environment and diagnostics: signal handlers, the core-file and open-file
// limits, the thread's error number and its text, call-stack capture and debug output.
// Error numbers are per thread; handlers and limits are process-wide and set during
// start-up only. Everything else is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

using SSigHandler = void (*)(int);

// Installs handler for sig; the previous handler, or null on failure.
SSigHandler SSetupSigHandler(int sig, SSigHandler handler);
// The same for a child's end (SIGCHLD), a request to terminate (SIGTERM, the kill command's
// signal: SIGKILL itself cannot be caught) and urgent socket data (SIGURG).
SSigHandler SSetupCHILDSignal(SSigHandler handler);
SSigHandler SSetupKILLSignal(SSigHandler handler);
SSigHandler SSetupURGSignal(SSigHandler handler);

// Raises the soft core-file size limit as far as the hard limit allows (unlimited when
// the hard limit is); never lowers a limit. Best effort: false only when the limit cannot
// be read or set.
bool SEnableCoreDump();
// Crash dumps are core files: SEnableCoreDump. The arguments are not used.
bool SDebugDump(const char* path, const char* name, void* callback);
// Raises the soft open-file limit to n, at most to the hard limit; never lowers either.
// True when the soft limit is now at least n.
bool SSetMaxOFCount(uint32_t n);

// The calling thread's error number (the system's, or a code a runtime call left there).
int SGetLastError();
void SSetLastError(int e);
// The system's text for error e, cut to len bytes with the terminator; returns buf.
char* SGetErrorDesc(int e, char* buf, size_t len);

constexpr int ZOR_BACKTRACE_FRAMES = 10;
constexpr size_t ZOR_BACKTRACE_LINE = 256;
// Up to ZOR_BACKTRACE_FRAMES frames of the calling thread's stack, one symbolised line
// per frame (cut and terminated); the number of lines written.
int SBacktrace(char lines[][ZOR_BACKTRACE_LINE]);

// Writes text as it stands to standard output and flushes.
void STraceDebugString(const char* text);
// No debugger integration: always false.
inline bool SIsDebuging() {
    return false;
}

class SOutput;
// Writes "Zorath Assert: <expression> [File:<file>] [Line: <line>]" to out.
void SAssertPrint(SOutput& out, const char* expression, const char* file, uint32_t line);

// Stops in the debugger with a breakpoint trap when one is tracing the process; true then.
// Without a tracer the trap would end the process, so nothing happens and the result is false.
bool SDebugBreak();
// The tracer's process id from the text of /proc/<pid>/status; 0 when none.
int32_t SParseTracerPid(const char* statusText);
