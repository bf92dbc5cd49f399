// The player league facet's membership and administration requests: each checks in its fixed
// order, reports a refusal as a society code and then sends one "CLeagueMgr:" call; the world takes
// only the founding and position-renaming gold itself.
#include <cstring>

#include "league/zor_leaguecfg.h"
#include "league/zor_leaguecodes.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leagueobj.h"
#include "league/zor_playerleague.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_centercall.h"
#include "server/zor_centercomm.h"
#include "server/zor_textfilter.h"
#include "social/zor_worldchatmgr.h"

using namespace leaguecode;

namespace {


// Position powers (league_power_*).
enum : uint32_t {
    // Each value is a single distinct bit, so several powers fit in one uint32_t such as the
    // powers argument of RspModPosPower: kick and position change together are 4 | 8 = 12.
    kPowerReplyApply = 2,
    kPowerKick = 4,
    kPowerChgPos = 8,
    kPowerHouseMaster = 128,
    kPowerModDeclaration = 256,
    kPowerModBulletin = 512,
    kPowerModPosName = 1024,
    kPowerModPosPower = 2048,
};

// A league object exists in both states, so a non-null m_League alone does not mean the player
// belongs to a founded league; the state must be read as well.
constexpr int32_t kStateApplying = 0;
constexpr int32_t kStateCreated = 1;
// Sent as the row count by the paged list requests; the caller chooses only the start.
constexpr int32_t kMemRows = 9;  // ZOR_LEAGUE_SEARCHMEM_RET_MAXRECNUM
// Event numbers that ModText hands to NtyBaseEvent, with a result of 0, when it refuses an edit.
constexpr int32_t kEventBulletin = 8;
constexpr int32_t kEventDeclaration = 9;

// Null and empty count as the same missing text; a text of blanks alone passes.
bool HasText(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// Returns -1 when there is no configuration table, so callers get a number without testing the
// pointer themselves.
int CfgInt(SLeagueCommonKey key) {
    const SLeagueCfg* cfg = SGetLeagueCfg();
    return cfg != nullptr ? cfg->Get(key) : -1;
}

}  // namespace

// Reports its own refusal, so a caller that gets false must just return; calling Refuse again
// would send the player two codes. After true, the requests here use m_League without another null
// test.
bool SPlayerLeague::ChkUsable(int32_t code) {
    if (IsUsable()) return true;
    Refuse(code);
    return false;
}

// Written to follow ChkUsable in a short-circuit condition: a player without a usable league gets
// only the league code and never reaches the power test.
bool SPlayerLeague::ChkPower(uint32_t power) {
    if (HavePower(power)) return true;
    Refuse(kCodeNoPower);
    return false;
}

// ---- membership predicates

bool SPlayerLeague::CanCrtLeague(bool report) const {
    // A missing player yields false with no code even when report is set, so callers must not
    // assume that a false result was always reported.
    const SPlayer* player = Valid();
    if (player == nullptr) return false;
    int32_t code = 0;
    // The first matching case decides the code, so a player under the level who is also in a
    // league hears only about the level. Past the level, having no league passes, as does being a
    // mere supporter of a league that is still applying; membership of a created league and
    // leading an applying one are refused.
    if (player->GetLevel() < CfgInt(kLgCreateLv))
        code = kCodeCreateLevel;
    else if (m_League == nullptr)
        return true;
    else if (m_League->GetUnaryAttr(league_unary_state) == kStateCreated)
        code = kCodeInLeague;
    else if (m_League->GetUnaryAttr(league_unary_state) == kStateApplying && m_Position == league_position_leader)
        code = kCodeFounder;
    else
        return true;
    if (report) Refuse(code);
    return false;
}

// Same outcome as CanCrtLeague but measured against the lower-stakes kLgUseLv limit instead of
// kLgCreateLv. A supporter of an applying league may still apply elsewhere.
bool SPlayerLeague::CanApplyLeague(bool report) const {
    const SPlayer* player = Valid();
    if (player == nullptr) return false;
    int32_t code = 0;
    if (player->GetLevel() < CfgInt(kLgUseLv))
        code = kCodeUseLevel;
    else if (m_League == nullptr)
        return true;
    else if (m_League->GetUnaryAttr(league_unary_state) == kStateApplying && m_Position == league_position_leader)
        code = kCodeFounder;
    else if (m_League->GetUnaryAttr(league_unary_state) == kStateCreated)
        code = kCodeInLeague;
    else
        return true;
    if (report) Refuse(code);
    return false;
}

bool SPlayerLeague::CanRespondLeague(bool report) const {
    const SPlayer* player = Valid();
    if (player == nullptr) return false;
    // -1 stands for no league and equals neither known state, so the comparisons below need no
    // null test of their own.
    const int32_t state = m_League != nullptr ? m_League->GetUnaryAttr(league_unary_state) : -1;
    int32_t code = 0;
    // The strictest of the four predicates: besides founders and members it refuses a player
    // already supporting an applying league. With state 0 and the member position, CanApplyLeague
    // passes while this one ends in kCodeSupporter.
    if (player->GetLevel() < CfgInt(kLgUseLv))
        code = kCodeUseLevel;
    else if (m_League == nullptr)
        return true;
    else if (state == kStateCreated)
        code = kCodeInLeague;
    else if (state == kStateApplying && m_Position == league_position_leader)
        code = kCodeFounder;
    else if (state == kStateApplying && m_Position == league_position_member)
        code = kCodeSupporter;
    else
        return true;
    if (report) Refuse(code);
    return false;
}

// The loosest of the four: only a created league stands in the way, so the founder or a supporter
// of an applying league passes.
bool SPlayerLeague::CanInLeague(bool report) const {
    const SPlayer* player = Valid();
    if (player == nullptr) return false;
    int32_t code = 0;
    if (player->GetLevel() < CfgInt(kLgUseLv))
        code = kCodeUseLevel;
    else if (m_League == nullptr || m_League->GetUnaryAttr(league_unary_state) != kStateCreated)
        return true;
    else
        code = kCodeInLeague;
    if (report) Refuse(code);
    return false;
}

// ---- founding, joining and leaving

void SPlayerLeague::RspCrt(const char* name, const char* text) {
    // The order of these checks decides which code the player sees when several things are wrong,
    // and no step that changes the player's gold may move above one that can still refuse.
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(name)) return Refuse(kCodeEmptyName);
    if (!HasText(text)) return Refuse(kCodeEmptyText);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    // Founding is accepted only while the server's own record says the player has the founding
    // window open, whatever the request claims.
    if (player->GetSvrUIState().GetCurUIType() != player_svr_ui_leaguecreate) return Refuse(kCodeBad);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (SIsRoleNamePass(name) == 0) return Refuse(kCodeNameCheck);
    if (!CanCrtLeague(true)) return;
    const int32_t gold = CfgInt(kLgCreateGold);
    // The balance is tested first and the short circuit leaves CostPlayerGold untried when it
    // fails. Gold is gone before the call goes out, so a new check belongs above this line. The
    // second argument is 0 here and 1 for position renaming.
    if (!ChkGoldMoney(gold) || !CostPlayerGold(gold, 0)) return Refuse(kCodeCreateGold);
    SCallCenterRpc("CLeagueMgr:RspCrt", player->GetID(), name, text);
}

