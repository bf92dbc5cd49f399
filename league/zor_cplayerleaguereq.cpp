// The league requests of a center player's facet: founding, applying, supporting and leaving,
// positions, invitations, the leaders' texts, taxes, war limits, buildings, skill discussions and
// stored money. Each checks in its order and either shows the player a society code or does the
// change, or queues its procedure with a context that begins [10][sub][u32 player id]; the
// procedures' answers come back through the league module to ProcessDbRet below.
#include <cstdio>
#include <cstring>
#include <string>

#include "center/zor_centergmcmd.h"
#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cplayerleague.h"
#include "league/zor_leaguefunds.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

// Society result codes shown to the requester.
enum : int32_t {
    // Refusals here go out with a last argument of 0. kCodeDone and kCodeLandGiven go out with 1,
    // while kCodeInviteSent uses 0 although it reports a success.
    kCodeDone = 0,
    kCodeFailed = 1,
    kCodeCreating = 2,
    kCodeOffline = 3,
    kCodeNoGroup = 7,
    kCodeNameTaken = 8,
    kCodeFull = 11,
    kCodeInLeague = 12,
    kCodeLowLevel = 23,
    kCodeNotLeader = 31,
    kCodePromoteHigh = 35,
    kCodeDemoteHigh = 36,
    kCodeLowest = 37,
    kCodeNoLeague = 45,
    kCodeTooSoon = 62,
    kCodeSwitching = 72,
    kCodeInviteSent = 87,
    kCodeIsFounder = 88,
    kCodeIsSupporter = 89,
    kCodeApplyRefused = 91,
    kCodeLandGiven = 94,
    kCodeLandFull = 9,
    kCodeLandTaken = 58,
};
// Society strings of the league-wide messages and texts.
enum : int32_t {
    kStrQuit = 76,
    kStrSelfPos = 78,
    kStrPromoted = 79,
    kStrDemoted = 80,
    kStrBuild = 85,
    kStrHouseBack = 86,
    kStrResponded = 90,
};
// Base events to the player's world.
enum : int32_t {
    // NotifyBaseEvent takes one of these and a value. In this code the value matters for
    // kEvPosition, which carries the new position; the other events are sent with 0.
    kEvLeftPrevious = 1,
    kEvPosition = 2,
    kEvResponded = 3,
    kEvWithdrawn = 4,
    kEvCreated = 5,
    kEvQuit = 7,
    kEvBulletinRefused = 8,
    kEvDeclRefused = 9,
    kEvPosNames = 10,
    kEvKicked = 12,
    kEvWarLimit = 15,
};
// Game-log events.
enum : int32_t {
    kLogCreated = 204,
    kLogLeaderTransferred = 207,
    kLogBuild = 239,
    kLogCancelBuild = 240,
    kLogDisSkill = 241,
    kLogCancelDisSkill = 242,
    kLogPosition = 243,
    kLogTransferLeader = 244,
};
// Power bits.
[[maybe_unused]] constexpr uint32_t kPowerReplyApply = 2, kPowerKick = 4, kPowerChgPos = 8, kPowerBuild = 16;
// Powers are single bits of a position's mask, so one mask can grant several at once. HavePower is
// asked for one bit at a time.
constexpr uint32_t kPowerDisSkill = 32, kPowerHouse = 128, kPowerBulletin = 512;
constexpr uint32_t kPowerPosName = 1024, kPowerPosPower = 2048;
// A smaller number is a higher rank: 0 is the leader and 4 the plain member. Promotion therefore
// subtracts one and demotion adds one, and rank comparisons read the opposite way to what the
// words suggest.
constexpr int32_t kLeader = 0, kMember = 4, kPositions = 5;
constexpr int32_t kRefundCreate = 0, kRefundPosName = 1, kRefundGold = 2;
constexpr int32_t kMainDb = -1;
constexpr uint32_t kRecordVersion = 3;
constexpr const char* kSystemDeclaration = "System Create";

// Context lengths and offsets of the requests.
constexpr uint32_t kCtxPlayerHead = 6;
// The lengths add up from the fields written. With 50 bytes for an id and 17 for a name, a
// founding context is 6 + 50 = 56, a quit context 6 + 25 = 31, and a name with a view 6 + 17 + 4 =
// 27. ProcessDbRet compares answers against these same constants, so a changed field needs its
// length and its reader changed together.
constexpr uint32_t kCtxFoundLen = 56, kCtxQuitLen = 31, kCtxNameViewLen = 27, kCtxWithdrawLen = 6;
constexpr uint32_t kCtxSelfPosLen = 11, kCtxTarPosLen = 35, kReasonSize = 25;
// Offsets in the context of an answered application: the kind byte follows the 6-byte head and a
// 50-byte id, the name starts at 57, the UUID at 57 + 17 = 74, and the end is 74 + 50 = 124.
constexpr uint32_t kCtxReplyKind = 56, kCtxReplyName = 57, kCtxReplyUuid = 74, kCtxReplyLen = 124;
constexpr uint32_t kApplyRecordLen = 57, kLandRecordLen = 27, kLeaderRecordLen = 21;
// An application context begins with three single bytes, then id and name, so the shortest is 3 +
// 50 + 17 = 70. Land adds two 16-bit and two 8-bit values for 76; entry adds level, profession and
// reason, 2 + 1 + 25, for 98.
constexpr uint32_t kApplyCtxLen = 98, kLandCtxLen = 76, kLeaderCtxLen = 70;
constexpr uint8_t kOpApply = 2, kOpLand = 3, kOpLeader = 6;
// The powers blob is a 16-bit head and six 32-bit masks, 2 + 24 = 26. The initial data is a 16-bit
// head and three 32-bit values, 14.
constexpr uint32_t kPosNamesLen = 56, kPosPowersLen = 26, kInitDataLen = 14;

// Null and the empty string both count as no name, so callers need one test before using a string
// that came with a request.
bool Named(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// Null means the player manager has no such player, the name is empty, or there is no manager.
// Callers treat that as the player being offline and take their offline path.
SCPlayer* ByName(const char* name) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && Named(name) ? players->FindPlayerByName(name) : nullptr;
}

// Without a chat manager the plain name stands in for the link, so league messages still name the
// player; a null name then becomes an empty string.
std::string LinkOf(const char* name) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    return chat != nullptr ? chat->GetPlayerLinkStr(name) : std::string(name != nullptr ? name : "");
}

void Log(int32_t event, const char* id1, const char* id2, int64_t value, int32_t count, const char* text,
         uint32_t extra = 0) {
    // A null first id becomes an empty string before it reaches the log, while the second id is
    // passed on as it came, null included.
    SCommonLog(event, id1 != nullptr ? id1 : "", id2, nullptr, value, count, text, extra, kMainDb);
}

// Ends the building or skill discussion under way: none under way, its progress 0, the log line
// and the success notice.
void StopWork(SCPlayer* player, SCLeagueObj* league, int32_t work, int32_t progress, int32_t event) {
    // The value -1 lies outside the ranges that CanBuild, CanDisSkill and the two cancel checks
    // test, so new work may start once it is set. What was paid at the start is not given back
    // here.
    league->SetUnaryAttr(work, -1);
    league->SetUnaryAttr(progress, 0);
    Log(event, player->GetUUID(), nullptr, 0, 0, nullptr);
    SCenterSendSocietyMsg(player, kCodeDone, 1);
}

// The text of a society string filled with the arguments.
std::string SocietyText(int32_t stringId, std::initializer_list<std::string> args) {
    SStringRes* res = SGetStringRes();
    if (res == nullptr) return "";
    return SFillResText(SIdToString(res->SocietyStringID(stringId)), args, 256);
}

void Success(SCPlayer* player) {
    SCenterSendSocietyMsg(player, kCodeDone, 1);
}

// Reads row 0. An answer without rows or with an unreadable cell gives 0, so callers cannot tell a
// missing value from a stored zero; the land counts rely on this to mean no land.
int32_t IntCell(IProcResult* r, uint32_t col) {
    int v = 0;
    if (r->GetRowCount() == 0 || r->GetData(0, col, v) == 0) return 0;
    return v;
}

// GetData fills the buffer directly, so the string is first made the full size and afterwards cut
// at its terminator. If the text fills the buffer without a terminator, strnlen stops at size
// instead of running past the end.
std::string TextCell(IProcResult* r, uint32_t col, uint32_t size) {
    std::string out(size, '\0');
    if (r->GetRowCount() == 0 || r->GetData(0, col, out.data(), size) == 0) return "";
    out.resize(strnlen(out.c_str(), size));
    return out;
}

