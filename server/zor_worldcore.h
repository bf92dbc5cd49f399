// SWorldCore: one world core: its world id, module manager and side of the world-center
// channel on top of SServerCore. So far its life is the least a running world needs: set up
// the logger, compressor, Lua state and channel; run passes (center messages, database
// results, time tasks) until the stop flag is raised; release. World runner thread only.
#pragma once

#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldmodulemgr.h"

class SWorldCore : public SServerCore {
public:
    SWorldCore() : SServerCore(ZOR_CORE_WORLD) {}
    ~SWorldCore() override;

    void SetWorldId(uint32_t id) { m_WorldId = id; }
    uint32_t GetWorldId() const { return m_WorldId; }
    SWorldModuleMgr& GetModuleMgr() { return m_ModuleMgr; }
    SWorldCommunication& GetCommunication() { return m_Communication; }

    void CoreProc(const std::atomic<uint32_t>* stopFlag) override;
    bool Init();
    // One pass: center messages, database results, time tasks.
    void Pass();
    void Unit();

protected:
    void DispatchDbRet(IProcResult* result) override { m_ModuleMgr.ProcessDbRet(result); }

private:
    uint32_t m_WorldId = 0;
    uint32_t m_ShutdownPreparing = 0;
    SWorldModuleMgr m_ModuleMgr;
    SWorldCommunication m_Communication;
};

// The calling thread's core when it is a world core; null otherwise.
SWorldCore* SGetWorldCore();
uint32_t SGetCurWorldId();
SWorldModuleMgr* SGetWorldModuleMgr();