// Shares only the CanCrtLeague test with RspCrt: no gold is taken, no window or name check
// applies, and the call carries no founding text. An empty name is dropped without a code.
void SPlayerLeague::GMRspCrtLeague(const char* name) {
    SPlayer* player = Valid();
    if (player == nullptr || !HasText(name) || !CanCrtLeague(true)) return;
    SCallCenterRpc("CLeagueMgr:GMRspCrt", player->GetID(), name);
}

// Eligibility is settled before the switch status, so a player already in a league is told that
// rather than kCodeSwitchStatus.
void SPlayerLeague::RspApply(const char* league, const char* reason) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(league)) return Refuse(kCodeLeagueName);
    if (!HasText(reason)) return Refuse(kCodeEmptyReason);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!CanApplyLeague(true)) return;
    if (!ChkSelfLgSwitchBuff()) return Refuse(kCodeSwitchStatus);
    SCallCenterRpc("CLeagueMgr:RspApply", player->GetID(), league, reason);
}

// Supports another player's league that is still applying. It differs from RspApply in using the
// stricter CanRespondLeague, which keeps a player from supporting two leagues at once, and in
// needing no reason.
void SPlayerLeague::RspRespond(const char* league) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(league)) return Refuse(kCodeLeagueName);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!CanRespondLeague(true)) return;
    if (!ChkSelfLgSwitchBuff()) return Refuse(kCodeSwitchStatus);
    SCallCenterRpc("CLeagueMgr:RspRespond", player->GetID(), league);
}