// A text field of a context, cut at its terminator.
std::string CtxText(const uint8_t* ctx, uint32_t length, uint32_t at, uint32_t size) {
    // A field that would reach past the context reads as empty rather than partly. A 17-byte name
    // at offset 6, for instance, needs a length of at least 23.
    if (at + size > length) return "";
    const char* from = reinterpret_cast<const char*>(ctx + at);
    return std::string(from, strnlen(from, size));
}

}  // namespace

// Writes the six bytes shared by most requests: module, sub and the player's 32-bit id. The
// caller's array must hold at least that much, and callers seek to kCtxPlayerHead to append their
// own fields.
uint32_t SCPlayerLeague::PlayerContext(uint8_t* ctx, uint8_t sub) const {
    SByteWriter(ctx, kCtxPlayerHead).U8(kDbModule).U8(sub).U32(m_Player->GetID());
    return kCtxPlayerHead;
}

// ---- founding

void SCPlayerLeague::RspCrt(const char* name, const char* declaration) {
    if (m_Player == nullptr) return;
    const int32_t gold = SCLeagueSettingsOf().createGold;
    // While one founding waits for its answer, a second request gets its gold back and ends here.
    // The flag stays set, so the pending founding goes on undisturbed.
    if (m_Creating != 0) {
        OnRevertPlayerGold(gold, kRefundCreate);
        SCenterSendSocietyMsg(m_Player, kCodeCreating, 0);
        return;
    }
    if (!CanCrtLeague()) {
        OnRevertPlayerGold(gold, kRefundCreate);
        return;
    }
    BeginCreate(name, declaration, 0);
}

// Founds a league without a payment: the refusals here return no gold, and BeginCreate receives
// systemCreate 1 so that its own refusal path returns none either.
void SCPlayerLeague::GMRspCrt(const char* name) {
    if (m_Player == nullptr || !Named(name)) return;
    if (m_Creating != 0) {
        SCenterSendSocietyMsg(m_Player, kCodeCreating, 0);
        return;
    }
    if (CanCrtLeague()) BeginCreate(name, kSystemDeclaration, 1);
}

// First half of founding. The name, declaration and system flag are kept in members because the
// database request is made later, in CreateLeague, once the platform has answered. Both texts are
// cut to the size of their member buffers, and null becomes empty.
void SCPlayerLeague::BeginCreate(const char* name, const char* declaration, uint32_t systemCreate) {
    std::snprintf(createName, sizeof createName, "%s", name != nullptr ? name : "");
    std::snprintf(createDeclaration, sizeof createDeclaration, "%s",
                  declaration != nullptr ? declaration : "");
    m_SystemCreate = systemCreate;
    // The flag must be set before the platform is asked. Since the answer can arrive inside that
    // call, a flag set afterwards would make CreateLeague drop the answer and would then stay set,
    // blocking later foundings.
    m_Creating = 1;
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    // Without a platform the answer comes back inside the request.
    if (login != nullptr && login->ReqSocialCreate(m_Player, createName) != 0) return;
    // Reached when there is no login manager or the platform request was not accepted. No answer
    // is then expected, so the flag is cleared here and a founding that was paid for is refunded.
    m_Creating = 0;
    if (systemCreate == 0) OnRevertPlayerGold(SCLeagueSettingsOf().createGold, kRefundCreate);
    SCenterSendSocietyMsg(m_Player, kCodeNoGroup, 0);
}

// Second half of founding, run on the platform's answer. It makes the league's id, builds the
// starting blobs and queues the create procedure; the player is attached later, when OnCreated
// sees the procedure succeed.
void SCPlayerLeague::CreateLeague(uint32_t groupId, bool succeeded) {
    // An answer to no pending founding (a repeated or stray answer) founds nothing.
    if (m_Player == nullptr || m_Creating == 0) return;
    m_Creating = 0;
    if (SIsCurSvrDataLimit()) return;
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    if (!succeeded) {
        OnRevertPlayerGold(s.createGold, kRefundCreate);
        SCenterSendSocietyMsg(m_Player, kCodeNoGroup, 0);
        return;
    }
    // A player still supporting another league that is being founded withdraws from it first. The
    // withdrawal request is issued before the create request, and its own answer detaches the
    // player in OnRespondWithdrawn.
    if (m_League != nullptr && m_League->GetUnaryAttr(league_unary_state) == league_state_applying &&
        m_Position == kMember)
        RspCancelResp();
    SUUID uuid;
    SUUID::Generate(uuid);
    const SLUUID id(uuid);
    uint8_t ctx[kCtxFoundLen] = {};
    PlayerContext(ctx, kDbCreate);
    // The new id travels in the context, so OnCreated can attach the player to this league without
    // keeping the id in a member.
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).Field(id.c_str(), kIdSize);
    uint8_t names[kPosNamesLen] = {};
    SByteWriter n(names, sizeof names);
    n.U16(1);
    for (int p = 0; p < kPositions; ++p) n.Text(s.posName[p].c_str(), kPosNameField);
    uint8_t powers[kPosPowersLen] = {};
    SByteWriter w(powers, sizeof powers);
    w.U16(1);
    // Masks for positions 0 to 4, with a sixth left at 0. The leader's 4094 holds all the power
    // bits named above; 766 lacks 1024 and 2048, so position 1 cannot change position names or
    // powers; 14 is 2 + 4 + 8, which covers answering applications, kicking and changing
    // positions. Positions 3 and 4 start with none.
    for (uint32_t power : {4094u, 766u, 14u, 0u, 0u, 0u}) w.U32(power);
    uint8_t init[kInitDataLen] = {};
    SByteWriter(init, sizeof init).U16(2).U32(0).I32(-1).U32(0);
    const uint32_t now = SUnixTimeStamp();
    // The limits are those of level 1, and the founder's current and total contributions are
    // carried into the league. The declaration's length counts its terminator. The time given as
    // now plus applyDestroyTime is the end of the span for finding supporters.
    const int ok = SDBCreateSociety(
        id.c_str(), createName, 1, char(m_SystemCreate), m_Player->GetUUID(), m_Player->GetRoleName(),
        s.GetMemCntLmt(1), SBinary{"", 0},
        SBinary{createDeclaration, uint32_t(std::strlen(createDeclaration) + 1)},
        SBinary{names, sizeof names}, SBinary{powers, sizeof powers}, uint32_t(s.initGold), 1, 1, 1, 1, 1,
        SBinary{init, sizeof init}, int32_t(now + uint32_t(s.applyDestroyTime)), s.initProsperity,
        s.initPopularity, 0, -1, s.GetResourceLmt(1), m_Unary[league_memunary_cur_contribute],
        uint32_t(m_Unary[league_memunary_all_contribute]), s.GetExchangeCnt(1), int32_t(now), groupId, ctx,
        sizeof ctx, kMainDb);
    // A founding that never reached the database gives the player's gold back.
    if (ok == 0 && m_SystemCreate == 0) OnRevertPlayerGold(s.createGold, kRefundCreate);
}

// Turns a league that is being founded into a created one when it has enough members. The count
// must reach respondNum + 1, so with respondNum 5 it takes 6. True means the change was made by
// this call; callers use it to decide which notice to send.
bool SCPlayerLeague::DoChkRespondMem() {
    if (SIsCurSvrDataLimit() || m_League == nullptr) return false;
    if (m_League->GetUnaryAttr(league_unary_state) != league_state_applying) return false;
    if (m_League->GetUnaryAttr(league_unary_memcnt) < SCLeagueSettingsOf().respondNum + 1) return false;
    return m_League->ChgStateToCreated(m_Player->GetID());
}

// ---- applications

