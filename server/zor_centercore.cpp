/*
 * Drives the server from start to exit on one thread: CoreProc runs Init, StartupLoop, Breathe,
 * ShutdownLoop and Unit in that order. A failure in Init ends the run at once, while a later one
 * only raises the quit flag, so that Breathe returns at its first check and the regular shutdown
 * still stops what was started. Routine pumps world messages, database results and timed tasks,
 * both in Breathe and while ShutdownLoop waits for the worlds. Worlds are numbered from 1, the
 * same as their runner index, because runner 0 is the center's own.
 */
#include "server/zor_centercore.h"

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "db/zor_dbprocs.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptremotedbg.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_globalservices.h"
#include "server/zor_logingate.h"
#include "server/zor_runnerloger.h"
#include "server/zor_runnermgr.h"
#include "server/zor_scriptapi.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"

SCenterCore* g_CenterCore = nullptr;

namespace {

constexpr int32_t kPrepareBuffer = 8192;

IRunner* WorldRunner(uint32_t w) {
    IRunnerMgr* mgr = g_RunnerMgr;
    return mgr != nullptr ? mgr->GetRunner(w) : nullptr;
}

// The address and port the client listener binds, as a client would dial it.
std::string GateAddress(const SGateSettings& gate) {
    return (gate.bindIp.empty() ? std::string("0.0.0.0") : gate.bindIp) + ":" +
           std::to_string(gate.port & 0xFFFF);
}

}  // namespace

SCenterCore::SCenterCore(int32_t worldNum)
    : SServerCore(ZOR_CORE_CENTER), m_WorldNum(worldNum), m_OwnCfgList(SCreateCenterCfgList()) {
    // The base class gets a plain pointer; m_OwnCfgList keeps the ownership.
    SetCfgList(m_OwnCfgList.get());
}

SCenterCore::~SCenterCore() {
    // Covers the path where Init failed and CoreProc returned without calling Unit.
    Release();
}

// The format receives "Center" and number in that order. A format without conversions ignores
// both, so fixed texts and "%s ...:%d" texts go through the same call. Text beyond 255 characters
// is cut.
bool SCenterCore::Log(const char* format, int32_t number, SSysDbgLogEvent event, SSysDbgLogLevel level) {
    char text[256];
    snprintf(text, sizeof text, format, "Center", number);
    m_Loger.SysDbgLog(text, event, level, kSysLogNoDb);
    return false;
}

