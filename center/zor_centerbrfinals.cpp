// The battle race module's draw of lots and finals: the system draw, the finalists' own draw, the
// rounds' match instances and entry, results and walkovers, the bracket from round to round, the
// places, awards and the champion's statue, and the finals pages players search.
#include <cstdio>
#include <cstring>
#include <vector>

#include "center/zor_battleracecfg.h"
#include "center/zor_battleraceproto.h"
#include "center/zor_battleracetime.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "center/zor_centergmcmd.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "social/zor_centerchatmgr.h"

namespace {

// Event numbers handed to brsend::GameLog. The gap at 307 is taken by the finalist move in
// zor_centerbrgm.cpp, so a new event here must not reuse it.
constexpr int32_t kEventNextAgainst = 210;
constexpr int32_t kEventFinalsAward = 303;
constexpr int32_t kEventFinalsWin = 304;
constexpr int32_t kEventDrawLots = 305;
constexpr int32_t kEventSystemDraw = 306;
constexpr int32_t kEventCombat = 308;
using brproto::kAwardText1, brproto::kAwardText2;
// Rounds count from zero, so this is both the highest valid round and the one whose results give
// the final places.
constexpr int32_t kLastRound = kBRRoundNum - 1;

using brsend::Online;
using brsend::OnlineByUUID;
using brsend::Text;

// Null and an empty id are treated alike, so one test recognises a vacant bracket position.
bool Empty(const char* text) {
    return text == nullptr || text[0] == 0;
}

}  // namespace

// The bracket holds who sits where, and each record keeps a copy of its own pairing index and
// group, which match entry, the finalist's draw and result handling read. Call this after changing
// a pairing, or those copies go stale. A vacant side or an id without a record is passed over.
void SCenterBattleRaceMgr::UpdatePlyAgainstData(int32_t round, int32_t against) {
    for (int32_t group = 1; group <= 2; ++group) {
        if (SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetAgainstRoleUUID(round, against, group))) {
            r->SetCurAgainstIdx(against);
            r->SetCurAgainstGrpID(group);
        }
    }
}

// Fills round 0 by drawing without replacement: every position starts in the pool, and each record
// taken from m_Finals removes a random one. With fewer records than positions, the positions left
// in the pool are not written here.
void SCenterBattleRaceMgr::DoSystemDrawLots() {
    std::vector<int32_t> positions;
    for (int32_t p = 0; p < kBRPositionNum; ++p) positions.push_back(p);
    uint32_t taken = 0;
    for (const auto& [id, record] : m_Finals) {
        // The post-increment compares the number already placed, so at most kMaxFinalists records
        // get a position.
        if (taken++ >= kMaxFinalists) break;
        // The result indexes the remaining pool, so its range has to shrink with the pool on each
        // pass.
        const int32_t r = SLogicRand(int32_t(positions.size()));
        m_Against.SetPositionRole(0, positions[size_t(r)], id.c_str());
        positions.erase(positions.begin() + r);
    }
    // Runs after the draw is complete, because each log line needs both sides of its pairing.
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        UpdatePlyAgainstData(0, a);
        brsend::GameLog(kEventSystemDraw, m_Against.GetAgainstRoleUUID(0, a, 1),
                        m_Against.GetAgainstRoleUUID(0, a, 2), a, 0);
    }
    MarkBRSaveDataFlag(1);
    MarkBRSyncDetailMaskFlag(kSyncState);
}

// A child server does not decide: it passes the request to the parent, and the outcome comes back
// later through ProcDrawLotsResult or TellPlayer. Only a failed send is reported directly there.
// Any other server decides at once through DoDrawLots.
void SCenterBattleRaceMgr::RspDrawLots(uint32_t playerId, int32_t checkOnly) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    if (IsChild()) {
        if (!brsend::ToParent("CBRMgr:RmtRspDrawLots", SGetSvrId(), p->GetUUID(), checkOnly))
            SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return;
    }
    int32_t place = 0;
    const int32_t code = DoDrawLots(SGetSvrId(), p->GetUUID(), checkOnly, place);
    if (code != 0)
        SCenterSendSocietyMsg(p, code, 0);
    else
        ProcDrawLotsResult(p->GetUUID(), checkOnly, place);
}

