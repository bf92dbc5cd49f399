// The center league module's pending house moves (a member's new house is built once the old
// one is gone) and its answers to the leadership transfers (a game master's or an election's)
// and to a game master's removal of a member, which bring the loaded league, the online players
// and the account platform into line with the database.
#include <cstdio>
#include <cstring>
#include <string>

#include "db/log/zor_logicloghelper.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// The lengths follow from the last field read: the source at 123 takes 4 bytes, so a transfer
// context needs 127. Moving a field means changing its offset and the length together.
constexpr uint32_t kTransferCtxLen = 127, kRemoveCtxLen = 69;
constexpr uint32_t kOldLeaderAt = 52, kNewLeaderAt = 102, kNewPositionAt = 119, kSourceAt = 123;
constexpr uint32_t kRemovedNameAt = 52;
constexpr int32_t kEvPosition = 2, kEvKicked = 12;
constexpr int32_t kLogLeaderTransferred = 207;

// The field may fill its whole width without a closing zero, so strnlen bounds the read. The
// caller must have checked the context's length first.
std::string CtxField(const uint8_t* ctx, uint32_t at, uint32_t size) {
    const char* from = reinterpret_cast<const char*>(ctx + at);
    return std::string(from, strnlen(from, size));
}

// Reads from row 0 into a buffer of the column's full size, then cuts it at the first zero. No row
// or an empty cell gives "".
std::string TextCell(IProcResult* r, uint32_t col, uint32_t size) {
    std::string out(size, '\0');
    if (r->GetRowCount() == 0 || r->GetData(0, col, out.data(), size) == 0) return "";
    out.resize(strnlen(out.c_str(), size));
    return out;
}

void Audit(const char* format, int32_t code) {
    SLogicLogHelper::GMExecuteOrderLog(format, std::to_string(code).c_str(), "", "", "");
}

// Without a chat manager the plain name stands in for the link, so the league message still names
// the player.
std::string LinkOf(const char* name) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    return chat != nullptr ? chat->GetPlayerLinkStr(name) : std::string(name);
}

}  // namespace

void SCLeagueMgr::PushChgHouseCache(const char* landKey, SCLeagueObj* league, const char* memberName,
                                    uint32_t mapTmpId, uint32_t instanceId, uint32_t landId) {
    if (landKey == nullptr || landKey[0] == '\0' || memberName == nullptr || memberName[0] == '\0' ||
        league == nullptr)
        return;
    // One move is kept for each land key, and a later push replaces the earlier one. The key is
    // cut at kIdSize here and in ExcChgHouse alike, or the lookup would miss.
    SChgHouseCache& move = houseMoves[std::string(landKey, strnlen(landKey, kIdSize))];
    move = {};
    // The league is kept by id, not by pointer, since it may be unloaded before the move is
    // carried out.
    std::snprintf(move.leagueId, sizeof move.leagueId, "%s", league->GetUUID());
    std::snprintf(move.memberName, sizeof move.memberName, "%s", memberName);
    move.mapTmpId = mapTmpId;
    move.instanceId = instanceId;
    move.landId = landId;
}

// Carries out the move kept under this key, if there is one; for an unknown key it does nothing.
void SCLeagueMgr::ExcChgHouse(const char* landKey) {
    if (landKey == nullptr) return;
    auto it = houseMoves.find(std::string(landKey, strnlen(landKey, kIdSize)));
    if (it == houseMoves.end()) return;
    // Both copies must be made before the erase, which destroys the entry. Erasing before the work
    // also means a repeated call for the same key cannot build a second house.
    const SChgHouseCache move = it->second;
    const std::string key = it->first;
    houseMoves.erase(it);
    SCLeagueObj* league = FindLeague(move.leagueId);
    if (league == nullptr) return;  // the league has gone: the move goes with it
    const std::string command = "Me:CreateLeagueLand(" + SScriptLiteral(key.c_str()) + ")";
    if (SCenterMapMgr* maps = SGetCenterMapMgr())
        maps->InstanceExc(move.mapTmpId, move.instanceId, command.c_str());
    const int32_t area = GetLandAreaByMapTmpId(move.mapTmpId);
    // The new house uses up one free land of its map's area, and the member's cached land id and
    // area are then pointed at it.
    league->ModFreeLandCnt(-1, area);
    league->SetCacheMemLandId(move.memberName, int32_t(move.landId));
    league->SetCacheMemLandArea(move.memberName, area);
}

