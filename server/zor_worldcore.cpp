#include "server/zor_worldcore.h"

#include <cstdio>

SWorldCore::~SWorldCore() {
    Unit();
}

bool SWorldCore::Init() {
    m_ShutdownPreparing = 0;
    char name[64];
    snprintf(name, sizeof name, "World%u", m_WorldId);
    m_Loger.Init();
    m_Compressor = SCreateMiniLzoCompressor();
    if (m_Compressor == nullptr) return false;
    m_ScriptEnv = SCreateScriptEnv(name, 1);
    if (m_ScriptEnv == nullptr) return false;
    m_ScriptEnv->ResetCurPrinter(&m_ScriptPrinter);
    bool ready = m_Communication.Init();
    m_EfStat.Init();
    m_Communication.FlushMsgToCenter();
    return ready;
}

void SWorldCore::Pass() {
    m_Communication.ProcessCenterMsg();
    ProcessDBRet();
    m_Scheduler.Breathe(1);
}

void SWorldCore::CoreProc(const std::atomic<uint32_t>* stopFlag) {
    if (!Init()) return;
    m_Scheduler.Start();
    while (stopFlag->load() == 0) {
        Pass();
        SThreadYield();
    }
    m_Communication.FlushMsgToCenter();
    Unit();
}

void SWorldCore::Unit() {
    m_Loger.Unit();
    UnitDBProcs();
    m_Communication.Unit();
    if (m_Compressor != nullptr) m_Compressor->Release();
    if (m_ScriptEnv != nullptr) m_ScriptEnv->Release();
    m_Compressor = nullptr;
    m_ScriptEnv = nullptr;
}

SWorldCore* SGetWorldCore() {
    SServerCore* core = SGetCurServerCore();
    return core != nullptr && core->GetCoreType() == ZOR_CORE_WORLD ? static_cast<SWorldCore*>(core)
                                                                    : nullptr;
}

uint32_t SGetCurWorldId() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? core->GetWorldId() : 0;
}

SWorldModuleMgr* SGetWorldModuleMgr() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}
