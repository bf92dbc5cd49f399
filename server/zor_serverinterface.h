// SServerInterface: the one object through which the process entry runs the server.
// Startup brings up every process-wide service in a fixed order (start-up log, kernel,
// supervisor bridge, start-up configuration and pak manager, database, math tables,
// navigation, configuration tables, listener, global data, script debugger, runners) and
// ends by starting the center's runner; Shutdown tears them down again and is safe after a
// partial start-up. Both run on the main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "runtime/zor_zorath.h"

// The process-wide pools of the game objects, sized from the player count; made by the
// assembly, which names every subsystem's pool. Start-up's global-data step and shut-down,
// main thread only. Creating fails for a count below 1.
bool SCreateGlobalPools(int32_t maxPlayers);
void SReleaseGlobalPools();
// One line per pool with its free and total elements, for the system state report
// ("Maps: Free:%d Total:%d" ... "NaviFree:%u Used:%u"); safe from any thread.
std::string SDescribeGlobalPools();

class IServerInterface : public IZorath {
public:
    virtual bool Startup() = 0;
    virtual bool IsRunning() = 0;
    virtual void YieldIt() = 0;
    virtual void Shutdown() = 0;
};

class SServerInterface : public IServerInterface {
public:
    uint32_t AddRef() override { return static_cast<uint32_t>(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return static_cast<uint32_t>(m_Ref.load()); }
    bool Startup() override;
    bool IsRunning() override;
    void YieldIt() override;
    void Shutdown() override;

    // The steps of Startup; each writes its own messages and returns false on failure.
    static bool SvrPreInit();
    static bool InitDB();
    static bool InitGlobalCfg();
    static bool InitNetWork();
    static bool InitGlobalData();
    // The pools and shared block InitGlobalData made, released at shutdown.
    static void UnitGlobalData();
    static bool InitScriptEnv();
    static bool InitRunners();

private:
    virtual ~SServerInterface() = default;

    std::atomic<int32_t> m_Ref{1};
};

IServerInterface* SCreateServerInterface();
