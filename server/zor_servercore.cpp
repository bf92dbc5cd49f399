#include "server/zor_servercore.h"

#include "config/zor_iniconfig.h"

namespace {

thread_local SServerCore* t_curCore = nullptr;

}  // namespace

void SServerCore::SetDBProcs(IProcedure* data, IProcedure* log) {
    m_main.data = data;
    m_main.log = log;
}

void SServerCore::AddChildDBProcs(IProcedure* data, IProcedure* log) {
    m_children.push_back({data, log});
}

IProcedure* SServerCore::GetProcedure(int db) const {
    if (db == -1) return m_main.data;
    if (db < 0 || static_cast<size_t>(db) >= m_children.size()) return nullptr;
    return m_children[static_cast<size_t>(db)].data;
}

IProcedure* SServerCore::GetLogProcedure(int db) const {
    if (db == -1) return m_main.log;
    if (db < 0 || static_cast<size_t>(db) >= m_children.size()) return nullptr;
    return m_children[static_cast<size_t>(db)].log;
}

bool SServerCore::RegDbResultModule(uint32_t id, ILogicModule* module) {
    if (id >= kDbResultIds) return false;
    m_dbResultModules[id] = module;
    return true;
}

void SServerCore::Drain(IProcedure* proc) {
    if (proc == nullptr) return;
    while (IProcResult* result = proc->GetResult()) {
        uint32_t length = 0;
        const unsigned char* context = result->GetParam(length);
        if (context != nullptr && length != 0) {
            if (ILogicModule* module = m_dbResultModules[context[0]]) module->ProcessDbRet(result);
        }
        result->Release();
    }
}

void SServerCore::ProcessDBRet() {
    Drain(m_main.data);
    for (const SChannels& child : m_children) Drain(child.data);
}

void SSetCurServerCore(SServerCore* core) {
    t_curCore = core;
}

SServerCore* SGetCurServerCore() {
    return t_curCore;
}

IProcedure* SGetProcedure(int db) {
    return t_curCore != nullptr ? t_curCore->GetProcedure(db) : nullptr;
}

IProcedure* GetProcInterface(int db) {
    return SGetProcedure(db);
}

IProcedure* SGetLogProcedure(int db) {
    return t_curCore != nullptr ? t_curCore->GetLogProcedure(db) : nullptr;
}

ILogicCfg* SGetCurCoreCfg(SWorldCfgList::SSlot slot) {
    if (t_curCore == nullptr || t_curCore->GetCfgList() == nullptr) return nullptr;
    return t_curCore->GetCfgList()->GetCfg(slot);
}

int GetGameBranch() {
    const auto* cfg = dynamic_cast<const SIniConfigHelper*>(SGetCurCoreCfg(SWorldCfgList::kPlayerCfg2));
    return cfg != nullptr ? cfg->GetInt(0, 0) : -1;
}
