// The battle race module's qualifying: sign-ups in the qualify windows, matching into qualify map
// instances, counted wins and losses with their award mails, the ranking totals, searches and the
// season award of the battle score ranking.
#include <cstdio>
#include <cstring>

#include "center/zor_battleracecfg.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_playerbattleawardcfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_centermailmgr.h"

namespace {

// Carries a qualifying sign-up from the player's request through two database round trips to a
// shared match instance. A child center forwards the request to its parent war server, while other
// centers handle it locally. Each request that needs data later packs it into a context, and the
// handler of the database answer unpacks it, so the two must agree byte for byte. The sign table
// m_Signs ties the steps together: a role enters once the database shows races left, gets its
// record from the second answer, and leaves when matched, cancelled or offline. Rankings and the
// season award use the same request and answer pattern.
constexpr uint32_t kSignContext = 2 + kBRRoleIdSize + 4 + SCRoleBRFinals::kNameSize + 5 * 4;
constexpr uint32_t kSocietyType = 11;
constexpr int32_t kPageRows = 12;
// The ranking total travels in a single byte of the page, so it is capped below 256: a total of
// 300 is sent as 240 and not as the wrapped value 44.
constexpr uint32_t kTotalCap = 240;
constexpr int32_t kSeasonRows = 30;
constexpr uint32_t kCrossRankSwitch = 39;
using brproto::kFullCntText1, brproto::kFullCntText2, brproto::kWinHalfText1, brproto::kWinHalfText2;
using brproto::kSeasonText1, brproto::kSeasonText2;
constexpr int32_t kSeasonScore = 1000;
// Two tag bytes, the role id, then the server id and the ranking kind at four bytes each.
// DoSrhBattleRank writes this layout and ProcessDbSrhBattleRank reads it back.
constexpr uint32_t kRankContext = 2 + kBRRoleIdSize + 8;

using brsend::Online;
using brsend::OnlineByUUID;
using brsend::Text;

// The four integers of an award item text; missing ones 0.
void AwardItem(const char* text, int32_t (&item)[4]) {
    // sscanf leaves the integers it cannot read untouched, so zeroing first is what fills the
    // gaps: "7,3" gives 7, 3, 0, 0.
    item[0] = item[1] = item[2] = item[3] = 0;
    std::sscanf(text, "%d,%d,%d,%d", &item[0], &item[1], &item[2], &item[3]);
}

}  // namespace

// Translates a server id into the slot of its link. The result is -1 when there is no cross server
// object, and callers that use the slot directly test for a negative value first.
int32_t SCenterBattleRaceMgr::ChildOf(uint32_t svrId) {
    SGCrossSvr* cross = SGetCrossSvr();
    return cross != nullptr ? cross->FindValidChildSvr(int32_t(svrId)) : -1;
}

// Finds out which child sent the call now being handled. It returns false outside such a call;
// svrId is then left as it was, while slot has already been overwritten, so use neither before
// testing the result.
bool SCenterBattleRaceMgr::CallerChild(int32_t& slot, uint32_t& svrId) {
    SGCrossSvr* cross = SGetCrossSvr();
    slot = SGetCrossCallChild();
    if (cross == nullptr || slot < 0) return false;
    svrId = uint32_t(cross->GetChildSvrId(slot));
    return true;
}

// The war server reaches the player through the child that hosts him, and the message is dropped
// when that child has no valid link. Elsewhere the player is looked up on this center. The flag
// sent along is 1 for code 0 and 0 for other codes.
void SCenterBattleRaceMgr::TellPlayer(uint32_t svrId, const char* roleId, int32_t code) {
    if (IsWarSvr()) {
        const SStringRes* res = SGetStringRes();
        SCenterChatMgr* chat = SGetCenterChatMgr();
        const int32_t slot = ChildOf(svrId);
        if (res != nullptr && chat != nullptr && slot >= 0)
            chat->SysMsgToChildSvrPlayerByUUID(slot, roleId, res->SocietyStr(code), uint32_t(code),
                                               kSocietyType, code == 0 ? 1 : 0);
        return;
    }
    SCenterSendSocietyMsg(OnlineByUUID(roleId), code, code == 0 ? 1 : 0);
}