// Parent half of RspDrawLots. The server id in the message is ignored; CallerChild supplies the
// slot and id of the calling child, and the reply is addressed with these.
void SCenterBattleRaceMgr::RmtRspDrawLots(uint32_t /*svrId*/, const char* roleId, int32_t checkOnly) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId) || Empty(roleId)) return;
    int32_t place = 0;
    const int32_t code = DoDrawLots(svrId, roleId, checkOnly, place);
    if (code != 0)
        TellPlayer(svrId, roleId, code);
    else
        brsend::ToChild(slot, "CBRMgr:ProcDrawLotsResult", roleId, checkOnly, place);
}

// Last step of both the local and the remote path. If the player has gone offline meanwhile
// nothing is sent, but a completed draw stays marked in the finals record.
void SCenterBattleRaceMgr::ProcDrawLotsResult(const char* roleId, int32_t checkOnly, int32_t place) {
    if (SCPlayer* p = OnlineByUUID(roleId))
        p->CallPlayerWorld("BRMgr:ProcDLResult", p->GetID(), checkOnly, place);
}

// Nothing random happens here: the finalist already has a position, and this marks it as drawn and
// reveals it. Returns 0 on success, otherwise the message code to show. With checkOnly set, the
// same checks run but nothing changes and place stays 0.
int32_t SCenterBattleRaceMgr::DoDrawLots(uint32_t /*svrId*/, const char* roleId, int32_t checkOnly,
                                         int32_t& place) {
    place = 0;
    const int32_t state = SGetCenterComShrData(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kDrawLots) return kMsgNotDrawTime;
    // The drawing state alone is not enough; the players' own time window within it must be open
    // too.
    SBattleRaceTimeObj window(SBattleRaceTimeObj::kPlyDrawLots);
    if (!window.Init(0) || !window.NeedOpen()) return kMsgNotDrawTime;
    SCRoleBRFinals* r = FindRoleByUUID(roleId);
    if (r == nullptr || !r->IsFinalist()) return kMsgNotFinalist;
    if (r->GetDrawLotsEnable() != 0) return kMsgDrawn;
    if (checkOnly != 0) return 0;
    r->SetDrawLotsEnable(1);
    // A pairing index from zero and a group of 1 or 2 become a place counted from one: pairing 2,
    // group 1 gives 2 * 2 + 1 = 5. GMSetDrawLostResult undoes the same formula.
    place = r->GetCurAgainstIdx() * 2 + r->GetCurAgainstGrpID();
    brsend::GameLog(kEventDrawLots, roleId, nullptr, place, 0);
    return 0;
}

// Marks everyone seated in round 0 as drawn without sending them a result. A later request that
// reaches the flag check in DoDrawLots is answered with kMsgDrawn.
void SCenterBattleRaceMgr::DoForceDrawLots() {
    for (int32_t p = 0; p < kBRPositionNum; ++p)
        if (SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetPositionRole(0, p))) r->SetDrawLotsEnable(1);
}

// Returns 0 when both sides are present and the match must be played, otherwise the group that
// wins by walkover. Two vacant sides give group 1, so an empty pairing also counts as decided.
int32_t SCenterBattleRaceMgr::DoPreChkFinalsWin(int32_t round, int32_t against) const {
    const bool one = !Empty(m_Against.GetAgainstRoleUUID(round, against, 1));
    const bool two = !Empty(m_Against.GetAgainstRoleUUID(round, against, 2));
    if (!one) return two ? 2 : 1;
    return two ? 0 : 1;
}

