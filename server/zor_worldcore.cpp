/*
 * Runs one world from initialisation to release on its runner thread. CoreProc fixes the order:
 * Init builds the services, StartupLoop waits for the modules, Breathe runs the passes, and
 * ShutdownLoop lets the modules finish before Unit takes things down. Center messages, database
 * results and client packets all reach the module manager, and reports to the center travel
 * through the communication's cache. The free functions at the end find the world through the
 * calling thread's current core and do nothing, or return 0, false or null, elsewhere.
 */
#include "server/zor_worldcore.h"

#include <cstdio>
#include <lua.hpp>
#include <string>

#include "runtime/zor_time.h"
#include "script/zor_scriptremotedbg.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"

namespace {

constexpr int32_t kReportBuffer = 10240;
// The frame statistics' slots of the world pass's steps.
constexpr int32_t kStatClientMsg = 0;
constexpr int32_t kStatCenterMsg = 1;
constexpr int32_t kStatDbRet = 2;
constexpr int32_t kStatLogicBreathe = 3;

}  // namespace

SWorldCore::SWorldCore() : SServerCore(ZOR_CORE_WORLD), m_OwnCfgList(SCreateWorldCfgList()) {
    // The base class gets a plain pointer; m_OwnCfgList keeps the ownership.
    SetCfgList(m_OwnCfgList.get());
}

SWorldCore::~SWorldCore() {
    // After a failed Init, CoreProc returns without calling Unit, so this is where the compressor
    // and script environment are released.
    Release();
}

bool SWorldCore::Log(const char* format, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t toDb) {
    char text[256];
    // Each format may hold at most one %s, for the core's name; text beyond 255 characters is cut.
    snprintf(text, sizeof text, format, m_Name);
    m_Loger.SysDbgLog(text, event, level, toDb);
    return false;
}

