// SCenterModules: every logic module of a center core, held by value in the order the module
// manager registers them (SCenterModuleMgr::RegAllModules), and the accessors that find them.
// Built with its core on the main thread; everything else runs on the core's thread.
#pragma once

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
#include "social/zor_centerchatmgr.h"
#include "social/zor_centerfriendmgr.h"
#include "social/zor_centermailmgr.h"
#include "social/zor_centerteammgr.h"

// Declaration order is behaviour here: C++ constructs these members from top to bottom and
// destroys them from bottom to top. Moving a line therefore changes which modules already exist
// when another one is built and which are still alive when it is destroyed, and it must stay in
// step with the registration order.
struct SCenterModules {
    // Built first and destroyed last, so it outlives the modules below it. SCenterModuleMgr hands
    // out a plain reference to it, valid only as long as this struct lives.
    SGCrossSvr m_GCrossSvr;
    SCenterUpdateMgr m_CenterUpdateMgr;
    // Also handed out as ILoginGate by GetLoginGate, so the class has to keep implementing that
    // interface.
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
    // A separate module from m_CenterSignupMgr above; the cross-server handler reports a child's
    // drop to the remote signup manager.
    SRemoteCenterSignupMgr m_RemoteCenterSignupMgr;
    SCenterBattleRaceMgr m_CenterBattleRaceMgr;
    SActRanking m_ActRanking;
};
