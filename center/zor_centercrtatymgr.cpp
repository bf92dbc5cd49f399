#include "center/zor_centercrtatymgr.h"

#include <cstdio>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"

SCenterCrtAtyMgr::~SCenterCrtAtyMgr() = default;

void SCenterCrtAtyMgr::RspToFighMap(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCenterMapMgr* maps = SGetCenterMapMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player == nullptr || maps == nullptr) return;
    const uint32_t instance = maps->CreateInstance(kFightMap, 0, 0);
    if (instance == 0) return;
    // Numbers only: the command text carries no outside input.
    char text[64];
    std::snprintf(text, sizeof text, "Me:ChangeMapToPos(%u,0,%u)", kFightMap, instance);
    player->WorldExcScript(text);
}

void SCenterCrtAtyMgr::NotifyFight(const char* defenderName, const char* key, int32_t rank) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr && defenderName != nullptr ? players->FindPlayerByName(defenderName) : nullptr;
    if (player != nullptr) player->CallPlayerWorld("CreatureMgr:NotifyFight", player->GetID(), key, int(rank));
}