// The receiver is addressed by character name, not by role id, and on the war server the server id
// is needed as well to route the mail. An empty item text means no award is configured, so no mail
// goes out.
void SCenterBattleRaceMgr::MailAward(uint32_t svrId, const char* name, const char* item, int32_t text1,
                                     int32_t text2, uint32_t bound, int32_t count) {
    SCenterMailMgr* mail = SGetCenterMailMgr();
    if (mail == nullptr || item == nullptr || item[0] == 0) return;
    int32_t v[4];
    AwardItem(item, v);
    if (IsWarSvr())
        mail->CrossSendMailToPlayer(int32_t(svrId), name, Text(text1), Text(text2), 0, 0, 0, v[0], v[1], v[2],
                                    v[3], count, bound, -1, -1);
    else
        mail->SendMailToPlayer(name, Text(text1), Text(text2), 0, 0, 0, v[0], v[1], v[2], v[3], count, bound,
                               -1, -1, -1);
}

// On a child only a failed send is answered at once; the real answer comes back from the war
// server. Elsewhere the code sent here tells that the check was queued or refused, and the outcome
// follows in ProcessDbChkSignInfo.
void SCenterBattleRaceMgr::RspSignQulify(uint32_t playerId) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    const brsend::SBase b = brsend::BaseOf(p);
    if (IsChild()) {
        if (!brsend::ToParent("CBRMgr:RmtRspSignQulify", SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.level,
                              b.prof, b.sex, b.combat))
            SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return;
    }
    const int32_t code =
        DoSignupQualify(SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.level, b.prof, b.sex, b.combat);
    SCenterSendSocietyMsg(p, code, code == 0 ? 1 : 0);
}

void SCenterBattleRaceMgr::RmtRspSignQulify(uint32_t /*svrId*/, const char* roleId, const char* name,
                                            int32_t level, int32_t prof, int32_t sex, int32_t combat) {
    // The sign-up belongs to the child whose link carried the call, whatever server id it names.
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId) || roleId == nullptr || roleId[0] == 0) return;
    TellPlayer(svrId, roleId, DoSignupQualify(svrId, roleId, name, level, prof, sex, combat));
}

int32_t SCenterBattleRaceMgr::DoSignupQualify(uint32_t svrId, const char* roleId, const char* name,
                                              int32_t level, int32_t prof, int32_t sex, int32_t combat) {
    // The state must be kQualify and the sub state kSubOpen, both read from the shared data. An
    // idle race gets a message of its own, so the player can tell "not open" from "not now".
    const int32_t state = SGetCenterComShrData(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kQualify || SGetCenterComShrData(kSlotSubState) != kSubOpen) return kMsgNotSignTime;
    // A role already in the table gets the same code as a request that was queued, and no second
    // query is started for it.
    if (roleId == nullptr || roleId[0] == 0 || m_Signs.Find(roleId) != nullptr) return kMsgSigned;
    uint8_t ctx[kSignContext] = {uint8_t(kIds.dbId), kDbChkSignInfo};
    SByteWriter out(ctx + 2, sizeof ctx - 2);
    // The field order is role id, server id, name, prof, sex, level, combat. ProcessDbChkSignInfo
    // reads in exactly this order, which differs from the parameter order, where level comes
    // before prof.
    out.Text(roleId, kBRRoleIdSize)
        .U32(svrId)
        .Text(name, SCRoleBRFinals::kNameSize)
        .U32(uint32_t(prof))
        .U32(uint32_t(sex))
        .U32(uint32_t(level))
        .U32(uint32_t(combat));
    return SDBGetBattleRace(roleId, 0, ctx, sizeof ctx, -1) != 0 ? kMsgSigned : kMsgFailed;
}

