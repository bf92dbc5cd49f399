// The hooks through which the body and other facets tell a world player what happened to it,
// its small operations and the methods only the scripts call (SPlayer, zor_player.h).
#include <algorithm>
#include <bitset>
#include <cstdio>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_runnerloger.h"
#include "skill/zor_skill.h"

namespace {

constexpr int32_t kRankCombatVal = 1;
// Common game event of a change of the new-role guide bits.
constexpr int32_t kNewRoleFlagsEvent = 223;
// Game event of a task's fatigue reward.
constexpr int32_t kFatigueTaskEvent = 61;
// The cast steering: the dead zone of a steered area, the skill ids a combo link may name, the
// cast result of a kind-0 skill outside the fight state and the skills exempt from it, and the
// mount figure (slot 6) and its client representation of a put-back.
constexpr int64_t kEnvDeadZone = 31;
constexpr int64_t kEnvExactAxis = int64_t{1} << 21;  // squares of two such offsets sum below 2^44
constexpr uint32_t kSkillIdMax = 4000;
constexpr uint32_t kCastResultNoFight = 15;
constexpr int32_t kDefUseNoFight1 = 15;
constexpr int32_t kDefUseNoFight2 = 20;
constexpr int32_t kSpecialNoFight = 1 << 16;
constexpr uint32_t kRideFigureSlot = 6;
constexpr int32_t kPutBackRepresent = 1;
constexpr int32_t kActStyleCombat = 0;
constexpr int32_t kActStyleRide = 4;

// The 64-bit parameter takes unsigned ids and signed table columns alike: a column of -1 stays -1
// and is refused instead of wrapping to a large id.
bool IsSkillId(int64_t id) {
    return id >= 1 && id <= int64_t{kSkillIdMax};
}

}  // namespace

// The shared block doubles as the memory of the last published value: if it already holds this
// one, the rank score is left alone. Without the block the score is set at every call.
void SPlayer::OnCombatValChged(int32_t value) {
    m_CombatVal = value;
    if (m_ShrData != nullptr && m_ShrData->GetWorldShrIData(player_shrw_combat_val) == value) return;
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_combat_val, value);
    m_RankAgent.SetScore(kRankCombatVal, value, -1, 0);
}

void SPlayer::OnMove() {
    m_ActionDelayer.OnEvent(kDelayedEventMove, nullptr);
    m_SvrUIState.OnMove();
    m_Trade.OnMove();
    m_Dialogue.OnMove();
    m_Prayer.OnMove();
    m_PosDirty = 1;
}

void SPlayer::OnHurt() {
    m_RideList.OnRideStateChg();
    ClearHitCnt();
}

// Unlike OnHurt, which clears the hit count anywhere, this clears it only on the map of a running
// instance.
void SPlayer::OnDamaged() {
    const SMap* map = GetMap();
    if (map != nullptr && map->IsGamingInstance()) {
        ClearHitCnt();
        m_Instance.OnDamaged();
    }
    m_ItemList.OnDamaged();
    m_RideList.OnRideStateChg();
}

void SPlayer::OnWeightChged() {
    if (GetNpc() == nullptr) return;
    const bool over = m_ItemList.GetWeight() > 0;
    // Acts only when the state flips, so the status is added once on becoming overweight and
    // removed once afterwards, not at every weight change. Without a body the flag is not touched,
    // so the flip is still noticed by a later call.
    if (over == (m_IsOverWeight != 0)) return;
    const int32_t status = SPlayerCommonVar(kPlayerOverweightStatus);
    if (status > 0) {
        if (over)
            AddStatus(uint32_t(status));
        else
            RmvStatusByTpltId(uint32_t(status));
    }
    m_IsOverWeight = over ? 1 : 0;
}

void SPlayer::OnLifeChged(int32_t percent) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_life_pct, percent);
}

void SPlayer::OnManaChged(int32_t percent) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_mana_pct, percent);
}

void SPlayer::ReqSwitchFightState() {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    const bool fighting = (body->GetUnaryAttr(npc_unary_stateflag) & kNpcStateFight) != 0;
    body->SetFightState(fighting ? 0 : 1, 1);
}