void SCPlayerLeague::RspApply(const char* leagueName, const char* reason) {
    // A missing league name or reason ends the request without a notice, as does a server under
    // its data limit.
    if (SIsCurSvrDataLimit() || m_Player == nullptr || !Named(leagueName) || !Named(reason)) return;
    if (!CanApplyLeague()) return;
    const int32_t level = m_Player->GetLevel();
    const uint8_t prof = uint8_t(m_Player->GetShrData()->GetWorldShrIData(player_shrw_job));
    // Two blobs are built from nearly the same values. The record is what the procedure is given
    // to keep with the application; the context comes back with the answer. The two contribution
    // figures go into the record but not into the context.
    uint8_t record[kApplyRecordLen] = {};
    SByteWriter r(record, sizeof record);
    r.U32(kRecordVersion).Text(m_Player->GetRoleName(), kNameSize).U16(uint16_t(level)).U8(prof);
    r.Text(reason, kReasonSize).U32(uint32_t(m_Unary[league_memunary_cur_contribute]));
    r.U32(uint32_t(m_Unary[league_memunary_all_contribute]));
    uint8_t ctx[kApplyCtxLen] = {};
    SByteWriter c(ctx, sizeof ctx);
    // Here the third byte is the kind of application and the player's UUID follows, not the 32-bit
    // player id that PlayerContext writes. ProcessDbRet has no case for kDbApplyOflOp, so this
    // class does not handle the answer.
    c.U8(kDbModule).U8(kDbApplyOflOp).U8(kOpApply).Field(m_Player->GetUUID(), kIdSize);
    c.Text(m_Player->GetRoleName(), kNameSize).U16(uint16_t(level)).U8(prof).Text(reason, kReasonSize);
    SDBAddSocietyOfflineOp(m_Player->GetUUID(), leagueName, kOpApply, 1, SBinary{record, sizeof record}, 0, 0,
                           ctx, sizeof ctx, kMainDb);
}

// Asks for a piece of league land. The wanted and the current land are both stored, in the order
// wanted land, current land, wanted area, current area. Lands are kept in 16 bits and areas in 8,
// in the record and the context alike.
void SCPlayerLeague::RspApplyLand(uint32_t landId, int32_t area) {
    SCLeagueObj* league = GetUsableLeague();
    if (SIsCurSvrDataLimit() || league == nullptr) return;
    const uint16_t curLand = uint16_t(m_Sync[league_memsync_land_id]);
    const uint8_t curArea = uint8_t(m_Sync[league_memsync_land_area]);
    uint8_t record[kLandRecordLen] = {};
    SByteWriter r(record, sizeof record);
    r.U32(kRecordVersion).Text(m_Player->GetRoleName(), kNameSize).U16(uint16_t(landId)).U16(curLand);
    r.U8(uint8_t(area)).U8(curArea);
    uint8_t ctx[kLandCtxLen] = {};
    SByteWriter c(ctx, sizeof ctx);
    c.U8(kDbModule).U8(kDbApplyOflOp).U8(kOpLand).Field(m_Player->GetUUID(), kIdSize);
    c.Text(m_Player->GetRoleName(), kNameSize)
        .U16(uint16_t(landId))
        .U16(curLand)
        .U8(uint8_t(area))
        .U8(curArea);
    SDBAddSocietyOfflineOp(m_Player->GetUUID(), league->GetLeagueName(), kOpLand, 1,
                           SBinary{record, sizeof record}, 0, 0, ctx, sizeof ctx, kMainDb);
}

void SCPlayerLeague::RspApplyLeader() {
    SCLeagueObj* league = GetUsableLeague();
    if (SIsCurSvrDataLimit() || league == nullptr) return;
    uint8_t record[kLeaderRecordLen] = {};
    // The application for leadership needs no more than the version and the name, 4 + 17 = 21
    // bytes; the applicant's UUID goes to the procedure as its own argument.
    SByteWriter(record, sizeof record).U32(kRecordVersion).Text(m_Player->GetRoleName(), kNameSize);
    uint8_t ctx[kLeaderCtxLen] = {};
    SByteWriter c(ctx, sizeof ctx);
    c.U8(kDbModule).U8(kDbApplyOflOp).U8(kOpLeader).Field(m_Player->GetUUID(), kIdSize);
    c.Text(m_Player->GetRoleName(), kNameSize);
    SDBAddSocietyOfflineOp(m_Player->GetUUID(), league->GetLeagueName(), kOpLeader, 1,
                           SBinary{record, sizeof record}, 0, 0, ctx, sizeof ctx, kMainDb);
}

// ---- leaving

void SCPlayerLeague::RspCancelResp() {
    if (SIsCurSvrDataLimit() || m_Player == nullptr || m_League == nullptr) return;
    // Withdrawing is for supporters of a league still being founded, so m_League is read directly
    // and its state tested. The founder at position 0 does not pass this test.
    if (m_League->GetUnaryAttr(league_unary_state) != league_state_applying || m_Position != kMember) return;
    uint8_t ctx[kCtxWithdrawLen] = {};
    PlayerContext(ctx, kDbWithdraw);
    SDBRmvSocietyMem(m_Player->GetUUID(), nullptr, m_League->GetUUID(), nullptr, 0, ctx, sizeof ctx,
                     m_Player->GetAccount().dbSelector);
}

// The leader cannot quit and has to hand over the leadership first. Nothing changes locally yet:
// the reason, cut to its 25-byte field, rides in the context, and OnQuit detaches the player once
// the procedure has succeeded.
void SCPlayerLeague::RspQuit(const char* reason) {
    SCLeagueObj* league = GetUsableLeague();
    if (SIsCurSvrDataLimit() || league == nullptr || m_Position == kLeader) return;
    uint8_t ctx[kCtxQuitLen] = {};
    PlayerContext(ctx, kDbQuit);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).Text(reason != nullptr ? reason : "", kReasonSize);
    SDBRmvSocietyMem(m_Player->GetUUID(), nullptr, league->GetUUID(), nullptr, 0, ctx, sizeof ctx, kMainDb);
}

// Kicking oneself is refused, since leaving has its own path in RspQuit. The target is given by
// name with no UUID, so an offline member can be kicked too. Ranks are not compared here; an
// answer of 2 makes OnKicked show that the target stands too high.
void SCPlayerLeague::RspKick(const char* name, int32_t view) {
    if (SIsCurSvrDataLimit() || m_Player == nullptr || !Named(name)) return;
    SCLeagueObj* league = GetUsableLeague();
    if (std::strcmp(name, m_Player->GetRoleName()) == 0 || league == nullptr || !HavePower(kPowerKick))
        return;
    uint8_t ctx[kCtxNameViewLen] = {};
    PlayerContext(ctx, kDbKick);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).Text(name, kNameSize).I32(view);
    // A kick passes the acting player's UUID and 1, whereas quitting and withdrawing pass null and
    // 0 in those places.
    SDBRmvSocietyMem(nullptr, name, league->GetUUID(), m_Player->GetUUID(), 1, ctx, sizeof ctx, kMainDb);
}

// ---- positions

void SCPlayerLeague::RspTrfLeader(const char* name, int32_t view) {
    SCLeagueObj* league = GetUsableLeague();
    if (SIsCurSvrDataLimit() || !Named(name) || league == nullptr || m_Position != kLeader) return;
    // This line records the request, before its outcome is known. The completed transfer is logged
    // as a separate event in ProcDBTrfLeader.
    Log(kLogTransferLeader, m_Player->GetUUID(), nullptr, 0, 0, name);
    uint8_t ctx[kCtxNameViewLen] = {};
    PlayerContext(ctx, kDbTransfer);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).Text(name, kNameSize).I32(view);
    // The old leader's next position, kMember, is part of the same procedure call, so both sides
    // of the exchange are decided together. ProcDBTrfLeader sets the same position locally.
    SDBTransferSocietyLeader(league->GetUUID(), m_Player->GetUUID(), kMember, name, ctx, sizeof ctx,
                             m_Player->GetAccount().dbSelector);
}

// Raises a member by one step, with the result still below the acting player. Someone at position
// 1 can move a member from 3 to 2, but not from 2 to 1, because 2 - 1 <= 1 is refused. The
// target's present position comes from the league's member cache; a value outside 0 to 4 ends the
// request quietly.
void SCPlayerLeague::RspPromotMem(const char* name, int32_t view) {
    SCLeagueObj* league = GetUsableLeague();
    if (!Named(name) || league == nullptr || !HavePower(kPowerChgPos)) return;
    const int32_t p = league->GetCacheMemPosition(name);
    if (p < 0 || p >= kPositions) return;
    if (p <= 0 || p - 1 <= m_Position) {
        SCenterSendSocietyMsg(m_Player, kCodePromoteHigh, 0);
        return;
    }
    Log(kLogPosition, m_Player->GetUUID(), nullptr, p, p - 1, name);
    RspModTarPos(name, p - 1, 1, 0, -1, 2, view);
}

