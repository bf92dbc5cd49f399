// SWorldModules: every logic module of a world core, held by value in the order the module
// manager registers them (SWorldModuleMgr::RegAllModules), and the accessors that find them.
// Built with its core on the main thread; everything else runs on the core's thread.
#pragma once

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

// Members are constructed from top to bottom and destroyed from bottom to top, so a module's
// constructor or destructor may rely only on modules declared above it. Moving a line changes that
// order as well as the match with the registration order. Being values, the modules exist as long
// as the struct does and keep their addresses, but each type must be complete here.
struct SWorldModules {
    SWorldGlobalTaskAgentMgr m_WorldGlobalTaskAgentMgr;
    SWorldUpdateMgr m_WorldUpdateMgr;
    // Declared before m_NpcSet, m_ObjSet and m_PlayerSet, so it is constructed before them and
    // destroyed after them.
    SMapSet m_MapSet;
    SWorldDialogueMgr m_WorldDialogueMgr;
    SNpcSet m_NpcSet;
    SSkillMgr m_SkillMgr;
    SItemMgr m_ItemMgr;
    SObjSet m_ObjSet;
    // SWorldModuleMgr reaches this member through m_All for the client message pass and the player
    // count. The count is 0 while m_All is null; the message pass needs m_All to be set.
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
    // A separate type and object from m_WorldSignupMgr above.
    SSignupMgr m_SignupMgr;
    SConstellationMgr m_ConstellationMgr;
    SAnswerMgr m_AnswerMgr;
    SFightMgr m_FightMgr;
    SFirstGiftMgr m_FirstGiftMgr;
    SWorldVerifyMgr m_WorldVerifyMgr;
    SPowerMgr m_PowerMgr;
    // Constructed last and destroyed first, while every other module still exists.
    SBattleRaceMgr m_BattleRaceMgr;
};
