// SWorldCore: one world core: its world id, module manager and side of the world-center
// channel on top of SServerCore. Its life is one CoreProc on its runner thread: initialise,
// wait until every module is ready, report ready to the center, run passes until the stop
// flag is raised, tell the modules of the shut-down, wait until they are done, release and
// report stopped. Built on the main thread (world id set before the runner starts);
// everything else runs on the world's runner thread.
#pragma once

#include <memory>
#include <string>

#include "server/zor_corecfglist.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldmodulemgr.h"

constexpr const char* kWorldScript = "./scripts/utility/world.lua";

// States a world reports to the center with the script call "SNotiWorldState".
enum : uint32_t { kWorldReportReady = 1, kWorldReportStopped = 2 };

class SWorldCore : public SServerCore {
public:
    SWorldCore();
    ~SWorldCore() override;

    void SetWorldId(uint32_t id) { m_WorldId = id; }
    uint32_t GetWorldId() const { return m_WorldId; }
    // "World%d" once Init has run.
    const char* GetName() const { return m_Name; }
    void SetShutdownPreparing() { m_ShutdownPreparing = 1; }
    uint32_t IsShutdownPreparing() const { return m_ShutdownPreparing; }
    SWorldModuleMgr& GetModuleMgr() { return m_ModuleMgr; }
    SWorldCommunication& GetCommunication() { return m_Communication; }

    void CoreProc(const std::atomic<uint32_t>* stopFlag) override;
    // Each step logs its fixed line; false at the first failing step.
    bool Init();
    // Waits until every module is ready (or the stop flag rises), then reports ready.
    void StartupLoop(const std::atomic<uint32_t>* stopFlag);
    // Passes until the stop flag rises: each one a frame of the efficiency statistics and a
    // turn of the pass report, whose lines are logged once a minute while players are online.
    void Breathe(const std::atomic<uint32_t>* stopFlag);
    void ShutdownLoop();
    void Unit();

protected:
    void DispatchDbRet(IProcResult* result) override { m_ModuleMgr.ProcessDbRet(result); }

private:
    // Logs format filled with the core's name; false, for the failing steps of Init.
    bool Log(const char* format, SSysDbgLogEvent event = kSysLogServer,
             SSysDbgLogLevel level = kSysLevelImportant, uint32_t toDb = kSysLogNoDb);
    // Logs a failed step (format filled with the core's name, then ": " and the cause when
    // there is one) and reports it as the process's start-up failure; false.
    bool Fail(const char* format, const std::string& cause = std::string());
    // The script call "SNotiWorldState"(world id, state) to the center.
    void ReportState(uint32_t state);
    void Release();

    uint32_t m_WorldId = 0;
    uint32_t m_ShutdownPreparing = 0;
    char m_Name[64] = {};
    SWorldModuleMgr m_ModuleMgr;
    SWorldCommunication m_Communication;
    std::unique_ptr<ICoreCfgList> m_OwnCfgList;  // the table list this core reads
};

// The calling thread's core when it is a world core; null otherwise.
SWorldCore* SGetWorldCore();
uint32_t SGetCurWorldId();
// The calling world's shutdown-preparing flag; setting it off a world does nothing.
void SWorldPrepareShutdown();
bool IsWorldShutdownPreparing();

// One client packet of the player in pool slot playerIndex on the calling world; false
// for a bad packet (the player is then kicked) or off the world threads.
bool SProcessPlayerMsg(int32_t playerIndex, const uint8_t* data, int32_t length);
// A packet to a player of the calling world; false when it cannot be queued.
bool SSendMsgToPlayer(int32_t playerIndex, const void* data, uint32_t length, uint32_t flags);