// Lowers a member by one step. The acting player must stand strictly higher: position 1 can move a
// member from 2 to 3 but cannot touch another at 1. A plain member is already at the bottom and
// gives its own notice.
void SCPlayerLeague::RspDemotMem(const char* name, int32_t view) {
    SCLeagueObj* league = GetUsableLeague();
    if (!Named(name) || league == nullptr || !HavePower(kPowerChgPos)) return;
    const int32_t p = league->GetCacheMemPosition(name);
    if (p < 0 || p >= kPositions) return;
    if (p == kMember) {
        SCenterSendSocietyMsg(m_Player, kCodeLowest, 0);
        return;
    }
    if (m_Position >= p) {
        SCenterSendSocietyMsg(m_Player, kCodeDemoteHigh, 0);
        return;
    }
    Log(kLogPosition, m_Player->GetUUID(), nullptr, p, p + 1, name);
    RspModTarPos(name, p + 1, 0, 0, -1, 1, view);
}

// Queues a position change for another member, optionally followed by one for the acting player.
// It checks no ranks, so RspPromotMem and RspDemotMem do that before calling it.
void SCPlayerLeague::RspModTarPos(const char* name, int32_t newPosition, uint32_t promote, uint32_t thenSelf,
                                  int32_t selfPosition, int32_t kind, int32_t view) {
    SCLeagueObj* league = GetUsableLeague();
    if (SIsCurSvrDataLimit() || m_Player == nullptr || league == nullptr || !Named(name)) return;
    uint8_t ctx[kCtxTarPosLen] = {};
    PlayerContext(ctx, kDbTargetPos);
    SByteWriter w(ctx, sizeof ctx);
    w.Seek(kCtxPlayerHead).U8(uint8_t(newPosition)).U32(0).Text(name, kNameSize);
    // A selfPosition of -1 is stored as 255. That does no harm, because OnTargetPosChanged uses
    // the byte when thenSelf is set and RspModSelfPos refuses positions outside 0 to 4.
    w.U8(thenSelf != 0 ? 1 : 0).U8(uint8_t(selfPosition)).U8(promote != 0 ? 1 : 0).I32(view);
    SDBSetSocietyMemPosition("", name, league->GetUUID(), newPosition, m_Player->GetUUID(), kind, ctx,
                             sizeof ctx, kMainDb);
}

// Steps down to plain member in one move, whatever the position held. The leader is turned away
// without a notice, since giving up that position would leave the league without a leader.
void SCPlayerLeague::RspResign(int32_t view) {
    if (m_Player == nullptr || GetUsableLeague() == nullptr || m_Position == kLeader) return;
    if (m_Position == kMember) {
        SCenterSendSocietyMsg(m_Player, kCodeLowest, 0);
        return;
    }
    RspModSelfPos(kMember, view);
}

// Serves both a resignation and the follow-up step of OnTargetPosChanged. Asking for the position
// already held does nothing. m_Position itself changes in OnSelfPosChanged, after the procedure's
// answer, so until then the old powers still apply.
void SCPlayerLeague::RspModSelfPos(int32_t position, int32_t view) {
    if (SIsCurSvrDataLimit() || m_Player == nullptr) return;
    SCLeagueObj* league = GetUsableLeague();
    if (position < 0 || position >= kPositions || position == m_Position || league == nullptr) return;
    uint8_t ctx[kCtxSelfPosLen] = {};
    PlayerContext(ctx, kDbSelfPos);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).U8(uint8_t(position)).I32(view);
    SDBSetSocietyMemPosition(m_Player->GetUUID(), m_Player->GetRoleName(), league->GetUUID(), position,
                             nullptr, 0, ctx, sizeof ctx, kMainDb);
}

void SCPlayerLeague::RspRecoverHouse(const char* name, int32_t view) {
    if (SIsCurSvrDataLimit() || !Named(name)) return;
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr || !HavePower(kPowerHouse)) return;
    // The owner may be offline. The UUID is then sent empty and the name, which is passed in both
    // cases, identifies the house's owner.
    const SCPlayer* owner = ByName(name);
    uint8_t ctx[kCtxNameViewLen] = {};
    PlayerContext(ctx, kDbRecoverHouse);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxPlayerHead).Text(name, kNameSize).I32(view);
    SDBRecoverLand(owner != nullptr ? owner->GetUUID() : "", name, league->GetUUID(), ctx, sizeof ctx,
                   kMainDb);
}

// ---- invitations

void SCPlayerLeague::RspInvite(const char* name, const char*) {
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr) return;
    if (league->GetUnaryAttr(league_unary_memcnt) >= league->GetMemCntLmt()) {
        SCenterSendSocietyMsg(m_Player, kCodeFull, 0);
        return;
    }
    SCPlayer* target = ByName(name);
    // A code of -1 means no objection was found. The tests run from the first to the last, so a
    // target who fails several of them is reported with the first; being offline has to come first
    // because the later tests use the target.
    int32_t code = -1;
    if (target == nullptr)
        code = kCodeOffline;
    else if (target->GetLeague().GetUsableLeague() != nullptr)
        code = kCodeInLeague;
    else if (!target->GetLeague().CanInLeague())
        code = kCodeFailed;
    else if (target->GetShrData()->GetWorldShrIData(player_shrw_lg_buff) != 0)
        code = kCodeSwitching;
    if (code >= 0) {
        SCenterSendSocietyMsg(m_Player, code, 0);
        return;
    }
    // The invitation is handed to the target's world and nothing is stored here. The inviter gets
    // no notice at this point, unlike in RspInviteRsp.
    target->CallPlayerWorld("LeagueMgr:RecvInvite", target->GetID(), m_Player->GetRoleName(),
                            league->GetLeagueName());
}

// The founder of a league still being founded asks another player to support it. It therefore
// works on m_League and its applying state, and does not go through GetUsableLeague for the
// founder's own league.
void SCPlayerLeague::RspInviteRsp(const char* name) {
    if (!Named(name) || m_League == nullptr || m_Player == nullptr) return;
    if (m_League->GetUnaryAttr(league_unary_state) != league_state_applying || m_Position != kLeader) return;
    SCPlayer* target = ByName(name);
    int32_t code = -1;
    if (target == nullptr) {
        code = kCodeOffline;
    } else {
        const SCPlayerLeague& other = target->GetLeague();
        const SCLeagueObj* theirs = other.GetLeagueObj();
        // The target's own league is looked at directly, so a target who is founding or supporting
        // another league is told apart from one in a working league. The position then decides
        // which of the two it is.
        const bool founding =
            theirs != nullptr && theirs->GetUnaryAttr(league_unary_state) == league_state_applying;
        if (other.GetUsableLeague() != nullptr)
            code = kCodeInLeague;
        else if (founding && other.GetPosition() == kMember)
            code = kCodeIsSupporter;
        else if (founding && other.GetPosition() == kLeader)
            code = kCodeIsFounder;
        else if (target->GetLevel() < SCLeagueSettingsOf().useLv)
            code = kCodeLowLevel;
        else if (target->GetShrData()->GetWorldShrIData(player_shrw_lg_buff) != 0)
            code = kCodeSwitching;
    }
    if (code >= 0) {
        SCenterSendSocietyMsg(m_Player, code, 0);
        return;
    }
    target->CallPlayerWorld("LeagueMgr:RecvInviteRsp", target->GetID(), m_Player->GetRoleName(),
                            m_League->GetLeagueName());
    SCenterSendSocietyMsg(m_Player, kCodeInviteSent, 0);
}

// ---- the leaders' texts and values

void SCPlayerLeague::RspModPosName(const char*, const char* name0, const char* name1, const char* name2,
                                   const char* name3, const char* name4) {
    SCLeagueObj* league = GetUsableLeague();
    // Renaming positions is paid with the player's own gold, so a refusal gives it back. The
    // bulletin and declaration are paid from the league's funds instead.
    if (league == nullptr || !HavePower(kPowerPosName)) {
        OnRevertPlayerGold(SCLeagueSettingsOf().chgPosNameGold, kRefundPosName);
        return;
    }
    // Missing names become empty strings, so SyncPositionName receives five valid pointers.
    const char* const names[5] = {name0 != nullptr ? name0 : "", name1 != nullptr ? name1 : "",
                                  name2 != nullptr ? name2 : "", name3 != nullptr ? name3 : "",
                                  name4 != nullptr ? name4 : ""};
    league->SyncPositionName(names, 1);
    NotifyBaseEvent(kEvPosNames, 0);
}

void SCPlayerLeague::RspModPosPower(int32_t position, uint32_t mask) {
    SCLeagueObj* league = GetUsableLeague();
    // A position outside 0 to 4 or a missing power ends the request without a notice.
    if (position < 0 || position >= kPositions || league == nullptr || !HavePower(kPowerPosPower)) return;
    league->SyncPositionPower(position, mask, 1);
    Success(m_Player);
}