bool SWorldCore::Fail(const char* format, const std::string& cause) {
    char text[256];
    snprintf(text, sizeof text, format, m_Name);
    std::string line = text;
    // The cause is appended after formatting, so percent signs in a script error stay plain text
    // and a long error is not cut by the buffer.
    if (!cause.empty()) line += ": " + cause;
    m_Loger.SysDbgLog(line.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    SWriteStartupFailure((std::string(m_Name) + " " + line).c_str());
    return false;
}

void SWorldCore::CoreProc(const std::atomic<uint32_t>* stopFlag) {
    if (!Init()) return;
    // If the stop flag rises during start-up, this returns early, Breathe makes no pass, and the
    // shut-down steps below still run.
    StartupLoop(stopFlag);
    Breathe(stopFlag);
    m_ModuleMgr.NotifyShutdown();
    m_Communication.FlushMsgToCenter();
    ShutdownLoop();
    Unit();
}

bool SWorldCore::Init() {
    m_ShutdownPreparing = 0;
    // Comes first because the lines logged by Log and Fail are filled with this name.
    snprintf(m_Name, sizeof m_Name, "World%u", m_WorldId);
    // The lambda lets any step return early and still reach the flush below it.
    bool ok = [this] {
        if (m_Loger.Init() == 0) return false;
        Log("%s Log Init Suc");
        m_Compressor = SCreateMiniLzoCompressor();
        if (m_Compressor == nullptr) return Fail("%s Compressor Init failed");
        Log("%s Compressor Init Suc");
        m_ScriptEnv = SCreateScriptEnv(m_Name, 1);
        if (m_ScriptEnv == nullptr) return Fail("%s ScriptEnv Init failed");
        Log("%s Script Init Suc");
        m_ScriptEnv->ResetCurPrinter(&m_ScriptPrinter);
        if (tolua_zor_world_all_open(m_ScriptEnv->GetState()) == 0)
            return Fail("%s ScriptFuns Export failed");
        std::string cause;
        if (!SDoScriptFile(m_ScriptEnv, kWorldScript, cause))
            return Fail("Center Script ExportLib failed", cause);
        if (g_ScriptDbgSvr != nullptr && g_ScriptDbgSvr->IsStarted())
            m_ScriptEnv->EnableDebug(g_ScriptDbgSvr);
        Log("%s Scriptfiles Init Suc");
        // Fails without a script environment, in which it registers its functions, so it has to
        // follow the environment's creation.
        if (!m_Communication.Init()) return Fail("%s Communication Init failed");
        if (!InitDBProcs(g_CoreDBConfig.service, g_CoreDBConfig.settings)) return false;
        Log("%s DB Init Suc");
        m_EfStat.Init();
        if (m_OwnCfgList->Init() == 0) return Fail("%s Config list Init failed");
        if (!m_ModuleMgr.Init()) return Fail("%s Modules Init failed");
        // Stays behind the script files and the module initialisation, so that they have run
        // before the rule is set.
        if (!m_ScriptEnv->EnableGlobalDataModify(0)) return Fail("%s Script Modify rule failed");
        Log("%s Init Suc");
        return true;
    }();
    // Also after an early failure: the lines queued so far tell the center why.
    m_Communication.FlushMsgToCenter();
    return ok;
}

void SWorldCore::ReportState(uint32_t state) {
    uint8_t buffer[kReportBuffer];
    int32_t header = SW2CRPCPackHeader("SNotiWorldState", buffer, kReportBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buffer + header, kReportBuffer - header);
    if (!packer.PushVal(m_WorldId) || !packer.PushVal(state)) return;
    // This only caches the call. The ready report leaves with a later flush, normally from the
    // first pass; the stopped report needs the explicit flush in Unit.
    SSendMsgToCenter(buffer, static_cast<uint32_t>(header + packer.GetPackedSize()));
}

void SWorldCore::StartupLoop(const std::atomic<uint32_t>* stopFlag) {
    for (;;) {
        // Modules get their database results through this call, so those that wait for data can
        // become ready. Center messages are not taken until the passes begin.
        ProcessDBRet();
        // Tested before the stop flag, so a world that becomes ready in the same turn as the stop
        // still reports ready.
        if (m_ModuleMgr.StartupLoop()) break;
        // A world stopped before it was ready never reports ready.
        if (stopFlag->load() != 0) return;
        SThreadYield();
    }
    ReportState(kWorldReportReady);
    char text[64];
    snprintf(text, sizeof text, "WorldL%u ready \n", m_WorldId);
    m_Loger.SysDbgLog(text, kSysLogStat, kSysLevelImportant, kSysLogToDb);
    m_Scheduler.Start();
}

void SWorldCore::Breathe(const std::atomic<uint32_t>* stopFlag) {
    m_PassReport.SetName(m_Name);
    // The flag is read only between passes, so a pass that has begun runs to its end.
    while (stopFlag->load() == 0) {
        const uint64_t start = SGetMicroSecondes();
        m_EfStat.BeginFrame();
        {
            // Each timer lives in its own block, so its slot is charged with that step alone. The
            // slot numbers do not follow the running order, which is 1, 2, 0, 3.
            const SEfStatContributer timed(kStatCenterMsg);
            m_Communication.ProcessCenterMsg();
        }
        {
            const SEfStatContributer timed(kStatDbRet);
            ProcessDBRet();
        }
        {
            const SEfStatContributer timed(kStatClientMsg);
            m_ModuleMgr.ProcessClientMsgs();
        }
        {
            const SEfStatContributer timed(kStatLogicBreathe);
            m_Scheduler.Breathe(1);
        }
        m_EfStat.EndFrame();
        EndTurn(start, m_ModuleMgr.GetPlayerNum());
        SThreadYield();
    }
}

void SWorldCore::ShutdownLoop() {
    for (;;) {
        // Center messages and database results keep flowing so that the modules can finish their
        // work, while client packets and the scheduler are no longer served. This call also ships
        // cached messages.
        m_Communication.ProcessCenterMsg();
        ProcessDBRet();
        if (m_ModuleMgr.ShutdownLoop()) return;
        SThreadYield();
    }
}

void SWorldCore::Unit() {
    m_ModuleMgr.Unit();
    m_OwnCfgList->Unit();
    m_Loger.Unit();
    UnitDBProcs();
    ReportState(kWorldReportStopped);
    // No pass follows to ship the report. Flushing before Release also means the compressor still
    // exists if the batch is large enough to compress.
    m_Communication.FlushMsgToCenter();
    m_Communication.Unit();
    Release();
}

// Runs twice in a normal life, from Unit and again from the destructor; clearing both pointers
// prevents a second release of the same object.
void SWorldCore::Release() {
    m_OwnCfgList->Unit();
    UnitDBProcs();
    if (m_Compressor != nullptr) m_Compressor->Release();
    if (m_ScriptEnv != nullptr) m_ScriptEnv->Release();
    m_Compressor = nullptr;
    m_ScriptEnv = nullptr;
}

SWorldCore* SGetWorldCore() {
    SServerCore* core = SGetCurServerCore();
    // The type test is what makes the static_cast valid, since a thread's current core may be of
    // another type.
    return core != nullptr && core->GetCoreType() == ZOR_CORE_WORLD ? static_cast<SWorldCore*>(core)
                                                                    : nullptr;
}

uint32_t SGetCurWorldId() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? core->GetWorldId() : 0;
}

void SWorldPrepareShutdown() {
    // Nothing here clears the flag again except the start of Init.
    if (SWorldCore* core = SGetWorldCore()) core->SetShutdownPreparing();
}

bool IsWorldShutdownPreparing() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr && core->IsShutdownPreparing() != 0;
}

bool SProcessPlayerMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    SWorldCommunication* comm = SGetWorldCommunication();
    return comm != nullptr && comm->ProcessPlayerMsg(playerIndex, data, length);
}

bool SSendMsgToPlayer(int32_t playerIndex, const void* data, uint32_t length, uint32_t flags) {
    SWorldCommunication* comm = SGetWorldCommunication();
    return comm != nullptr && comm->SendMsgToPlayer(playerIndex, data, length, flags);
}
