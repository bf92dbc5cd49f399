// The center league module's requests that carry league logic of their own: founding, applying
// (loading the league first when it is not loaded), supporting a founding, answering an
// invitation, starting the league activity, and the join status of a new member.
#include <cstdio>
#include <cstring>
#include <string>

#include "center/zor_centergmcmd.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "script/zor_scriptliteral.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// These codes go to SCenterSendSocietyMsg: the first to a founder whose league name is in use, the
// second to an inviter who was turned down.
constexpr int32_t kCodeNameTaken = 7, kCodeInviteRefused = 6;
constexpr int32_t kEvJoined = 16;

SCPlayer* OnlinePlayer(uint32_t id) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(id) : nullptr;
}

bool Named(const char* text) {
    return text != nullptr && text[0] != '\0';
}

}  // namespace

// A name borne by a loaded league ends the request here: the founder gets createGold back and is
// told why. Leaving out the refund would cost him the gold for a league he did not get.
// FindLeagueByName sees registered leagues alone, so other names go on to the player's own RspCrt.
void SCLeagueMgr::RspCrt(uint32_t playerId, const char* leagueName, const char* declaration) {
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr) return;
    if (Named(leagueName) && FindLeagueByName(leagueName) != nullptr) {
        player->GetLeague().OnRevertPlayerGold(m_Settings.createGold, 0);
        SCenterSendSocietyMsg(player, kCodeNameTaken, 0);
        return;
    }
    player->GetLeague().RspCrt(leagueName, declaration);
}

// The same name check as RspCrt, but a taken name ends the call silently, with neither a refund
// nor a message.
void SCLeagueMgr::GMRspCrt(uint32_t playerId, const char* leagueName) {
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || (Named(leagueName) && FindLeagueByName(leagueName) != nullptr)) return;
    player->GetLeague().GMRspCrt(leagueName);
}

// A loaded league is answered at once through ApplyToLoaded. Otherwise the reason travels with the
// load request, and ProcDBToApply takes the application up again when the database answers.
void SCLeagueMgr::RspApply(uint32_t playerId, const char* leagueName, const char* reason) {
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || !Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        ApplyToLoaded(player, league, reason != nullptr ? reason : "");
        return;
    }
    uint8_t text[kCtxApplyText] = {};
    // A null reason becomes an empty text, and a long one is cut to kCtxApplyText - 1 characters
    // plus the terminator. The whole zero-filled buffer is passed, so the length of the extra data
    // does not vary with the reason.
    std::snprintf(reinterpret_cast<char*>(text), sizeof text, "%s", reason != nullptr ? reason : "");
    // The id is not known yet, hence sync 0: the worlds are told later by Register, once the
    // answer has supplied the UUID.
    RequireLeague("", leagueName, 0, kDbLoadToApply, playerId, text, sizeof text);
}

void SCLeagueMgr::RspRespond(uint32_t playerId, const char* leagueName) {
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || !Named(leagueName)) return;
    if (SCLeagueObj* league = FindLeagueByName(leagueName)) {
        league->RspRespond(player);
        return;
    }
    RequireLeague("", leagueName, 0, kDbLoadToRespond, playerId, nullptr, 0);
}

// The inviter's name decides the meaning. When it is given, the answer is a refusal, which goes to
// that inviter if he is online and changes nothing else. When it is empty, the player accepts and
// leagueName must name the league.
void SCLeagueMgr::RspReplyInvite(uint32_t playerId, const char* leagueName, const char* inviterName) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (Named(inviterName)) {
        if (SCPlayer* inviter = players != nullptr ? players->FindPlayerByName(inviterName) : nullptr)
            SCenterSendSocietyMsg(inviter, kCodeInviteRefused, 0);
        return;
    }
    SCPlayer* player = OnlinePlayer(playerId);
    if (player == nullptr || !Named(leagueName)) return;
    const SCPlayerLeague& facet = player->GetLeague();
    if (facet.GetUsableLeague() != nullptr) return;
    const SCLeagueObj* own = facet.GetLeagueObj();
    // A player at position 0 of a league still in the applying state may not leave it for another
    // by accepting an invitation.
    if (own != nullptr && own->GetUnaryAttr(league_unary_state) == league_state_applying &&
        facet.GetPosition() == 0)
        return;
    SCLeagueObj* league = FindLeagueByName(leagueName);
    if (league == nullptr || league->GetUnaryAttr(league_unary_state) != league_state_created) return;
    league->RspReplyInvite(player);
}

// Looks up the league's instance for land area 0 without creating one. Instance 0 means there is
// none, and the player's world is then not called.
void SCLeagueMgr::RspLgActive(uint32_t playerId, const char* leagueName) {
    SCPlayer* player = OnlinePlayer(playerId);
    SCLeagueObj* league = player != nullptr && Named(leagueName) ? FindLeagueByName(leagueName) : nullptr;
    if (league == nullptr) return;
    const uint32_t instance = league->GetInstTickets().GetInstanceID(GetMapTmpIdByLandArea(0));
    if (instance != 0) player->CallPlayerWorld("LeagueMgr:RecvLgAct", player->GetID(), instance);
}

// An online player gets the event directly. For anyone else the status joinBuffId is stored as a
// command under his name, so the two paths do not do the same work.
void SCLeagueMgr::NotifyJoinLeagueEvent(const char* roleName) {
    if (!Named(roleName)) return;
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (SCPlayer* player = players != nullptr ? players->FindPlayerByName(roleName) : nullptr) {
        player->GetLeague().NotifyBaseEvent(kEvJoined, 0);
        return;
    }
    SaveStatusForLogin(roleName, m_Settings.joinBuffId);
}

void SCLeagueMgr::SaveStatusForLogin(const char* roleName, int32_t status) {
    if (!Named(roleName)) return;
    // The name passes through SScriptLiteral because it becomes an argument of script text. A
    // status of 12 puts ",12)" after the quoted name.
    const std::string command =
        "GM:AddStatusToPlayer(" + SScriptLiteral(roleName) + "," + std::to_string(status) + ")";
    if (SCenterGMCmd* gm = SGetCenterGMCmd()) gm->Save(roleName, command.c_str());
}

// The sum is formed in 64 bits before it is narrowed: 2147483600 plus 100 reaches SSaturate32 as
// 2147483700 instead of overflowing an int32_t. A league that is not loaded is left alone.
void SCLeagueMgr::ModCurProgress(const char* leagueUuid, int32_t delta) {
    if (SCLeagueObj* league = FindLeague(leagueUuid))
        league->SetUnaryAttr(league_unary_buildprogress,
                             SSaturate32(int64_t(league->GetUnaryAttr(league_unary_buildprogress)) + delta));
}