// The UUID must match the player's present league, so a text written for a league the player has
// since left cannot land in the new one. A null text is accepted and stored as empty, unlike for
// the declaration. PayTextChange takes the cost before the text is changed.
void SCPlayerLeague::RspModBulletin(const char* leagueUuid, const char* text) {
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr || leagueUuid == nullptr || std::strcmp(leagueUuid, league->GetUUID()) != 0) return;
    if (!PayTextChange(league, &SCLeagueObj::ChkModBullOpTime, kEvBulletinRefused,
                       SCLeagueSettingsOf().chgBulletinGold))
        return;
    league->SyncBulletin(text != nullptr ? text : "", 1);
    Success(m_Player);
}

void SCPlayerLeague::RspModDeclaration(const char* leagueUuid, const char* text) {
    SCLeagueObj* league = GetUsableLeague();
    if (!Named(text) || league == nullptr || leagueUuid == nullptr ||
        std::strcmp(leagueUuid, league->GetUUID()) != 0)
        return;
    if (!PayTextChange(league, &SCLeagueObj::ChkModDeclOptime, kEvDeclRefused,
                       SCLeagueSettingsOf().chgDeclaGold))
        return;
    league->SyncDeclaration(text, 1);
    Success(m_Player);
}

// Shared gate for the two leaders' texts. It tests power, then the time since the last change
// through the given member function, then the funds, and charges the league when all three pass.
// Each refusal sends the caller's event to the player's world, while a society notice is added
// just for the time check.
bool SCPlayerLeague::PayTextChange(SCLeagueObj* league, bool (SCLeagueObj::*timeOk)(), int32_t refused,
                                   int32_t cost) {
    // The bulletin power covers the declaration too; the funds must exceed the cost.
    if (!HavePower(kPowerBulletin)) {
        NotifyBaseEvent(refused, 0);
        return false;
    }
    if (!(league->*timeOk)()) {
        NotifyBaseEvent(refused, 0);
        SCenterSendSocietyMsg(m_Player, kCodeTooSoon, 0);
        return false;
    }
    // Funds equal to the cost are refused: with a cost of 500 a league holding 500 cannot pay, and
    // one holding 501 is left with 1.
    if (league->GetUnaryAttr(league_unary_gold) <= cost) {
        NotifyBaseEvent(refused, 0);
        return false;
    }
    league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) - cost);
    return true;
}

// The text becomes the declaration: it is the same change and passes the same power, time and
// cost checks.
void SCPlayerLeague::RspModLgName(const char* leagueUuid, const char* text) {
    RspModDeclaration(leagueUuid, text);
}

// The parameters arrive in the order rate0, rate3, rate2, and each is stored under its own
// attribute. A caller that passes them in numeric order would swap the last two.
void SCPlayerLeague::RspSetTax(int32_t rate0, int32_t rate3, int32_t rate2) {
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr || m_Position != kLeader) return;
    league->SetCompoundAttr(league_compound_rate0, compound_base_idx, rate0);
    league->SetCompoundAttr(league_compound_rate3, compound_base_idx, rate3);
    league->SetCompoundAttr(league_compound_rate2, compound_base_idx, rate2);
}

void SCPlayerLeague::RspWarLimit(int32_t position, int32_t contribution, int32_t level) {
    // Values outside the ranges, position 0 to 4, contribution from 0 and level from 1, are
    // dropped without a notice. A missing league or rank does get one below.
    if (m_Player == nullptr || position < 0 || position > 4 || contribution < 0 || level < 1) return;
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr) {
        SCenterSendSocietyMsg(m_Player, kCodeNoLeague, 0);
        return;
    }
    if (m_Position != kLeader) {
        SCenterSendSocietyMsg(m_Player, kCodeNotLeader, 0);
        return;
    }
    league->SyncWarLimit(position, contribution, level, 1);
    NotifyBaseEvent(kEvWarLimit, 0);
}

// ---- buildings and skill discussions

bool SCPlayerLeague::CanBuild(int32_t type) const {
    const SCLeagueObj* league = GetUsableLeague();
    if (type < 0 || type > league_build_college || league == nullptr || !HavePower(kPowerBuild)) return false;
    // One building at a time: a current building within the known types blocks a new one, while
    // the -1 left by StopWork does not.
    const int32_t current = league->GetUnaryAttr(league_unary_curbuild);
    if (current >= league_build_league && current <= league_build_college) return false;
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    const int32_t level = league->GetBuildLevel(type);
    const SCLeagueSettings::SUpgradeRow* row = s.Upgrade(type, level);
    // The row is chosen by building type and present level, and no row means no further upgrade.
    // Within it, canUp, popularity and prosperity have two entries, index 0 for type 0 and index 1
    // for the other types, while gold has one per type.
    if (row == nullptr || row->canUp[type == 0 ? 0 : 1] == 0) return false;
    if (type == league_build_league) {
        // Counts the buildings that have reached needLevel and stops as soon as there are enough.
        // With needCount 3 and needLevel 2, levels of 2, 2, 1 and 2 pass at the fourth building. A
        // needCount of 0 asks for nothing.
        int32_t count = 0;
        for (int32_t b = 0; b <= league_build_college && count < row->needCount; ++b)
            if (league->GetBuildLevel(b) >= row->needLevel) ++count;
        if (row->needCount > 0 && count < row->needCount) return false;
    } else if (level >= 2 * league->GetBuildLevel(league_build_league)) {
        return false;
    }
    const int k = type == 0 ? 0 : 1;
    // The funds must cover the price plus a reserve of 48 times the normal maintenance. At
    // maintenance 100 and price 5000 the league needs 4800 + 5000 = 9800. The reserve is tested
    // but not taken, and the sum is done in 64 bits so that it cannot overflow.
    const int64_t needGold = 48 * int64_t(league->GetNormalMaintainGold()) + row->gold[type];
    return league->GetUnaryAttr(league_unary_gold) >= needGold &&
           int64_t(league->GetUnaryAttr(league_unary_popularity)) >= int64_t(row->popularity[k]) + 100 &&
           league->GetUnaryAttr(league_unary_prosperity) >= row->prosperity[k];
}

bool SCPlayerLeague::CanCancelBuild() const {
    const SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr || !HavePower(kPowerBuild)) return false;
    const int32_t current = league->GetUnaryAttr(league_unary_curbuild);
    return current >= league_build_league && current <= league_build_college;
}

int32_t SCPlayerLeague::GetRealySkillLv(uint32_t skill) const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr ? league->GetRealySkillLv(skill) : 0;
}

// Price of the next level, so a skill at level 2 is looked up at 3. Without a usable league, or
// for a skill that costs nothing, the answer is 0. CanDisSkill and RspDisSkill both ask here,
// which keeps the tested and the charged price the same.
int32_t SCPlayerLeague::GetSkillUpNeedCost(uint32_t skill) const {
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    if (GetUsableLeague() == nullptr || !s.IsSkillUpNeedCost(skill)) return 0;
    return s.GetSkillUpCost(GetRealySkillLv(skill) + 1);
}

int32_t SCPlayerLeague::GetSkillUpNeedLevel(uint32_t skill) const {
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    if (GetUsableLeague() == nullptr || !s.IsSkillUpNeedCost(skill)) return 0;
    return s.GetSkillUpLevel(GetRealySkillLv(skill) + 1);
}

// One discussion at a time, and the skill must be below the league's limit for it. Skills without
// a cost get 0 for both needed level and price, so those two tests then ask little. Funds equal to
// the price are enough here, unlike in PayTextChange.
bool SCPlayerLeague::CanDisSkill(uint32_t skill) const {
    const SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr || !HavePower(kPowerDisSkill)) return false;
    const int32_t discussed = league->GetUnaryAttr(league_unary_discussskill);
    if (discussed >= 1 && discussed <= 4000) return false;
    if (GetRealySkillLv(skill) >= league->GetSkillLvLmt(skill)) return false;
    return league->GetUnaryAttr(league_unary_level) >= GetSkillUpNeedLevel(skill) &&
           league->GetUnaryAttr(league_unary_gold) >= GetSkillUpNeedCost(skill);
}

bool SCPlayerLeague::CanCancelDisSkill() const {
    const SCLeagueObj* league = GetUsableLeague();
    return league != nullptr && HavePower(kPowerDisSkill) &&
           league->GetUnaryAttr(league_unary_discussskill) > 0;
}

