/*
 * Keeps the center's modules in one ordered list and passes lifecycle calls to each of them, while
 * messages and database results go to a single module chosen by their first byte. The list and
 * both tables are filled by registration and are only read afterwards.
 */
#include "server/zor_centermodulemgr.h"

SCenterModuleMgr::SCenterModuleMgr() {
    RegAllModules();
}

SCenterModuleMgr::~SCenterModuleMgr() {
    FreeAllModules();
}

void SCenterModuleMgr::RegModule(ICenterLogicModule* module, uint32_t worldMsgId, uint32_t dbId) {
    if (module == nullptr) return;
    m_Modules.push_back(module);
    // A module whose id lies outside a table still joins the list, so it gets the lifecycle calls
    // but no routed data.
    if (worldMsgId < kModuleTableSize) m_World[worldMsgId] = module;
    if (dbId < kModuleTableSize) m_Db[dbId] = module;
}

bool SCenterModuleMgr::Init() {
    bool all = true;
    // The call stands before "&& all", so one module returning false does not keep the later ones
    // from running.
    for (ICenterLogicModule* module : m_Modules) all = module->Init() && all;
    return all;
}

bool SCenterModuleMgr::StartupLoop() {
    bool all = true;
    for (ICenterLogicModule* module : m_Modules) all = module->StartupLoop() && all;
    return all;
}

bool SCenterModuleMgr::ShutdownLoop() {
    bool all = true;
    for (ICenterLogicModule* module : m_Modules) all = module->ShutdownLoop() && all;
    return all;
}

void SCenterModuleMgr::NotifyShutdown() {
    for (ICenterLogicModule* module : m_Modules) module->NotifyShutdown();
}

void SCenterModuleMgr::Unit() {
    for (ICenterLogicModule* module : m_Modules) module->Unit();
}

void SCenterModuleMgr::OnWorldConnect(uint32_t worldId) {
    for (ICenterLogicModule* module : m_Modules) module->OnWorldConnect(worldId);
}

void SCenterModuleMgr::OnWorldDisconnect(uint32_t worldId) {
    for (ICenterLogicModule* module : m_Modules) module->OnWorldDisconnect(worldId);
}

void SCenterModuleMgr::ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) {
    // The first byte is at most 255, so it needs no range check against the table.
    if (data == nullptr || length <= 0 || m_World[data[0]] == nullptr) return;
    m_World[data[0]]->ProcessWorldMsg(worldId, data, length);
}

void SCenterModuleMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length == 0 || m_Db[context[0]] == nullptr) return;
    m_Db[context[0]]->ProcessDbRet(result);
}