// Prepares the current round: walkovers are settled first, and only the pairings still open get a
// map instance, which is then announced to the worlds.
void SCenterBattleRaceMgr::DoCreateFinalsMap() {
    const int32_t round = SGetCenterComShrData(kSlotRound);
    if (round < 0 || round > kLastRound) return;
    SCenterMapMgr* maps = SGetCenterMapMgr();
    const uint32_t tmpl = uint32_t(SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId));
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, a);
        d->winGroup = DoPreChkFinalsWin(round, a);
        // Without a map manager a playable pairing keeps winGroup 0 and is settled when the round
        // is closed.
        if (d->winGroup != 0 || maps == nullptr) continue;
        d->mapInstId = int32_t(maps->CreateInstance(tmpl, 0, 0));
        brsend::ToWorlds("BRMgr:RecvOpenBRMap", uint32_t(d->mapInstId), round, a,
                         static_cast<const char*>(d->roleId1), static_cast<const char*>(d->roleId2));
    }
    // The watcher slots are laid out two to a pairing, one for each side, and start from 0 again
    // in each round.
    for (int32_t slot = 0; slot < 2 * kBRAgainstNum; ++slot) SChgCenterComShrData(kSlotWatchers + slot, 0);
    MarkBRSaveDataFlag(1);
    MarkBRSyncDetailMaskFlag(kSyncState);
}

// Looks at round 0 only, and calls nobody from a pairing unless both sides have a record, since a
// walkover needs no one to enter.
void SCenterBattleRaceMgr::DoNotifyFinalsEnter(int32_t seconds) {
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        SCRoleBRFinals* one = FindRoleByUUID(m_Against.GetAgainstRoleUUID(0, a, 1));
        SCRoleBRFinals* two = FindRoleByUUID(m_Against.GetAgainstRoleUUID(0, a, 2));
        if (one == nullptr || two == nullptr) continue;
        for (SCRoleBRFinals* r : {one, two}) {
            // A finalist whose enter flag is already set gets no further notice.
            if (r->IsFinalist() && r->GetEnterFinalsEnable() != 0) continue;
            // The war server reaches players through their own child, found from the server id in
            // the record.
            if (IsWarSvr()) {
                brsend::ToChild(ChildOf(r->GetSvrID()), "CBRMgr:ProcNtyFinalsEnter", r->GetRoleUUID(),
                                seconds);
            } else {
                ProcNtyFinalsEnter(r->GetRoleUUID(), seconds);
            }
        }
    }
}

void SCenterBattleRaceMgr::ProcNtyFinalsEnter(const char* roleId, int32_t seconds) {
    if (SCPlayer* p = OnlineByUUID(roleId)) p->CallPlayerWorld("BRMgr:NtyFinalsEnter", p->GetID(), seconds);
}

// Takes the same route as the draw request, but success sends no reply: DoEnterMatch has then
// already passed on the entry script.
void SCenterBattleRaceMgr::RspEnterM(uint32_t playerId) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    if (IsChild()) {
        if (!brsend::ToParent("CBRMgr:RmtRspEnterM", SGetSvrId(), p->GetUUID()))
            SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return;
    }
    const int32_t code = DoEnterMatch(SGetSvrId(), p->GetUUID());
    if (code != 0) SCenterSendSocietyMsg(p, code, 0);
}

void SCenterBattleRaceMgr::RmtRspEnterM(uint32_t /*svrId*/, const char* roleId) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!IsWarSvr() || !CallerChild(slot, svrId) || Empty(roleId)) return;
    const int32_t code = DoEnterMatch(svrId, roleId);
    if (code != 0) TellPlayer(svrId, roleId, code);
}