// Starts the building: takes the price and marks the type as current. The building's level is not
// raised here.
void SCPlayerLeague::RspBuild(int32_t type) {
    if (!CanBuild(type)) return;
    SCLeagueObj* league = GetUsableLeague();
    // CanBuild has already found a row for this type and level and a usable league, so neither
    // pointer is tested again. Using this row without that check first would risk a null pointer.
    const SCLeagueSettings::SUpgradeRow* row =
        SCLeagueSettingsOf().Upgrade(type, league->GetBuildLevel(type));
    const int k = type == 0 ? 0 : 1;
    const int32_t gold = row->gold[type], prosperity = row->prosperity[k], popularity = row->popularity[k];
    // Each subtraction is done in 64 bits and then limited to 32, so an extreme value stops at the
    // limit instead of wrapping round.
    league->SetUnaryAttr(league_unary_gold,
                         SSaturate32(int64_t(league->GetUnaryAttr(league_unary_gold)) - gold));
    league->SetUnaryAttr(league_unary_prosperity,
                         SSaturate32(int64_t(league->GetUnaryAttr(league_unary_prosperity)) - prosperity));
    league->SetUnaryAttr(league_unary_popularity,
                         SSaturate32(int64_t(league->GetUnaryAttr(league_unary_popularity)) - popularity));
    league->SetUnaryAttr(league_unary_curbuild, type);
    // The log line carries gold as the value, prosperity as the count and popularity as the extra
    // number.
    Log(kLogBuild, m_Player->GetUUID(), nullptr, gold, prosperity, nullptr, uint32_t(popularity));
    const std::string args[1] = {SCLeagueSettingsOf().buildName[type]};
    league->LeagueMsg(kStrBuild, args, 1);
    Success(m_Player);
}

// Gold, prosperity and popularity paid in RspBuild are not returned, and the progress made is
// lost.
void SCPlayerLeague::RspCancelBuild() {
    if (CanCancelBuild())
        StopWork(m_Player, GetUsableLeague(), league_unary_curbuild, league_unary_buildprogress,
                 kLogCancelBuild);
}

void SCPlayerLeague::RspDisSkill(uint32_t skill) {
    if (!CanDisSkill(skill)) return;
    SCLeagueObj* league = GetUsableLeague();
    // The price is taken at the start of the discussion and is not returned by RspCalDisSkill. It
    // is worked out from the present level, which starting a discussion does not change.
    if (SCLeagueSettingsOf().IsSkillUpNeedCost(skill))
        league->SetUnaryAttr(league_unary_gold,
                             league->GetUnaryAttr(league_unary_gold) - GetSkillUpNeedCost(skill));
    league->SetUnaryAttr(league_unary_discussskill, int32_t(skill));
    Log(kLogDisSkill, m_Player->GetUUID(), nullptr, skill, 0, nullptr);
    Success(m_Player);
}

void SCPlayerLeague::RspCalDisSkill() {
    if (CanCancelDisSkill())
        StopWork(m_Player, GetUsableLeague(), league_unary_discussskill, league_unary_discussexp,
                 kLogCancelDisSkill);
}

// ---- stored money

void SCPlayerLeague::RspStoreIB(int32_t amount) {
    if (amount <= 0 || m_Player == nullptr) return;
    // The world checked its mirror of the funds before the platform took the premium currency;
    // a league gone or grown meanwhile refuses the store, and the currency goes back whole.
    SCLeagueObj* league = GetUsableLeague();
    // The store is taken whole or not at all: AddToFunds gets the value of the full amount, and on
    // a refusal the original amount goes back to the account, not its value in funds.
    if (league == nullptr || !SCLeagueMgr::AddToFunds(*league, SCLeagueMgr::IBStoreValue(amount))) {
        if (SCLeagueMgr* leagues = SGetCenterLeagueMgr())
            leagues->GiveBackIB(m_Player->GetAccount().accountId, m_Player->GetRoleName(), amount);
        return;
    }
    // The statistic counts the premium currency as paid, not the gold value it added to the funds.
    ModStatisticAllTimeVal(3, amount);
    Success(m_Player);
}

void SCPlayerLeague::RspStoreGold(int32_t amount) {
    if (amount <= 0 || m_Player == nullptr) return;
    SCLeagueObj* league = GetUsableLeague();
    if (league == nullptr) {
        OnRevertPlayerGold(amount, kRefundGold);
        return;
    }
    // The world checked its mirror of the funds; one that lagged behind is caught here, and the
    // gold the coffers cannot hold goes back rather than past the limit.
    const int32_t held = SCLeagueMgr::GoldStoreHeld(*league, amount);
    // Gold can be taken in part, unlike the premium currency. Of 1000 offered with room for 600,
    // 400 goes back to the player and the value of 600 is added. When nothing fits, the whole
    // amount goes back and no success notice follows.
    if (held < amount) OnRevertPlayerGold(amount - held, kRefundGold);
    if (held == 0) return;
    const int64_t funds = league->GetUnaryAttr(league_unary_gold);
    // The cast back to 32 bits relies on GoldStoreHeld having limited the amount to what the
    // coffers can take.
    league->SetUnaryAttr(league_unary_gold, int32_t(funds + SCLeagueMgr::GoldStoreValue(held)));
    ModStatisticAllTimeVal(2, held);
    Success(m_Player);
}

// ---- members joining and leaving through this player

void SCPlayerLeague::OnMemJoinLeague(const char* name, int32_t position) {
    if (!Named(name) || m_League == nullptr) return;
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->NotifyJoinLeagueEvent(name);
    // A newcomer who is online is attached through their own facet, and this method returns
    // without touching the member count. For one who is offline the count, the member query and
    // the message to the league are handled here.
    if (SCPlayer* newcomer = ByName(name)) {
        newcomer->GetLeague().AttachLeague(m_League->GetUUID(), position, 1);
        return;
    }
    m_League->SetUnaryAttr(league_unary_memcnt, m_League->GetUnaryAttr(league_unary_memcnt) + 1);
    m_League->QuerySocietyMem(0, 0, 0, 0, 0, 0, 0, 0);
    const std::string args[1] = {LinkOf(name)};
    m_League->LeagueMsg(kStrJoined, args, 1);
}

void SCPlayerLeague::OnMemQuitLeague(const char* name, const char* reason, int32_t landCount,
                                     const char* landOwner, int32_t landArea) {
    if (!Named(name) || m_League == nullptr) return;
    // The same split as on joining: an online member detaches through their own facet, and for an
    // offline one the message, the count and the cached entry are dealt with here. The land values
    // from the procedure are passed on in both cases.
    if (SCPlayer* member = ByName(name)) {
        member->GetLeague().DettachLeague(1, reason, landCount, landOwner, landArea);
        return;
    }
    const std::string args[1] = {LinkOf(name)};
    m_League->LeagueMsg(kStrRemoved, args, 1);
    m_League->SetUnaryAttr(league_unary_memcnt, m_League->GetUnaryAttr(league_unary_memcnt) - 1);
    m_League->PopCacheMemData(name, reason, landCount, landOwner, landArea);
}

// ---- the procedures' answers

void SCPlayerLeague::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The sub byte and the player id must be present before the switch reads ctx[1]; a shorter
    // context is dropped.
    if (ctx == nullptr || length < kCtxPlayerHead || m_Player == nullptr) return;
    // The handlers read their contexts at fixed offsets without testing the length again, so the
    // tests in these cases are what keeps them inside the buffer. A new case needs its own minimum
    // length here.
    switch (ctx[1]) {
        case kDbLoad:
            ProcDBLoad(result);
            break;
        case kDbCreate:
            if (length >= kCtxFoundLen) OnCreated(result);
            break;
        case kDbApplyReply:
            if (length >= kCtxReplyLen) OnApplyAnswered(result);
            break;
        case kDbInviteReply:
        case kDbRespond:
            // Both contexts hold a league id right after the head, so they share the founding
            // length.
            if (length >= kCtxFoundLen) ctx[1] == kDbRespond ? OnResponded(result) : OnInviteAnswered(result);
            break;
        case kDbQuit:
            if (length >= kCtxQuitLen) OnQuit(result);
            break;
        case kDbKick:
            if (length >= kCtxNameViewLen) OnKicked(result);
            break;
        case kDbWithdraw:
            OnRespondWithdrawn(result);
            break;
        case kDbSelfPos:
            if (length >= kCtxSelfPosLen) OnSelfPosChanged(result);
            break;
        case kDbTargetPos:
            if (length >= kCtxTarPosLen) OnTargetPosChanged(result);
            break;
        case kDbTransfer:
            if (length >= kCtxNameViewLen) ProcDBTrfLeader(result);
            break;
        case kDbRecoverHouse:
            if (length >= kCtxNameViewLen) OnHouseRecovered(result);
            break;
        default:
            break;
    }
}