// Second step of the sign-up: counts the races already run and, if some are left, puts the role in
// the table and writes its row. What it knows of the player comes from the context, since the
// player may be on another server or gone by now.
void SCenterBattleRaceMgr::ProcessDbChkSignInfo(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (length <= 88) return;
    SByteReader in(ctx + 2, length - 2);
    char roleId[kBRRoleIdSize] = {}, name[SCRoleBRFinals::kNameSize] = {};
    const std::string_view id = in.TextView(kBRRoleIdSize);
    // At most one byte less than the buffer is copied, so the zeroed array always keeps its
    // terminator.
    std::memcpy(roleId, id.data(), std::min(id.size(), sizeof roleId - 1));
    const uint32_t svrId = in.U32();
    const std::string_view nm = in.TextView(SCRoleBRFinals::kNameSize);
    std::memcpy(name, nm.data(), std::min(nm.size(), sizeof name - 1));
    // The declarators are evaluated from left to right, so the reads follow the order in which the
    // fields were written.
    const uint32_t prof = in.U32(), sex = in.U32(), level = in.U32(), combat = in.U32();
    int wins = 0, losses = 0;
    // A role without a row has run no race and passes with 0 wins and 0 losses.
    if (result->GetRowCount() > 0) {
        result->GetData(0, 6, wins);
        result->GetData(0, 7, losses);
    }
    const int32_t races = wins + losses;
    // Wins and losses both use up races. With a maximum of 10, a role with 6 wins and 3 losses may
    // still sign up, and one with 6 and 4 is refused.
    if (races >= SBRCfgInt(kBRQualifyVar, kQualifyRaceMaxCnt)) {
        TellPlayer(svrId, roleId, kMsgNoRacesLeft);
        return;
    }
    // The entry starts with 0 wins and 0 losses. ProcessDbUpdateSignInfo replaces them with the
    // stored values before it looks for a partner.
    m_Signs.Set(roleId, SBattleRaceSignData{svrId, 0, 0, int32_t(combat)});
    if (IsWarSvr()) {
        brsend::ToChild(ChildOf(svrId), "CBRMgr:ProcWarPlySignResult", roleId, races);
    } else if (SCPlayer* p = OnlineByUUID(roleId)) {
        p->CallPlayerWorld("BRMgr:ProcSignSuc", p->GetID(), races);
    }
    // This context holds just the two tag bytes and the role id, because the next handler finds
    // everything else in the sign table or in the returned row.
    uint8_t next[2 + kBRRoleIdSize] = {uint8_t(kIds.dbId), kDbUpdateSignInfo};
    std::memcpy(next + 2, roleId, sizeof roleId);
    SDBSetBattleRace(roleId, 0, name, uint8_t(prof), uint8_t(sex), level, svrId, combat, 1, 0, 0, next,
                     sizeof next, -1);
}

// Runs on the child, called by the war server's ProcessDbChkSignInfo, and passes the number of
// races run to the player's world. A player who has logged off meanwhile is skipped.
void SCenterBattleRaceMgr::ProcWarPlySignResult(const char* roleId, int32_t races) {
    if (SCPlayer* p = OnlineByUUID(roleId)) p->CallPlayerWorld("BRMgr:ProcSignSuc", p->GetID(), races);
}

// Last step of the sign-up: refreshes the table entry from the stored row and starts the matching.
// Without a row the entry keeps its first values and is matched all the same.
void SCenterBattleRaceMgr::ProcessDbUpdateSignInfo(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (length <= 51) return;
    char roleId[kBRRoleIdSize] = {};
    std::memcpy(roleId, ctx + 2, std::min<uint32_t>(length - 2, kBRRoleIdSize - 1));
    SBattleRaceSignData* sign = m_Signs.Find(roleId);
    // The entry can vanish while the database is working, through a cancel or the player going
    // offline. Such a role must not be matched any more.
    if (sign == nullptr) return;
    if (result->GetRowCount() > 0) {
        int combat = 0, wins = 0, losses = 0;
        unsigned int svrId = 0;
        result->GetData(0, 4, svrId);
        result->GetData(0, 5, combat);
        result->GetData(0, 6, wins);
        result->GetData(0, 7, losses);
        *sign = SBattleRaceSignData{svrId, wins, losses, combat};
    }
    DoMatchSignupQualify(roleId);
}