// Returns 0 once the entry script has been passed on, or the code of the first check that fails,
// going from the tournament state down to the single pairing. On the war server 0 does not mean
// the player has arrived, as the result of ToChild is not examined.
int32_t SCenterBattleRaceMgr::DoEnterMatch(uint32_t svrId, const char* roleId) {
    const int32_t state = SGetCenterComShrData(kSlotState);
    if (state == kFree) return kMsgNotOpen;
    if (state != kFinalsState) return kMsgNotFinals;
    if (SGetCenterComShrData(kSlotSubState) != kSubOpen) return kMsgCannotEnter;
    SCRoleBRFinals* r = FindRoleByUUID(roleId);
    if (r == nullptr || !r->IsFinalist()) return kMsgNotFinalist;
    const int32_t round = SGetCenterComShrData(kSlotRound);
    // The index comes from the record and the round from shared data, so the two must belong
    // together: UpdatePlyAgainstData has to have run for this round.
    const SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, r->GetCurAgainstIdx());
    if (d == nullptr) return kMsgFailed;
    // Covers walkovers as well as finished matches, because both set winGroup.
    if (d->winGroup != 0) return kMsgDecided;
    const uint32_t tmpl = uint32_t(SBRCfgInt(kBRFinalsVar, kFinalsRaceMapId));
    SCenterMapMgr* maps = SGetCenterMapMgr();
    // A stored id can outlast its instance, so the map manager is asked as well. An id of 0 means
    // there is no instance to enter.
    if (d->mapInstId == 0 || maps == nullptr || !maps->IsInstanceExist(tmpl, uint32_t(d->mapInstId)))
        return kMsgCannotEnter;
    char text[160];
    const char* form = IsWarSvr() ? "ActivityEnv:OnMatchPlyEnterRemoteBRMap(Me,%d,%u,%d,%d,%d)"
                                  : "ActivityEnv:OnMatchPlyEnterBRMap(Me,%d,%u,%d,%d,%d)";
    // Flowers and eggs are those of the current round only. Even with five numbers of eleven
    // characters each, the longer form stays near 100 characters and fits the buffer.
    std::snprintf(text, sizeof text, form, tmpl, uint32_t(d->mapInstId), r->GetCurAgainstGrpID(),
                  r->GetFlowerNum(round), r->GetEggNum(round));
    if (IsWarSvr()) {
        brsend::ToChild(ChildOf(svrId), "CPlayerMgr:PlayerExcByUUID", roleId, static_cast<const char*>(text));
        return 0;
    }
    SCPlayer* p = OnlineByUUID(roleId);
    if (p == nullptr) return kMsgFailed;
    p->WorldExcScript(text);
    return 0;
}

// Logs the two values and leaves the records as they are. Pairings settled by combat use
// GetCombatVal of the records instead.
void SCenterBattleRaceMgr::SetFinalsCombatVal(const char* role1, int32_t combat1, const char* role2,
                                              int32_t combat2) {
    brsend::GameLog(kEventCombat, role1, role2, combat1, combat2);
}

// Stores both scores, then the winning group. If one id has no record, the other side's score is
// still stored. If the winner is not a finalist, winGroup is left alone, and a pairing still at 0
// is settled when the round is closed.
void SCenterBattleRaceMgr::SetFinalsWinGroup(int32_t round, const char* winner, int32_t winnerWins,
                                             const char* loser, int32_t loserWins) {
    if (round < 0 || round > kLastRound) {
        char text[320];
        std::snprintf(text, sizeof text,
                      "Set finals player win failed, because nSeries is invalid, \t\t\t\tszWinRoleUUID = %s, "
                      "nWinTimes0 = %d, szLoseRoleUUID = %s, nWinTimes1 = %d\n",
                      winner != nullptr ? winner : "", winnerWins, loser != nullptr ? loser : "", loserWins);
        brsend::DebugLog(text);
        return;
    }
    SCRoleBRFinals* w = FindRoleByUUID(winner);
    SCRoleBRFinals* l = FindRoleByUUID(loser);
    if (w != nullptr) w->SetSubWinTimes(round, winnerWins);
    if (l != nullptr) l->SetSubWinTimes(round, loserWins);
    // Both sides share one pairing, so either record can give its index. The loser's is preferred;
    // the winner's is used when the loser is missing or no finalist. The value -1 arises only
    // without a winner record, which the test below rejects.
    const int32_t against =
        l != nullptr && l->IsFinalist() ? l->GetCurAgainstIdx() : (w != nullptr ? w->GetCurAgainstIdx() : -1);
    SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, against);
    if (d != nullptr && w != nullptr && w->IsFinalist() &&
        (w->GetCurAgainstGrpID() == 1 || w->GetCurAgainstGrpID() == 2)) {
        d->winGroup = w->GetCurAgainstGrpID();
        d->mapInstId = 0;
    }
    brsend::GameLog(kEventFinalsWin, winner, loser, winnerWins, loserWins);
    MarkBRSyncDetailMaskFlag(kSyncState | kSyncFinalists);
    MarkBRSaveDataFlag(1);
}

