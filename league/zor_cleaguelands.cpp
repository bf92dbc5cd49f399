// The league's land maps: its instance of each land map template, sending players to their
// house or to the league's land, and the population of the land map.
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "login/zor_cplayer.h"
#include "map/zor_centerinstshrdata.h"
#include "map/zor_centermapmgr.h"

// Ticket 0 stands for no instance. Just a non-zero id is stored, so after a failed creation the
// next call tries again.
uint32_t SCLeagueObj::EnsureInstance(uint32_t mapTmpId) {
    if (const uint32_t id = instanceTickets.GetInstanceID(mapTmpId)) return id;
    SCenterMapMgr* maps = SGetCenterMapMgr();
    const uint32_t id =
        maps != nullptr ? maps->CreateInstance(mapTmpId, 0, 0, nullptr, 0, m_LeagueId, nullptr, 0) : 0;
    if (id != 0) instanceTickets.SetInstanceID(mapTmpId, id);
    return id;
}

// The area comes from the member's cached record. Someone who is not a member asks for area -1,
// and a template of 0 ends the call.
void SCLeagueObj::TransPlayerToHouse(SCPlayer* player, uint32_t spot) {
    if (player == nullptr) return;
    auto it = m_Members.find(player->GetRoleName());
    const uint32_t tmpl =
        SCLeagueMgr::GetMapTmpIdByLandArea(it != m_Members.end() ? it->second.landArea : -1);
    if (tmpl == 0) return;
    const uint32_t id = EnsureInstance(tmpl);
    // The spot precedes the instance id here, whereas TransPlayerToMap sends the id first. The
    // receiving script function of each depends on its own order.
    player->CallPlayerWorld("LeagueMgr:RecvToLgHouse", player->GetID(), tmpl, spot, id);
}

void SCLeagueObj::TransPlayerToMap(SCPlayer* player, int32_t area, uint32_t spot) {
    const uint32_t tmpl = SCLeagueMgr::GetMapTmpIdByLandArea(area);
    if (player == nullptr || tmpl == 0) return;
    const uint32_t id = EnsureInstance(tmpl);
    if (id == 0) return;
    player->CallPlayerWorld("LeagueMgr:RecvToLgMap", player->GetID(), tmpl, id, spot);
}

void SCLeagueObj::ResetInstance(uint32_t mapTmpId) {
    const uint32_t id = instanceTickets.GetInstanceID(mapTmpId);
    if (id == 0) return;
    // The ticket is cleared before the instance is destroyed, so a lookup from then on finds none
    // and EnsureInstance can make a new one.
    instanceTickets.SetInstanceID(mapTmpId, 0);
    if (SCenterMapMgr* maps = SGetCenterMapMgr()) maps->DestroyInstance(mapTmpId, id);
}

// PassLeague keeps a league loaded while this is above 0. A missing instance, map manager or data
// block counts as nobody there.
int32_t SCLeagueObj::GetPlayerCntInLeagueMap() const {
    const uint32_t tmpl = SCLeagueMgr::GetMapTmpIdByLandArea(0);
    const uint32_t id = instanceTickets.GetInstanceID(tmpl);
    SCenterMapMgr* maps = SGetCenterMapMgr();
    const SCenterInstanceShrData* block =
        id != 0 && maps != nullptr ? maps->FindInstShrData(tmpl, id) : nullptr;
    return block != nullptr ? block->GetComData(0) : 0;
}
