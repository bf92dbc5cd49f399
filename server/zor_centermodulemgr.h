// SCenterModuleMgr: every logic module of the center, held by value, the tables that route
// world messages and database results to them by their first byte, and the world events
// told to every module. It fixes the order of initialisation, readiness, shut-down notice
// and release. Built with the center core on the main thread; everything else runs on the
// center's thread.
#pragma once

#include <vector>

#include "center/zor_actranking.h"
#include "center/zor_centeranswermgr.h"
#include "center/zor_centeraucmgr.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerconstellmgr.h"
#include "center/zor_centercrtatymgr.h"
#include "center/zor_centerfightmgr.h"
#include "center/zor_centerfirstgiftmgr.h"
#include "center/zor_centerglobaltaskmgr.h"
#include "center/zor_centergmcmd.h"
#include "center/zor_centeribshop.h"
#include "center/zor_centeritemmgr.h"
#include "center/zor_centerrankingmgr.h"
#include "center/zor_centersignupmgr.h"
#include "center/zor_centerverifymgr.h"
#include "center/zor_instanceranking.h"
#include "center/zor_remotecentersignupmgr.h"
#include "league/zor_cleaguemgr.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "map/zor_centermapmgr.h"
#include "server/zor_centerupdatemgr.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_logicmodule.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerfriendmgr.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_centerteammgr.h"

class SCenterModuleMgr {
public:
    SCenterModuleMgr();
    SCenterModuleMgr(const SCenterModuleMgr&) = delete;
    SCenterModuleMgr& operator=(const SCenterModuleMgr&) = delete;

    // Appends module to the list and points the entries of the ids below 256 at it; a later
    // registration of an id replaces the earlier one. A null module is ignored.
    void RegModule(ICenterLogicModule* module, uint32_t worldMsgId, uint32_t dbId);

    // Each calls every module in registration order and is true only when all were.
    bool Init();
    bool StartupLoop();
    bool ShutdownLoop();
    // In registration order, first registered first.
    void NotifyShutdown();
    void Unit();
    void OnWorldConnect(uint32_t worldId);
    void OnWorldDisconnect(uint32_t worldId);

    // Dispatch by the first byte; unknown ids, null data and empty messages are dropped.
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length);
    // The caller releases the result.
    void ProcessDbRet(IProcResult* result);

    const std::vector<ICenterLogicModule*>& GetModules() const { return m_Modules; }
    ICenterLogicModule* GetWorldMsgModule(uint8_t id) const { return m_World[id]; }
    ICenterLogicModule* GetDbModule(uint8_t id) const { return m_Db[id]; }

    SGCrossSvr& GetGCrossSvr() { return m_GCrossSvr; }
    SCenterUpdateMgr& GetCenterUpdateMgr() { return m_CenterUpdateMgr; }
    SCenterLoginMgr& GetCenterLoginMgr() { return m_CenterLoginMgr; }
    SCenterSignupMgr& GetCenterSignupMgr() { return m_CenterSignupMgr; }
    SCenterGlobalTaskMgr& GetCenterGlobalTaskMgr() { return m_CenterGlobalTaskMgr; }
    SCenterPlayerMgr& GetCenterPlayerMgr() { return m_CenterPlayerMgr; }
    SCenterPlayerTransport& GetCenterPlayerTransport() { return m_CenterPlayerTransport; }
    SCenterMapMgr& GetCenterMapMgr() { return m_CenterMapMgr; }
    SCenterChatMgr& GetCenterChatMgr() { return m_CenterChatMgr; }
    SCenterTeamMgr& GetCenterTeamMgr() { return m_CenterTeamMgr; }
    SCenterFriendMgr& GetCenterFriendMgr() { return m_CenterFriendMgr; }
    SCenterMailMgr& GetCenterMailMgr() { return m_CenterMailMgr; }
    SCenterAucMgr& GetCenterAucMgr() { return m_CenterAucMgr; }
    SCenterRankingMgr& GetCenterRankingMgr() { return m_CenterRankingMgr; }
    SCenterItemMgr& GetCenterItemMgr() { return m_CenterItemMgr; }
    SCenterIBShop& GetCenterIBShop() { return m_CenterIBShop; }
    SCLeagueMgr& GetCLeagueMgr() { return m_CLeagueMgr; }
    SCenterGMCmd& GetCenterGMCmd() { return m_CenterGMCmd; }
    SInstanceRanking& GetInstanceRanking() { return m_InstanceRanking; }
    SCenterConstellMgr& GetCenterConstellMgr() { return m_CenterConstellMgr; }
    SCenterAnswerMgr& GetCenterAnswerMgr() { return m_CenterAnswerMgr; }
    SCenterFightMgr& GetCenterFightMgr() { return m_CenterFightMgr; }
    SCenterFirstGiftMGr& GetCenterFirstGiftMGr() { return m_CenterFirstGiftMGr; }
    SCenterVerifyMgr& GetCenterVerifyMgr() { return m_CenterVerifyMgr; }
    SCenterCrtAtyMgr& GetCenterCrtAtyMgr() { return m_CenterCrtAtyMgr; }
    SRemoteCenterSignupMgr& GetRemoteCenterSignupMgr() { return m_RemoteCenterSignupMgr; }
    SCenterBattleRaceMgr& GetCenterBattleRaceMgr() { return m_CenterBattleRaceMgr; }
    SActRanking& GetActRanking() { return m_ActRanking; }