// Maps a position to its place in the next round, for a bracket of eight. Round 0 sends winners to
// 0-3 and losers to 4-7: position 5 goes to 2 on a win, 6 on a loss. Round 1 repeats this within
// each half: position 6 has base 4 and j 1, so it goes to 5 or 7. Losers play on, which is how all
// eight places get decided.
int32_t SCenterBattleRaceMgr::GetNextAgainstRankIdx(int32_t round, int32_t position, int32_t win) {
    if (position < 0 || position >= kBRPositionNum) return -1;
    if (round == 0) return win != 0 ? position / 2 : position / 2 + 4;
    if (round != 1) return -1;
    const int32_t base = position < 4 ? 0 : 4;
    const int32_t j = (position % 4) / 2;
    return win != 0 ? base + j : base + j + 2;
}

// Closes round 0 or 1 and seats all roles for the next one. The last round has no successor and is
// closed by DoFinslsRaceFsh.
void SCenterBattleRaceMgr::DoArrangeNextAgainst() {
    const int32_t round = SGetCenterComShrData(kSlotRound);
    if (round != 0 && round != 1) return;
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        SBattleRaceAgainstData* d = m_Against.GetAgainstData(round, a);
        d->mapInstId = 0;
        if (d->winGroup != 0) continue;
        const SCRoleBRFinals* one = FindRoleByUUID(d->roleId1);
        const SCRoleBRFinals* two = FindRoleByUUID(d->roleId2);
        // With no result, the higher combat value wins and a tie goes to group 1. Each pairing
        // must have one winner before the move below; otherwise both its roles would map to the
        // same next position.
        d->winGroup = one == nullptr || two == nullptr || one->GetCombatVal() >= two->GetCombatVal() ? 1 : 2;
    }
    for (int32_t p = 0; p < kBRPositionNum; ++p) {
        // Position p is group p % 2 + 1 of pairing p / 2. Position 5 is thus group 2 of pairing 2,
        // and wins only if that pairing's winGroup is 2.
        const int32_t win = m_Against.GetAgainstWinGrpID(round, p / 2) == p % 2 + 1 ? 1 : 0;
        m_Against.SetPositionRole(round + 1, GetNextAgainstRankIdx(round, p, win),
                                  m_Against.GetPositionRole(round, p));
    }
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        // The records now name their pairing in the next round, while kSlotRound is not changed by
        // this method.
        UpdatePlyAgainstData(round + 1, a);
        brsend::GameLog(kEventNextAgainst, m_Against.GetAgainstRoleUUID(round + 1, a, 1),
                        m_Against.GetAgainstRoleUUID(round + 1, a, 2), round + 1, a);
    }
    MarkBRSaveDataFlag(1);
    MarkBRSyncDetailMaskFlag(kSyncState | kSyncFinalists);
}

// Closes the last round. Open pairings are settled first, because awards, statue and ranks all
// read winGroup.
void SCenterBattleRaceMgr::DoFinslsRaceFsh() {
    if (SGetCenterComShrData(kSlotRound) != kLastRound) {
        brsend::DebugLog("Call DoFinslsRaceFsh failed, because nCurSeries is not finish series");
        return;
    }
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        SBattleRaceAgainstData* d = m_Against.GetAgainstData(kLastRound, a);
        if (d->winGroup != 0) continue;
        const SCRoleBRFinals* one = FindRoleByUUID(d->roleId1);
        const SCRoleBRFinals* two = FindRoleByUUID(d->roleId2);
        // Group 1 wins a tie, and also wins when group 2 has no record. Without a record for group
        // 1 the win goes to group 2.
        d->winGroup =
            one != nullptr && (two == nullptr || one->GetCombatVal() >= two->GetCombatVal()) ? 1 : 2;
    }
    for (int32_t place = 1; place <= kBRPositionNum; ++place) {
        const int32_t a = (place - 1) / 2;
        const int32_t win = m_Against.GetAgainstWinGrpID(kLastRound, a);
        // Odd places go to the winner and even ones to the loser, with 3 - win swapping 1 and 2.
        // Place 6 is pairing 2 and even, so it goes to that pairing's losing side.
        const char* role = m_Against.GetAgainstRoleUUID(kLastRound, a, place % 2 == 1 ? win : 3 - win);
        const SCRoleBRFinals* r = FindRoleByUUID(role);
        if (r == nullptr) continue;
        if (IsWarSvr()) {
            brsend::ToChild(ChildOf(r->GetSvrID()), "CBRMgr:ProcWarSendFinalsAward", r->GetName(), place);
            // This line carries the role id, which ProcWarSendFinalsAward does not know; that
            // method writes its own line with the place alone.
            brsend::GameLog(kEventFinalsAward, role, nullptr, place, 0);
        } else {
            ProcWarSendFinalsAward(r->GetName(), place);
        }
    }
    RefFinalsPlyStatue();
    DoArrangeFinalsRank();
}

