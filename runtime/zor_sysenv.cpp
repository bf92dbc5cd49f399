#include "runtime/zor_sysenv.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/zor_stream.h"
#include "runtime/zor_strutil.h"
#include "runtime/zor_sysinfo.h"

SSigHandler SSetupSigHandler(int sig, SSigHandler handler) {
    struct sigaction action {};
    struct sigaction previous {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(sig, &action, &previous) != 0) return nullptr;
    return previous.sa_handler;
}

SSigHandler SSetupCHILDSignal(SSigHandler handler) {
    return SSetupSigHandler(SIGCHLD, handler);
}

SSigHandler SSetupKILLSignal(SSigHandler handler) {
    return SSetupSigHandler(SIGTERM, handler);
}

SSigHandler SSetupURGSignal(SSigHandler handler) {
    return SSetupSigHandler(SIGURG, handler);
}

namespace {

// Lifts the soft limit of resource towards want, never above the hard limit and never
// down (RLIM_INFINITY is the largest value, so plain comparisons order the limits).
bool RaiseSoftLimit(int resource, rlim_t want, rlim_t* now) {
    struct rlimit limit;
    if (getrlimit(resource, &limit) != 0) return false;
    rlim_t target = want < limit.rlim_max ? want : limit.rlim_max;
    if (limit.rlim_cur < target) {
        limit.rlim_cur = target;
        if (setrlimit(resource, &limit) != 0) return false;
    }
    *now = limit.rlim_cur;
    return true;
}

}  // namespace

bool SEnableCoreDump() {
    rlim_t now;
    return RaiseSoftLimit(RLIMIT_CORE, RLIM_INFINITY, &now);
}

bool SDebugDump(const char*, const char*, void*) {
    return SEnableCoreDump();
}

bool SSetMaxOFCount(uint32_t n) {
    rlim_t now;
    return RaiseSoftLimit(RLIMIT_NOFILE, n, &now) && now >= n;
}

int SGetLastError() {
    return errno;
}

void SSetLastError(int e) {
    errno = e;
}

char* SGetErrorDesc(int e, char* buf, size_t len) {
    if (buf == nullptr || len == 0) return buf;
    char text[256];
    const char* desc = strerror_r(e, text, sizeof(text));  // GNU form: may return a static text
    SStrCopyCut(buf, len, desc, strlen(desc));
    return buf;
}

int SBacktrace(char lines[][ZOR_BACKTRACE_LINE]) {
    if (lines == nullptr) return 0;
    void* frames[ZOR_BACKTRACE_FRAMES];
    int count = backtrace(frames, ZOR_BACKTRACE_FRAMES);
    char** symbols = backtrace_symbols(frames, count);
    for (int i = 0; i < count; ++i) {
        if (symbols != nullptr) {
            SStrCopyCut(lines[i], ZOR_BACKTRACE_LINE, symbols[i], strlen(symbols[i]));
        } else {
            snprintf(lines[i], ZOR_BACKTRACE_LINE, "%p", frames[i]);
        }
    }
    free(symbols);
    return count;
}

void STraceDebugString(const char* text) {
    if (text != nullptr) fputs(text, stdout);
    fflush(stdout);
}

void SAssertPrint(SOutput& out, const char* expression, const char* file, uint32_t line) {
    out.OutFormat("Zorath Assert: %s [File:%s] [Line: %u]", expression != nullptr ? expression : "",
                  file != nullptr ? file : "", line);
}

int32_t SParseTracerPid(const char* statusText) {
    const char* line = SFindLine(statusText, "TracerPid:");
    int pid = 0;
    if (line == nullptr || sscanf(line, "%*[^:]:%d", &pid) != 1 || pid < 0) return 0;
    return pid;
}

bool SDebugBreak() {
    char status[4096];
    uint32_t size = sizeof status;
    if (!SCacheProcFile("/proc/self/status", status, size) || SParseTracerPid(status) == 0) return false;
    raise(SIGTRAP);
    return true;
}