bool SCenterCore::Fail(const char* format, int32_t number, const char* cause) {
    char text[256];
    snprintf(text, sizeof text, format, "Center", number);
    std::string line = text;
    // The cause is appended outside the fixed buffer, so a long script or system error is not cut
    // at 255 characters.
    if (cause != nullptr && *cause != '\0') line += std::string(": ") + cause;
    m_Loger.SysDbgLog(line.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    SWriteStartupFailure(line.c_str());
    return false;
}

void SCenterCore::RefreshClock() {
    g_SysTime.store(static_cast<uint32_t>(SGetTime()), std::memory_order_relaxed);
}

void SCenterCore::CoreProc(const std::atomic<uint32_t>* stopFlag) {
    // No world runner has been started yet, so there is nothing for the shutdown loops to wait
    // for.
    if (!Init()) return;
    StartupLoop(stopFlag);
    Breathe(stopFlag);
    ShutdownLoop();
    Unit();
}

bool SCenterCore::Init() {
    RefreshClock();
    if (!InitDBProcs(g_CoreDBConfig.service, g_CoreDBConfig.settings)) {
        // The center's logger does not exist yet: the failure goes to the start-up log.
        uint32_t error = 0;
        // Zeroed so that the message below stays well formed, with error 0 and an empty cause,
        // when there is no database service to ask.
        char cause[512] = {};
        if (IDBService* service = g_CoreDBConfig.service) {
            service->GetCnnError(error);
            service->GetCnnErrorText(cause, sizeof cause);
        }
        char text[640];
        snprintf(text, sizeof text, "Center DB Init failed %u: %s", error, cause);
        SWriteStartupFailure(text);
        return false;
    }
    SDBInitData(nullptr, 0, -1);
    if (m_Loger.Init() == 0) {
        SWriteStartupFailure("Center Loger Init failed: ./svrrunnig.log cannot be written");
        return false;
    }
    Log("%s Loger Init Suc");
    m_EfStat.Init();
    m_ScriptEnv = SCreateScriptEnv("Center", 1);
    if (m_ScriptEnv == nullptr) return Fail("Center ScriptEnv init failed");
    m_ScriptEnv->ResetCurPrinter(&m_ScriptPrinter);
    std::string cause;
    // The bindings are exported before center.lua runs, so the script finds them while it is being
    // loaded.
    if (tolua_zor_center_all_open(m_ScriptEnv->GetState()) == 0)
        return Fail("Center Script ExportLib failed");
    if (!SDoScriptFile(m_ScriptEnv, kCenterScript, cause))
        return Fail("Center Script ExportLib failed", 0, cause.c_str());
    if (g_ScriptDbgSvr != nullptr && g_ScriptDbgSvr->IsStarted()) m_ScriptEnv->EnableDebug(g_ScriptDbgSvr);
    m_Compressor = SCreateMiniLzoCompressor();
    if (m_Compressor == nullptr) return Fail("Center Compressor Init failed");
    Log("%s Compress Init Suc");
    if (!m_Communication.Init()) return Fail("Center Communication init failed");
    Log("%s Communication Init Suc");
    if (m_OwnCfgList->Init() == 0) return Fail("Center ConfigList init failed");
    Log("%s Config Init Suc");
    if (!m_ModuleMgr.Init()) return Fail("Center Module init failed");
    Log("%s Module Init Suc");
    // Comes last, after center.lua and the Init of the modules have run. A live update switches
    // modification on again just around its own command.
    if (!m_ScriptEnv->EnableGlobalDataModify(0)) return Fail("Center Script Modify rule failed");
    Log("%s Init Suc");
    return true;
}

bool SCenterCore::IsWorldRunning(uint32_t w) const {
    IRunner* runner = WorldRunner(w);
    return runner != nullptr && runner->IsRunning();
}

uint32_t SCenterCore::FindDeadWorld() const {
    for (uint32_t w = 1; w <= static_cast<uint32_t>(m_WorldNum); ++w) {
        const SC2WMessager* messager = m_Communication.GetMessager(w);
        // A world that is not ready but still runs is merely slow. Both conditions together mean
        // that it can no longer become ready.
        if (messager->GetFrameState() != kWorldStateReady && !IsWorldRunning(w)) return w;
    }
    return 0;
}

bool SCenterCore::AreWorldsDone() const {
    for (uint32_t w = 1; w <= static_cast<uint32_t>(m_WorldNum); ++w) {
        const SC2WMessager* messager = m_Communication.GetMessager(w);
        // A stopped runner counts as done even without its report, so a world that ended early or
        // never started cannot hold up the shutdown.
        if (messager->GetFrameState() != kWorldStateShutdown && IsWorldRunning(w)) return false;
    }
    return true;
}

void SCenterCore::StartupLoop(const std::atomic<uint32_t>* stopFlag) {
    for (;;) {
        RefreshClock();
        // Modules may be waiting for database replies before they call themselves ready, so
        // results are dispatched on every turn of this wait.
        ProcessDBRet();
        if (m_ModuleMgr.StartupLoop()) break;
        // The quit flag stays down here; Breathe sees the same stop flag, skips its loop and
        // raises it.
        if (stopFlag->load() != 0) return;
        SThreadYield();
    }
    Log("%s InitSelf Suc");
    for (uint32_t w = 1; w <= static_cast<uint32_t>(m_WorldNum); ++w) {
        IRunner* runner = WorldRunner(w);
        if (runner == nullptr || !runner->Startup()) {
            // The log counts worlds from 0: a failure of world 1 is written as "StartupWorld
            // failed:0".
            Fail("%s StartupWorld failed:%d", static_cast<int32_t>(w - 1));
            RequestQuit();  // the worlds started so far are stopped in order
            return;
        }
    }
    Log("%s StartupWorld Suc,WorldNum:%d", m_WorldNum);
    m_Scheduler.Start();
    while (!m_Communication.IsAllWorldStartupReady()) {
        // Taken before the pass: a world that ended has all its reports in its ring by then.
        uint32_t dead = FindDeadWorld();
        if (!SGetGlobalService()->ServiceLoop()) RequestQuit();
        RefreshClock();
        m_Communication.ProcessWorldMsg();
        ProcessDBRet();
        // The state is read again because the pass above may have delivered the missing report. If
        // world 2 reports ready and ends just before the pass, dead is 2, but its state is ready
        // by now and it is not taken for a failed start.
        if (dead != 0 && m_Communication.GetMessager(dead)->GetFrameState() != kWorldStateReady) {
            Fail("%s StartupWorld failed:%d", static_cast<int32_t>(dead - 1));
            RequestQuit();
            return;
        }
        // Either flag ends the wait, and the quit flag is set in both cases, so the gate is never
        // opened for a server that is about to stop.
        if (stopFlag->load() != 0 || IsQuitRequested() != 0) {
            RequestQuit();
            return;
        }
        SThreadYield();
    }
    Log("%s StartupWorld Suc,WorldNum:%d", m_WorldNum);
    // The packs are given up only when the center's modules and every world are ready; earlier, a
    // core still starting could lose them.
    if (IPakfileMgr* paks = SGetGlobalPakfileMgr()) paks->Uninit();
    // The listener's threads inherit the name of the thread that starts them.
    pthread_setname_np(pthread_self(), "zor-net");
    bool gateOpen = m_ModuleMgr.GetLoginGate().OpenGate();
    pthread_setname_np(pthread_self(), "zor-center");
    if (!gateOpen) {
        // Neither logged nor reported as a started server: the quit flag shuts it down.
        const SGateSettings& gate = SGetGateSettings();
        std::string cause = "cannot listen on " + GateAddress(gate) + ": " + strerror(errno);
        Fail("LoginMgr Open Gate failed", 0, cause.c_str());
        RequestQuit();
        return;
    }
    Log("%s OpenGate Suc");
    m_Loger.SysDbgLog(("Center Gate listening on " + GateAddress(SGetGateSettings())).c_str(), kSysLogServer,
                      kSysLevelImportant, kSysLogNoDb);
    // Readiness is announced after the gate has opened, so that whoever waits for it can connect
    // at once.
    SNoteServerReady();
    SGetGlobalService()->SendSvrStartupReady();
    printf("Server Start ready ...\n");
    fflush(stdout);
}

void SCenterCore::Routine() {
    if (!SGetGlobalService()->ServiceLoop()) RequestQuit();
    m_ModuleMgr.GetGCrossSvr().Breathe();
    // Refreshed ahead of the messages, results and timed tasks, so that they do not work with the
    // time of the previous pass.
    RefreshClock();
    m_Communication.ProcessWorldMsg();
    ProcessDBRet();
    m_Scheduler.Breathe(0);
    EffecientStatistic();
}

void SCenterCore::EffecientStatistic() {
    if (m_EfStat.Breathe() == 0) return;
    SStrOutput text;
    text << "Center "
         << " EffecientStat:" << SOEndl();
    m_EfStat.Output(text, -1, 8);
    m_Loger.SysDbgLog(text.GetText().c_str(), kSysLogStat, kSysLevelVerbose, kSysLogNoDb);
}

void SCenterCore::Breathe(const std::atomic<uint32_t>* stopFlag) {
    m_PassReport.SetName("Center");
    while (stopFlag->load() == 0) {
        if (IsQuitRequested() != 0) {
            Log("Center Begin shutdown");
            return;
        }
        // The start is taken before the pass and the turn is closed before the yield, so the time
        // given to other threads there lies outside the turn.
        const uint64_t start = SGetMicroSecondes();
        Routine();
        EndTurn(start, m_ModuleMgr.GetLoginGate().GetPlayersInWorlds());
        SThreadYield();
    }
    // Leaving through the stop flag raises the quit flag as well, so both exits hand the same
    // state to ShutdownLoop.
    RequestQuit();
    Log("Center Begin shutdown");
}

void SCenterCore::ShutdownLoop() {
    printf("Server shutdowning ...\n");
    fflush(stdout);
    ILoginGate& login = m_ModuleMgr.GetLoginGate();
    // Closed before the players are counted down, so that no new ones come in while the loop below
    // waits for zero.
    login.CloseGate();
    uint8_t buffer[kPrepareBuffer];
    int32_t header = SC2WRPCPackHeader("SWorldPrepareShutdown", buffer, kPrepareBuffer);
    // The message has no arguments, so the packed header is all of it. A negative header means
    // that packing failed; the notice is then skipped and the shutdown goes on.
    if (header >= 0) SSendMsgToWorld(kAllWorlds, buffer, static_cast<uint32_t>(header));
    while (login.GetPlayersInWorlds() != 0) {
        // Full passes continue here because departing players still cause world messages and
        // database work that the center has to handle.
        Routine();
        SThreadYield();
    }
    for (uint32_t w = 1; w <= static_cast<uint32_t>(m_WorldNum); ++w) {
        if (IRunner* runner = WorldRunner(w)) runner->Shutdown();
    }
    for (;;) {
        // Taken before the pass that drains the rings, so that a world's last report is read.
        bool done = AreWorldsDone();
        Routine();
        if (done) break;
        SThreadYield();
    }
    SGetGlobalService()->SendShutState();
    m_ModuleMgr.NotifyShutdown();
    // The worlds have stopped, so only the clock and database results are served, which lets
    // modules finish work that waits for a reply. Timed tasks no longer run, so a module has to
    // advance its own work in its ShutdownLoop.
    for (;;) {
        RefreshClock();
        ProcessDBRet();
        if (m_ModuleMgr.ShutdownLoop()) break;
        SThreadYield();
    }
    m_Scheduler.Stop();
}

// The modules go first, while the tables, channel, script environment and logger they may use
// still exist. The config list and database procedures are released here and again through
// Release, so their release must tolerate being repeated.
void SCenterCore::Unit() {
    m_ModuleMgr.Unit();
    m_OwnCfgList->Unit();
    m_Communication.Unit();
    Release();
    m_Loger.Unit();
    UnitDBProcs();
}

// Works on a partly initialised core and may run more than once: the pointers are tested first and
// nulled afterwards, so neither object is released twice.
void SCenterCore::Release() {
    m_OwnCfgList->Unit();
    if (m_ScriptEnv != nullptr) m_ScriptEnv->Release();
    if (m_Compressor != nullptr) m_Compressor->Release();
    m_ScriptEnv = nullptr;
    m_Compressor = nullptr;
    UnitDBProcs();
}

SCenterCore* SGetCenterCore() {
    return g_CenterCore;
}

int32_t SGetWorldNum() {
    return g_CenterCore != nullptr ? g_CenterCore->GetWorldNum() : 0;
}