void SPlayer::ChgSex(int32_t sex) {
    SNpc* body = GetNpc();
    if (sex < 0 || sex > 1 || body == nullptr) return;
    body->ChgSex(sex);
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_sex, sex);
    SDBSetRoleSex(m_UUID, uint32_t(sex), nullptr, 0, -1);
}

// The 1 only says that n was positive; the fatigue limit may still have cut the reward, even to
// nothing.
int32_t SPlayer::TaskAddFatigue(int32_t n, int32_t /*spare*/) {
    if (n < 1) return 0;
    m_Fatigue.ModAppend(n, kFatigueTaskEvent, 0);
    return 1;
}

void SPlayer::OnJoinTeam() {
    m_TeamAgent.RegInWorld();
    m_Instance.NotifyInstanceCondChged();
}

void SPlayer::OnLeavTeam() {
    m_TeamAgent.UnRegInWorld();
    m_Instance.NotifyInstanceCondChged();
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_team_trap, 0);
}

int32_t SPlayer::GetProf() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetProfession() : 0;
}

int32_t SPlayer::GetSex() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetSex() : 0;
}

int32_t SPlayer::GetTeamId() const {
    const SNpc* body = GetNpc();
    return body != nullptr ? body->GetUnaryAttr(npc_unary_teamid) : 0;
}

void SPlayer::SetTeamId(uint32_t teamId) {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    const int32_t old = body->GetUnaryAttr(npc_unary_teamid);
    // An unchanged id must stop here, or the map would be told of a leave and a join that did not
    // happen. Going from team 7 to 9 reports -1 for 7 and +1 for 9; id 0 means no team and is not
    // reported.
    if (old == int32_t(teamId)) return;
    body->SetUnaryAttr(npc_unary_teamid, int32_t(teamId));
    if (SMap* map = GetMap()) {
        if (old != 0) map->OnLocalTeamMembChg(uint32_t(old), -1);
        if (teamId != 0) map->OnLocalTeamMembChg(teamId, 1);
    }
}

int32_t SPlayer::GetRltPlayerCnt() const {
    return IsInTeam() != 0 ? m_TeamAgent.GetMembNum() : 1;
}

bool SPlayer::IsUnitCap() const {
    return IsInTeam() == 0 || m_TeamAgent.IsCaptain();
}

void SPlayer::DumpCurState() {
    const SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    char text[512];
    snprintf(text, sizeof text, "%s CurState:%d Req:%d IsCon:%d CurP:%u CurT:%u\n", GetName(), m_State,
             trans != nullptr ? trans->TransState(m_ID) : 0, m_Messager.IsConnecting() ? 1 : 0,
             m_Messager.GetPacketsThisSecond(), m_Messager.GetLastRecvTime());
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    const SMap* map = GetMap();
    if (map == nullptr) return;
    const SNpc* body = GetNpc();
    // Maps keep no director actor, so its template, script and state read 0.
    snprintf(text, sizeof text, "%s CurMap:%u lv:%d CurDir:%u CurDirAI:%u CurDirState:%u Pos(%d,%d,%d)\n",
             GetName(), map->GetTemplateId(), map->GetCreateVal(0), 0u, 0u, 0u,
             body != nullptr ? body->GetPosX() : 0, body != nullptr ? body->GetPosY() : 0,
             body != nullptr ? body->GetPosZ() : 0);
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

void SPlayer::ChgNewRoleFlags(int32_t bits, int32_t on) {
    const int32_t old = m_SyncAttr[kSyncNewRoleFlags];
    ChgSyncAttr(kSyncNewRoleFlags, on != 0 ? old | bits : old & ~bits, 1);
    // Setting bits that are already set, or clearing clear ones, is neither logged nor saved. With
    // old value 5, turning bit 4 on gives 5 again and ends here, while turning it off gives 1 and
    // goes on.
    if (m_SyncAttr[kSyncNewRoleFlags] == old) return;
    SLogicLogHelper::LogPlayerComEvent(m_Index, kNewRoleFlagsEvent, 0, 0, bits, nullptr);
    m_DBMgr.SetDirtyFlag(kDBExtraAttrData, 1);
}

// These bits live in a task value, not in a sync attribute, so this path does its storing through
// the task facet alone.
void SPlayer::ChgNewRoleFlagsEx(int32_t bits, int32_t on) {
    const int32_t old = m_Task.GetTaskVal(kTaskNewRoleFlagsEx);
    m_Task.ChgTaskVal(kTaskNewRoleFlagsEx, on != 0 ? old | bits : old & ~bits);
}

// One matching bit is enough: asking for 6 when only 2 is set returns 1.
int32_t SPlayer::ChkNewroleFlagEx(int32_t bits) const {
    return (m_Task.GetTaskVal(kTaskNewRoleFlagsEx) & uint32_t(bits)) != 0 ? 1 : 0;
}

int32_t SPlayer::CanJoinActivity() const {
    if (GetActivityTaskId() != 0 || !IsActionEnabled(kActionJoinActivity)) return 0;
    const SMap* map = GetMap();
    // The && binds tighter than the conditional, so a player without a map gets 1; only a running
    // instance gives 0 here.
    return map != nullptr && map->IsGamingInstance() ? 0 : 1;
}

int32_t SPlayer::GetClientType() const {
    return m_ShrData != nullptr ? m_ShrData->GetCenterShrIData(player_shrc_client_type) : 0;
}

int32_t SPlayer::GetActivityTaskId() const {
    return m_ShrData != nullptr ? m_ShrData->GetWorldShrIData(player_shrw_activity_task) : 0;
}

// The shared slot is what GetActivityTaskId reads back, so a nonzero id blocks CanJoinActivity
// until it is set to 0. Without the shared block only the sync attribute changes.
void SPlayer::ChgActivityTaskId(int32_t id) {
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_activity_task, id);
    ChgSyncAttr(kSyncActivityTask, id, 1);
}