void SPlayerLeague::RspCancelResp() {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // Lets through exactly the case that CanRespondLeague refuses with kCodeSupporter. The null
    // test must stay first because the state is read through the same pointer.
    if (m_League == nullptr || m_League->GetUnaryAttr(league_unary_state) != kStateApplying ||
        m_Position != league_position_member)
        return Refuse(kCodeNotSupporter);
    SCallCenterRpc("CLeagueMgr:RspCancelResp", player->GetID());
}

void SPlayerLeague::RspInvite(const char* target, const char* league) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(target)) return Refuse(kCodeBad);
    if (!HasText(league)) return Refuse(kCodeLeagueName);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeInviteNoLeague)) return;
    // The name in the request has to match the player's own league exactly, case included. The
    // call then identifies the league by its UUID string instead of the name.
    if (std::strcmp(league, GetLeagueName()) != 0) return Refuse(kCodeLeagueName);
    SCallCenterRpc("CLeagueMgr:RspInvite", player->GetID(), target, m_League->GetUUIDString());
}

void SPlayerLeague::RspInviteRespond(const char* target) {
    if (!HasText(target)) return Refuse(kCodeBad);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // The counterpart of RspInvite for a league not yet created: only its leader may ask others
    // for support, and any other standing gets kCodeBad.
    if (m_League == nullptr || m_League->GetUnaryAttr(league_unary_state) != kStateApplying ||
        m_Position != league_position_leader)
        return Refuse(kCodeBad);
    SCallCenterRpc("CLeagueMgr:RspInviteRsp", player->GetID(), target, m_League->GetUUIDString());
}

void SPlayerLeague::RspReplyInvite(uint32_t accept, const char* inviter, const char* league) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(inviter)) return Refuse(kCodeBad);
    if (!HasText(league)) return Refuse(kCodeLeagueName);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // No separate accept flag is sent. A nonzero accept puts an empty string in the last argument,
    // and zero puts the inviter's name there.
    SCallCenterRpc("CLeagueMgr:RspReplyInvite", player->GetID(), league, accept != 0 ? "" : inviter);
}

void SPlayerLeague::RspQuit(const char* reason) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(reason)) return Refuse(kCodeEmptyQuitReason);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague)) return;
    // A leader cannot leave by quitting; the check follows ChkUsable so that m_Position is read
    // only for a player in a usable league.
    if (m_Position == league_position_leader) return Refuse(kCodeLeader);
    SCallCenterRpc("CLeagueMgr:RspQuit", player->GetID(), reason);
}

// ---- members and positions

void SPlayerLeague::RspKick(const char* member, int32_t x) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!HasText(member)) return Refuse(kCodeBad);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // Compares role names to stop players from kicking themselves, before league or power is
    // looked at, so the answer is kCodeBad whatever position they hold.
    if (std::strcmp(member, player->GetRoleName()) == 0) return Refuse(kCodeBad);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(kPowerKick)) return;
    SCallCenterRpc("CLeagueMgr:RspKick", player->GetID(), member, x);
}

// Common path of promotion and demotion, which differ only in the call name. It does not go
// through ChkOpTime, so several moves in quick succession are not refused as busy. The target
// position is forwarded as given.
void SPlayerLeague::MoveMember(const char* rpc, const char* member, int32_t position) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(member)) return Refuse(kCodeBad);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(kPowerChgPos)) return;
    SCallCenterRpc(rpc, player->GetID(), member, position);
}

void SPlayerLeague::RspPromotMem(const char* member, int32_t position) {
    MoveMember("CLeagueMgr:RspPromotMem", member, position);
}

void SPlayerLeague::RspDemotMem(const char* member, int32_t position) {
    MoveMember("CLeagueMgr:RspDemotMem", member, position);
}

void SPlayerLeague::RspTrfLeader(const char* member, int32_t newPosition) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(member)) return Refuse(kCodeBad);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague)) return;
    // Tied to the position itself and not to a power bit: changing a position's powers cannot let
    // anyone else hand over the leadership, yet the refusal uses the same code as a missing power.
    if (m_Position != league_position_leader) return Refuse(kCodeNoPower);
    SCallCenterRpc("CLeagueMgr:RspTrfLeader", player->GetID(), member, newPosition);
}