// Runs after the database has answered. The context carries what was asked and the result row what
// was changed; any return code but 1 is logged and leaves memory untouched.
void SCLeagueMgr::ProcDBGMTrfLeader(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < kTransferCtxLen) return;
    if (result->GetRetCode() != 1) {
        Audit("Call TransferLeagueLeader func failed, error code %s", result->GetRetCode());
        return;
    }
    unsigned int c2 = 0, c4 = 0, c8 = 0;
    result->GetData(0, 2, c2);
    result->GetData(0, 4, c4);
    result->GetData(0, 8, c8);
    const std::string c6 = TextCell(result, 6, 32), oldName = TextCell(result, 7, kNameSize);
    const std::string c9 = TextCell(result, 9, kNameSize);
    // The account platform is told first, whether or not the league is loaded or either player is
    // online.
    if (SCenterLoginMgr* login = SGetCenterLoginMgr())
        login->ReqSocialExchangeDir(c6.c_str(), c8, c4, c2, c9.c_str());
    const std::string leagueId = CtxField(ctx, 2, kIdSize), oldLeader = CtxField(ctx, kOldLeaderAt, kIdSize);
    const std::string newLeader = CtxField(ctx, kNewLeaderAt, kNameSize - 1);
    SByteReader r(ctx, length);
    const int32_t newPosition = int32_t(r.At<uint32_t>(kNewPositionAt));
    const uint32_t source = r.At<uint32_t>(kSourceAt);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    // The old leader is looked up by id and the new one by name, as the context carries them.
    // Either may be offline, and then only the league's cached positions change.
    if (SCPlayer* old = players != nullptr ? players->FindPlayerByUUID(oldLeader.c_str()) : nullptr) {
        old->GetLeague().SetPosition(newPosition);
        old->GetLeague().NotifyBaseEvent(kEvPosition, newPosition);
    }
    if (SCPlayer* leader = players != nullptr ? players->FindPlayerByName(newLeader.c_str()) : nullptr) {
        // Position 0 is the leader's.
        leader->GetLeague().SetPosition(0);
        leader->GetLeague().NotifyBaseEvent(kEvPosition, 0);
    }
    // A league that is not loaded needs no change here, as the database already holds the new
    // leader. For a loaded one the cached positions and the leader's data must both follow, or
    // they would disagree with the online players.
    if (SCLeagueObj* league = FindLeague(leagueId.c_str())) {
        league->SetCacheMemPosition(oldName.c_str(), newPosition);
        league->SetCacheMemPosition(newLeader.c_str(), 0);
        league->LoadLeagueLeader(result);
        const std::string args[2] = {LinkOf(newLeader.c_str()), league->GetLeagueName()};
        league->LeagueMsg(kStrNewLeader, args, 2);
    }
    SCommonLog(kLogLeaderTransferred, leagueId.c_str(), oldLeader.c_str(), nullptr, 0, 1, newLeader.c_str(),
               source, -1);
    SLogicLogHelper::GMExecuteOrderLog("Call TransferLeagueLeader func sucess!", "", "", "", "");
}

// Brings memory into line after the database has removed the member. An online player is detached
// through his own league object, while for an offline one the league's member count and cached
// data are changed directly.
void SCLeagueMgr::ProcDBRemoveMember(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < kRemoveCtxLen) return;
    if (result->GetRetCode() != 1) {
        Audit("Call RemoveLeagueMember func failed, error code %s", result->GetRetCode());
        return;
    }
    if (SCLeagueObj* league = FindLeague(CtxField(ctx, 2, kIdSize).c_str())) {
        int c0 = 0, c1 = 0;
        result->GetData(0, 0, c0);
        result->GetData(0, 1, c1);
        // The first kIdSize characters of this column are the removed member's id, used below to
        // find him online; the whole text is handed on to the removal.
        const std::string owner = TextCell(result, 2, 256);
        const std::string name = CtxField(ctx, kRemovedNameAt, kNameSize - 1);
        const std::string args[1] = {LinkOf(name.c_str())};
        // The announcement goes out before the member's data is dropped.
        league->LeagueMsg(kStrRemoved, args, 1);
        SCenterPlayerMgr* players = SGetCenterPlayerMgr();
        const std::string member = owner.substr(0, kIdSize);
        // An empty id, as when the result has no row, is not looked up, and the member is then
        // treated as offline.
        SCPlayer* online =
            players != nullptr && !member.empty() ? players->FindPlayerByUUID(member.c_str()) : nullptr;
        if (online != nullptr) {
            online->GetLeague().DettachLeague(1, SIdToString(kStringKickReason), c0, owner.c_str(), c1);
            online->GetLeague().NotifyBaseEvent(kEvKicked, 0);
        } else {
            // The count is lowered in this branch alone; lowering it for an online member too
            // would change what DettachLeague is left to do.
            league->SetUnaryAttr(league_unary_memcnt, league->GetUnaryAttr(league_unary_memcnt) - 1);
            league->PopCacheMemData(name.c_str(), SIdToString(kStringKickReason), c0, owner.c_str(), c1);
        }
    }
    SLogicLogHelper::GMExecuteOrderLog("Call RemoveLeagueMember func sucess!", "", "", "", "");
}
