// The center league module's script requests of the member lists, the land trips, the member
// values handed to a player's facet, and the league values by league id. Each finds the online
// player by id (and drops a request of a player not online) or the league by id or by name.
#include <cstring>
#include <utility>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"

using namespace cleagueproto;

namespace {

SCPlayer* OnlinePlayer(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

bool Named(const char* name) {
    return name != nullptr && name[0] != '\0';
}

}  // namespace

void SCLeagueMgr::RspSrhMem(uint32_t playerId, const char* leagueName, uint32_t listKind, uint32_t coreOnly,
                            int32_t count, int32_t begin, int32_t sortKey, int32_t direction) {
    if (!Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        league->QueryMem(playerId, listKind, coreOnly, count, begin, sortKey, direction);
        return;
    }
    uint8_t extra[kSrhMemExtraLen] = {};
    SByteWriter w(extra, sizeof extra);
    w.U8(uint8_t(listKind)).U8(uint8_t(coreOnly)).U32(uint32_t(count)).U32(uint32_t(begin));
    w.U8(uint8_t(int8_t(sortKey))).U8(uint8_t(int8_t(direction)));
    RequireLeague("", leagueName, 0, kDbLoadToSrhMem, playerId, extra, sizeof extra);
}

void SCLeagueMgr::RspSrhQuitMem(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                                int32_t sortKey, int32_t direction) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryQuitMem(playerId, count, begin, sortKey, direction);
}

void SCLeagueMgr::RspSrhStatistic(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin,
                                  int32_t sortKey, int32_t direction, int32_t timeType) {
    if (SCLeagueObj* league = FindLeague(leagueUuid); league != nullptr && timeType >= 0)
        league->QueryStatistic(playerId, count, begin, sortKey, direction, uint32_t(timeType));
}

void SCLeagueMgr::RspSrhCourse(uint32_t playerId, const char* leagueUuid, int32_t count, int32_t begin) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->QueryCourse(playerId, count, begin);
}

void SCLeagueMgr::RspToLgMap(uint32_t playerId, const char* leagueName, int32_t area, uint32_t spot) {
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || !Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        league->TransPlayerToMap(player, area, spot);
        return;
    }
    RequireLeague("", leagueName, 0, kDbLoadToMap, playerId, nullptr, 0);
}

void SCLeagueMgr::RspToSelfHouse(uint32_t playerId, const char* leagueUuid, uint32_t spot) {
    SCPlayer* player = OnlinePlayer(playerId);
    SCLeagueObj* league = FindLeague(leagueUuid);
    if (player != nullptr && league != nullptr) league->TransPlayerToHouse(player, spot);
}

void SCLeagueMgr::ModStatistic(uint32_t playerId, int32_t kind, int32_t delta) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().ModStatisticAllTimeVal(kind, delta);
}

void SCLeagueMgr::ChgSyncAttr(uint32_t playerId, int32_t index, uint32_t value, uint32_t sendToWorld) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().SetSyncAttr(index, int32_t(value), sendToWorld);
}

void SCLeagueMgr::AddPray(uint32_t playerId, uint32_t group, uint32_t id) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().AddPrayable(group, id);
}

void SCLeagueMgr::RmvPray(uint32_t playerId, uint32_t group, uint32_t id) {
    if (SCPlayer* player = OnlinePlayer(playerId)) player->GetLeague().RmvPrayable(group, id);
}

void SCLeagueMgr::SetLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t value) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->SetUnaryAttr(attr, value);
}

void SCLeagueMgr::ModLgUnaryAttr(const char* leagueUuid, int32_t attr, int32_t delta) {
    if (SCLeagueObj* league = FindLeague(leagueUuid))
        league->SetUnaryAttr(attr, SSaturate32(int64_t(league->GetUnaryAttr(attr)) + delta));
}

void SCLeagueMgr::ResetCacheMemName(const char* newName, const char* oldName, const char* leagueUuid) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->ResetCacheMemName(newName, oldName);
}

void SCLeagueMgr::GMDoMaintain(const char* leagueName) {
    if (!Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) league->DoMaintain();
}

void SCLeagueMgr::AddStatus(const char* leagueUuid, uint32_t templateId, int32_t persist) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->GetStatusList().AddStatus(templateId, persist);
}

void SCLeagueMgr::RmvStatus(const char* leagueUuid, uint32_t templateId) {
    if (SCLeagueObj* league = FindLeague(leagueUuid)) league->GetStatusList().RmvStatusByTemplateID(templateId);
}

namespace {

// The usable league of an online player and the player; a null league otherwise.
std::pair<SCPlayer*, SCLeagueObj*> UsableLeagueOf(uint32_t playerId) {
    SCPlayer* player = OnlinePlayer(playerId);
    return {player, player != nullptr ? player->GetLeague().GetUsableLeague() : nullptr};
}

}  // namespace

void SCLeagueMgr::RspPubTask(uint32_t playerId, uint32_t taskId) {
    if (SCLeagueObj* league = UsableLeagueOf(playerId).second) league->RspPubTask(taskId);
}

void SCLeagueMgr::RspChgTaskPos(uint32_t playerId, uint32_t taskIdA, int32_t taskIdB) {
    if (SCLeagueObj* league = UsableLeagueOf(playerId).second) league->RspChgTaskPos(taskIdA, uint32_t(taskIdB));
}

void SCLeagueMgr::RspCompLgTask(uint32_t playerId, uint32_t taskId) {
    auto [player, league] = UsableLeagueOf(playerId);
    if (league != nullptr) league->OnPlyCompleteTask(player, taskId);
}
