// SCenterCore: the center core: its module manager and side of the world-center channel on
// top of SServerCore. So far its life is the least a running center needs: set up the
// logger, compressor, Lua state and channel; run passes (process clock, world messages,
// database results, time tasks) until the stop flag is raised; release. The one center core
// is g_CenterCore; what it holds is used on the center's thread only.
#pragma once

#include "server/zor_centercomm.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_servercore.h"

class SCenterCore : public SServerCore {
public:
    explicit SCenterCore(int32_t worldNum) : SServerCore(ZOR_CORE_CENTER), m_WorldNum(worldNum) {}
    ~SCenterCore() override;

    int32_t GetWorldNum() const { return m_WorldNum; }
    SCenterModuleMgr& GetModuleMgr() { return m_ModuleMgr; }
    SCenterCommunication& GetCommunication() { return m_Communication; }

    void CoreProc(const std::atomic<uint32_t>* stopFlag) override;
    bool Init();
    void Pass();
    void Unit();

protected:
    void DispatchDbRet(IProcResult* result) override { m_ModuleMgr.ProcessDbRet(result); }

private:
    int32_t m_WorldNum;
    SCenterModuleMgr m_ModuleMgr;
    SCenterCommunication m_Communication;
};

extern SCenterCore* g_CenterCore;
SCenterCore* SGetCenterCore();
int32_t SGetWorldNum();
SCenterModuleMgr* SGetCenterModuleMgr();