void SPlayerLeague::RspResign(int32_t x) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    if (m_Position == league_position_leader) return Refuse(kCodeLeader);
    // Position numbers past league_position_elite have no office to give up and get their own
    // code. The leader was turned away above.
    if (m_Position > league_position_elite) return Refuse(kCodeMemberResign);
    SCallCenterRpc("CLeagueMgr:RspResign", player->GetID(), x);
}

// Applying for the leadership and withdrawing that application share these checks; only the call
// name differs.
void SPlayerLeague::LeaderApplication(const char* rpc) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // Unlike the requests that use ChkUsable, a player without a usable league is dropped here
    // without a code. The test must precede the read through m_League below.
    if (!IsUsable()) return;
    // State 0 refuses both requests, so withdrawing also needs the league to have a nonzero
    // apply-leader state.
    if (m_League->GetApplyLeaderState() == 0) return Refuse(kCodeBad);
    SCallCenterRpc(rpc, player->GetID());
}

void SPlayerLeague::RspApplyLeader() {
    LeaderApplication("CLeagueMgr:RspApplyLeader");
}

void SPlayerLeague::RspCancelApplyLeader() {
    LeaderApplication("CLeagueMgr:RspCancelApplyLeader");
}

void SPlayerLeague::RspModPosPower(int32_t position, uint32_t powers) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    // Valid positions run from 0 to league_position_num - 1; the count itself is already out of
    // range.
    if (position < 0 || position >= league_position_num) return Refuse(kCodeBad);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(kPowerModPosPower)) return;
    SCallCenterRpc("CLeagueMgr:RspModPosPower", player->GetID(), position, powers);
}

// ---- names, texts and tasks

void SPlayerLeague::RspChgLeagueName(const char* newName) {
    // A renamed league passes the same war-server and name checks as a founded one.
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(newName)) return Refuse(kCodeLeagueName);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague)) return;
    // The founding name check, where 0 means refused. It comes after ChkUsable, so a player
    // without a league hears about that first.
    if (SIsRoleNamePass(newName) == 0) return Refuse(kCodeNameCheck);
    SCallCenterRpc("CLeagueMgr:RspModLgName", player->GetID(), m_League->GetUUIDString(), newName);
}

void SPlayerLeague::RspChgPosName(const char* pos0, const char* pos1, const char* pos2, const char* pos3,
                                  const char* pos4) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    SLeagueMgr* leagues = SGetLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // ChkLgPosName returns 0 when all five names pass, otherwise the society code to report, which
    // is forwarded unchanged. It runs before the league and power checks, so a bad name is
    // reported even to a player who could not rename anything.
    if (const int32_t code = leagues->ChkLgPosName(pos0, pos1, pos2, pos3, pos4); code != 0) return Refuse(code);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(kPowerModPosName)) return;
    const int32_t gold = CfgInt(kLgChgPosNameGold);
    // This is the player's own gold, while ModText looks at the league's gold. As in founding, it
    // is taken only after the other checks have passed.
    if (!ChkGoldMoney(gold) || !CostPlayerGold(gold, 1)) return Refuse(kCodeGold);
    SCallCenterRpc("CLeagueMgr:RspModPosName", player->GetID(), m_League->GetUUIDString(), pos0, pos1, pos2, pos3,
                   pos4);
}

// Shared by the declaration and the bulletin, which supply their own event number, current text,
// power, cost key and call name. current must not be null once there is a league, because it goes
// to strcmp.
void SPlayerLeague::ModText(const char* text, int32_t event, const char* current, uint32_t power, int costKey,
                            const char* rpc) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(text)) return Refuse(kCodeBad);
    // Used for the busy, power and gold refusals, where the event with result 0 goes out before
    // the code. The other refusals send the code alone.
    const auto refuse = [&](int32_t code) {
        NtyBaseEvent(event, 0);
        Refuse(code);
    };
    if (!ChkOpTime()) return refuse(kCodeBusy);
    // An unchanged text is stopped here, before power and gold are weighed. Without a league the
    // comparison is skipped and ChkUsable below gives the answer.
    if (m_League != nullptr && std::strcmp(text, current) == 0) return Refuse(kCodeSameText);
    if (!ChkUsable(kCodeNoLeague)) return;
    if (!HavePower(power)) return refuse(kCodeNoPower);
    // The league's gold must exceed the cost: with a cost of 100, a balance of 100 is refused and
    // 101 passes. The gold is only compared here, not taken.
    if (m_League->GetUnaryAttr(league_unary_gold) <= CfgInt(SLeagueCommonKey(costKey))) return refuse(kCodeGold);
    SCallCenterRpc(rpc, player->GetID(), m_League->GetUUIDString(), text);
}

