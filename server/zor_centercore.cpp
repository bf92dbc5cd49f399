#include "server/zor_centercore.h"

#include "runtime/zor_time.h"

SCenterCore* g_CenterCore = nullptr;

SCenterCore::~SCenterCore() {
    Unit();
}

bool SCenterCore::Init() {
    m_Loger.Init();
    m_Compressor = SCreateMiniLzoCompressor();
    if (m_Compressor == nullptr) return false;
    m_ScriptEnv = SCreateScriptEnv("Center", 1);
    if (m_ScriptEnv == nullptr) return false;
    m_ScriptEnv->ResetCurPrinter(&m_ScriptPrinter);
    m_EfStat.Init();
    return m_Communication.Init();
}

void SCenterCore::Pass() {
    g_SysTime.store(static_cast<uint32_t>(SGetTime()), std::memory_order_relaxed);
    m_Communication.ProcessWorldMsg();
    ProcessDBRet();
    m_Scheduler.Breathe(0);
}

void SCenterCore::CoreProc(const std::atomic<uint32_t>* stopFlag) {
    if (!Init()) return;
    m_Scheduler.Start();
    while (stopFlag->load() == 0) {
        Pass();
        SThreadYield();
    }
    Unit();
}

void SCenterCore::Unit() {
    m_Communication.Unit();
    if (m_ScriptEnv != nullptr) m_ScriptEnv->Release();
    if (m_Compressor != nullptr) m_Compressor->Release();
    m_ScriptEnv = nullptr;
    m_Compressor = nullptr;
    m_Loger.Unit();
    UnitDBProcs();
}

SCenterCore* SGetCenterCore() {
    return g_CenterCore;
}

int32_t SGetWorldNum() {
    return g_CenterCore != nullptr ? g_CenterCore->GetWorldNum() : 0;
}

SCenterModuleMgr* SGetCenterModuleMgr() {
    return g_CenterCore != nullptr ? &g_CenterCore->GetModuleMgr() : nullptr;
}