// Stores the same places in the records for the finals page: pairing 3 gives its winner 7 and its
// loser 8. An undecided pairing leaves its ranks untouched.
void SCenterBattleRaceMgr::DoArrangeFinalsRank() {
    for (int32_t a = 0; a < kBRAgainstNum; ++a) {
        const int32_t win = m_Against.GetAgainstWinGrpID(kLastRound, a);
        if (win != 1 && win != 2) continue;
        if (SCRoleBRFinals* w = FindRoleByUUID(m_Against.GetAgainstRoleUUID(kLastRound, a, win)))
            w->SetFinalsRank(2 * a + 1);
        if (SCRoleBRFinals* l = FindRoleByUUID(m_Against.GetAgainstRoleUUID(kLastRound, a, 3 - win)))
            l->SetFinalsRank(2 * a + 2);
    }
}

// Runs on the finalist's own server and addresses the mail by name. A place without a configured
// item sends no mail and writes no log line.
void SCenterBattleRaceMgr::ProcWarSendFinalsAward(const char* name, int32_t place) {
    if (place < 1 || place > kBRPositionNum || Empty(name)) return;
    const char* item = SBRCfgStr(kBRAward, kRoleAwardItem0 + (place - 1) * kRoleAwardStride);
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (Empty(item) || gm == nullptr) return;
    // Numbers absent from the configured text stay 0.
    int32_t v[4] = {};
    std::sscanf(item, "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    gm->SendMailToPlayer(
        name, Text(kAwardText1), Text(kAwardText2), 0, 0, 0, v[0], v[1], v[2], v[3], 1,
        uint32_t(SBRCfgInt(kBRAward, kRoleAwardItemIsBind0 + (place - 1) * kRoleAwardStride)), -1, -1, -1);
    brsend::GameLog(kEventFinalsAward, nullptr, nullptr, place, 0);
}

// Pairing 0 of the last round is the title match. The result points to m_Champion, which the next
// call overwrites, so a caller that needs it longer must copy it. It is an empty string while no
// winner is on record.
const char* SCenterBattleRaceMgr::GetFirstFinalsRoleName() {
    const SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetAgainstWinRoleUUID(kLastRound, 0));
    std::snprintf(m_Champion, sizeof m_Champion, "%s", r != nullptr ? r->GetName() : "");
    return m_Champion;
}

void SCenterBattleRaceMgr::RefFinalsPlyStatue() {
    const SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetAgainstWinRoleUUID(kLastRound, 0));
    const char* name = GetFirstFinalsRoleName();
    // Packs two values into one number: profession 3 and sex 1 give 3 * 256 + 1 = 769. Without a
    // champion it is 0, sent with an empty name.
    const int32_t value = r != nullptr ? r->GetProf() * 256 + r->GetSex() : 0;
    if (IsWarSvr())
        brsend::ToChildren("CBRMgr:ProcWarRefFinalsStatus", name, value);
    else
        ProcWarRefFinalsStatus(name, value);
}

void SCenterBattleRaceMgr::ProcWarRefFinalsStatus(const char* name, int32_t value) {
    brsend::ToWorlds("WRankMgr:UpdateStatue", name != nullptr ? name : "", value, 0);
}