private:
    void RegAllModules();

    SGCrossSvr m_GCrossSvr;
    SCenterUpdateMgr m_CenterUpdateMgr;
    SCenterLoginMgr m_CenterLoginMgr;
    SCenterSignupMgr m_CenterSignupMgr;
    SCenterGlobalTaskMgr m_CenterGlobalTaskMgr;
    SCenterPlayerMgr m_CenterPlayerMgr;
    SCenterPlayerTransport m_CenterPlayerTransport;
    SCenterMapMgr m_CenterMapMgr;
    SCenterChatMgr m_CenterChatMgr;
    SCenterTeamMgr m_CenterTeamMgr;
    SCenterFriendMgr m_CenterFriendMgr;
    SCenterMailMgr m_CenterMailMgr;
    SCenterAucMgr m_CenterAucMgr;
    SCenterRankingMgr m_CenterRankingMgr;
    SCenterItemMgr m_CenterItemMgr;
    SCenterIBShop m_CenterIBShop;
    SCLeagueMgr m_CLeagueMgr;
    SCenterGMCmd m_CenterGMCmd;
    SInstanceRanking m_InstanceRanking;
    SCenterConstellMgr m_CenterConstellMgr;
    SCenterAnswerMgr m_CenterAnswerMgr;
    SCenterFightMgr m_CenterFightMgr;
    SCenterFirstGiftMGr m_CenterFirstGiftMGr;
    SCenterVerifyMgr m_CenterVerifyMgr;
    SCenterCrtAtyMgr m_CenterCrtAtyMgr;
    SRemoteCenterSignupMgr m_RemoteCenterSignupMgr;
    SCenterBattleRaceMgr m_CenterBattleRaceMgr;
    SActRanking m_ActRanking;
    std::vector<ICenterLogicModule*> m_Modules;
    ICenterLogicModule* m_World[kModuleTableSize] = {};
    ICenterLogicModule* m_Db[kModuleTableSize] = {};
};

// The center core's module manager and modules; null without a center core. Center thread.
SCenterModuleMgr* SGetCenterModuleMgr();
SGCrossSvr* SGetCrossSvr();
SCenterUpdateMgr* SGetCenterUpdateMgr();
SCenterLoginMgr* SGetCenterLoginMgr();
SCenterSignupMgr* SGetCenterSignupMgr();
SCenterGlobalTaskMgr* SGetCenterGlobalTaskMgr();
SCenterPlayerMgr* SGetCenterPlayerMgr();
SCenterPlayerTransport* SGetCenterPlayerTransport();
SCenterMapMgr* SGetCenterMapMgr();
SCenterChatMgr* SGetCenterChatMgr();
SCenterTeamMgr* SGetCenterTeamMgr();
SCenterFriendMgr* SGetCenterFriendMgr();
SCenterMailMgr* SGetCenterMailMgr();
SCenterAucMgr* SGetCenterAucMgr();
SCenterRankingMgr* SGetCenterRankingMgr();
SCenterItemMgr* SGetCenterItemMgr();
SCLeagueMgr* SGetCenterLeagueMgr();
SCenterGMCmd* SGetCenterGMCmd();
SInstanceRanking* SGetInstanceRanking();
SCenterConstellMgr* SGetCenterConstellMgr();
SCenterAnswerMgr* SGetCenterAnswerMgr();
SCenterFightMgr* SGetCenterFightMgr();
SCenterFirstGiftMGr* SGetCFirstGiftMgr();
SCenterVerifyMgr* SGetCenterVerifyMgr();
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr();
SRemoteCenterSignupMgr* SRemoteGetCenterSignupMgr();
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr();
SActRanking* SGetActRanking();

// Through the cross-server link; false when it cannot send.
bool SSendMsgToChildSvr(uint32_t childIndex, const void* data, uint32_t length);
bool SSendMsgToParentSvr(const void* data, uint32_t length);
