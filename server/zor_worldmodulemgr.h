// SWorldModuleMgr: every logic module of a world, held by value, and the three tables that
// route what reaches the world by its first byte: client packets by family, center messages
// by module id and database results by the first context byte. It fixes the order of
// initialisation, readiness, shut-down notice and release. Built with its world core on the
// main thread; everything else runs on the world's runner thread.
#pragma once

#include <vector>

#include "actor/zor_npcset.h"
#include "actor/zor_statusmgr.h"
#include "center/zor_battleracemgr.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_worldibshopmgr.h"
#include "league/zor_leaguemgr.h"
#include "map/zor_mapset.h"
#include "map/zor_objset.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_powermgr.h"
#include "player/zor_playerset.h"
#include "player/zor_worldplayertransport.h"
#include "server/zor_efstat.h"
#include "server/zor_logicmodule.h"
#include "server/zor_worldupdatemgr.h"
#include "skill/zor_missleset.h"
#include "skill/zor_skillmgr.h"
#include "social/zor_constellationmgr.h"
#include "social/zor_worldaucagentmgr.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldfriendagentmgr.h"
#include "social/zor_worldgamemastermgr.h"
#include "social/zor_worldgmcmd.h"
#include "social/zor_worldmailagentmgr.h"
#include "social/zor_worldrankingmgr.h"
#include "social/zor_worldteamagentmgr.h"
#include "task/zor_answermgr.h"
#include "task/zor_fightmgr.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_signupmgr.h"
#include "task/zor_taskmgr.h"
#include "task/zor_worlddialoguemgr.h"
#include "task/zor_worldglobaltaskagentmgr.h"
#include "task/zor_worldsignupmgr.h"
#include "task/zor_worldverifymgr.h"

class SWorldModuleMgr {
public:
    SWorldModuleMgr();
    SWorldModuleMgr(const SWorldModuleMgr&) = delete;
    SWorldModuleMgr& operator=(const SWorldModuleMgr&) = delete;

    // Appends module to the list and points the table entries of the ids below 256 at it
    // (a family range only when first <= last); a later registration of an id replaces
    // the earlier one. A null module is ignored.
    void RegModule(IWorldLogicModule* module, uint32_t firstFamily, uint32_t lastFamily, uint32_t centerId,
                   uint32_t dbId);

    // Each calls every module in registration order and is true only when all were.
    bool Init();
    bool StartupLoop();
    bool ShutdownLoop();
    void NotifyShutdown();
    // Last registered first.
    void Unit();

    // Dispatch by the first byte; unknown ids, null data and empty messages are dropped.
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length);
    void ProcessCenterMsg(const uint8_t* data, int32_t length);
    // The caller releases the result.
    void ProcessDbRet(IProcResult* result);

    const std::vector<IWorldLogicModule*>& GetModules() const { return m_Modules; }
    IWorldLogicModule* GetFamilyModule(uint8_t family) const { return m_Family[family]; }
    IWorldLogicModule* GetCenterModule(uint8_t id) const { return m_Center[id]; }
    IWorldLogicModule* GetDbModule(uint8_t id) const { return m_Db[id]; }

    SWorldGlobalTaskAgentMgr& GetWorldGlobalTaskAgentMgr() { return m_WorldGlobalTaskAgentMgr; }
    SWorldUpdateMgr& GetWorldUpdateMgr() { return m_WorldUpdateMgr; }
    SMapSet& GetMapSet() { return m_MapSet; }
    SWorldDialogueMgr& GetWorldDialogueMgr() { return m_WorldDialogueMgr; }
    SNpcSet& GetNpcSet() { return m_NpcSet; }
    SSkillMgr& GetSkillMgr() { return m_SkillMgr; }
    SItemMgr& GetItemMgr() { return m_ItemMgr; }
    SObjSet& GetObjSet() { return m_ObjSet; }
    SPlayerSet& GetPlayerSet() { return m_PlayerSet; }
    SWorldPlayerTransport& GetWorldPlayerTransport() { return m_WorldPlayerTransport; }
    SStatusMgr& GetStatusMgr() { return m_StatusMgr; }
    SWorldChatMgr& GetWorldChatMgr() { return m_WorldChatMgr; }
    SWorldGMCmd& GetWorldGMCmd() { return m_WorldGMCmd; }
    SMissleSet& GetMissleSet() { return m_MissleSet; }
    STaskMgr& GetTaskMgr() { return m_TaskMgr; }
    SWorldTeamAgentMgr& GetWorldTeamAgentMgr() { return m_WorldTeamAgentMgr; }
    SWorldFriendAgentMgr& GetWorldFriendAgentMgr() { return m_WorldFriendAgentMgr; }
    SWorldMailAgentMgr& GetWorldMailAgentMgr() { return m_WorldMailAgentMgr; }
    SWorldAucAgentMgr& GetWorldAucAgentMgr() { return m_WorldAucAgentMgr; }
    SWorldStatisticMgr& GetWorldStatisticMgr() { return m_WorldStatisticMgr; }
    SWorldSignupMgr& GetWorldSignupMgr() { return m_WorldSignupMgr; }
    SWorldRankingMgr& GetWorldRankingMgr() { return m_WorldRankingMgr; }
    SWorldIBShopMgr& GetWorldIBShopMgr() { return m_WorldIBShopMgr; }
    SLeagueMgr& GetLeagueMgr() { return m_LeagueMgr; }
    SWorldGameMasterMgr& GetWorldGameMasterMgr() { return m_WorldGameMasterMgr; }
    SCreatureMgr& GetCreatureMgr() { return m_CreatureMgr; }
    SSignupMgr& GetSignupMgr() { return m_SignupMgr; }
    SConstellationMgr& GetConstellationMgr() { return m_ConstellationMgr; }
    SAnswerMgr& GetAnswerMgr() { return m_AnswerMgr; }
    SFightMgr& GetFightMgr() { return m_FightMgr; }
    SFirstGiftMgr& GetFirstGiftMgr() { return m_FirstGiftMgr; }
    SWorldVerifyMgr& GetWorldVerifyMgr() { return m_WorldVerifyMgr; }
    SPowerMgr& GetPowerMgr() { return m_PowerMgr; }
    SBattleRaceMgr& GetBattleRaceMgr() { return m_BattleRaceMgr; }

