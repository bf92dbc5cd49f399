#include "server/zor_worldmodulemgr.h"

#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int32_t kDbSampleSwitch = 6756;     // shared slot: time database results
constexpr int32_t kDbSampleThreshold = 6757;  // shared slot: their print threshold

}  // namespace

SWorldModuleMgr::SWorldModuleMgr() {
    RegAllModules();
}

void SWorldModuleMgr::RegAllModules() {
    RegModule(&m_WorldGlobalTaskAgentMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldUpdateMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_SkillMgr, 17, 17, kModuleIdNone, kModuleIdNone);
    RegModule(&m_StatusMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldDialogueMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_ItemMgr, 12, 16, 16, 11);
    RegModule(&m_ObjSet, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_NpcSet, 3, 11, kModuleIdNone, 2);
    RegModule(&m_MapSet, kModuleIdNone, kModuleIdNone, 2, kModuleIdNone);
    RegModule(&m_MissleSet, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_PlayerSet, 22, 22, 3, 1);
    RegModule(&m_WorldPlayerTransport, kModuleIdNone, kModuleIdNone, 4, kModuleIdNone);
    RegModule(&m_WorldChatMgr, 18, 18, 5, kModuleIdNone);
    RegModule(&m_WorldGMCmd, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldTeamAgentMgr, kModuleIdNone, kModuleIdNone, 6, kModuleIdNone);
    RegModule(&m_WorldFriendAgentMgr, kModuleIdNone, kModuleIdNone, 7, 10);
    RegModule(&m_WorldMailAgentMgr, 20, 20, 8, kModuleIdNone);
    RegModule(&m_WorldAucAgentMgr, 21, 21, 9, kModuleIdNone);
    RegModule(&m_WorldStatisticMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_TaskMgr, 19, 19, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldSignupMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldRankingMgr, kModuleIdNone, kModuleIdNone, 12, 3);
    RegModule(&m_WorldIBShopMgr, kModuleIdNone, kModuleIdNone, 10, 4);
    RegModule(&m_LeagueMgr, kModuleIdNone, kModuleIdNone, 11, 5);
    RegModule(&m_WorldGameMasterMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 6);
    RegModule(&m_CreatureMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 7);
    RegModule(&m_SignupMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, 8);
    RegModule(&m_ConstellationMgr, kModuleIdNone, kModuleIdNone, 13, 9);
    RegModule(&m_AnswerMgr, kModuleIdNone, kModuleIdNone, 14, kModuleIdNone);
    RegModule(&m_FightMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_FirstGiftMgr, kModuleIdNone, kModuleIdNone, kModuleIdNone, kModuleIdNone);
    RegModule(&m_WorldVerifyMgr, kModuleIdNone, kModuleIdNone, 15, kModuleIdNone);
    RegModule(&m_PowerMgr, 23, 23, kModuleIdNone, kModuleIdNone);
    RegModule(&m_BattleRaceMgr, kModuleIdNone, kModuleIdNone, 17, 12);
}

void SWorldModuleMgr::RegModule(IWorldLogicModule* module, uint32_t firstFamily, uint32_t lastFamily,
                                uint32_t centerId, uint32_t dbId) {
    if (module == nullptr) return;
    m_Modules.push_back(module);
    if (firstFamily < kModuleTableSize && lastFamily < kModuleTableSize && firstFamily <= lastFamily) {
        for (uint32_t f = firstFamily; f <= lastFamily; ++f) m_Family[f] = module;
    }
    if (centerId < kModuleTableSize) m_Center[centerId] = module;
    if (dbId < kModuleTableSize) m_Db[dbId] = module;
}

bool SWorldModuleMgr::Init() {
    m_DbSamples.Init(10, 5000);
    bool all = true;
    for (IWorldLogicModule* module : m_Modules) all = module->Init() && all;
    return all;
}

bool SWorldModuleMgr::StartupLoop() {
    bool all = true;
    for (IWorldLogicModule* module : m_Modules) all = module->StartupLoop() && all;
    return all;
}

bool SWorldModuleMgr::ShutdownLoop() {
    bool all = true;
    for (IWorldLogicModule* module : m_Modules) all = module->ShutdownLoop() && all;
    return all;
}

void SWorldModuleMgr::NotifyShutdown() {
    for (IWorldLogicModule* module : m_Modules) module->NotifyShutdown();
}

void SWorldModuleMgr::Unit() {
    for (auto it = m_Modules.rbegin(); it != m_Modules.rend(); ++it) (*it)->Unit();
}

void SWorldModuleMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0 || m_Family[data[0]] == nullptr) return;
    m_Family[data[0]]->ProcessClientMsg(playerIndex, data, length);
}

void SWorldModuleMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0 || m_Center[data[0]] == nullptr) return;
    m_Center[data[0]]->ProcessCenterMsg(data, length);
}

void SWorldModuleMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length == 0 || m_Db[context[0]] == nullptr) return;
    uint32_t start = SGetMilliSecondes();
    m_Db[context[0]]->ProcessDbRet(result);
    if (SGetCenterComShrData(kDbSampleSwitch) == 0) return;
    int32_t kind = length > 1 ? context[1] : 0;
    m_DbSamples.PushData(context[0], kind, static_cast<int32_t>(SGetMilliSecondes() - start));
    m_DbSamples.OutputData("ProcessDbRet", SGetCenterComShrData(kDbSampleThreshold));
}

SWorldModuleMgr* SGetWorldModuleMgr() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}

namespace {

template <class M>
M* Of(M& (SWorldModuleMgr::*get)()) {
    SWorldModuleMgr* mgr = SGetWorldModuleMgr();
    return mgr != nullptr ? &(mgr->*get)() : nullptr;
}

}  // namespace

SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr() {
    return Of(&SWorldModuleMgr::GetWorldGlobalTaskAgentMgr);
}
SWorldUpdateMgr* SGetWorldUpdateMgr() {
    return Of(&SWorldModuleMgr::GetWorldUpdateMgr);
}
SMapSet* SGetMapSet() {
    return Of(&SWorldModuleMgr::GetMapSet);
}
SNpcSet* SGetNpcSet() {
    return Of(&SWorldModuleMgr::GetNpcSet);
}
SSkillMgr* SGetSkillMgr() {
    return Of(&SWorldModuleMgr::GetSkillMgr);
}
SItemMgr* SGetItemMgr() {
    return Of(&SWorldModuleMgr::GetItemMgr);
}
SObjSet* SGetObjSet() {
    return Of(&SWorldModuleMgr::GetObjSet);
}
SPlayerSet* SGetPlayerSet() {
    return Of(&SWorldModuleMgr::GetPlayerSet);
}
SWorldPlayerTransport* SGetWorldPlayerTransport() {
    return Of(&SWorldModuleMgr::GetWorldPlayerTransport);
}
SStatusMgr* SGetStatusMgr() {
    return Of(&SWorldModuleMgr::GetStatusMgr);
}
SWorldChatMgr* SGetWorldChatMgr() {
    return Of(&SWorldModuleMgr::GetWorldChatMgr);
}
SWorldGMCmd* SGetWorldGMCmd() {
    return Of(&SWorldModuleMgr::GetWorldGMCmd);
}
SMissleSet* SGetMissleSet() {
    return Of(&SWorldModuleMgr::GetMissleSet);
}
STaskMgr* SGetTaskMgr() {
    return Of(&SWorldModuleMgr::GetTaskMgr);
}
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr() {
    return Of(&SWorldModuleMgr::GetWorldTeamAgentMgr);
}
SWorldFriendAgentMgr* SGetWorldFriendAgentMgr() {
    return Of(&SWorldModuleMgr::GetWorldFriendAgentMgr);
}
SWorldMailAgentMgr* SGetWorldMailAgentMgr() {
    return Of(&SWorldModuleMgr::GetWorldMailAgentMgr);
}
SWorldAucAgentMgr* SGetWorldAucAgentMgr() {
    return Of(&SWorldModuleMgr::GetWorldAucAgentMgr);
}
SWorldStatisticMgr* SGetWorldStatistic() {
    return Of(&SWorldModuleMgr::GetWorldStatisticMgr);
}
SWorldSignupMgr* SGetWorldSignupMgr() {
    return Of(&SWorldModuleMgr::GetWorldSignupMgr);
}
SWorldRankingMgr* SGetWorldRankingMgr() {
    return Of(&SWorldModuleMgr::GetWorldRankingMgr);
}
SLeagueMgr* SGetLeagueMgr() {
    return Of(&SWorldModuleMgr::GetLeagueMgr);
}
SWorldGameMasterMgr* SGetGameMasterMgr() {
    return Of(&SWorldModuleMgr::GetWorldGameMasterMgr);
}
SCreatureMgr* SGetCreatureMgr() {
    return Of(&SWorldModuleMgr::GetCreatureMgr);
}
SSignupMgr* SGetSignupMgr() {
    return Of(&SWorldModuleMgr::GetSignupMgr);
}
SConstellationMgr* SGetConstellationMgr() {
    return Of(&SWorldModuleMgr::GetConstellationMgr);
}
SAnswerMgr* SGetAnswerMgr() {
    return Of(&SWorldModuleMgr::GetAnswerMgr);
}
SFightMgr* SGetFightMgr() {
    return Of(&SWorldModuleMgr::GetFightMgr);
}
SFirstGiftMgr* SGetFirstGiftMgr() {
    return Of(&SWorldModuleMgr::GetFirstGiftMgr);
}
SWorldVerifyMgr* SGetWorldVerifyMgr() {
    return Of(&SWorldModuleMgr::GetWorldVerifyMgr);
}
SPowerMgr* SGetPowerMgr() {
    return Of(&SWorldModuleMgr::GetPowerMgr);
}
SBattleRaceMgr* SGetBattleRaceMgr() {
    return Of(&SWorldModuleMgr::GetBattleRaceMgr);
}