void SCPlayerLeague::ProcDBLoad(IProcResult* result) {
    uint32_t length = 0;
    result->GetParam(length);
}

// Return code 1 means the league exists: the player is attached as leader under the id from the
// context. Any other code returns the founding gold, and 0, 2 and 3 also pick a notice, for a
// general failure, no group and a taken name.
void SCPlayerLeague::OnCreated(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string id = CtxText(ctx, length, kCtxPlayerHead, kIdSize);
    const int32_t code = result->GetRetCode();
    if (code == 1) {
        AttachLeague(id.c_str(), kLeader, 1);
        NotifyBaseEvent(kEvCreated, 0);
        Log(kLogCreated, id.c_str(), m_Player->GetUUID(), 0, 0, nullptr);
        return;
    }
    OnRevertPlayerGold(SCLeagueSettingsOf().createGold, kRefundCreate);
    if (code == 0) SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
    if (code == 2) SCenterSendSocietyMsg(m_Player, kCodeNoGroup, 0);
    if (code == 3) SCenterSendSocietyMsg(m_Player, kCodeNameTaken, 0);
}

void SCPlayerLeague::OnResponded(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (result->GetRetCode() != 0)
        AttachLeague(CtxText(ctx, length, kCtxPlayerHead, kIdSize).c_str(), kMember, 1);
    // The supporter must be attached before this check, because it reads m_League and its member
    // count. If this supporter was the last one needed, the league becomes created and the
    // responded event is not sent.
    if (!DoChkRespondMem()) NotifyBaseEvent(kEvResponded, 0);
    if (m_League == nullptr) return;
    // The founder is told when online; otherwise the message is dropped.
    if (SCPlayer* founder = ByName(m_League->GetLeaderName()))
        founder->GetChater().SysMsg(SocietyText(kStrResponded, {m_Player->GetRoleName()}).c_str(),
                                    kStrResponded, 11, 0, 0);
}

// Works from the return code alone, which is why ProcessDbRet asks for no more than the context
// head.
void SCPlayerLeague::OnRespondWithdrawn(IProcResult* result) {
    if (result->GetRetCode() == 0) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    DettachLeague(1, "", 0, "", 0);
    NotifyBaseEvent(kEvWithdrawn, 0);
}

void SCPlayerLeague::OnInviteAnswered(IProcResult* result) {
    if (result->GetRetCode() != 1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    // Text in column 1 names a league the player has left through this acceptance. The old league
    // must be detached before the new one is attached, as m_League holds one league at a time.
    if (!TextCell(result, 1, 256).empty()) {
        DettachLeague(1, "", 0, "", 0);
        NotifyBaseEvent(kEvLeftPrevious, 0);
    }
    AttachLeague(CtxText(ctx, length, kCtxPlayerHead, kIdSize).c_str(), kMember, 1);
    if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) leagues->NotifyJoinLeagueEvent(m_Player->GetRoleName());
}

// Runs on the facet of the member who answered the application; the applicant is known by the name
// and UUID in the context. The kind byte separates land from entry, and other kinds are ignored.
void SCPlayerLeague::OnApplyAnswered(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string name = CtxText(ctx, length, kCtxReplyName, kNameSize);
    const std::string uuid = CtxText(ctx, length, kCtxReplyUuid, kIdSize);
    const int32_t code = result->GetRetCode();
    if (ctx[kCtxReplyKind] == kOpLand) {
        if (code == 1) {
            OnLandApproved(result, name.c_str(), uuid.c_str());
            return;
        }
        const int32_t shown = code == 2                ? kCodeLandFull
                              : code == 3              ? kCodeNoLeague
                              : code == 4 || code == 5 ? kCodeLandTaken
                              : code == 0              ? kCodeFailed
                                                       : -1;
        if (shown >= 0) SCenterSendSocietyMsg(m_Player, shown, 0);
        return;
    }
    if (ctx[kCtxReplyKind] != kOpApply) return;
    if (code == 1) {
        // Column 1 holds the league the applicant left by being accepted. An applicant who is
        // online detaches through their own facet; for one offline, the old league's count and
        // cached entry are corrected here. This must come before OnMemJoinLeague, which attaches
        // the applicant to the new league.
        const std::string previous = TextCell(result, 1, 256);
        if (!previous.empty()) {
            if (SCPlayer* applicant = ByName(name.c_str())) {
                applicant->GetLeague().DettachLeague(1, "", 0, "", 0);
                applicant->GetLeague().NotifyBaseEvent(kEvLeftPrevious, 0);
            } else if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) {
                if (SCLeagueObj* old = leagues->FindLeague(previous.substr(0, kIdSize).c_str())) {
                    old->SetUnaryAttr(league_unary_memcnt, old->GetUnaryAttr(league_unary_memcnt) - 1);
                    old->PopCacheMemData(name.c_str(), "", 0, "", 0);
                }
            }
        }
        OnMemJoinLeague(name.c_str(), kMember);
        return;
    }
    const int32_t shown = code == 4 ? kCodeInLeague : code == 5 ? kCodeApplyRefused : kCodeFailed;
    // The choice above falls back to kCodeFailed, which is meant for 0 and 2. This test keeps
    // other unknown codes from showing it.
    if (code == 0 || code == 2 || code == 4 || code == 5) SCenterSendSocietyMsg(m_Player, shown, 0);
}

// Hands over approved land. The row gives the old land count and area, then the new land and area.
// An online applicant gets the values and the status at once; for one offline the status is saved
// for the next login.
void SCPlayerLeague::OnLandApproved(IProcResult* result, const char* name, const char* uuid) {
    const int32_t oldCount = IntCell(result, 0), oldArea = IntCell(result, 1);
    const int32_t newLand = IntCell(result, 2), newArea = IntCell(result, 3);
    const int32_t status = SCLeagueSettingsOf().landStatusId;
    if (SCPlayer* applicant = ByName(name)) {
        applicant->GetLeague().SetSyncAttr(league_memsync_land_id, newLand, 1);
        applicant->GetLeague().SetSyncAttr(league_memsync_land_area, newArea, 1);
        SCenterSendSocietyMsg(applicant, kCodeLandGiven, 1);
        if (SCenterGMCmd* gm = SGetCenterGMCmd())
            gm->AddStatusToPlayer(name, uint32_t(status), 0, 0, -2, 0, 0);
    } else {
        SCLeagueMgr::SaveStatusForLogin(name, status);
    }
    SCLeagueObj* league = m_League;
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (league == nullptr || leagues == nullptr) return;
    // A member who already had land loses it first: its map instance is told to destroy it and the
    // slot in the old area becomes free again. The UUID enters the script command as a literal
    // made by SScriptLiteral.
    if (oldCount > 0) {
        const uint32_t oldMap = SCLeagueMgr::GetMapTmpIdByLandArea(oldArea);
        char command[128];
        std::snprintf(command, sizeof command, "Me:DestroyLeagueLand(%s,1)", SScriptLiteral(uuid).c_str());
        if (SCenterMapMgr* maps = SGetCenterMapMgr())
            maps->InstanceExc(oldMap, league->GetInstTickets().GetInstanceID(oldMap), command);
        league->ModFreeLandCnt(1, oldArea);
    }
    const uint32_t newMap = SCLeagueMgr::GetMapTmpIdByLandArea(newArea);
    leagues->PushChgHouseCache(uuid, league, name, newMap, league->GetInstTickets().GetInstanceID(newMap),
                               uint32_t(newLand));
    // Without old land the cached house change is carried out immediately. With old land it stays
    // cached here after the destroy command has been sent.
    if (oldCount <= 0) leagues->ExcChgHouse(uuid);
}

void SCPlayerLeague::OnQuit(IProcResult* result) {
    const int32_t code = result->GetRetCode();
    if (code == 0) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    if (code != 1 || m_League == nullptr) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string args[1] = {LinkOf(m_Player->GetRoleName())};
    // The message is sent before detaching, while m_League still points to the league being left.
    m_League->LeagueMsg(kStrQuit, args, 1);
    const std::string owner = TextCell(result, 2, 256);
    DettachLeague(1, CtxText(ctx, length, kCtxPlayerHead, kReasonSize).c_str(), IntCell(result, 0),
                  owner.c_str(), IntCell(result, 1));
    NotifyBaseEvent(kEvQuit, 0);
}

