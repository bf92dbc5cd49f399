// SServerCore: what the center core and every world core share: the core type, the
// database channels, the compressor, the Lua state, the time-task scheduler, the logger, the
// efficiency statistics and the random seed. Game code never holds a core: the accessors
// below find the calling thread's core through the runner manager (g_RunnerMgr), so each
// core reaches only its own state. A core is built on the main thread and used on its
// runner thread only; the null-safe accessors return null on other threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "db/zor_dbservice.h"
#include "runtime/zor_compressor.h"
#include "script/zor_scriptenv.h"
#include "server/zor_efstat.h"
#include "server/zor_passreport.h"
#include "server/zor_runner.h"
#include "server/zor_runnerloger.h"
#include "server/zor_timetask.h"

class ICoreCfgList;

enum SRUNNER_CORE_TYPE : uint32_t { ZOR_CORE_CENTER = 0, ZOR_CORE_WORLD = 1 };

// Where one database channel connects.
struct SDBLogin {
    std::string host, user, password, database;
    uint32_t port = 0;  // 0: the client library's default
};

// The channels a core opens: its game and log databases and, on a war server, those of each
// hosted game server. Read from the start-up configuration by the core's Init.
struct SCoreDBSettings {
    uint32_t svrType = 0;  // 0 game server, 1 war server
    SDBLogin data, log;
    std::vector<SDBLogin> childData, childLog;  // used on a war server only, same length
};

class SSvrStartupCfg;
// The channel settings of the start-up configuration: Db and LogDb (a missing port, -1,
// is 0), and on a war server the Cross.WarHostGameSvrCnt hosted servers of GNode0.. (a
// negative count is 0; at most the declared GNode sections).
SCoreDBSettings SReadCoreDBSettings(const SSvrStartupCfg& cfg, uint32_t svrType);

class SServerCore : public IRunnerCore {
public:
    explicit SServerCore(SRUNNER_CORE_TYPE type);
    virtual ~SServerCore();
    SServerCore(const SServerCore&) = delete;
    SServerCore& operator=(const SServerCore&) = delete;

    SRUNNER_CORE_TYPE GetCoreType() const { return m_CoreType; }
    // db -1: the game-database channel; 0..children-1: that child's; otherwise null.
    IProcedure* GetProcedure(int db) const;
    IProcedure* GetLogProcedure(int db) const;
    ICompressor* GetCompressor() const { return m_Compressor; }
    IScriptEnv* GetScriptEnv() const { return m_ScriptEnv; }
    STimeTaskScheduler& GetScheduler() { return m_Scheduler; }
    SLogicRunnerLoger& GetLoger() { return m_Loger; }
    SSvrScriptLoger& GetScriptPrinter() { return m_ScriptPrinter; }
    SEfStatMgr& GetEFStatMgr() { return m_EfStat; }
    uint32_t& RandSeed() { return m_RandSeed; }
    // The core's table list (a world list on a world core, the center list on the center),
    // owned by the derived core; the table accessors read it.
    void SetCfgList(ICoreCfgList* list) { m_CfgList = list; }
    ICoreCfgList* GetCfgList() const { return m_CfgList; }

    // Opens the channels with the sizes of the server type; failures are logged with the
    // client library's error number and leave the channels opened so far in place.
    bool InitDBProcs(IDBService* service, const SCoreDBSettings& settings);
    void UnitDBProcs();
    // Every waiting result of the game-database channel, then of each child's, handed to
    // DispatchDbRet and released. Log channels are never read.
    void ProcessDBRet();

protected:
    // The core's module manager takes one result; the caller releases it.
    virtual void DispatchDbRet(IProcResult* result) = 0;
    // Ends a turn of the core's pass loop that began at start (SGetMicroSecondes) with players
    // online; logs the pass report's lines when the turn closes a window.
    void EndTurn(uint64_t start, uint32_t players);

    struct SChannels {
        IProcedure* data = nullptr;
        IProcedure* log = nullptr;
    };

    SRUNNER_CORE_TYPE m_CoreType;
    uint32_t m_QuitRequested = 0;         // the center's request to leave its pass loop
    ICompressor* m_Compressor = nullptr;  // created by the derived core's Init
    IScriptEnv* m_ScriptEnv = nullptr;    // created by the derived core's Init
    std::vector<SChannels> m_Children;
    SChannels m_Main;
    STimeTaskScheduler m_Scheduler;
    SLogicRunnerLoger m_Loger;
    SSvrScriptLoger m_ScriptPrinter;
    SEfStatMgr m_EfStat;
    SPassReport m_PassReport;  // named and fed by the derived core's pass loop
    uint32_t m_RandSeed;
    ICoreCfgList* m_CfgList = nullptr;

private:
    void Drain(IProcedure* proc);
};

// The calling thread's core; null off the runner threads or without a runner manager.
SServerCore* SGetCurServerCore();

// Null-safe per-core accessors.
IProcedure* SGetProcedure(int db);
IProcedure* SGetLogProcedure(int db);
IScriptEnv* SGetScriptEnv();
ICompressor* SGetCompressor();
ILogicLoger* SGetLoger();
// Runner threads only.
SEfStatMgr* SGetEFStatMgr();
// One slice of the calling core's incremental script collection: the collector's smallest
// steps one after another until kScriptSliceUs of the monotonic clock are spent or the cycle
// ends; true when it ended a collection cycle, or the core has no script state. The collector
// keeps its place between slices. For the stepped heap trim, which collects what left players
// and closed maps left in the core's script state. A slice overruns by what one call of the
// collector does at once: the cycle's last marking (of everything written to during the
// cycle), a debt the script's own allocations left it, or a free in which the C library
// merges its small free blocks.
constexpr uint64_t kScriptSliceUs = 1000;
bool SCollectCoreScriptStep();
// One bounded step of the trim of the calling core's script allocator pools, which the
// collection above fills with free blocks (IScriptEnv::TrimPoolStep); false once every pool
// has been passed, or the core has no script state. For the same stepped heap trim, after the
// collection and before the general heap, to which the pools' pages go back.
bool STrimCoreScriptPoolStep(uint32_t maxBlocks, uint32_t& released);

// The process clock in Unix seconds, written by the center core on every pass.
extern std::atomic<uint32_t> g_SysTime;
uint32_t SUnixTimeStamp();
uint32_t SSvrUnixTimeStamp();

// Bit 0..31 of value shifted down with the sign kept (bit 31 gives -1); other bits give 0.
int32_t SGetValBit(int32_t value, int32_t bit);
// value with the bit set or cleared; 0 for a bit outside 0..31.
int32_t SGetChgedValBit(int32_t value, int32_t bit, int32_t set);

// The calling core's table list; null off the cores.
ICoreCfgList* SGetCurCoreCfgList();
// Section 0, key 0 of the calling core's "PlayerCfg2" table; -1 without one (defined with the
// table's class in the game layer).
int GetGameBranch();

// Runs a chunk of Lua text on the calling core; false for a null text or off the cores.
bool SSDo(const char* text);
