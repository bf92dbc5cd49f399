#include "server/zor_centermodulemgr.h"

#include "server/zor_centercore.h"

SCenterModuleMgr::SCenterModuleMgr() {
    RegAllModules();
}

void SCenterModuleMgr::RegAllModules() {
    RegModule(&m_GCrossSvr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_RemoteCenterSignupMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterLoginMgr, kModuleIdNone, 1);
    RegModule(&m_CenterUpdateMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterSignupMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterGlobalTaskMgr, kModuleIdNone, 8);
    RegModule(&m_CenterPlayerMgr, 3, 2);
    RegModule(&m_CenterPlayerTransport, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterMapMgr, 2, 7);
    RegModule(&m_CenterChatMgr, 4, kModuleIdNone);
    RegModule(&m_CenterTeamMgr, 5, kModuleIdNone);
    RegModule(&m_CenterFriendMgr, 6, 3);
    RegModule(&m_CenterMailMgr, 7, 6);
    RegModule(&m_CenterAucMgr, 8, 5);
    RegModule(&m_CenterRankingMgr, kModuleIdNone, 12);
    RegModule(&m_CenterItemMgr, 9, kModuleIdNone);
    RegModule(&m_CenterIBShop, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CLeagueMgr, kModuleIdNone, 10);
    RegModule(&m_CenterGMCmd, kModuleIdNone, 15);
    RegModule(&m_InstanceRanking, kModuleIdNone, 11);
    RegModule(&m_CenterConstellMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterAnswerMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterFightMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterFirstGiftMGr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterVerifyMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_CenterCrtAtyMgr, kModuleIdNone, 13);
    RegModule(&m_CenterBattleRaceMgr, kModuleIdNone, 14);
    RegModule(&m_ActRanking, kModuleIdNone, 16);
}

void SCenterModuleMgr::RegModule(ICenterLogicModule* module, uint32_t worldMsgId, uint32_t dbId) {
    if (module == nullptr) return;
    m_Modules.push_back(module);
    if (worldMsgId < kModuleTableSize) m_World[worldMsgId] = module;
    if (dbId < kModuleTableSize) m_Db[dbId] = module;
}

bool SCenterModuleMgr::Init() {
    bool all = true;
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

SCenterModuleMgr* SGetCenterModuleMgr() {
    SCenterCore* core = SGetCenterCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}

namespace {

template <class M>
M* Of(M& (SCenterModuleMgr::*get)()) {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &(mgr->*get)() : nullptr;
}

}  // namespace

SGCrossSvr* SGetCrossSvr() {
    return Of(&SCenterModuleMgr::GetGCrossSvr);
}
SCenterUpdateMgr* SGetCenterUpdateMgr() {
    return Of(&SCenterModuleMgr::GetCenterUpdateMgr);
}
SCenterLoginMgr* SGetCenterLoginMgr() {
    return Of(&SCenterModuleMgr::GetCenterLoginMgr);
}
SCenterSignupMgr* SGetCenterSignupMgr() {
    return Of(&SCenterModuleMgr::GetCenterSignupMgr);
}
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr() {
    return Of(&SCenterModuleMgr::GetCenterGlobalTaskMgr);
}
SCenterPlayerMgr* SGetCenterPlayerMgr() {
    return Of(&SCenterModuleMgr::GetCenterPlayerMgr);
}
SCenterPlayerTransport* SGetCenterPlayerTransport() {
    return Of(&SCenterModuleMgr::GetCenterPlayerTransport);
}
SCenterMapMgr* SGetCenterMapMgr() {
    return Of(&SCenterModuleMgr::GetCenterMapMgr);
}
SCenterChatMgr* SGetCenterChatMgr() {
    return Of(&SCenterModuleMgr::GetCenterChatMgr);
}
SCenterTeamMgr* SGetCenterTeamMgr() {
    return Of(&SCenterModuleMgr::GetCenterTeamMgr);
}
SCenterFriendMgr* SGetCenterFriendMgr() {
    return Of(&SCenterModuleMgr::GetCenterFriendMgr);
}
SCenterMailMgr* SGetCenterMailMgr() {
    return Of(&SCenterModuleMgr::GetCenterMailMgr);
}
SCenterAucMgr* SGetCenterAucMgr() {
    return Of(&SCenterModuleMgr::GetCenterAucMgr);
}
SCenterRankingMgr* SGetCenterRankingMgr() {
    return Of(&SCenterModuleMgr::GetCenterRankingMgr);
}
SCenterItemMgr* SGetCenterItemMgr() {
    return Of(&SCenterModuleMgr::GetCenterItemMgr);
}
SCLeagueMgr* SGetCenterLeagueMgr() {
    return Of(&SCenterModuleMgr::GetCLeagueMgr);
}
SCenterGMCmd* SGetCenterGMCmd() {
    return Of(&SCenterModuleMgr::GetCenterGMCmd);
}
SInstanceRanking* SGetInstanceRanking() {
    return Of(&SCenterModuleMgr::GetInstanceRanking);
}
SCenterConstellMgr* SGetCenterConstellMgr() {
    return Of(&SCenterModuleMgr::GetCenterConstellMgr);
}
SCenterAnswerMgr* SGetCenterAnswerMgr() {
    return Of(&SCenterModuleMgr::GetCenterAnswerMgr);
}
SCenterFightMgr* SGetCenterFightMgr() {
    return Of(&SCenterModuleMgr::GetCenterFightMgr);
}
SCenterFirstGiftMGr* SGetCFirstGiftMgr() {
    return Of(&SCenterModuleMgr::GetCenterFirstGiftMGr);
}
SCenterVerifyMgr* SGetCenterVerifyMgr() {
    return Of(&SCenterModuleMgr::GetCenterVerifyMgr);
}
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr() {
    return Of(&SCenterModuleMgr::GetCenterCrtAtyMgr);
}
SRemoteCenterSignupMgr* SRemoteGetCenterSignupMgr() {
    return Of(&SCenterModuleMgr::GetRemoteCenterSignupMgr);
}
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr() {
    return Of(&SCenterModuleMgr::GetCenterBattleRaceMgr);
}
SActRanking* SGetActRanking() {
    return Of(&SCenterModuleMgr::GetActRanking);
}

bool SSendMsgToChildSvr(uint32_t childIndex, const void* data, uint32_t length) {
    SGCrossSvr* link = SGetCrossSvr();
    return link != nullptr && link->SendMsgToChildSvr(childIndex, data, length);
}

bool SSendMsgToParentSvr(const void* data, uint32_t length) {
    SGCrossSvr* link = SGetCrossSvr();
    return link != nullptr && link->SendMsgToParentSvr(data, length);
}