// Sends the requester a fresh list for the view they acted from: view 2 is served by the statistic
// query, other views by the member query with the view passed along. The view number has travelled
// through the procedure's context for this purpose.
void SCPlayerLeague::RefreshMemList(int32_t view) {
    if (m_League == nullptr) return;
    if (view == 2)
        m_League->QueryStatistic(m_Player->GetID(), 9, 0, -1, 0, 2);
    else
        m_League->QueryMem(m_Player->GetID(), 1, uint32_t(view), 9, 0, -1, 0);
}

void SCPlayerLeague::OnKicked(IProcResult* result) {
    const int32_t code = result->GetRetCode();
    if (code == 0 || code == 2) {
        SCenterSendSocietyMsg(m_Player, code == 0 ? kCodeFailed : kCodeDemoteHigh, 0);
        return;
    }
    if (code != 1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string name = CtxText(ctx, length, kCtxPlayerHead, kNameSize);
    const int32_t view = SByteReader(ctx, length).At<int32_t>(kCtxPlayerHead + kNameSize);
    const std::string owner = TextCell(result, 2, 256);
    SCPlayer* target = ByName(name.c_str());
    // OnMemQuitLeague covers both an online and an offline target. What follows adds the rest: the
    // switch status saved for an offline player's next login, or the kicked event for one online.
    OnMemQuitLeague(name.c_str(), SIdToString(kStringKickReason), IntCell(result, 0), owner.c_str(),
                    IntCell(result, 1));
    if (target == nullptr)
        SCLeagueMgr::SaveStatusForLogin(name.c_str(), SCLeagueSettingsOf().switchBuffId);
    else
        target->GetLeague().NotifyBaseEvent(kEvKicked, 0);
    RefreshMemList(view);
}

void SCPlayerLeague::OnTargetPosChanged(IProcResult* result) {
    if (result->GetRetCode() == 0) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    SByteReader r(ctx, length);
    // Matches the layout written by RspModTarPos: position at 6, four zero bytes, name at 11, the
    // three flags at 28, 29 and 30, and the view at 31, ending at 35. The literal offsets depend
    // on a 17-byte name, so 11 + 17 = 28.
    const int32_t position = r.At<uint8_t>(kCtxPlayerHead);
    const std::string name = CtxText(ctx, length, 11, kNameSize);
    const uint8_t thenSelf = r.At<uint8_t>(28), selfPosition = r.At<uint8_t>(29), promote = r.At<uint8_t>(30);
    const int32_t view = r.At<int32_t>(31);
    if (SCPlayer* target = ByName(name.c_str())) {
        target->GetLeague().SetPosition(position);
        target->GetLeague().NotifyBaseEvent(kEvPosition, position);
    }
    // The acting player's own change is queued now, after the target's has succeeded, so a failed
    // first step does not alter the second position.
    if (thenSelf != 0) RspModSelfPos(selfPosition, view);
    if (m_League == nullptr) return;
    const std::string args[2] = {LinkOf(name.c_str()),
                                 position < kPositions ? SCLeagueSettingsOf().posName[position] : ""};
    m_League->LeagueMsg(promote != 0 ? kStrPromoted : kStrDemoted, args, 2);
    // The member cache is what RspPromotMem and RspDemotMem read, so a stale entry here would make
    // the next step start from the old position.
    m_League->SetCacheMemPosition(name.c_str(), position);
    m_League->QueryMem(m_Player->GetID(), 1, uint32_t(view), 9, 0, -1, 0);
}

void SCPlayerLeague::OnSelfPosChanged(IProcResult* result) {
    if (result->GetRetCode() == 0) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    SByteReader r(ctx, length);
    // The position comes from the context of the request, not from the result, and takes effect at
    // this point. The powers tested by later requests follow from it.
    m_Position = r.At<uint8_t>(kCtxPlayerHead);
    const int32_t view = r.At<int32_t>(kCtxPlayerHead + 1);
    NotifyBaseEvent(kEvPosition, m_Position);
    if (m_League == nullptr) return;
    const std::string args[2] = {LinkOf(m_Player->GetRoleName()),
                                 m_Position < kPositions ? SCLeagueSettingsOf().posName[m_Position] : ""};
    m_League->LeagueMsg(kStrSelfPos, args, 2);
    m_League->SetCacheMemPosition(m_Player->GetRoleName(), m_Position);
    m_League->QueryMem(m_Player->GetID(), 1, uint32_t(view), 9, 0, 1, 1);
}

// Completes a change of leader on code 1. The new leader, if online, gets position 0 through their
// own facet, and the old one becomes a plain member, as was asked of the procedure in
// RspTrfLeader.
void SCPlayerLeague::ProcDBTrfLeader(IProcResult* result) {
    if (result->GetRetCode() != 1) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string name = CtxText(ctx, length, kCtxPlayerHead, kNameSize);
    const int32_t view = SByteReader(ctx, length).At<int32_t>(kCtxPlayerHead + kNameSize);
    if (SCPlayer* leader = ByName(name.c_str())) {
        leader->GetLeague().SetPosition(kLeader);
        leader->GetLeague().NotifyBaseEvent(kEvPosition, kLeader);
    }
    m_Position = kMember;
    NotifyBaseEvent(kEvPosition, kMember);
    if (m_League == nullptr) return;
    // Both numbers start at 0 and keep that value if their column cannot be read. They are passed
    // on in reverse order, column 4 before column 2.
    unsigned int c2 = 0, c4 = 0;
    result->GetData(0, 2, c2);
    result->GetData(0, 4, c4);
    if (SCenterLoginMgr* login = SGetCenterLoginMgr())
        login->ReqSocialExchange(m_Player, c4, c2, m_League->GetLeagueName());
    // Both cached positions change together; updating just one would show the league with two
    // leaders or none.
    m_League->SetCacheMemPosition(name.c_str(), kLeader);
    m_League->SetCacheMemPosition(m_Player->GetRoleName(), kMember);
    m_League->QueryMem(m_Player->GetID(), 1, uint32_t(view), 9, 0, -1, 0);
    m_League->LoadLeagueLeader(result);
    Log(kLogLeaderTransferred, m_League->GetUUID(), m_Player->GetUUID(), 0, 0, name.c_str());
}

void SCPlayerLeague::OnHouseRecovered(IProcResult* result) {
    const int32_t code = result->GetRetCode();
    if (m_League == nullptr || code == 0 || code == 4) {
        SCenterSendSocietyMsg(m_Player, kCodeFailed, 0);
        return;
    }
    if (code == 2 || code == 3) {
        SCenterSendSocietyMsg(m_Player, kCodeNoLeague, 0);
        return;
    }
    if (code != 1) return;
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    const std::string name = CtxText(ctx, length, kCtxPlayerHead, kNameSize);
    const int32_t view = SByteReader(ctx, length).At<int32_t>(kCtxPlayerHead + kNameSize);
    const int32_t count = IntCell(result, 0), area = IntCell(result, 1);
    // The buffer has one byte more than an id, leaving room for the terminator after a full-length
    // one.
    const std::string owner = TextCell(result, 2, kIdSize + 1);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    // The holder is looked up by the UUID the procedure returned, not by the requested name. If
    // online, both land values are cleared, so the player no longer appears to own the house.
    if (SCPlayer* holder =
            players != nullptr && !owner.empty() ? players->FindPlayerByUUID(owner.c_str()) : nullptr) {
        holder->GetLeague().SetSyncAttr(league_memsync_land_id, 0, 1);
        holder->GetLeague().SetSyncAttr(league_memsync_land_area, 0, 1);
    }
    // The instance, the free slot and the cached land change when the procedure reports land and
    // an owner. With a count of 0 none of this runs, though the list refresh and the league
    // message below still go out.
    if (count >= 1 && !owner.empty()) {
        const uint32_t map = SCLeagueMgr::GetMapTmpIdByLandArea(area);
        char command[128];
        std::snprintf(command, sizeof command, "Me:DestroyLeagueLand(%s)",
                      SScriptLiteral(owner.c_str()).c_str());
        if (SCenterMapMgr* maps = SGetCenterMapMgr())
            maps->InstanceExc(map, m_League->GetInstTickets().GetInstanceID(map), command);
        m_League->ModFreeLandCnt(1, area);
        m_League->SetCacheMemLandId(name.c_str(), 0);
        m_League->SetCacheMemLandArea(name.c_str(), 0);
    }
    RefreshMemList(view);
    const std::string args[2] = {name, m_Player->GetRoleName()};
    m_League->LeagueMsg(kStrHouseBack, args, 2);
}
