/*
 * Brings the server process up in one fixed sequence and takes it down again. Startup runs its
 * stages one after another: configuration and limits, database, shared tables, network, player
 * pools, script debugger and last the runners, so that globals such as g_SvrStartupCfg,
 * g_DBService and g_NetModule are set before a runner starts. Most failures go through Fail, which
 * writes a line to the start-up log and gives false, and Startup stops at the first one. Shutdown
 * waits for the runners before it releases those globals, so its order matters as much as that of
 * Startup.
 */
#include "server/zor_serverinterface.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "config/zor_logiccfg.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "db/zor_dbservice.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_clocksetting.h"
#include "runtime/zor_inifile.h"
#include "runtime/zor_kernel.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_sysenv.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptremotedbg.h"
#include "server/zor_centercomm.h"
#include "server/zor_centercore.h"
#include "server/zor_centershrdata.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_globalservices.h"
#include "server/zor_logingate.h"
#include "server/zor_playermsg.h"
#include "server/zor_processentry.h"
#include "server/zor_runnermgr.h"
#include "server/zor_servertables.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldcore.h"

IScriptRemoteDbgSvr* g_ScriptDbgSvr = nullptr;

namespace {

constexpr uint32_t kCfgWaitMs = 120000;
constexpr int kCfgPollMs = 10;
// InitRunners gives each world one pair of rings: 31457280 (30 x 1024 x 1024) towards the center
// and 8388608 (8 x 1024 x 1024) back. No packet on either may be larger than kRingPacket.
constexpr uint32_t kToCenterRing = 31457280, kToWorldRing = 8388608, kRingPacket = 16384;

// Owned here as one array while the runners hold pointers to its elements, so it may be deleted
// only once all runners have ended.
SWorldCore* g_WorldCores = nullptr;

int Cfg(int sec, int key) {
    return g_SvrStartupCfg->GetInt(sec, key);
}

const char* CfgStr(int sec, int key) {
    return g_SvrStartupCfg->GetStr(sec, key);
}

// Returns false so that a failing step can log and leave in one statement.
bool Fail(const char* text) {
    SWriteStartupFailure(text);
    return false;
}

// The fixed message, then ": " and the cause, keeping the message's own line end.
bool FailWith(const char* text, const char* cause) {
    std::string line = text;
    bool newline = !line.empty() && line.back() == '\n';
    if (newline) line.pop_back();
    line += ": ";
    line += cause;
    if (newline) line += '\n';
    return Fail(line.c_str());
}

// The game's wall clock from ZOR_CLOCK, set before any core reads it; a setting other than the
// real clock is logged, a bad one refused.
bool InitClock() {
    const char* text = getenv(kClockEnv);
    // Read once, so that the setting is parsed and described against the same moment.
    const time_t now = time(nullptr);
    SClockSetting setting;
    std::string why;
    if (!SParseClockSetting(text, now, setting, why)) return Fail(why.c_str());
    SSetClock(setting);
    // The process clock took the real time at load; no core may see it before the center's
    // first refresh.
    g_SysTime.store(static_cast<uint32_t>(SGetTime()), std::memory_order_relaxed);
    if (!setting.IsReal()) SWriteStartupLog(SDescribeClock(text, setting, now).c_str());
    return true;
}

// The value of a start-up key as the file spells it, for messages; the number read when the
// text is not at hand (a supervisor's delivery).
std::string SpelledValue(int sec, int key, const char* section, const char* name) {
    SIniFile ini;
    char text[128] = {};
    // The file is looked at only without a supervisor; with one, a local file could differ from
    // the values really in use.
    if (!SGetGlobalService()->IsLinked() && ini.Load("./svrstartup.ini") != 0 &&
        ini.GetVal(section, name, "", text, sizeof text) != 0) {
        return text;
    }
    return std::to_string(Cfg(sec, key));
}

// The listener's limits, the pools sized from them and the port: values that cannot work stop
// start-up here, naming the key, instead of failing or overflowing later.
bool CheckNetCfg() {
    struct Range {
        int key;
        const char* name;
        int64_t low, high;
    };
    // Held in 64 bits so that neither the subtraction below nor the comparison with INT64_MIN can
    // overflow, whatever number was configured.
    int64_t maxCon = Cfg(kSecNet, kNetMaxCon);
    // INT64_MIN stands for no lower bound. The queue's upper bound depends on MaxCon: with MaxCon
    // 1000 it is kMaxConnections - 1000, and a negative MaxCon counts as 0. MaxCon comes first in
    // the table, so a MaxCon over its limit is reported itself before it can push the queue's
    // bound below 0.
    const Range ranges[] = {
        {kNetMaxCon, "MaxCon", INT64_MIN, SServer::kMaxConnections},
        {kNetMaxQueue, "MaxQueue", 0, SServer::kMaxConnections - std::max<int64_t>(maxCon, 0)},
        {kNetPort, "Port", 1, 65535},
        {kNetThreadNum, "ThreadNum", INT64_MIN, SServer::kMaxThreads},
    };
    for (const Range& r : ranges) {
        int64_t value = Cfg(kSecNet, r.key);
        if (value >= r.low && value <= r.high) continue;
        std::string cause = std::string("Net.") + r.name + "=" + SpelledValue(kSecNet, r.key, "Net", r.name) +
                            " is refused: ";
        // A queue of 0 or more can fail only through its sum with MaxCon, so the message names the
        // sum; a negative one gets the plain range.
        if (r.key == kNetMaxQueue && value >= 0) {
            cause += "MaxCon + MaxQueue must not pass " + std::to_string(SServer::kMaxConnections);
        } else {
            cause += (r.low == INT64_MIN ? std::string("at most ") : std::to_string(r.low) + "..") +
                     std::to_string(r.high);
        }
        return FailWith("Svr Startup cfg failed.", cause.c_str());
    }
    return true;
}

// The supervisor delivers the configuration over the bridge; until it does, the server says
// what it waits for and still stops on the console's q, a stop signal or the supervisor's stop.
bool WaitForSupervisorCfg() {
    SGlobalServices* bridge = SGetGlobalService();
    uint32_t start = SGetMilliSecondes();
    bridge->StartupLoop();
    if (g_SvrStartupCfg != nullptr) return true;
    const std::string waiting = "Waiting for the start-up configuration from the supervisor on bridge " +
                                bridge->GetBridgeName() + " (at most " + std::to_string(kCfgWaitMs / 1000) +
                                " s; q, SIGTERM or the supervisor's stop ends it)";
    SWriteStartupLog(waiting.c_str());
    printf("%s\n", waiting.c_str());
    // Without the flush the line could stay in the buffer during the wait when the output is not a
    // terminal.
    fflush(stdout);
    SConsoleLines lines;
    bool input = true;
    while (g_SvrStartupCfg == nullptr) {
        if (bridge->IsStopRequested() || SStopSignalled() || SConsoleStopLine(lines, input, kCfgPollMs) ||
            SGetMilliSecondes() - start > kCfgWaitMs) {
            return Fail("Svr Shutdown when cfg waiting.");
        }
        bridge->StartupLoop();
    }
    return true;
}

void ReadVersion() {
    SIniFile ini;
    // Without the file g_Version keeps the values it had.
    if (ini.Load("./version.ini") == 0) return;
    ini.GetVal("Version", "MajorVersion", 0, g_Version.major);
    ini.GetVal("Version", "MinorVersion", 0, g_Version.minor);
    ini.GetVal("Version", "RevisionVersion", 0, g_Version.revision);
    ini.GetVal("Version", "BuildVersion", 0, g_Version.build);
}

SDBLogin Login(const char* host, const char* user, const char* pwd, const char* db, int port) {
    SDBLogin login;
    login.host = host;
    login.user = user;
    login.password = pwd;
    login.database = db;
    login.port = port > 0 ? static_cast<uint32_t>(port) : 0;
    return login;
}

SDBLogin DbLogin(int sec) {
    return Login(CfgStr(sec, kDbHostName), CfgStr(sec, kDbUser), CfgStr(sec, kDbPwd), CfgStr(sec, kDbDBName),
                 Cfg(sec, kDbPort));
}

// The logins every core opens its channels with: its own databases and, on a war server,
// those of each hosted game server.
void FillCoreDBConfig() {
    SCoreDBSettings& s = g_CoreDBConfig.settings;
    s.svrType = g_SvrType;
    s.data = DbLogin(kSecDb);
    s.log = DbLogin(kSecLogDb);
    // Cleared first, so that filling again does not append the hosted servers a second time.
    s.childData.clear();
    s.childLog.clear();
    if (g_SvrType != 1) return;
    int count = Cfg(kSecCross, kCrossWarHostGameSvrCnt);
    // The second condition keeps sec within the declared node sections, and a negative count reads
    // none. Data and log logins are added in pairs, so index n means the same hosted server in
    // both lists.
    for (int n = 0; n < count && n < kStartupGNodeNum; ++n) {
        int sec = kSecGNode0 + n;
        s.childData.push_back(Login(CfgStr(sec, kNodeDBHost), CfgStr(sec, kNodeDBUser),
                                    CfgStr(sec, kNodeDBPwd), CfgStr(sec, kNodeDBName), 0));
        s.childLog.push_back(Login(CfgStr(sec, kNodeLOGDBHost), CfgStr(sec, kNodeLOGDBUser),
                                   CfgStr(sec, kNodeLOGDBPwd), CfgStr(sec, kNodeLOGDBName), 0));
    }
}

// The service itself connects lazily, per channel: one probe channel tells whether the game
// database takes connections at all, so that a database that is down stops start-up here.
bool ProbeDatabase(const SDBLogin& login) {
    IProcedure* probe = g_DBService->AllocateProcedure(
        login.host.c_str(), login.user.c_str(), login.password.c_str(), login.database.c_str(), login.port,
        1024, 4, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (probe == nullptr) return false;
    // The probe has served its purpose once it was opened; the cores open their own channels later
    // from the same logins.
    probe->Release();
    return true;
}

void ShutdownRunners() {
    if (g_RunnerMgr == nullptr) return;
    // Only runner 0 is asked to stop here, yet WaitForAll waits for the worlds too, so their end
    // has to come by way of the center.
    if (IRunner* center = g_RunnerMgr->GetRunner(0)) center->Shutdown();
    g_RunnerMgr->WaitForAll();
    // The cores go after the wait, because a runner thread may use its core until it ends, and
    // before the manager that the per-core accessors ask.
    delete[] g_WorldCores;
    g_WorldCores = nullptr;
    delete g_CenterCore;
    g_CenterCore = nullptr;
    g_RunnerMgr->Release();
    g_RunnerMgr = nullptr;
}

void ShutdownCfg() {
    if (g_CfgMgr == nullptr) return;
    SUnitGlobalCfg();
    if (g_SvrStartupCfg != nullptr) g_SvrStartupCfg->Release();
    g_SvrStartupCfg = nullptr;
    if (IPakfileMgr* paks = SGetGlobalPakfileMgr()) {
        // The global pointer is cleared before the release, so that a lookup in between finds null
        // and not a manager about to go.
        SSetGlobalPakfileMgr(nullptr);
        paks->Release();
    }
}

}  // namespace

uint32_t SServerInterface::Release() {
    // The new count is kept in a local because the object, and m_Ref with it, may be gone by the
    // time it is returned.
    int32_t left = --m_Ref;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

bool SServerInterface::SvrPreInit() {
    if (SGetGlobalService()->IsLinked()) {
        if (!WaitForSupervisorCfg()) return false;
    } else {
        auto* cfg = static_cast<SSvrStartupCfg*>(g_SvrStartupCfgCreator.Create());
        if (cfg == nullptr) return false;
        g_SvrStartupCfg = cfg;
        cfg->Preload();
        if (!cfg->Reload(nullptr))
            return FailWith("Svr Startup cfg failed.", "./svrstartup.ini cannot be read");
    }
    // Has to come before the limits are used: the open-file count below and later the nav blocks,
    // gate settings and player pools are computed from them.
    if (!CheckNetCfg()) return false;
    int type = Cfg(kSecBasesetting, kBaseSvrType);
    g_SvrType = type < 0 ? 0 : static_cast<uint32_t>(type);
    g_SvrId = static_cast<uint32_t>(Cfg(kSecBasesetting, kBaseSvrId));
    g_SvrName = CfgStr(kSecBasesetting, kBaseName);
    // A positive war server id switches the cross-server link on; 0 or a negative id leaves it
    // off.
    g_CrossSvrEnabled = Cfg(kSecCross, kCrossWarSvrId) > 0 ? 1 : 0;
    SSetSvrInfo(g_SvrType, g_SvrId, g_SvrName.c_str());
    // Two descriptors are allowed for per connection or queue place, so MaxCon 5000 and MaxQueue
    // 1000 ask for 12000. The sum is formed in 64 bits, and it can be negative because CheckNetCfg
    // sets no lower bound for MaxCon; such a sum is refused before the cast.
    int64_t files = 2 * (static_cast<int64_t>(Cfg(kSecNet, kNetMaxCon)) + Cfg(kSecNet, kNetMaxQueue));
    if (files < 0 || !SSetMaxOFCount(static_cast<uint32_t>(files))) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        std::string cause = "2 x (Net.MaxCon + Net.MaxQueue) = " + std::to_string(files) +
                            " open files; the hard limit is " + std::to_string(limit.rlim_max);
        return FailWith("SSetMaxOFCount GetVal failed\n", cause.c_str());
    }
    if (!SEnableCoreDump()) return Fail("SEnableCoreDump GetVal failed");
    // A manager that is already set counts as a failure, as paks then stays null; this step
    // expects to be the one that creates it.
    IPakfileMgr* paks = SGetGlobalPakfileMgr() == nullptr ? SCreatePakfileMgr() : nullptr;
    if (paks == nullptr) return Fail("Pakage manager init failed.");
    if (paks->Init("./paklist.txt", 0, nullptr) == 0) {
        // The manager is not global yet, so nobody else would release it after a failed Init.
        paks->Release();
        return FailWith("Pakage manager init failed.", "./paklist.txt cannot be read");
    }
    SSetGlobalPakfileMgr(paks);
    ReadVersion();
    return true;
}

bool SServerInterface::InitDB() {
    // Also fails when a service exists already, which makes a second call without a Shutdown in
    // between an error.
    if (g_DBService != nullptr || (g_DBService = SCreateDBService(ZOR_DB_MYSQL)) == nullptr) {
        return Fail("DataBase init failed.");
    }
    if (g_SvrStartupCfg == nullptr) return false;
    FillCoreDBConfig();
    SSetDBLinkLog([](const char* text) { SWriteStartupLog(text); });
    if (g_DBService->Start() == 0) return Fail("DataBase connect failed.");
    if (!ProbeDatabase(g_CoreDBConfig.settings.data)) {
        char cause[512];
        g_DBService->GetCnnErrorText(cause, sizeof cause);
        return FailWith("DataBase connect failed.", cause);
    }
    // Published last, so the shared settings carry a service only after the game database has
    // accepted a channel.
    g_CoreDBConfig.service = g_DBService;
    return true;
}

bool SServerInterface::InitGlobalCfg() {
    if (SInitGlobalCfg() == 0) return false;
    int worlds = Cfg(kSecBasesetting, kBaseWorldNum);
    // A configured number of 1 or more is taken as it is, without the limit of 64 that applies to
    // the detected number.
    if (worlds >= 1) {
        g_WorldNum = worlds;
        return true;
    }
    static _ZOR_CpuInfo info;  // large: kept off the stack
    uint32_t cpus = SGetCPUInfo(info) ? info.count : 0;
    // One world per processor within 1..64: 8 processors give 8 worlds, 96 give 64, and a failed
    // query gives 1.
    g_WorldNum = static_cast<int32_t>(cpus < 1 ? 1 : cpus > 64 ? 64 : cpus);
    return true;
}

bool SServerInterface::InitNetWork() {
    if (g_NetModule != nullptr) return Fail("Network init failed.");
    if ((g_NetModule = SCreateServer()) == nullptr) return Fail("Network server init failed.");
    SGateSettings gate;
    gate.port = static_cast<uint32_t>(Cfg(kSecNet, kNetPort));
    gate.maxCon = static_cast<uint32_t>(Cfg(kSecNet, kNetMaxCon));
    gate.maxQueue = static_cast<uint32_t>(Cfg(kSecNet, kNetMaxQueue));
    gate.sendBuff = static_cast<uint32_t>(Cfg(kSecNet, kNetSendBuff));
    gate.recvBuff = static_cast<uint32_t>(Cfg(kSecNet, kNetRecvBuff));
    gate.threadNum = Cfg(kSecNet, kNetThreadNum);
    gate.bindIp = CfgStr(kSecNet, kNetBindIp);
    // The settings are only stored at this point; this step neither binds the port nor accepts a
    // connection.
    SSetGateSettings(gate);
    return true;
}

bool SServerInterface::InitGlobalData() {
    g_MaxPlayerCount = Cfg(kSecNet, kNetMaxCon);
    // CheckNetCfg limits MaxCon from above only. The lower limit is enforced here, before the
    // pools are sized from it and before a runner starts.
    if (g_MaxPlayerCount < 1) {
        SWriteStartupFailure(
            ("Net.MaxCon=" + SpelledValue(kSecNet, kNetMaxCon, "Net", "MaxCon") + " is refused: at least 1")
                .c_str());
        return false;
    }
    if (g_CShrData.Init() == 0) return false;
    return SCreateGlobalPools(g_MaxPlayerCount);
}

void SServerInterface::UnitGlobalData() {
    // Runs in the reverse order of InitGlobalData.
    SReleaseGlobalPools();
    g_CShrData.Unit();
}

bool SServerInterface::InitScriptEnv() {
    // The object is created even when debugging is off, so g_ScriptDbgSvr is set after this step
    // in both cases; only Start below depends on the configuration.
    if (g_ScriptDbgSvr != nullptr || (g_ScriptDbgSvr = SCreateScriptRemoteDbgSvr(5)) == nullptr) return false;
    g_ScriptDbgSvr->SetAccountValidator(SGetGlobalService());
    // Off unless configured; then on the loopback address unless another is given.
    if (Cfg(kSecScriptDebug, kDbgOn) != 1) return true;
    // The account is set before Start, so that it is in place when the first debugger connects.
    SGetGlobalService()->SetDebuggerAccount(CfgStr(kSecScriptDebug, kDbgAccount),
                                            CfgStr(kSecScriptDebug, kDbgPwd));
    const char* ip = CfgStr(kSecScriptDebug, kDbgBindIp);
    if (!g_ScriptDbgSvr->Start(ip[0] != 0 ? ip : "127.0.0.1", Cfg(kSecScriptDebug, kDbgPort)))
        return Fail("ScriptDebug start failed");
    return true;
}

bool SServerInterface::InitRunners() {
    if (g_RunnerMgr != nullptr) return Fail("Runner Init failed.");
    uint32_t worlds = static_cast<uint32_t>(g_WorldNum);
    // One runner more than worlds, for the center: 4 worlds make 5 runners, with the center at 0
    // and the worlds at 1..4.
    if ((g_RunnerMgr = SCreateRunnerMgr(worlds + 1)) == nullptr) return Fail("Runner init failed.");
    g_CenterCore = new SCenterCore(g_WorldNum);
    IRunner* center = g_RunnerMgr->GetRunner(0);
    if (center == nullptr || !center->SetCore(g_CenterCore)) return Fail("CenterCore init failed.");
    g_WorldCores = new SWorldCore[worlds];
    for (uint32_t w = 1; w <= worlds; ++w) {
        // World id and runner index are the same number, while the array counts from 0: world 1
        // runs on runner 1 and is g_WorldCores[0].
        g_WorldCores[w - 1].SetWorldId(w);
        IRunner* runner = g_RunnerMgr->GetRunner(w);
        if (runner == nullptr || !runner->SetCore(&g_WorldCores[w - 1]))
            return Fail("WorldCore init failed.");
        // All rings are built before the center starts below, because a running thread must not
        // meet a channel still under construction.
        if (!g_RunnerMgr->ConnectRunner(0, w, kToCenterRing, kRingPacket, kToWorldRing, kRingPacket)) {
            return Fail("World&Center connection failed.");
        }
    }
    // Only the center is started here. Every core is attached and connected by now, so it finds
    // the full set of worlds.
    if (!center->Startup()) return Fail("Runners startup failed.");
    return true;
}

bool SServerInterface::Startup() {
    // Opened first, so that the failures of all later steps have a log to go to.
    SOpenStartupLog("./svrstartup.log");
    if (SKernelInit() == 0) return Fail("SKernelInit failed");
    if (!InitClock()) return false;
    // Takes the system time directly, not the clock that InitClock may have set differently.
    g_SvrStartTime = static_cast<int64_t>(time(nullptr));
    if (!SGetGlobalService()->Init()) return Fail("g_GlobalServices.Init failed");
    // A supervisor watches the rest of start-up: a daemon's parent need not wait for it.
    if (SGetGlobalService()->IsLinked()) SEndStartupReport();
    // A stage may already have logged its cause; the line added here names the stage, so the log
    // reads from the cause outwards.
    if (!SvrPreInit()) return Fail("SvrPreInit failed");
    SDebugDump("./", "gamesvr", nullptr);
    if (!InitDB()) return Fail("InitDB.Init failed");
    if (g_MathUtility.Init(65535, 0x10000, 0x10000) == 0) return Fail("MathUtility Init Failed\n");
    // MaxCon 1000 gives 512 x 1000 + 320000 = 832000 blocks. A negative MaxCon counts as 0 here,
    // since the cast would otherwise turn it into a huge number; InitGlobalData refuses it later.
    uint32_t blocks = 512u * static_cast<uint32_t>(std::max(0, Cfg(kSecNet, kNetMaxCon))) + 320000u;
    if (!SNavInit(blocks)) return Fail("SNavInit.Init failed\n");
    if (!InitGlobalCfg()) return Fail("GlobalCfg.Init failed\n");
    if (!InitNetWork()) return Fail("InitNetWork.Init failed\n");
    if (!InitGlobalData()) return Fail("InitGlobalData.Init failed\n");
    if (!InitScriptEnv()) return Fail("InitScriptEnv.Init failed\n");
    // Must stay last: it starts the center's thread, which from then on runs beside this one.
    if (!InitRunners()) return Fail("InitRunners.Init failed\n");
    return true;
}

bool SServerInterface::IsRunning() {
    // False before InitRunners as well as after Shutdown, since the manager is null in both cases.
    return g_RunnerMgr != nullptr && !g_RunnerMgr->IsAllStoped();
}

void SServerInterface::YieldIt() {
    SThreadYield();
}

void SServerInterface::Shutdown() {
    // First, so that no runner thread is left to use what the following steps release. The null
    // checks here and in the helpers let Shutdown also follow a start-up that stopped half way.
    ShutdownRunners();
    if (g_ScriptDbgSvr != nullptr) g_ScriptDbgSvr->Release();
    g_ScriptDbgSvr = nullptr;
    UnitGlobalData();
    ShutdownCfg();
    SNavUnInit();
    g_MathUtility.UnInit();
    SGetGlobalService()->Unit();
    // Closed after the runners' cores are gone, as their channels came from this service. The copy
    // of the pointer in g_CoreDBConfig is cleared with it so that it does not dangle.
    if (g_DBService != nullptr) {
        g_DBService->Close();
        g_DBService->Release();
    }
    g_DBService = nullptr;
    g_CoreDBConfig.service = nullptr;
    if (g_NetModule != nullptr) g_NetModule->Release();
    g_NetModule = nullptr;
    SKernelUninit();
    // Written once everything above is released and just before the log closes, so this line marks
    // a shutdown that ran to its end.
    SWriteStartupLog("Shutdown.ready");
    SCloseStartupLog();
}

IServerInterface* SCreateServerInterface() {
    return new SServerInterface();
}
