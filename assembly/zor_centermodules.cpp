#include "assembly/zor_centermodules.h"

#include "server/zor_centercore.h"

void SCenterModuleMgr::RegAllModules() {
    m_All = new SCenterModules;
    RegModule(&m_All->m_GCrossSvr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_RemoteCenterSignupMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterLoginMgr, kModuleIdNone, 1);
    RegModule(&m_All->m_CenterUpdateMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterSignupMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterGlobalTaskMgr, kModuleIdNone, 8);
    RegModule(&m_All->m_CenterPlayerMgr, 3, 2);
    RegModule(&m_All->m_CenterPlayerTransport, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterMapMgr, 2, 7);
    RegModule(&m_All->m_CenterChatMgr, 4, kModuleIdNone);
    RegModule(&m_All->m_CenterTeamMgr, 5, kModuleIdNone);
    RegModule(&m_All->m_CenterFriendMgr, 6, 3);
    RegModule(&m_All->m_CenterMailMgr, 7, 6);
    RegModule(&m_All->m_CenterAucMgr, 8, 5);
    RegModule(&m_All->m_CenterRankingMgr, kModuleIdNone, 12);
    RegModule(&m_All->m_CenterItemMgr, 9, kModuleIdNone);
    RegModule(&m_All->m_CenterIBShop, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CLeagueMgr, kModuleIdNone, 10);
    RegModule(&m_All->m_CenterGMCmd, kModuleIdNone, 15);
    RegModule(&m_All->m_InstanceRanking, kModuleIdNone, 11);
    RegModule(&m_All->m_CenterConstellMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterAnswerMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterFightMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterFirstGiftMGr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterVerifyMgr, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_CenterCrtAtyMgr, kModuleIdNone, 13);
    RegModule(&m_All->m_CenterBattleRaceMgr, kModuleIdNone, 14);
    RegModule(&m_All->m_ActRanking, kModuleIdNone, 16);
}

void SCenterModuleMgr::FreeAllModules() {
    delete m_All;
    m_All = nullptr;
}

SGCrossSvr& SCenterModuleMgr::GetGCrossSvr() {
    return m_All->m_GCrossSvr;
}

ILoginGate& SCenterModuleMgr::GetLoginGate() {
    return m_All->m_CenterLoginMgr;
}

SCenterUpdateMgr& SCenterModuleMgr::GetCenterUpdateMgr() {
    return m_All->m_CenterUpdateMgr;
}

SCenterModuleMgr* SGetCenterModuleMgr() {
    SCenterCore* core = SGetCenterCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}

SGCrossSvr* SGetCrossSvr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_GCrossSvr : nullptr;
}
SCenterUpdateMgr* SGetCenterUpdateMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterUpdateMgr : nullptr;
}
SCenterLoginMgr* SGetCenterLoginMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterLoginMgr : nullptr;
}
SCenterSignupMgr* SGetCenterSignupMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterSignupMgr : nullptr;
}
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterGlobalTaskMgr : nullptr;
}
SCenterPlayerMgr* SGetCenterPlayerMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterPlayerMgr : nullptr;
}
SCenterPlayerTransport* SGetCenterPlayerTransport() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterPlayerTransport : nullptr;
}
SCenterMapMgr* SGetCenterMapMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterMapMgr : nullptr;
}
SCenterChatMgr* SGetCenterChatMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterChatMgr : nullptr;
}
SCenterTeamMgr* SGetCenterTeamMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterTeamMgr : nullptr;
}
SCenterFriendMgr* SGetCenterFriendMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterFriendMgr : nullptr;
}
SCenterMailMgr* SGetCenterMailMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterMailMgr : nullptr;
}
SCenterAucMgr* SGetCenterAucMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterAucMgr : nullptr;
}
SCenterRankingMgr* SGetCenterRankingMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterRankingMgr : nullptr;
}
SCenterItemMgr* SGetCenterItemMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterItemMgr : nullptr;
}
SCLeagueMgr* SGetCenterLeagueMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CLeagueMgr : nullptr;
}
SCenterGMCmd* SGetCenterGMCmd() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterGMCmd : nullptr;
}
SInstanceRanking* SGetInstanceRanking() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_InstanceRanking : nullptr;
}
SCenterConstellMgr* SGetCenterConstellMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterConstellMgr : nullptr;
}
SCenterAnswerMgr* SGetCenterAnswerMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterAnswerMgr : nullptr;
}
SCenterFightMgr* SGetCenterFightMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterFightMgr : nullptr;
}
SCenterFirstGiftMGr* SGetCFirstGiftMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterFirstGiftMGr : nullptr;
}
SCenterVerifyMgr* SGetCenterVerifyMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterVerifyMgr : nullptr;
}
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterCrtAtyMgr : nullptr;
}
SRemoteCenterSignupMgr* SRemoteGetCenterSignupMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_RemoteCenterSignupMgr : nullptr;
}
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CenterBattleRaceMgr : nullptr;
}
SActRanking* SGetActRanking() {
    SCenterModuleMgr* mgr = SGetCenterModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_ActRanking : nullptr;
}
