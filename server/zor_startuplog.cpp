#include "server/zor_startuplog.h"

#include <memory>
#include <mutex>

#include "runtime/zor_log.h"
#include "server/zor_globalservices.h"

namespace {

std::mutex g_StartupLogLock;
std::unique_ptr<SLog> g_StartupLog;

}  // namespace

void SOpenStartupLog(const char* path) {
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    g_StartupLog = std::make_unique<SLog>(path);
    g_StartupLog->SetEnabled(true);
}

void SCloseStartupLog() {
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    g_StartupLog.reset();
}

void SWriteStartupLog(const char* text) {
    if (text == nullptr || *text == '\0') return;
    SGlobalServices* bridge = SGetGlobalService();
    if (bridge->IsLinked()) {
        bridge->SendLog(1, text, 1);
        return;
    }
    SWriteStartupLogFile(text);
}

void SWriteStartupLogFile(const char* text) {
    if (text == nullptr || *text == '\0') return;
    std::lock_guard<std::mutex> hold(g_StartupLogLock);
    if (g_StartupLog) *g_StartupLog << text << SOEndl();
}