private:
    void RegAllModules();

    SWorldGlobalTaskAgentMgr m_WorldGlobalTaskAgentMgr;
    SWorldUpdateMgr m_WorldUpdateMgr;
    SMapSet m_MapSet;
    SWorldDialogueMgr m_WorldDialogueMgr;
    SNpcSet m_NpcSet;
    SSkillMgr m_SkillMgr;
    SItemMgr m_ItemMgr;
    SObjSet m_ObjSet;
    SPlayerSet m_PlayerSet;
    SWorldPlayerTransport m_WorldPlayerTransport;
    SStatusMgr m_StatusMgr;
    SWorldChatMgr m_WorldChatMgr;
    SWorldGMCmd m_WorldGMCmd;
    SMissleSet m_MissleSet;
    STaskMgr m_TaskMgr;
    SWorldTeamAgentMgr m_WorldTeamAgentMgr;
    SWorldFriendAgentMgr m_WorldFriendAgentMgr;
    SWorldMailAgentMgr m_WorldMailAgentMgr;
    SWorldAucAgentMgr m_WorldAucAgentMgr;
    SWorldStatisticMgr m_WorldStatisticMgr;
    SWorldSignupMgr m_WorldSignupMgr;
    SWorldRankingMgr m_WorldRankingMgr;
    SWorldIBShopMgr m_WorldIBShopMgr;
    SLeagueMgr m_LeagueMgr;
    SWorldGameMasterMgr m_WorldGameMasterMgr;
    SCreatureMgr m_CreatureMgr;
    SSignupMgr m_SignupMgr;
    SConstellationMgr m_ConstellationMgr;
    SAnswerMgr m_AnswerMgr;
    SFightMgr m_FightMgr;
    SFirstGiftMgr m_FirstGiftMgr;
    SWorldVerifyMgr m_WorldVerifyMgr;
    SPowerMgr m_PowerMgr;
    SBattleRaceMgr m_BattleRaceMgr;
    std::vector<IWorldLogicModule*> m_Modules;
    IWorldLogicModule* m_Family[kModuleTableSize] = {};
    IWorldLogicModule* m_Center[kModuleTableSize] = {};
    IWorldLogicModule* m_Db[kModuleTableSize] = {};
    SEfSampleHelper m_DbSamples;  // database-result timing while shared slot 6756 is on
};

// The calling world core's module manager and modules; null off the world threads.
SWorldModuleMgr* SGetWorldModuleMgr();
SWorldGlobalTaskAgentMgr* SGetWorldGlobalTaskMgr();
SWorldUpdateMgr* SGetWorldUpdateMgr();
SMapSet* SGetMapSet();
SNpcSet* SGetNpcSet();
SSkillMgr* SGetSkillMgr();
SItemMgr* SGetItemMgr();
SObjSet* SGetObjSet();
SPlayerSet* SGetPlayerSet();
SWorldPlayerTransport* SGetWorldPlayerTransport();
SStatusMgr* SGetStatusMgr();
SWorldChatMgr* SGetWorldChatMgr();
SWorldGMCmd* SGetWorldGMCmd();
SMissleSet* SGetMissleSet();
STaskMgr* SGetTaskMgr();
SWorldTeamAgentMgr* SGetWorldTeamAgentMgr();
SWorldFriendAgentMgr* SGetWorldFriendAgentMgr();
SWorldMailAgentMgr* SGetWorldMailAgentMgr();
SWorldAucAgentMgr* SGetWorldAucAgentMgr();
SWorldStatisticMgr* SGetWorldStatistic();
SWorldSignupMgr* SGetWorldSignupMgr();
SWorldRankingMgr* SGetWorldRankingMgr();
SLeagueMgr* SGetLeagueMgr();
SWorldGameMasterMgr* SGetGameMasterMgr();
SCreatureMgr* SGetCreatureMgr();
SSignupMgr* SGetSignupMgr();
SConstellationMgr* SGetConstellationMgr();
SAnswerMgr* SGetAnswerMgr();
SFightMgr* SGetFightMgr();
SFirstGiftMgr* SGetFirstGiftMgr();
SWorldVerifyMgr* SGetWorldVerifyMgr();
SPowerMgr* SGetPowerMgr();
SBattleRaceMgr* SGetBattleRaceMgr();