// Pairs the role with a waiting one and sends both into one instance. The role must already be in
// the table, because its entry is dereferenced without a test. Both entries are removed only at
// the end, so every early return leaves the two signed up and open to a later match.
void SCenterBattleRaceMgr::DoMatchSignupQualify(const char* roleId) {
    const uint32_t maxMate = uint32_t(SBRCfgInt(kBRQualifyVar, kQualifyRaceMaxMate));
    const size_t chosen = m_Signs.Match(roleId, maxMate);
    // No suitable partner: the role stays in the table and waits until a later sign-up picks it.
    if (chosen == SBattleRaceSignTable::kNone) return;
    char other[kBRRoleIdSize];
    // The partner's id is copied out because it is still needed after the first Remove has changed
    // the table that RoleAt points into.
    std::memcpy(other, m_Signs.RoleAt(chosen), sizeof other);
    const SBattleRaceSignData partner = m_Signs.DataAt(chosen);
    const SBattleRaceSignData self = *m_Signs.Find(roleId);
    SCenterMapMgr* maps = SGetCenterMapMgr();
    if (maps == nullptr) return;
    const uint32_t tmpl = uint32_t(SBRCfgInt(kBRQualifyVar, kQualifyRaceMapId));
    if (IsWarSvr()) {
        const uint32_t instance = maps->CreateInstance(tmpl, 0, 0);
        // Without an instance nobody is moved and both roles stay signed up.
        if (instance == 0) return;
        const char* enter = "ActivityEnv:OnPlyEnterRemoteBRMap(Me,%d,%u,%d)";
        char text[128];
        std::snprintf(text, sizeof text, enter, tmpl, instance, 1);
        // The last script argument is the side: 1 for the role that triggered the match, 2 for its
        // partner. The cast passes a const char*, where the template would otherwise deduce char*
        // from the array.
        brsend::ToChild(ChildOf(self.svrId), "CPlayerMgr:PlayerExcByUUID", roleId,
                        static_cast<const char*>(text));
        std::snprintf(text, sizeof text, enter, tmpl, instance, 2);
        brsend::ToChild(ChildOf(partner.svrId), "CPlayerMgr:PlayerExcByUUID", static_cast<const char*>(other),
                        static_cast<const char*>(text));
    } else {
        SCPlayer* first = OnlineByUUID(roleId);
        SCPlayer* second = OnlineByUUID(other);
        // Both players must be on this center before an instance is created, so a missing one does
        // not leave the other alone in a map.
        if (first == nullptr || second == nullptr) return;
        const uint32_t instance = maps->CreateInstance(tmpl, 0, 0);
        char text[128];
        std::snprintf(text, sizeof text, "ActivityEnv:OnPlyEnterLgWar(Me,%d,%u,%d)", tmpl, instance, 1);
        first->WorldExcScript(text);
        std::snprintf(text, sizeof text, "ActivityEnv:OnPlyEnterLgWar(Me,%d,%u,%d)", tmpl, instance, 2);
        second->WorldExcScript(text);
    }
    m_Signs.Remove(roleId);
    m_Signs.Remove(other);
}

// The roles are told first and the table is cleared last, since the loop reads ids and server ids
// from it. On the war server the message goes through NotifyCancelSignQ on each role's child.
void SCenterBattleRaceMgr::DoClearSignQualify() {
    for (size_t i = 0; i < m_Signs.Size(); ++i) {
        const uint32_t svrId = m_Signs.DataAt(i).svrId;
        if (IsWarSvr())
            brsend::ToChild(ChildOf(svrId), "CBRMgr:NotifyCancelSignQ", m_Signs.RoleAt(i));
        else
            TellPlayer(svrId, m_Signs.RoleAt(i), kMsgSignCancelled);
    }
    m_Signs.Clear();
}

