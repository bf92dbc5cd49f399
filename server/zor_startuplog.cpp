/*
 * Keeps two separate outputs for start-up messages: a log file guarded by g_StartupLogLock and a
 * report descriptor guarded by g_ReportLock. SWriteStartupFailure feeds both, one after the other,
 * so the two locks are not held together. The atomic flags g_Failed and g_Ready record the outcome
 * and are read without a lock.
 */
#include "server/zor_startuplog.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/zor_log.h"
#include "server/zor_globalservices.h"

namespace {

std::mutex g_StartupLogLock;
std::unique_ptr<SLog> g_pStartupLogFile;

std::mutex g_ReportLock;
int g_ReportFd = STDERR_FILENO;
std::atomic<bool> g_Failed{false};
std::atomic<bool> g_Ready{false};

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        // write may take only part of the data, so the loop goes on from the first unsent byte.
        ssize_t n = write(fd, data, length);
        if (n <= 0) return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

}  // namespace

void SOpenStartupLog(const char* path) {
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    g_pStartupLogFile = std::make_unique<SLog>(path);
    g_pStartupLogFile->SetEnabled(true);
}

void SCloseStartupLog() {
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    g_pStartupLogFile.reset();
}

void SWriteStartupLog(const char* text) {
    if (text == nullptr || *text == '\0') return;
    SGetGlobalService()->SendLog(1, text, 1);  // nothing unless the bridge is linked
    SWriteStartupLogFile(text);
}

void SWriteStartupLogFile(const char* text) {
    if (text == nullptr || *text == '\0') return;
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    if (g_pStartupLogFile) *g_pStartupLogFile << text << SOEndl();
}

void SNoteStartupFailure(const char* text) {
    if (g_Ready.load()) return;
    // Set before the text is tested, so even an empty text marks start-up as failed.
    g_Failed.store(true);
    if (text == nullptr || *text == '\0') return;
    std::string line = std::string("zorsvr: ") + text;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    line += '\n';
    std::lock_guard<std::mutex> hold(g_ReportLock);
    if (g_ReportFd >= 0) WriteAll(g_ReportFd, line.data(), line.size());
}

void SWriteStartupFailure(const char* text) {
    SWriteStartupLog(text);
    SNoteStartupFailure(text);
}

bool SStartupFailed() {
    return g_Failed.load();
}

void SNoteServerReady() {
    // Set before the report ends, so later failure notes return at once.
    g_Ready.store(true);
    SEndStartupReport();
}

void SEndStartupReport() {
    std::lock_guard<std::mutex> hold(g_ReportLock);
    // Standard error is never closed here; a second call also stops at this test, so the ready
    // byte goes out once.
    if (g_ReportFd < 0 || g_ReportFd == STDERR_FILENO) return;
    WriteAll(g_ReportFd, &kStartupReadyByte, 1);
    close(g_ReportFd);
    g_ReportFd = STDERR_FILENO;
}

bool SServerReady() {
    return g_Ready.load();
}

void SSetStartupReportFd(int fd) {
    std::lock_guard<std::mutex> hold(g_ReportLock);
    g_ReportFd = fd;
}