// Turns an offset from the body into a velocity of the given speed and a travel limit. False
// leaves both outputs untouched, for a speed below 1 or an offset within the dead zone, which is a
// square: (31, -31) is refused, (32, 0) is accepted.
bool SPlayer::CalcSkillEnvMove(int64_t dx, int64_t dy, int32_t speed, int32_t limitCol,
                               SLogicVectorBase& velocity, int32_t& limit) {
    if (speed < 1) return false;
    if (dx >= -kEnvDeadZone && dx <= kEnvDeadZone && dy >= -kEnvDeadZone && dy <= kEnvDeadZone) return false;
    // Client points are untrusted: a far offset is scaled down (both axes alike, so the angle
    // holds) into the range where the table root is exact, and its distance scaled back up.
    int shift = 0;
    // An offset of (5000000, 0) is halved twice to 1250000, leaving shift at 2, and the root is
    // shifted back to 5000000 below.
    while (std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) > kEnvExactAxis) {
        dx /= 2;
        dy /= 2;
        ++shift;
    }
    const int32_t angle = g_MathUtility.RotByZAxis(int32_t(dx), int32_t(dy));
    // The widest difference of two 32-bit positions takes 11 halvings, and its restored length can
    // exceed 32 bits, hence the cap.
    const int32_t dist =
        int32_t(std::min<int64_t>(int64_t{g_MathUtility.Sqrt(dx * dx + dy * dy)} << shift, INT32_MAX));
    // A column of -1 means no limit. Otherwise the move ends at the client's point at the latest:
    // column 500 and distance 300 give 300.
    limit = limitCol != -1 ? std::min(limitCol, dist) : -1;
    // The sine and cosine are scaled by 65536, which the shift removes: a cosine of 32768 at speed
    // 10 gives 5. The product is formed in 64 bits so it cannot overflow.
    velocity = SLogicVectorBase{int32_t((int64_t{g_MathUtility.AngleCos(angle)} * speed) >> 16),
                                int32_t((int64_t{g_MathUtility.AngleSin(angle)} * speed) >> 16), 0};
    return true;
}

// Steers the skill being cast towards a client point. The speed comes from the body's own copy of
// the skill and the distance limit from the table row, so both must exist.
void SPlayer::ChkUpdateEnv(int32_t x, int32_t y) {
    SNpc* body = GetNpc();
    if (body == nullptr || !body->IsCasting()) return;
    const uint32_t id = body->GetAction().GetCurCastingSkill();
    const SSkillAttrQueryer row(id);
    const SSkill* skill = body->GetSkillList().FindSkill(id);
    if (!row.IsValid() || skill == nullptr) return;
    SLogicVectorBase velocity{0, 0, 0};
    int32_t limit = -1;
    if (!CalcSkillEnvMove(int64_t{x} - body->GetPosX(), int64_t{y} - body->GetPosY(),
                          skill->GetChgEnvChgSpeed(), row.GetInt(skill_contichg_speed_limit_dist), velocity,
                          limit))
        return;
    body->ChkChgSkillEnv(velocity, SLogicVectorBase{0, 0, 0}, limit);
}