void SCenterBattleRaceMgr::NotifyCancelSignQ(const char* roleId) {
    SCenterSendSocietyMsg(OnlineByUUID(roleId), kMsgSignCancelled, 0);
}

// Adds one win and one loss as two separate updates, each with the same context, so the full-count
// check runs once per role. Either side may be null or empty, and then only the other is counted.
void SCenterBattleRaceMgr::SetQualifyWinGroup(const char* winner, const char* loser) {
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbChkQualifyCnt};
    if (winner != nullptr && winner[0] != 0) SDBModifyBattleRaceWinTimes(winner, 0, 1, ctx, sizeof ctx, -1);
    if (loser != nullptr && loser[0] != 0) SDBModifyBattleRaceLoseTimes(loser, 0, 1, ctx, sizeof ctx, -1);
}

// Mails the awards once a role has used up its races. DoSignupQualify's check step refuses further
// sign-ups from that point on, so this is normally reached by the race that completes the count.
void SCenterBattleRaceMgr::ProcessDbChkQualifyCnt(IProcResult* result) {
    if (result->GetRowCount() == 0) return;
    char name[SCRoleBRFinals::kNameSize + 1] = {};
    unsigned int svrId = 0;
    int wins = 0, losses = 0;
    result->GetData(0, 0, name, sizeof name);
    name[SCRoleBRFinals::kNameSize - 1] = 0;
    result->GetData(0, 1, svrId);
    result->GetData(0, 2, wins);
    result->GetData(0, 3, losses);
    const int32_t most = SBRCfgInt(kBRQualifyVar, kQualifyRaceMaxCnt);
    if (wins + losses < most) return;
    MailAward(svrId, name, SBRCfgStr(kBRQualifyVar, kFullCntAward), kFullCntText1, kFullCntText2,
              uint32_t(SBRCfgInt(kBRQualifyVar, kFullCntAwardIsBind)));
    // The half is an integer division and the test is strict. With a maximum of 10 a role needs 6
    // wins, as 5 > 5 fails; with 11 it needs 6 as well, since 11 / 2 is 5.
    if (wins > most / 2)
        MailAward(svrId, name, SBRCfgStr(kBRQualifyVar, kWinHalfAward), kWinHalfText1, kWinHalfText2,
                  uint32_t(SBRCfgInt(kBRQualifyVar, kWinHalfAwardIsBind)));
}

// The kind is put in bytes 2 to 5 of the context because the answer holds only a count;
// ApplyRankCount needs the kind to choose the total to update.
void SCenterBattleRaceMgr::DoRefBattleRank(int32_t kind) {
    uint8_t ctx[6] = {uint8_t(kIds.dbId), kDbRefreshBattleRank};
    std::memcpy(ctx + 2, &kind, sizeof kind);
    SDBRefreshBattleRaceRank(kind, ctx, sizeof ctx, -1);
}

void SCenterBattleRaceMgr::DoGetBattleRankCnt(int32_t kind) {
    uint8_t ctx[6] = {uint8_t(kIds.dbId), kDbGetBattleRankCnt};
    std::memcpy(ctx + 2, &kind, sizeof kind);
    SDBGetBattleRaceRankCnt(kind, ctx, sizeof ctx, -1);
}

// Clears ranking 0 only. The call passes no context, so the total is set to 0 here and not from an
// answer.
void SCenterBattleRaceMgr::DoClearBRQualifyRank() {
    SDBClearBattleRaceRank(0, nullptr, 0, -1);
    SChgCenterComShrData(kSlotRankTotal, 0);
}

void SCenterBattleRaceMgr::SetTotalBattleRankMaxCnt(int32_t kind, int32_t count) {
    // The kind is added to a slot number, so any value other than 0 or 1 would overwrite an
    // unrelated slot of the shared data.
    if (kind == 0 || kind == 1) SChgCenterComShrData(kSlotRankTotal + kind, count);
}