void SPlayerLeague::RspModDeclaration(const char* text) {
    ModText(text, kEventDeclaration, m_League != nullptr ? m_League->GetDeclaration() : "", kPowerModDeclaration,
            kLgChgDeclaGold, "CLeagueMgr:RspModDeclaration");
}

void SPlayerLeague::RspModBulletin(const char* text) {
    ModText(text, kEventBulletin, m_League != nullptr ? m_League->GetBulletin() : "", kPowerModBulletin,
            kLgChgBulletinGold, "CLeagueMgr:RspModBulletin");
}

void SPlayerLeague::RspSetTax(int32_t rate0, int32_t rate3, int32_t rate2) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (m_Position != league_position_leader) return Refuse(kCodeBad);
    // The rates are forwarded in the order received, rate3 ahead of rate2, so they must not be
    // sorted by number.
    SCallCenterRpc("CLeagueMgr:RspSetTax", player->GetID(), rate0, rate3, rate2);
}

void SPlayerLeague::RspPubTask(uint32_t task) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    SCallCenterRpc("CLeagueMgr:RspPubTask", player->GetID(), task);
}

void SPlayerLeague::RspChgTaskPos(uint32_t task, int32_t position) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    SCallCenterRpc("CLeagueMgr:RspChgTaskPos", player->GetID(), task, position);
}

// Does not pass through ChkOpTime, so a completion that closely follows another request is not
// turned away as busy.
void SPlayerLeague::CompleteLgTask(uint32_t task) {
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    SCallCenterRpc("CLeagueMgr:RspCompLgTask", player->GetID(), task);
}

// ---- applications and houses

void SPlayerLeague::ReplyApplication(const char* rpc, uint32_t power, uint32_t applicant, int32_t answer,
                                     const char* name) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    // An empty name ends the request silently, like a missing player. The power to test comes from
    // the caller: kPowerReplyApply for joining, kPowerHouseMaster for land.
    if (player == nullptr || !HasText(name)) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(power)) return;
    // The center takes the answer before the application's operation id.
    SCallCenterRpc(rpc, player->GetID(), uint32_t(answer), int32_t(applicant), name);
}

void SPlayerLeague::RspReplyApplyIn(uint32_t applicant, int32_t answer, const char* name) {
    ReplyApplication("CLeagueMgr:RspReplyApplyIn", kPowerReplyApply, applicant, answer, name);
}

void SPlayerLeague::RspReplyApplyLand(uint32_t applicant, int32_t answer, const char* name) {
    ReplyApplication("CLeagueMgr:RspReplyApplyLand", kPowerHouseMaster, applicant, answer, name);
}

// Clearing either list takes the same power as answering a joining application.
void SPlayerLeague::CleanApplications(const char* rpc) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague) || !ChkPower(kPowerReplyApply)) return;
    SCallCenterRpc(rpc, player->GetID());
}

void SPlayerLeague::RspCleanAppIn() {
    CleanApplications("CLeagueMgr:RspCleanAppIn");
}

void SPlayerLeague::RspCleanAppLand() {
    CleanApplications("CLeagueMgr:RspCleanAppLand");
}

void SPlayerLeague::RspRecoverHouse(const char* member, int32_t x) {
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    if (!ChkOpTime()) return Refuse(kCodeBusy);
    // No usable league ends the request without a code, while a missing power is reported. A null
    // member is turned into an empty string below, so the call still carries a name argument.
    if (!IsUsable() || !ChkPower(kPowerHouseMaster)) return;
    SCallCenterRpc("CLeagueMgr:RspRecHouse", player->GetID(), member != nullptr ? member : "", x);
}

// ---- lists