// Picks the skill a combo press really casts. With links 101 to 102 to 103, a request for 101
// while 102 is being cast walks 101, 102 and then tries 103. If 103 cannot be used, 102 is
// repeated when its condition column is 1; otherwise the request stands, as it does in every
// failed check.
uint32_t SPlayer::ChooseCastSkill(const SNpc& body, uint32_t requested, int32_t chain) {
    const uint32_t cur = body.GetAction().GetCurCastingSkill();
    if (chain == 0 || !IsSkillId(cur)) return requested;
    // The combo links from the requested skill must reach the skill being cast; a link out of
    // range, to itself or back to a skill already passed breaks the chain.
    std::bitset<kSkillIdMax + 1> seen;
    // Each pass marks a new id, so the walk ends after at most 4000 passes even on circular links.
    // The range checks must precede set and test, which throw for a position outside the bitset. A
    // request equal to the current skill skips the loop.
    for (uint32_t t = requested; t != cur;) {
        if (!IsSkillId(t)) return requested;
        seen.set(t);
        const int32_t next = SSkillAttrQueryer(t).GetInt(skill_attr_direct_insect_skill);
        if (!IsSkillId(next) || seen.test(uint32_t(next))) return requested;
        t = uint32_t(next);
    }
    const SSkillAttrQueryer curRow(cur);
    const int32_t link = curRow.GetInt(skill_attr_direct_insect_skill);
    if (!curRow.IsValid() || !IsSkillId(link)) return requested;
    uint32_t s = requested;
    if (body.CanActSkill(uint32_t(link)))
        s = uint32_t(link);
    else if (curRow.GetInt(skill_attr_direct_insect_skill_cond) == 1)
        s = cur;
    const SSkillAttrQueryer row(s);
    // The linked skill must itself be castable by users, or the request is used instead; ForceCast
    // checks that one again.
    return row.IsValid() && row.GetInt(skill_attr_canuser_cast) != 0 ? s : requested;
}

void SPlayer::ForceCast(uint32_t skill, int32_t a1, int32_t a2, int32_t a3, const SLogicVectorBase& clientPos,
                        int32_t chain, int32_t dir) {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    // Taken before the client position is considered, because that may move the body; a failed
    // cast returns it here.
    const SLogicVectorBase kept = body->GetPos();
    body->ChkAgreeClientPos(clientPos);
    const uint32_t s = ChooseCastSkill(*body, skill, chain);
    const SSkillAttrQueryer row(s);
    if (!row.IsValid() || row.GetInt(skill_attr_canuser_cast) == 0) return;
    const int32_t style = row.GetInt(skill_attr_act_style);
    // With the mount figure above 1, these two styles only notify the ride list; this call casts
    // nothing and reports no result.
    if (body->GetFigure(kRideFigureSlot, false) > 1 && (style == kActStyleCombat || style == kActStyleRide)) {
        m_RideList.OnRideStateChg();
        return;
    }
    if (style == kActStyleCombat) {
        const int32_t use = row.GetInt(skill_attr_def_use_type);
        if (use != kDefUseNoFight1 && use != kDefUseNoFight2 &&
            (row.GetInt(skill_special_flag) & kSpecialNoFight) == 0 && !body->IsFightState()) {
            body->SyncCastResult(kCastResultNoFight, 0, 0);
            return;
        }
    }
    SNpcAction& action = body->GetAction();
    const int32_t result = action.ForceCastSkill(s, a1, a2, a3, 0);
    // A chained press updates the pursuit direction even when its cast fails; a single press does
    // so only on success.
    if (result == 0 || chain != 0) action.ResetCastPersuitDir(dir);
    if (result == 0) return;
    // A failed chained press is not reported to the client, but the body is put back in both
    // cases.
    if (chain == 0) body->SyncCastResult(uint32_t(result), 0, 0);
    body->ForceSkyTo(kept, kPutBackRepresent);
}