void SCenterBattleRaceMgr::ProcessDbRefreshBattleRank(IProcResult* result) {
    ApplyRankCount(result, "Refresh");
}

void SCenterBattleRaceMgr::ProcessDbGetBattleRankCnt(IProcResult* result) {
    ApplyRankCount(result, "Get");
}

// A rank count read back after a refresh or a plain count: stored in the shared data, logged
// under the debug switch with the verb of the request.
void SCenterBattleRaceMgr::ApplyRankCount(IProcResult* result, const char* verb) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    // Two tag bytes and a four byte kind make 6, the least that can be read here.
    if (length <= 5) return;
    int32_t kind = 0;
    std::memcpy(&kind, ctx + 2, sizeof kind);
    int count = 0;
    // An answer without rows stores a total of 0 and does not keep the old one.
    if (result->GetRowCount() > 0) result->GetData(0, 0, count);
    SetTotalBattleRankMaxCnt(kind, count);
    if (SGetCenterComShrData(kSlotDebug) == 0) return;
    char text[96];
    std::snprintf(text, sizeof text, "%s %d type battle rank total num : %d\n", verb, kind, count);
    brsend::DebugLog(text);
}

// The search is done by the war server alone, so without cross-server play the request is dropped
// silently. A reply is sent here only when the forward fails; the page itself arrives through
// ProcessWarSvrSrhBattleRank.
void SCenterBattleRaceMgr::RspSrhQR(uint32_t playerId, int32_t kind, int32_t offset) {
    SCPlayer* p = Online(playerId);
    if (!SIsCrossSvrEnabled() || p == nullptr) return;
    if (!brsend::ToParent("CBRMgr:RmtRspSrhQR", SGetSvrId(), p->GetUUID(), kind, offset))
        SCenterSendSocietyMsg(p, kMsgFailed, 0);
}

void SCenterBattleRaceMgr::RmtRspSrhQR(uint32_t /*svrId*/, const char* roleId, int32_t kind, int32_t offset) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId)) return;
    // A result of 0 means the query was not started, so no page will follow and the player is told
    // now.
    if (DoSrhBattleRank(svrId, roleId, kind, offset) == 0) TellPlayer(svrId, roleId, kMsgFailed);
}

int32_t SCenterBattleRaceMgr::DoSrhBattleRank(uint32_t svrId, const char* roleId, int32_t kind,
                                              int32_t offset) {
    uint8_t ctx[kRankContext] = {uint8_t(kIds.dbId), kDbSrhBattleRank};
    SByteWriter out(ctx + 2, sizeof ctx - 2);
    out.Text(roleId, kBRRoleIdSize).U32(svrId).U32(uint32_t(kind));
    // Asks for a page of kPageRows rows from the offset. The server id in the context is what
    // later leads the page back to the right child.
    return SDBQueryBattleRaceRank(roleId, kind, offset, kPageRows, ctx, sizeof ctx, -1);
}

void SCenterBattleRaceMgr::ProcessDbSrhBattleRank(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (!IsWarSvr() || length <= 59) return;
    SByteReader in(ctx + 2, length - 2);
    const std::string_view roleId = in.TextView(kBRRoleIdSize);
    const uint32_t svrId = in.U32();
    const uint32_t kind = in.U32();
    uint8_t page[kWarRankPageMax];
    // A view need not end in a zero byte, so it is copied into a string first; that temporary
    // lives until the call has returned.
    const uint32_t size = BuildQualifyRankPage(std::string(roleId).c_str(), kind, result, page);
    SGCrossSvr* cross = SGetCrossSvr();
    const int32_t slot = ChildOf(svrId);
    // The slot is looked up when the answer arrives, not when the request was made. If the child's
    // link is gone by then, the page is dropped.
    if (cross != nullptr && slot >= 0) cross->SendMsgToChildSvr(uint32_t(slot), page, size);
}

