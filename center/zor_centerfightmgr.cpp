/*
 * Turns duel requests into script calls on the worlds of the players concerned: it looks the
 * players up in the center's list, does the map work here, and leaves the move or the state change
 * to each player's world.
 */
#include "center/zor_centerfightmgr.h"

#include <cstdio>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "player/zor_playercfg.h"
#include "script/zor_scriptenv.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

SCenterFightMgr::~SCenterFightMgr() = default;

bool SCenterFightMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterFightMgr"}) &&
           env->SetGlobal("CFightMgr");
}

void SCenterFightMgr::RspToFightMap(uint32_t playerId1, uint32_t playerId2) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCenterMapMgr* maps = SGetCenterMapMgr();
    SPlayerCfg* cfg = SGetPlayerCfg();
    SCPlayer* a = players != nullptr ? players->FindPlayer(playerId1) : nullptr;
    SCPlayer* b = players != nullptr ? players->FindPlayer(playerId2) : nullptr;
    if (a == nullptr || b == nullptr || maps == nullptr || cfg == nullptr) return;
    // The random number is added to the first map's column id, so the duel maps' columns must stay
    // consecutive.
    const uint32_t map =
        uint32_t(cfg->GetInt(kPlayerBattleAttr, kPlayerBattleMapId0 + SLogicRand(kDuelMaps)));
    const uint32_t instance = maps->CreateInstance(map, 0, 0);
    // An instance of 0 means no copy was made; returning here leaves both players where they are,
    // since neither world has been told yet.
    if (instance == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Me:ChangeMapToPos(%u,1,%u)", map, instance);
    a->WorldExcScript(text);
    b->WorldExcScript(text);
}

void SCenterFightMgr::RspClearState(const char* roleName) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* p = players != nullptr && roleName != nullptr && roleName[0] != '\0'
                      ? players->FindPlayerByName(roleName)
                      : nullptr;
    if (p != nullptr) p->CallPlayerWorld("FightMgr:ProcClearState", p->GetID());
}