// Writes an 8-byte header and two blocks of 22 bytes, 52 in all; buf must hold kFinalsMatchSize
// bytes.
uint32_t SCenterBattleRaceMgr::BuildFinalsMatchPage(uint32_t playerId, int32_t round, int32_t against,
                                                    uint8_t* buf) {
    SByteWriter out(buf, kFinalsMatchSize);
    out.U8(kWorldModule).U8(kPageFinalsMatch).U32(playerId).U8(uint8_t(round)).U8(uint8_t(against));
    for (int32_t group = 1; group <= 2; ++group) {
        const SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetAgainstRoleUUID(round, against, group));
        if (r == nullptr) {
            // A vacant side is sent as zeros of the same length as a filled one (1 + 4 + 1 + 4 *
            // 4), so the second block keeps its offset. A field added below must be added to this
            // number too.
            out.Zero(22);
            continue;
        }
        out.U8(uint8_t(r->GetProf()))
            .U32(uint32_t(r->GetCombatVal()))
            .U8(uint8_t(r->GetSubWinTimes(round)))
            .U32(uint32_t(r->GetFlowerNum(round)))
            .U32(uint32_t(r->GetEggNum(round)))
            .U32(uint32_t(r->GetWagerIB(round)))
            .U32(uint32_t(r->GetWagerBindMoney(round)));
    }
    return uint32_t(out.Pos());
}

// Writes one record for each pairing, for as many rounds as have been seated.
uint32_t SCenterBattleRaceMgr::BuildFinalsRankPage(uint32_t playerId, uint8_t* buf) {
    SByteWriter out(buf, kFinalsRankMax);
    out.U8(kWorldModule).U8(kPageFinalsRank).U32(playerId).U8(0);
    uint8_t records = 0;
    for (int32_t round = 0; round < kBRRoundNum; ++round) {
        bool any = false;
        for (int32_t p = 0; p < kBRPositionNum && !any; ++p)
            any = !Empty(m_Against.GetPositionRole(round, p));
        // Rounds are filled in order, so the first one with no role at all ends the list.
        if (!any) break;
        for (int32_t a = 0; a < kBRAgainstNum; ++a, ++records) {
            for (int32_t group = 1; group <= 2; ++group) {
                const SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetAgainstRoleUUID(round, a, group));
                if (r == nullptr) {
                    // Must equal the filled side below: the name field, a 4-byte server id and
                    // three single bytes.
                    out.Zero(24);
                    continue;
                }
                const bool finalist = r->IsFinalist();
                out.Text(r->GetName(), SCRoleBRFinals::kNameSize)
                    .U32(r->GetSvrID())
                    .U8(finalist ? uint8_t(r->GetFinalsRank()) : 0)
                    .U8(finalist ? uint8_t(r->GetDrawLotsEnable()) : 0)
                    .U8(uint8_t(r->GetSubWinTimes(round)));
            }
            out.U8(uint8_t(m_Against.GetAgainstWinGrpID(round, a)));
        }
    }
    // The count is known only now. Offset 6 is the placeholder byte after module, page and the
    // 4-byte player id. Two seated rounds of four pairings give 8.
    buf[6] = records;
    return uint32_t(out.Pos());
}

// Answered from this server's own bracket and records, on a child too, without asking the parent.
// The range check comes first because round and pairing come from the request.
void SCenterBattleRaceMgr::RspSrhFRI(uint32_t playerId, int32_t round, int32_t against) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    if (round < 0 || round > kLastRound || against < 0 || against >= kBRAgainstNum) {
        SCenterSendSocietyMsg(p, kMsgFailed, 0);
        return;
    }
    if (Empty(m_Against.GetAgainstRoleUUID(round, against, 1)) &&
        Empty(m_Against.GetAgainstRoleUUID(round, against, 2))) {
        SCenterSendSocietyMsg(p, kMsgNoFinalists, 0);
        return;
    }
    uint8_t page[kFinalsMatchSize];
    SSendMsgToWorld(p->GetWorldID(), page, BuildFinalsMatchPage(playerId, round, against, page));
}

// An empty bracket is no error here: the page goes out with a record count of 0.
void SCenterBattleRaceMgr::RspSrhFA(uint32_t playerId) {
    SCPlayer* p = Online(playerId);
    if (p == nullptr) return;
    uint8_t page[kFinalsRankMax];
    SSendMsgToWorld(p->GetWorldID(), page, BuildFinalsRankPage(playerId, page));
}