// Writes one ranking page into the caller's buffer, which must hold kWarRankPageMax bytes, and
// returns its length. The child passes the rows on unchanged, so a new field here also changes
// kQualifyRankRecord and what the player's world receives.
uint32_t SCenterBattleRaceMgr::BuildQualifyRankPage(const char* roleId, uint32_t kind, IProcResult* result,
                                                    uint8_t* page) {
    SByteWriter msg(page, kWarRankPageMax);
    // Only the lowest bit of the kind picks the total, which keeps the slot within the two that
    // exist.
    uint32_t total = uint32_t(SGetCenterComShrData(kSlotRankTotal + int32_t(kind & 1)));
    if (total > kTotalCap) total = kTotalCap;
    const uint32_t n = result->GetRowCount() < kQualifyRankRows ? result->GetRowCount() : kQualifyRankRows;
    // The 1 after the message kind selects ProcessWarSvrSrhBattleRank in the child's handler
    // table. The role id then starts at byte 3, followed by total, kind, a zero and the row count.
    msg.U16(kWarRankKind)
        .U8(1)
        .Text(roleId, kBRRoleIdSize)
        .U8(uint8_t(total))
        .U8(uint8_t(kind))
        .U8(0)
        .U8(uint8_t(n));
    for (uint32_t row = 0; row < n; ++row) {
        int rank = 0, prof = 0, level = 0;
        unsigned int svr = 0, c5 = 0, score = 0, c7 = 0;
        char name[SCRoleBRFinals::kNameSize + 1] = {};
        result->GetData(row, 8, rank);
        result->GetData(row, 1, name, sizeof name);
        result->GetData(row, 4, svr);
        result->GetData(row, 2, prof);
        result->GetData(row, 3, level);
        result->GetData(row, 5, c5);
        result->GetData(row, 6, score);
        result->GetData(row, 7, c7);
        msg.U16(uint16_t(rank))
            .Text(name, SCRoleBRFinals::kNameSize)
            .U32(svr)
            .U8(uint8_t(prof))
            .U8(uint8_t(level));
        msg.U32(c5).U32(score).U32(c7);
    }
    return uint32_t(msg.Pos());
}

void SCenterBattleRaceMgr::ChgCrossBattleScore(const char* roleId, int32_t score) {
    brsend::ToParent("CBRMgr:RmtChgCrossBattleScore", roleId != nullptr ? roleId : "", score);
}

// Stores the score as the win count of ranking 1, an absolute value and not an addition. The empty
// id that ChgCrossBattleScore sends for a null one ends here.
void SCenterBattleRaceMgr::RmtChgCrossBattleScore(const char* roleId, int32_t score) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId) || roleId == nullptr || roleId[0] == 0) return;
    SDBSetBattleRaceWinTimes(roleId, 1, score, nullptr, 0, -1);
}

void SCenterBattleRaceMgr::ArrangeBattleRank(int32_t score, int32_t cross, int32_t season) {
    brsend::ToWorlds("BRMgr:ArrangeBattleRank", score, cross, season);
}

// The refresh is requested before the query, so that the awards go by newly computed ranks. A
// child skips both while the switch is on.
void SCenterBattleRaceMgr::GainCrossRank() {
    if (IsChild() && SIsEnableGlobalFuncSwitch(kCrossRankSwitch) != 0) return;
    DoRefBattleRank(1);
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbCrossRankAward};
    SDBQueryBattleRaceRank(nullptr, 1, 0, kSeasonRows, ctx, sizeof ctx, -1);
}

