// SNpc's league land questions, answered by the world league module's land map arranger and the
// league owning the actor's map.
#include <cstring>

#include "actor/zor_npc.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_playerleague.h"
#include "map/zor_map.h"
#include "player/zor_player.h"

namespace {

constexpr uint32_t kHouseTemplate = 659;
constexpr int32_t kMapTypeLeague = 4;

}  // namespace

// Gives 0 without a league module, the value IsPlayerLand reads as no land.
int32_t SNpc::GetLeagueLandPos() const {
    SLeagueMgr* leagues = SGetLeagueMgr();
    return leagues != nullptr ? leagues->GetMapArranger().GetLeagueLandPos(GetIndex()) : 0;
}

bool SNpc::HaveLeagueLand() const {
    SLeagueMgr* leagues = SGetLeagueMgr();
    return leagues != nullptr && leagues->GetMapArranger().FindLand(GetIndex()) != -1;
}

// The test against 0 comes first so that an actor without land does not match a player whose land
// id is also 0.
bool SNpc::IsPlayerLand(const SPlayer* player) const {
    const int32_t land = GetLeagueLandPos();
    return player != nullptr && land != 0 && land == player->GetLeague().GetLandId();
}

// Gives 1 when the actor is a house on a league map and its master is that league's leader. The
// league is asked for on league maps alone, and its null test must stay ahead of the id
// comparison.
int32_t SNpc::IsLeagueMasterHouse() const {
    const SMap* map = GetMap();
    const SLeagueObj* league = map != nullptr && map->GetType() == kMapTypeLeague ? map->GetOwnLeague() : nullptr;
    return GetTemplateId() == kHouseTemplate && league != nullptr &&
                   std::strncmp(league->GetLeaderUUID(), GetMasterUUIDStr(), leagueproto::kIdSize) == 0
               ? 1
               : 0;
}
