// SCenterCore: the center core: the world count, the center modules and the center side of
// the world-center channel on top of SServerCore. It conducts the life of the server in one
// CoreProc on runner 0: initialise, wait for its modules, start the world runners, wait
// until every world reports ready, open the login gate, run passes until the stop flag or
// the quit flag, then close the gate, let the players leave, stop the worlds, wait until
// every world has stopped, shut its modules down and release. The one center core is
// g_CenterCore (any thread may read the pointer); what it holds is used on the center's
// thread only.
#pragma once

#include <memory>

#include "server/zor_centercomm.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_corecfglist.h"
#include "server/zor_servercore.h"

constexpr const char* kCenterScript = "./scripts/utility/center.lua";

class SCenterCore : public SServerCore {
public:
    explicit SCenterCore(int32_t worldNum);
    ~SCenterCore() override;

    int32_t GetWorldNum() const { return m_WorldNum; }
    SCenterModuleMgr& GetModuleMgr() { return m_ModuleMgr; }
    SCenterCommunication& GetCommunication() { return m_Communication; }
    // Set by a stop request of the supervisor, a failed gate or a failed world start.
    void RequestQuit() { m_QuitRequested = 1; }
    uint32_t IsQuitRequested() const { return m_QuitRequested; }

    void CoreProc(const std::atomic<uint32_t>* stopFlag) override;
    // Each step logs its fixed line; false at the first failing step.
    bool Init();
    // Waits for the modules, starts the worlds, waits for them and opens the gate; a world
    // that cannot start or ends before it is ready leaves the gate shut and requests quit.
    void StartupLoop(const std::atomic<uint32_t>* stopFlag);
    // One pass.
    void Routine();
    // Passes until the stop flag or the quit flag, each a turn of the pass report, whose lines
    // are logged once a minute while players are in the worlds.
    void Breathe(const std::atomic<uint32_t>* stopFlag);
    void ShutdownLoop();
    void Unit();

protected:
    void DispatchDbRet(IProcResult* result) override { m_ModuleMgr.ProcessDbRet(result); }

private:
    // Logs text (a format filled with "Center" and an optional number); false, for the
    // failing steps of Init.
    bool Log(const char* format, int32_t number = 0, SSysDbgLogEvent event = kSysLogServer,
             SSysDbgLogLevel level = kSysLevelImportant);
    // Logs a failed start-up step, with its cause when there is one after ": ", and reports
    // it as the process's start-up failure; false.
    bool Fail(const char* format, int32_t number = 0, const char* cause = nullptr);
    void RefreshClock();
    // When the statistics period has ended, logs the efficiency block as system event 17.
    void EffecientStatistic();
    // The runner of world w (1..N) runs its core.
    bool IsWorldRunning(uint32_t w) const;
    // The first world (1..N) whose runner has ended before reporting ready; 0 when none.
    uint32_t FindDeadWorld() const;
    // Every world reported stopped or its runner does not run.
    bool AreWorldsDone() const;
    void Release();

    int32_t m_WorldNum;
    SCenterModuleMgr m_ModuleMgr;
    SCenterCommunication m_Communication;
    std::unique_ptr<ICoreCfgList> m_OwnCfgList;  // the table list this core reads
};

extern SCenterCore* g_CenterCore;
SCenterCore* SGetCenterCore();
int32_t SGetWorldNum();
