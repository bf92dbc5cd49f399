/*
 * Opens, drains and closes the database channels of a core and lets code on a runner thread reach
 * the state of its own core. The per-core accessors go through SGetCurServerCore, which asks the
 * runner manager for the calling thread's core, and they pass its null on. Channel settings come
 * from SReadCoreDBSettings and go into InitDBProcs; the channels then stay open until UnitDBProcs,
 * and in between ProcessDBRet hands their results to the derived core. The Unix time and bit
 * helpers need no core.
 */
#include "server/zor_servercore.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>
#include <string>

#include "config/zor_iniconfig.h"
#include "db/zor_dbcall.h"
#include "runtime/zor_time.h"
#include "server/zor_runnermgr.h"
#include "server/zor_startuplog.h"
#include "server/zor_svrstartupcfg.h"

std::atomic<uint32_t> g_SysTime{static_cast<uint32_t>(SGetTime())};

namespace {

struct SChannelSize {
    uint32_t packet, count;
};

// Data and log channel sizes of a game server and of a war server.
constexpr SChannelSize kGameData{0xBD000, 32}, kGameLog{1024, 128};
constexpr SChannelSize kWarData{0xB8000, 15}, kWarLog{1024, 16};

IProcedure* Open(IDBService* service, const SDBLogin& login, SChannelSize size) {
    return service->AllocateProcedure(login.host.c_str(), login.user.c_str(), login.password.c_str(),
                                      login.database.c_str(), login.port, size.packet, size.count, 0, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

SCoreDBSettings SReadCoreDBSettings(const SSvrStartupCfg& cfg, uint32_t svrType) {
    auto login = [&](int sec, int host, int user, int pwd, int name, int port) {
        // The child logins pass -1 as the port key because no port is read for them; they get port
        // 0, as a negative configured port does.
        int p = port < 0 ? -1 : cfg.GetInt(sec, port);
        return SDBLogin{cfg.GetStr(sec, host), cfg.GetStr(sec, user), cfg.GetStr(sec, pwd),
                        cfg.GetStr(sec, name), p < 0 ? 0u : static_cast<uint32_t>(p)};
    };
    SCoreDBSettings s;
    s.svrType = svrType;
    s.data = login(kSecDb, kDbHostName, kDbUser, kDbPwd, kDbDBName, kDbPort);
    s.log = login(kSecLogDb, kDbHostName, kDbUser, kDbPwd, kDbDBName, kDbPort);
    if (svrType != 1) return s;
    int count = std::clamp(cfg.GetInt(kSecCross, kCrossWarHostGameSvrCnt), 0, kStartupGNodeNum);
    for (int i = 0; i < count; ++i) {
        int sec = kSecGNode0 + i;
        s.childData.push_back(login(sec, kNodeDBHost, kNodeDBUser, kNodeDBPwd, kNodeDBName, -1));
        s.childLog.push_back(login(sec, kNodeLOGDBHost, kNodeLOGDBUser, kNodeLOGDBPwd, kNodeLOGDBName, -1));
    }
    return s;
}

SServerCore::SServerCore(SRUNNER_CORE_TYPE type)
    : m_CoreType(type), m_RandSeed(static_cast<uint32_t>(rand())) {}

SServerCore::~SServerCore() = default;

IProcedure* SServerCore::GetProcedure(int db) const {
    if (db == -1) return m_Main.data;
    if (db < 0 || static_cast<size_t>(db) >= m_Children.size()) return nullptr;
    return m_Children[static_cast<size_t>(db)].data;
}

IProcedure* SServerCore::GetLogProcedure(int db) const {
    if (db == -1) return m_Main.log;
    if (db < 0 || static_cast<size_t>(db) >= m_Children.size()) return nullptr;
    return m_Children[static_cast<size_t>(db)].log;
}

bool SServerCore::InitDBProcs(IDBService* service, const SCoreDBSettings& settings) {
    if (service == nullptr) return false;
    bool war = settings.svrType == 1;
    SChannelSize dataSize = war ? kWarData : kGameData, logSize = war ? kWarLog : kGameLog;
    char text[512];
    // Opens one channel into proc and returns true on failure, so callers can stop with a plain
    // if. A child of -1 marks a main channel, whose format takes just the error number; the child
    // formats also take the index and the database name, in that order.
    auto fail = [&](IProcedure*& proc, const SDBLogin& login, SChannelSize size, const char* format,
                    int child) {
        proc = Open(service, login, size);
        if (proc != nullptr) return false;
        uint32_t error = 0;
        service->GetCnnError(error);
        if (child < 0) {
            snprintf(text, sizeof text, format, "Center", error);
        } else {
            snprintf(text, sizeof text, format, "Center", child, error, login.database.c_str());
        }
        m_Loger.SysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        char cause[512];
        service->GetCnnErrorText(cause, sizeof cause);
        // The text ends in a line break for the first log; here it is cut there and the cause
        // added, as in "Center DB Init failed 7: cause".
        SWriteStartupFailure((std::string(text, strcspn(text, "\n")) + ": " + cause).c_str());
        return true;
    };
    if (fail(m_Main.data, settings.data, dataSize, "%s DB Init failed %u\n", -1)) return false;
    if (fail(m_Main.log, settings.log, logSize, "%s LogDB Init failed %u\n", -1)) return false;
    m_Children.clear();
    if (!war) return true;
    size_t count = std::min(settings.childData.size(), settings.childLog.size());
    // The slots exist with null channels before the first open, so after a failure half way
    // UnitDBProcs can release what was opened and skip the rest.
    m_Children.resize(count);
    for (size_t i = 0; i < count; ++i) {
        int child = static_cast<int>(i);
        if (fail(m_Children[i].data, settings.childData[i], dataSize,
                 "%s DataDB Child %d Init failed %u DBName:%s\n", child) ||
            fail(m_Children[i].log, settings.childLog[i], logSize,
                 "%s LogDB Child %d Init failed %u DBName:%s\n", child)) {
            return false;
        }
    }
    return true;
}

void SServerCore::UnitDBProcs() {
    for (SChannels& child : m_Children) {
        if (child.data != nullptr) child.data->Release();
        if (child.log != nullptr) child.log->Release();
    }
    m_Children.clear();
    if (m_Main.data != nullptr) m_Main.data->Release();
    if (m_Main.log != nullptr) m_Main.log->Release();
    // With the pointers cleared a second call does nothing, and GetProcedure gives null from now
    // on.
    m_Main = SChannels();
}

void SServerCore::Drain(IProcedure* proc) {
    if (proc == nullptr) return;
    while (IProcResult* result = proc->GetResult()) {
        DispatchDbRet(result);
        // The result is given back here, so a handler has to take what it needs from it during
        // DispatchDbRet.
        result->Release();
    }
}

void SServerCore::EndTurn(uint64_t start, uint32_t players) {
    std::vector<std::string> lines;
    if (!m_PassReport.Turn(start, SGetMicroSecondes(), players, m_Scheduler, lines)) return;
    for (const std::string& line : lines)
        m_Loger.SysDbgLog(line.c_str(), kSysLogStat, kSysLevelImportant, kSysLogNoDb);
}

void SServerCore::ProcessDBRet() {
    Drain(m_Main.data);
    for (const SChannels& child : m_Children) Drain(child.data);
}

SServerCore* SGetCurServerCore() {
    IRunnerMgr* mgr = g_RunnerMgr;
    // The cast is unchecked: a core handed to a runner has to derive from SServerCore.
    return mgr != nullptr ? static_cast<SServerCore*>(mgr->GetCurRunnerCore()) : nullptr;
}

IProcedure* SGetProcedure(int db) {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetProcedure(db) : nullptr;
}

IProcedure* GetProcInterface(int db) {
    return SGetProcedure(db);
}

IProcedure* SGetLogProcedure(int db) {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetLogProcedure(db) : nullptr;
}

IScriptEnv* SGetScriptEnv() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetScriptEnv() : nullptr;
}

bool SCollectCoreScriptStep() {
    IScriptEnv* env = SGetScriptEnv();
    lua_State* state = env != nullptr ? env->GetState() : nullptr;
    // Nothing to collect counts as finished, so a caller that repeats slices until true does not
    // wait for a core without a script state.
    if (state == nullptr) return true;
    const uint64_t start = SGetMicroSecondes();
    // The time is checked after a step, so a call moves the collection on by at least one step,
    // however slow that step is.
    do {
        // No extra size: one step of the collector's own work, and the debt, if any.
        if (lua_gc(state, LUA_GCSTEP, 0) == 1) return true;
    } while (SGetMicroSecondes() - start < kScriptSliceUs);
    return false;
}

bool STrimCoreScriptPoolStep(uint32_t maxBlocks, uint32_t& released) {
    // Zeroed first, so a caller adding up the blocks has a valid count even when there is no
    // script environment.
    released = 0;
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->TrimPoolStep(maxBlocks, released);
}

ICompressor* SGetCompressor() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetCompressor() : nullptr;
}

ILogicLoger* SGetLoger() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? &core->GetLoger() : nullptr;
}