// Mails the season awards, then resets the scores. The reset and the new ranking follow even when
// no row earned an award.
void SCenterBattleRaceMgr::ProcessDbCrossRankAward(IProcResult* result) {
    const SPlayerBattleAwardCfg* awards = SGetBattleAwardCfg();
    const int32_t awardRows = awards != nullptr ? awards->GetRowNum() : 0;
    int32_t from = 0;
    // Row 0 is the asking role's own row, which is not awarded.
    for (uint32_t row = 1; row < result->GetRowCount(); ++row) {
        int rank = 0;
        unsigned int svrId = 0;
        char name[SCRoleBRFinals::kNameSize + 1] = {};
        result->GetData(row, 8, rank);
        result->GetData(row, 1, name, sizeof name);
        result->GetData(row, 4, svrId);
        int32_t match = -1;
        // The search resumes at the last matched award row, which relies on ranks and award bands
        // both rising. With bands 1-1, 2-3 and 4-10, rank 2 matches row 1, and rank 3 starts at
        // row 1 and matches it again; starting one row further would miss it.
        for (int32_t r = from; r < awardRows && match < 0; ++r)
            if (awards->GetInt(r, kBattleAwardRankLower) <= rank &&
                rank <= awards->GetInt(r, kBattleAwardRankUpper))
                match = r;
        if (match < 0) continue;
        from = match;
        for (int32_t k = 0; k < kBattleAwardItemNum; ++k) {
            const int32_t col = kBattleAwardItemFirst + k * kBattleAwardItemCols;
            const char* item = awards->GetStr(match, col);
            // The first empty item ends the list, so an item configured after a gap is not mailed.
            if (item == nullptr || item[0] == 0) break;
            MailAward(svrId, name, item, kSeasonText1, kSeasonText2, uint32_t(awards->GetInt(match, col + 1)),
                      awards->GetInt(match, col + 2));
        }
    }
    // Comes after the mailing loop, and before the refresh, which has to rank the reset scores.
    SDBRecoverBattleRace(1, kSeasonScore, -1, nullptr, 0, -1);
    DoRefBattleRank(1);
    // The war server also makes each child tell its own worlds; the next line covers the worlds of
    // this center.
    if (IsWarSvr()) brsend::ToChildren("CBRMgr:ArrangeBattleRank", kSeasonScore, 1, 0);
    ArrangeBattleRank(kSeasonScore, 1, 0);
}

void SCenterBattleRaceMgr::OffUpdatePlyBRInfo(uint32_t playerId) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    const brsend::SBase b = brsend::BaseOf(p);
    if (IsChild()) {
        // The order here is prof, sex, level, combat, unlike the sign-up's level, prof, sex,
        // combat. All four are plain integers, so a mix-up would compile without a warning.
        brsend::ToParent("CBRMgr:RmtOffUpdatePlyBRInfo", SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.prof,
                         b.sex, b.level, b.combat);
        return;
    }
    DoOffUpdatePlyBRInfo(SGetSvrId(), p->GetUUID(), p->GetRoleName(), b.prof, b.sex, b.level, b.combat);
}

void SCenterBattleRaceMgr::RmtOffUpdatePlyBRInfo(uint32_t /*svrId*/, const char* roleId, const char* name,
                                                 int32_t prof, int32_t sex, int32_t level, int32_t combat) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId)) return;
    DoOffUpdatePlyBRInfo(svrId, roleId, name, prof, sex, level, combat);
}

void SCenterBattleRaceMgr::DoOffUpdatePlyBRInfo(uint32_t svrId, const char* roleId, const char* name,
                                                int32_t prof, int32_t sex, int32_t level, int32_t combat) {
    if (roleId == nullptr || roleId[0] == 0) return;
    SDBUpdateBattleBaseData(roleId, name != nullptr ? name : "", uint8_t(prof), uint8_t(sex), uint32_t(level),
                            svrId, uint32_t(combat), nullptr, 0, -1);
    // An offline player must not be picked as a partner. Removing the entry also stops a sign-up
    // whose row is still being written.
    m_Signs.Remove(roleId);
    if (SCRoleBRFinals* record = FindRoleByUUID(roleId)) {
        record->SetName(name);
        record->SetLevel(level);
        record->SetSvrID(svrId);
        record->SetCombatVal(combat);
    }
}