void SPlayerLeague::RspSrhMem(int32_t start, uint32_t coreOnly, int32_t sortField, int32_t sortType) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    // Lists are paced by ChkSrhOpTime, separate from the ChkOpTime used by requests that change
    // something.
    if (!ChkSrhOpTime()) return Refuse(kCodeBusy);
    if (!ChkUsable(kCodeNoLeague)) return;
    SCallCenterRpc("CLeagueMgr:RspSrhMem", player->GetID(), GetLeagueName(), uint32_t(1), coreOnly, kMemRows, start,
                   sortField, sortType);
}

// Looks up the core members of a league given by name, so the player needs no league. It uses the
// same call as RspSrhMem with the first flag 0 instead of 1, coreOnly fixed at 1, and -1 for start
// and both sort arguments.
void SPlayerLeague::RspSrhCoreMem(const char* league) {
    if (SIsCurSvrDataLimit()) return Refuse(kCodeWarServer);
    SPlayer* player = Valid();
    if (player == nullptr) return;
    if (!HasText(league)) return Refuse(kCodeLeagueName);
    SCallCenterRpc("CLeagueMgr:RspSrhMem", player->GetID(), league, uint32_t(0), uint32_t(1), kMemRows, -1, -1, -1);
}

// Gate for the paged lists. A power of 0 means any member of a usable league may look, and the
// short circuit then skips ChkPower. Refusals are already reported, so callers simply do nothing
// on false.
bool SPlayerLeague::ChkListPage(uint32_t power) {
    if (Valid() == nullptr) return false;
    if (!ChkSrhOpTime()) {
        Refuse(kCodeBusy);
        return false;
    }
    return ChkUsable(kCodeNoLeague) && (power == 0 || ChkPower(power));
}

void SPlayerLeague::SortedPage(const char* rpc, uint32_t power, int32_t start, int32_t sortField, int32_t sortType) {
    // ChkListPage has just established the player and the league, which is why both are
    // dereferenced here without another test.
    if (ChkListPage(power))
        SCallCenterRpc(rpc, Valid()->GetID(), m_League->GetUUIDString(), kMemRows, start, sortField, sortType);
}

void SPlayerLeague::RspSrhQuitMem(int32_t start, int32_t sortField, int32_t sortType) {
    SortedPage("CLeagueMgr:RspSrhQuitMem", 0, start, sortField, sortType);
}

// Carries a period after the sort arguments, so it cannot go through SortedPage and repeats its
// call with one value more.
void SPlayerLeague::RspSrhStatistic(int32_t start, int32_t sortField, int32_t sortType, int32_t period) {
    if (ChkListPage(0))
        SCallCenterRpc("CLeagueMgr:RspSrhStatistic", Valid()->GetID(), m_League->GetUUIDString(), kMemRows, start,
                       sortField, sortType, period);
}

// The course list takes no sort arguments; only the start varies.
void SPlayerLeague::RspSrhCourse(int32_t start) {
    if (ChkListPage(0))
        SCallCenterRpc("CLeagueMgr:RspSrhCourse", Valid()->GetID(), m_League->GetUUIDString(), kMemRows, start);
}

void SPlayerLeague::RspSrhAppIn(int32_t start, int32_t sortField, int32_t sortType) {
    SortedPage("CLeagueMgr:RspSrhAppIn", kPowerReplyApply, start, sortField, sortType);
}

void SPlayerLeague::RspSrhAppLand(int32_t start, int32_t sortField, int32_t sortType) {
    SortedPage("CLeagueMgr:RspSrhAppLand", kPowerReplyApply, start, sortField, sortType);
}

void SPlayerLeague::RspSrhAppLeader(int32_t start) {
    if (ChkListPage(0))
        SCallCenterRpc("CLeagueMgr:RspSrhAppLeader", Valid()->GetID(), m_League->GetUUIDString(), kMemRows, start);
}

// Not a paged list: it sends no row count or start and skips ChkSrhOpTime, so it can directly
// follow another search.
void SPlayerLeague::RspSrhLandApplyPly(int32_t area, int32_t land) {
    SPlayer* player = Valid();
    if (player == nullptr || !ChkUsable(kCodeNoLeague)) return;
    // The center's request takes the land before its area.
    SCallCenterRpc("CLeagueMgr:RspSrhLandAppPly", player->GetID(), m_League->GetUUIDString(), land, area);
}