SEfStatMgr* SGetEFStatMgr() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? &core->GetEFStatMgr() : nullptr;
}

uint32_t SUnixTimeStamp() {
    // The relaxed load orders nothing else: a reader must not take a new second as a sign that
    // other data is ready.
    return g_SysTime.load(std::memory_order_relaxed);
}

uint32_t SSvrUnixTimeStamp() {
    return SUnixTimeStamp();
}

int32_t SGetValBit(int32_t value, int32_t bit) {
    if (bit < 0 || bit > 31) return 0;
    // Bit 2 of 5 gives (5 >> 2) & 1 = 1 and bit 1 gives 0. Bit 31 is handled apart because the & 1
    // would turn a set sign into 1 instead of -1.
    return bit == 31 ? (value < 0 ? -1 : 0) : (value >> bit) & 1;
}

int32_t SGetChgedValBit(int32_t value, int32_t bit, int32_t set) {
    if (bit < 0 || bit > 31) return 0;
    // The unsigned type lets the mask reach bit 31 without touching a sign. Setting bit 1 of 4
    // gives 4 | 2 = 6; clearing bit 2 of 6 gives 2.
    uint32_t mask = 1u << bit;
    uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>(set != 0 ? v | mask : v & ~mask);
}

bool SSDo(const char* text) {
    IScriptEnv* env = SGetScriptEnv();
    return text != nullptr && env != nullptr && env->DoString(text);
}

ICoreCfgList* SGetCurCoreCfgList() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr ? core->GetCfgList() : nullptr;
}
