#include "assembly/zor_worldmodules.h"

#include "server/zor_worldcore.h"

void SWorldModuleMgr::RegAllModules() {
    m_All = new SWorldModules;
    RegModule(&m_All->m_WorldGlobalTaskAgentMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldUpdateMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_SkillMgr, 17, 17, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_StatusMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldDialogueMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_ItemMgr, 12, 16, 16, 11);
    RegModule(&m_All->m_ObjSet, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_NpcSet, 3, 11, kModuleIdNone, 2);
    RegModule(&m_All->m_MapSet, kModuleIdNone, kModuleIdNone, 2, kModuleIdNone);
    RegModule(&m_All->m_MissleSet, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_PlayerSet, 22, 22, 3, 1);
    RegModule(&m_All->m_WorldPlayerTransport, kModuleIdNone, kModuleIdNone, 4, kModuleIdNone);
    RegModule(&m_All->m_WorldChatMgr, 18, 18, 5, kModuleIdNone);
    RegModule(&m_All->m_WorldGMCmd, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldTeamAgentMgr, kModuleIdNone, kModuleIdNone, 6, kModuleIdNone);
    RegModule(&m_All->m_WorldFriendAgentMgr, kModuleIdNone, kModuleIdNone, 7, 10);
    RegModule(&m_All->m_WorldMailAgentMgr, 20, 20, 8, kModuleIdNone);
    RegModule(&m_All->m_WorldAucAgentMgr, 21, 21, 9, kModuleIdNone);
    RegModule(&m_All->m_WorldStatisticMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_TaskMgr, 19, 19, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldSignupMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldRankingMgr, kModuleIdNone, kModuleIdNone, 12, 3);
    RegModule(&m_All->m_WorldIBShopMgr, kModuleIdNone, kModuleIdNone, 10, 4);
    RegModule(&m_All->m_LeagueMgr, kModuleIdNone, kModuleIdNone, 11, 5);
    RegModule(&m_All->m_WorldGameMasterMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 6);
    RegModule(&m_All->m_CreatureMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 7);
    RegModule(&m_All->m_SignupMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 8);
    RegModule(&m_All->m_ConstellationMgr, kModuleIdNone, kModuleIdNone, 13, 9);
    RegModule(&m_All->m_AnswerMgr, kModuleIdNone, kModuleIdNone, 14, kModuleIdNone);
    RegModule(&m_All->m_FightMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_FirstGiftMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_WorldVerifyMgr, kModuleIdNone, kModuleIdNone, 15, kModuleIdNone);
    RegModule(&m_All->m_PowerMgr, 23, 23, kModuleIdNone, kModuleIdNone);
    RegModule(&m_All->m_BattleRaceMgr, kModuleIdNone, kModuleIdNone, 17, 12);
}

void SWorldModuleMgr::FreeAllModules() {
    delete m_All;
    m_All = nullptr;
}

void SWorldModuleMgr::ProcessClientMsgs() {
    m_All->m_PlayerSet.MsgRoutine();
}

SWorldModuleMgr* SGetWorldModuleMgr() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}

SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldGlobalTaskAgentMgr : nullptr;
}
SWorldUpdateMgr* SGetWorldUpdateMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldUpdateMgr : nullptr;
}
SMapSet* SGetMapSet() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_MapSet : nullptr;
}
SNpcSet* SGetNpcSet() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_NpcSet : nullptr;
}
SSkillMgr* SGetSkillMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_SkillMgr : nullptr;
}
SItemMgr* SGetItemMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_ItemMgr : nullptr;
}
SObjSet* SGetObjSet() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_ObjSet : nullptr;
}
SPlayerSet* SGetPlayerSet() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_PlayerSet : nullptr;
}
SWorldPlayerTransport* SGetWorldPlayerTransport() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldPlayerTransport : nullptr;
}
SStatusMgr* SGetStatusMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_StatusMgr : nullptr;
}
SWorldChatMgr* SGetWorldChatMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldChatMgr : nullptr;
}
SWorldGMCmd* SGetWorldGMCmd() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldGMCmd : nullptr;
}
SMissleSet* SGetMissleSet() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_MissleSet : nullptr;
}
STaskMgr* SGetTaskMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_TaskMgr : nullptr;
}
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldTeamAgentMgr : nullptr;
}
SWorldFriendAgentMgr* SGetWorldFriendAgentMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldFriendAgentMgr : nullptr;
}
SWorldMailAgentMgr* SGetWorldMailAgentMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldMailAgentMgr : nullptr;
}
SWorldAucAgentMgr* SGetWorldAucAgentMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldAucAgentMgr : nullptr;
}
SWorldStatisticMgr* SGetWorldStatistic() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldStatisticMgr : nullptr;
}
SWorldSignupMgr* SGetWorldSignupMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldSignupMgr : nullptr;
}
SWorldRankingMgr* SGetWorldRankingMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldRankingMgr : nullptr;
}
SLeagueMgr* SGetLeagueMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_LeagueMgr : nullptr;
}
SWorldGameMasterMgr* SGetGameMasterMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldGameMasterMgr : nullptr;
}
SCreatureMgr* SGetCreatureMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_CreatureMgr : nullptr;
}
SSignupMgr* SGetSignupMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_SignupMgr : nullptr;
}
SConstellationMgr* SGetConstellationMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_ConstellationMgr : nullptr;
}
SAnswerMgr* SGetAnswerMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_AnswerMgr : nullptr;
}
SFightMgr* SGetFightMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_FightMgr : nullptr;
}
SFirstGiftMgr* SGetFirstGiftMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_FirstGiftMgr : nullptr;
}
SWorldVerifyMgr* SGetWorldVerifyMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_WorldVerifyMgr : nullptr;
}
SPowerMgr* SGetPowerMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_PowerMgr : nullptr;
}
SBattleRaceMgr* SGetBattleRaceMgr() {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &mgr->GetModuleSet().m_BattleRaceMgr : nullptr;
}
