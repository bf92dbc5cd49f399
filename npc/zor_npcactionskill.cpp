// The action machine's casts: the checks that decide whether a cast may start from the current
// doing, the cost and the act, the cast messages, turning toward the target and steering,
// runs and jumps taken into a cast, interrupts and cancels, continuous casts and automatic
// follow-ups, and the act's frame events at which the skill computes and applies its hits.
// A cast with an act borrows a damage helper from the core's spare ones until it ends.
#include <cstdlib>
#include <memory>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcatktool.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "npc/zor_npcaction.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcmotionset.h"
#include "npc/zor_npcproto.h"
#include "npc/zor_npcskillstat.h"
#include "npc/zor_npcturn.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skilltemplate.h"

namespace {

// The first cast parameter, p2, selects how the other two are read. With -1, p3 is the target's
// store index and p4 packs yaw in the high and pitch in the low 16 bits. With -2, p3 is the yaw
// and p4 the pitch. Otherwise p2, p3 and p4 are a map position. After the cast starts the same
// three values live on in m_Cur.p[1] to m_Cur.p[3].
constexpr int32_t kCastTargetParam = -1;
constexpr int32_t kCastDirParam = -2;
// Angles count 65536 units to a full turn, so this is 180 degrees.
constexpr int32_t kHalfTurn = 32768;
constexpr int32_t kNearTarget = 7;
// The step counter stops here instead of wrapping, because a wrap to 0 would restart the time
// limits that are computed from it. At 50 ms a step, that is about 54 minutes of casting.
constexpr uint32_t kMaxCastSteps = 65535;
// Skill times are given in milliseconds, while acts and casts count steps or frames. Dividing by
// this converts them, so 1000 ms becomes 20 steps.
constexpr int32_t kStepMs = 50;
constexpr int32_t kMaxSkillId = 4000;
constexpr int32_t kCostEverySteps = 20;
constexpr int32_t kSpecialFlagKeepFlight = 8;
constexpr int32_t kSpecialFlagPayAgain = 32;
constexpr int32_t kModeRadius = 4;
constexpr int32_t kModeCatch = 16;
constexpr int32_t kModeNeedCaught = 32;
constexpr uint32_t kResultFailed = 1;
constexpr uint32_t kResultFarAway = 10;
constexpr int32_t kResultBadTarget = 6;
constexpr int32_t kTurnBusyTicks = 5;
constexpr int32_t kTurnIdleTicks = 10;
constexpr int32_t kFuncTypeTurnAll = 256;
constexpr int32_t kStyleCombat = 0;
constexpr int32_t kStyleSpecial = 1;
constexpr int32_t kStyleProduce = 2;
constexpr int32_t kStyleMake = 3;
constexpr int32_t kStyleRide = 4;

// Moves cur toward want by at most limit units, the short way round one turn.
int32_t Approach(int32_t cur, int32_t want, int32_t limit) {
    int32_t diff = want - cur;
    // One correction is enough while both angles lie within the same turn. With cur 65000, want
    // 500 and limit 1000, diff goes from -64500 to 1036. That exceeds the limit, so r becomes
    // 66000 and wraps to 464, one short move across zero.
    if (diff > kHalfTurn) diff -= 65536;
    if (diff < -kHalfTurn) diff += 65536;
    if (std::abs(diff) <= limit) return want;
    int32_t r = cur + (diff > 0 ? limit : -limit);
    if (r < 0) r += 65536;
    if (r >= 65536) r -= 65536;
    return r;
}

// Looks up by index alone, so it says nothing about whether the slot still holds the same NPC as
// before. Code that must follow one NPC over time stores its id as well and uses the two-argument
// GetNpc.
SNpc* Live(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// The spare damage helpers of this core's thread; a cast takes one and gives it back.
std::vector<std::unique_ptr<SDamageHelper>>& SpareHelpers() {
    // Being thread_local, the list needs no lock. A helper joins the list of whichever thread
    // calls ReleaseDamage.
    thread_local std::vector<std::unique_ptr<SDamageHelper>> spare;
    return spare;
}

}  // namespace

// ---- starting a cast

int32_t SNpcAction::ForceCastSkill(uint32_t skill, int32_t p2, int32_t p3, int32_t p4, uint32_t showSelf) {
    const SNpc* npc = Owner();
    if (npc == nullptr || !npc->CanMove()) return 1;
    // The skill and its parameters travel through the request, and DoSkill reads them back from
    // m_Req. showSelf is not part of the request, so the lambda has to carry it.
    return Force(npc_doing_cast, int32_t(skill), p2, p3, p4, [this, showSelf] { return DoSkill(showSelf); });
}

int32_t SNpcAction::DoSkill(uint32_t showSelf) {
    const SNpc* npc = Owner();
    // p[2] is p3: a target index, a yaw or a y coordinate depending on the aim mode. A negative
    // value is refused in all three. As with the other cast functions here, a nonzero result means
    // refusal.
    if (npc == nullptr || npc->IsDead() || npc->GetZone() == nullptr || m_Req.p[2] < 0) return 1;
    int32_t p2 = m_Req.p[1], p3 = m_Req.p[2], p4 = m_Req.p[3];
    const SSkillAttrQueryer row(uint32_t(m_Req.p[0]));
    // A skill whose pitch_af attribute is 0 ignores vertical aim. The parameters are changed in
    // local copies, so the stored request keeps what was asked for.
    if (row.IsValid() && row.GetInt(skill_attr_pitch_af) == 0) SSkill::ZeroExtraPitch(p2, p3, p4);
    return SvrDoSkill(uint32_t(m_Req.p[0]), p2, p3, p4, showSelf);
}

int32_t SNpcAction::SvrDoSkill(uint32_t skillId, int32_t p2, int32_t p3, int32_t p4, uint32_t showSelf) {
    SNpc* npc = Owner();
    if (npc == nullptr || ChkCanActSkill(skillId) != 0) return 1;
    // This hook can replace the skill: the returned id is what gets checked, paid for and cast,
    // and 0 refuses the cast. The action check above has already run on the requested id, not on
    // the replacement.
    const uint32_t id = npc->OnSkillBeginOut(p2 == kCastTargetParam ? p3 : -1, skillId);
    if (id == 0) return 1;
    SSkill* skill = nullptr;
    const int32_t result = npc->GetSkillList().CanCast(id, p2, p3, p4, 7, nullptr, &skill);
    // Must run before the cast begins, because it reads the skill still running through
    // CurSkill(). Once DoOrdinSkill has changed the doing, CurSkill() would give the new skill.
    SvrTransParam(id, p2, p3, p4);
    if (result != 0) return result;
    if (skill == nullptr) return 0;
    // The checks passed the cost; a payment failing after them is still a refusal.
    if (skill->Cost(npc->GetIndex(), 0) == 0) return int32_t(kResultFailed);
    int32_t done = 0;
    switch (skill->GetActStyle()) {
        case kStyleCombat:
            done = SvrDoCombatSkill(skill, id, p2, p3, p4, showSelf);
            break;
        case kStyleSpecial:
            done = SvrDoSpecialActSkill(skill, p2, p3, p4);
            break;
        case kStyleProduce:
        case kStyleMake:
            SvrDoLifeSkill(skill);
            break;
        case kStyleRide:
            SvrDoRideSkill(skill);
            break;
        default:
            break;
    }
    // The use is counted under the requested id, whatever result the act gave. When
    // OnSkillBeginOut swapped the skill, both ids get their end call.
    SCountSkillUse(*npc, skillId);
    npc->OnSkillEndOut(id);
    if (id != skillId) npc->OnSkillEndOut(skillId);
    return done;
}

// A follow-up cast in a direction keeps the facing when the running skill asks for it.
void SNpcAction::SvrTransParam(uint32_t id, int32_t p2, int32_t& p3, int32_t) const {
    const SSkill* cur = CurSkill();
    const SNpc* npc = Owner();
    if (cur == nullptr || npc == nullptr || p2 != kCastDirParam) return;
    const SSkillAttrQueryer curRow(cur->GetSkillId());
    // Applies when bit 1 of the running skill's flag is set and the new skill is its named
    // follow-up. Putting the current facing into p3 makes DoOrdinSkill turn the caster to the
    // direction it already has.
    if ((curRow.GetInt(skill_attr_direct_insect_flag) & 1) != 0 &&
        uint32_t(curRow.GetInt(skill_attr_direct_insect_skill)) == id)
        p3 = int32_t(npc->GetDir());
}

// A produce or make skill puts its statuses on the caster.
void SNpcAction::SvrDoLifeSkill(SSkill* skill) {
    if (const SNpc* npc = Owner()) skill->ApplyStatus(npc->GetIndex(), npc->GetIndex(), 1);
}

// A ride skill's statuses (the mount) go on the caster.
void SNpcAction::SvrDoRideSkill(SSkill* skill) {
    if (const SNpc* npc = Owner()) skill->ApplyStatus(npc->GetIndex(), npc->GetIndex(), 1);
}

int32_t SNpcAction::SvrDoCombatSkill(SSkill* skill, uint32_t id, int32_t p2, int32_t p3, int32_t p4,
                                     uint32_t showSelf) {
    SNpc* npc = Owner();
    if (npc == nullptr || npc->GetMap() == nullptr) return 1;
    if (SPlayer* player = npc->IsPlayerBody() ? npc->GetPlayer() : nullptr)
        player->GetSpyer().RecordAmountAction(kSpyCastSkill, kPlayerStrCastSkill, int32_t(id));
    // An action id of -1 means the skill has no act. It takes effect at once, the current doing
    // goes on, and no cast message is sent from here.
    if (skill->GetActionId() == -1) {
        skill->Cast(npc->GetIndex(), p2, p3, p4, -1, -1, 0, -1);
        return 0;
    }
    // The move type is read before DoOrdinSkill plays the new act, so this tests how the caster
    // was moving when the cast came in.
    if (m_Motion.GetMoveType() == motion_method_land) m_LandPos = npc->GetPos();
    if (!DoOrdinSkill(skill, p2, p3, p4)) return kResultBadTarget;
    // The sky message is the longest: 22 bytes up to pos.z, 7 for velocity and level, and 6 packed
    // coordinate bytes, 35 in total. New fields must keep within the 40 bytes.
    uint8_t buf[40];
    SByteWriter p(buf, sizeof buf);
    const SLogicVectorBase& pos = npc->GetPos();
    uint8_t coords[6];
    SMap::PakCoordEx(pos.x, pos.y, int32_t(id), coords);
    const uint32_t enhance = uint32_t(skill->GetEnhanceState());
    // Clients are sent the target's id, not its store index. DoOrdinSkill has just filled in
    // targetId, so this line depends on running after it.
    const int32_t third = p2 == kCastTargetParam ? int32_t(m_State.skill.targetId) : p3;
    int32_t visible = 1;
    if (m_State.skill.merged == 2) {
        SLogicVectorBase vel, acc;
        m_Motion.GetSkyEnv(vel, acc);
        p.U8(kActMsgCastSky).U32(npc->GetId()).U8(enhance).I32(p2).I32(third).I32(p4).I32(pos.z);
        p.U16(uint32_t(vel.x)).U16(uint32_t(vel.y)).U16(uint32_t(vel.z)).U8(uint32_t(m_State.sky.level));
    } else {
        // Bit 1 of the motion set's flag for this act clears the visible argument of the
        // broadcast. The act is read from m_Motion, so it is the one DoOrdinSkill has just
        // started.
        const SNpcMotionSet* set = GetNpcMotionSet();
        if (set != nullptr && (set->GetNpcActEFFlag(unsigned(npc->GetCurActRes()),
                                                    unsigned(m_Motion.GetAct()), npc->GetCurActGroup()) &
                               1) != 0)
            visible = 0;
        if (p2 == kCastDirParam) {
            p.U8(kActMsgCastDir).U32(npc->GetId()).U16(uint32_t(p3)).U16(uint32_t(p4));
            // Height and enhance state share one 32-bit field, with height in the upper 24 bits. A
            // z of 1000 with enhance 3 gives 256003.
            p.U32(uint32_t(pos.z) << 8 | (enhance & 0xFF));
        } else {
            p.U8(kActMsgCastAt).U32(npc->GetId()).U8(enhance).I32(p2).I32(third).I32(p4).I32(pos.z);
        }
    }
    p.Bytes(coords, sizeof(coords));
    npc->Broadcast(buf, p.Pos(), showSelf != 0 ? 0 : 1, 2, visible, 0xFFFFFFFFu, 0);
    // Set after DoOrdinSkill, which replaces the whole m_State and would wipe it. The helper is
    // cleared because Damage() returns the one already held when there is one, and that may still
    // carry hits of an earlier cast.
    m_State.skill.castSkill = id;
    Damage()->Clear();
    return 0;
}

int32_t SNpcAction::SvrDoSpecialActSkill(SSkill* skill, int32_t p2, int32_t p3, int32_t p4) {
    SNpc* npc = Owner();
    // The meaning of a and b depends on the type. For type 1, a is the jump level to reach, so a
    // value of 2 acts only while the current level is 1. For type 2, a is passed on to the dodge.
    const int32_t a = skill->GetSpecialActParam(0), b = skill->GetSpecialActParam(1);
    switch (skill->GetSpecialActType()) {
        case 1:
            if (GetCurJumpLv() == a - 1) npc->ForceJump(p2, p3, p4, a, b / 20, 0);
            break;
        case 2:
            npc->ForceDodge(p2, p3, a);
            break;
        default:
            break;
    }
    return 0;
}

// Replaces the current doing with the cast and carries over what may continue: a run, a flight, a
// caught NPC, the step count. Then it works out the facing and plays the act. It returns false
// only when a cast aimed at an NPC finds no live target.
bool SNpcAction::DoOrdinSkill(SSkill* skill, int32_t p2, int32_t p3, int32_t p4) {
    SNpc* npc = Owner();
    const uint32_t id = skill->GetSkillId();
    // These copies must be taken before ChgDoing and the reset of m_State below. The merges, the
    // caught NPC and the chain counters are all rebuilt from them.
    const SDoing old = m_Cur;
    const SDoingState oldState = m_State;
    const SLogicVectorBase oldDest = GetRunCmdDest();
    SLogicVectorBase skyVel, skyAcc;
    m_Motion.GetSkyEnv(skyVel, skyAcc);
    const bool inAir = SNpcMotionActor(m_Owner).GetPosType() == 0;
    const int32_t oldCaught = m_Caught;
    const uint32_t oldCaughtId = m_CaughtId;

    if (old.kind == npc_doing_hurt) skill->OnHonorRollback(m_Owner);
    ChgDoing(npc_doing_cast, 0, int32_t(id), p2, p3, p4);
    m_State = SDoingState{};
    ClearCaught();
    m_CatchState = 0;

    // The test is inverted: with bit 8 set, a cast started from a jump does not take over the
    // flight. The cast-after-cast branch below does not look at this flag.
    const bool keepFlight = (skill->GetSpecialFlag() & kSpecialFlagKeepFlight) == 0;
    // merged records what movement runs underneath the cast: 0 none, 1 a land run, 2 a flight.
    // OnSkill uses it to decide which movement to step, and EndSkill to resume a run.
    if (old.kind == npc_doing_run && skill->CanRunCast()) {
        MergeLandCast(1, oldDest, skill->GetSkillMixRunType(), 0);
    } else if (old.kind == npc_doing_jump && inAir && keepFlight) {
        MergeSkyCast(2, skyVel, skyAcc, oldState.sky);
    } else if (old.kind == npc_doing_cast) {
        if (skill->CanRunCast() && oldState.skill.merged == 1)
            MergeLandCast(1, oldDest, skill->GetSkillMixRunType(), 0);
        else if (oldState.skill.merged == 2 && inAir)
            MergeSkyCast(2, skyVel, skyAcc, oldState.sky);
        // A caught NPC passes to the new cast only if the slot still holds the same id and that
        // NPC still names this one as its catcher. Otherwise the cast starts with nothing caught.
        const SNpc* caught = g_NpcStore.GetNpc(oldCaught, oldCaughtId);
        if (caught != nullptr && caught->GetAction().GetCatcher() == m_Owner) {
            m_Caught = oldCaught;
            m_CaughtId = oldCaughtId;
            m_CatchState = kNpcCatching;
        }
        const SSkillAttrQueryer oldRow(uint32_t(old.p[0]));
        // When a continuous skill moves on to its own named follow-up, the step count continues.
        // After 30 steps, the follow-up's first step counts as 31, so time limits and damage steps
        // cover the chain as a whole.
        if (uint32_t(oldRow.GetInt(skill_attr_direct_insect_skill)) == id &&
            (oldRow.GetInt(skill_attr_casttype) & 1) != 0)
            m_State.skill.steps = oldState.skill.steps;
    }

    float speed = 1.0f;
    skill->CalcCastAct(npc, speed);
    const int32_t actionId = skill->GetActionId();
    // By now the doing has changed, so an id of -1 falls back to attack id 1 to give the cast an
    // act to play.
    const int32_t act = SNpcAttackId2ActId(actionId == -1 ? 1 : actionId);
    m_PursuitDir = -1;
    m_Env = SEnvChange();
    m_State.skill.speed = speed;
    // Counts consecutive casts of the same skill: 0 for the first, 1 for the second, 2 for the
    // third. A different skill in between restarts it. IsCurSkillCanInsect passes it on when
    // deciding whether another skill may follow.
    if (old.kind == npc_doing_cast && uint32_t(old.p[0]) == id)
        m_State.skill.repeat = oldState.skill.repeat + 1;
    // Once set, this stays on through a chain of casts, even for a skill that causes no follow-up
    // itself. A cast begun from another doing starts afresh.
    m_State.skill.autoInsert =
        skill->CauseAutoInsect() != 0 || (old.kind == npc_doing_cast && oldState.skill.autoInsert != 0) ? 1
                                                                                                        : 0;

    const SLogicVectorBase& pos = npc->GetPos();
    int32_t facing = int32_t(npc->GetDir());
    if (p2 == kCastTargetParam) {
        const SNpc* target = Live(p3);
        if (target == nullptr) return false;
        m_State.skill.targetId = target->GetId();
        const int32_t dx = target->GetPosX() - pos.x, dy = target->GetPosY() - pos.y;
        // Almost on top of the target, or while holding it, the offset is too small to give a
        // useful bearing. A player body then takes the yaw packed in p4, and others keep their
        // present facing.
        if (p3 == m_Caught || (std::abs(dx) <= kNearTarget && std::abs(dy) <= kNearTarget)) {
            int32_t yaw = facing, pitch = 0;
            if (npc->IsPlayerBody() && SSkill::FetchExtraDir(pos, p2, p3, p4, yaw, pitch) >= 0) facing = yaw;
        } else {
            facing = g_MathUtility.RotByZAxis(dx, dy);
        }
    } else if (p2 == kCastDirParam) {
        facing = p3;
    } else if (p2 != pos.x || p3 != pos.y) {
        facing = g_MathUtility.RotByZAxis(p2 - pos.x, p3 - pos.y);
    }
    // Remembered so that SkillServeTurn can notice when a turn changes this relation to the run
    // direction, and send that turn without waiting out its interval.
    m_State.skill.alongRun = SNpcFoldedTurn(facing, m_State.land.dir) < kHalfTurn ? 1 : 0;
    npc->Turn(facing, 1, 1, 1, 0);
    m_Motion.PlayAct(act, speed, 0, 0, m_State.skill.merged == 1 ? 1 : 0);
    return true;
}

int32_t SNpcAction::MergeLandCast(int32_t kind, const SLogicVectorBase& dest, int32_t runType,
                                  uint8_t pending) {
    // If the run cannot be merged, merged keeps its value and the cast plays without movement from
    // this call.
    if (MergeLand(dest, runType, pending) == 0) return 0;
    m_State.skill.merged = kind;
    return 1;
}

void SNpcAction::MergeSkyCast(int32_t kind, const SLogicVectorBase& vel, const SLogicVectorBase& accel,
                              const SSkyMoveState& state) {
    m_State.skill.merged = kind;
    m_State.sky = state;
    // The copied jump state loses its permission to chain, so the cast does not inherit a further
    // jump from the jump it came from.
    m_State.sky.mayChain = 0;
    m_Motion.ChgSkyEnv(vel, accel, 0);
}

int32_t SNpcAction::RunChkMergeCast(int32_t x, int32_t y) {
    SSkill* skill = CurSkill();
    if (skill == nullptr || m_State.skill.merged == 2 || !skill->CanRunCast() ||
        m_Motion.IsActCanMix(m_Motion.GetAct()) == 0)
        return 0;
    // Once the cast has freed the doer, the skill's mixed run type no longer applies and 0 is
    // used. Unlike merges made at the start of a cast, this one passes pending as 1, since the run
    // command arrives during the act.
    const int32_t runType = m_Free != 0 ? 0 : skill->GetSkillMixRunType();
    MergeLandCast(1, {x, y, 0}, runType, 1);
    return 1;
}

// ---- what may start

int32_t SNpcAction::ChkCanActSkill(uint32_t skillId) const {
    // Returns 0 when the skill may start now. freeRule and insertRule are results prepared in
    // advance: the first depends on m_Free, the second on whether the running cast lets this skill
    // follow. Special cases are settled first, and what remains falls back to one of the two.
    SNpc* npc = Owner();
    if (npc == nullptr) return 1;
    const int32_t freeRule = m_Free != 0 ? 0 : 1;
    const int32_t insertRule = IsCurSkillCanInsect(skillId) ? 0 : 1;
    const bool casting = m_Cur.kind == npc_doing_cast;
    // Id 0 asks in general whether something may start, with no skill's own conditions applied.
    if (skillId == 0) return casting ? insertRule : freeRule;
    const SSkillAttrQueryer row(skillId);
    if (!row.IsValid()) return 1;
    int32_t cond = row.GetInt(skill_attr_intterupt_cond);
    bool jumpCast = (row.GetInt(skill_attr_canmovecast) & 2) != 0;
    // If the caster has a matching sub-skill, its live values replace the table's, so changes made
    // to that skill count here.
    if (SSkill* same = npc->GetSkillList().FindSameSubSkill(skillId)) {
        cond = same->GetSyncAttr(skill_sync_interrupt_cond);
        jumpCast = same->CanJumpCast();
    }
    const bool hurt = m_Cur.kind == npc_doing_hurt;
    const bool inAir = SNpcMotionActor(m_Owner).GetPosType() == 0;
    const int32_t param = row.GetInt(skill_attr_act_cond_param);
    switch (row.GetInt(skill_attr_act_cond)) {
        case 1:
            if (m_Cur.kind != npc_doing_jump) return skill_string_noact_cond_jump;
            break;
        case 2:
            if (!IsLanding()) return skill_string_noact_cond_landing;
            // The parameter is a wait in milliseconds after landing: 500 requires 10 landed
            // frames.
            if (hurt && param > 0 && GetLandedFrame() < param / kStepMs) return 1;
            break;
        case 3:
            if (!hurt || IsCmdHurtaway()) return skill_string_noact_cond_hurt;
            break;
        case 4:
            if (!hurt || !inAir) return skill_string_noact_cond_hurtaway;
            break;
        case 5:
            if (!inAir) return skill_string_noact_cond_sky;
            break;
        default:
            break;
    }
    // A skill with a parent group can start only out of a running cast.
    if (row.GetInt(skill_attr_parent_skill_group) >= 1 && !casting) return 1;
    if ((row.GetInt(skill_attr_interruptmode) & kModeNeedCaught) != 0 && GetCatched() < 0) return 1;
    // The order matters in the air. Without a jump cast nothing starts, a running cast decides by
    // its follow-up rule, and a plain jump allows it. Otherwise bit 2 of cond is needed, and it
    // also lets the skill break an airborne hurt. Other airborne doings with that bit go on to the
    // checks below.
    if (inAir) {
        if (!jumpCast) return 1;
        if (casting) return insertRule;
        if (m_Cur.kind == npc_doing_jump) return 0;
        if ((cond & 2) == 0) return freeRule;
        if (hurt) return 0;
    }
    if (row.GetInt(skill_attr_act_style) == kStyleSpecial) {
        const int32_t a = row.GetInt(skill_attr_special_act_param_0);
        switch (row.GetInt(skill_attr_special_act)) {
            case 1:
                if (GetCurJumpLv() != a - 1 || !CanActJump()) return 1;
                break;
            case 2:
                if (!CanActDodge(a)) return 1;
                break;
            default:
                break;
        }
    }
    // Bit 4 lets the skill start while landing, whatever else is going on. Bit 1 lets it break a
    // hurt, except while IsCmdHurtaway() holds, when m_Free decides.
    if ((cond & 4) != 0 && IsLanding()) return 0;
    if ((cond & 1) == 0 || !hurt) return casting ? insertRule : freeRule;
    return IsCmdHurtaway() ? freeRule : 0;
}

bool SNpcAction::IsCurSkillCanInsect(uint32_t next) const {
    if (m_Cur.kind != npc_doing_cast) return true;
    if (!SSkillAttrQueryer(uint32_t(m_Cur.p[0])).IsValid()) return false;
    SNpc* npc = Owner();
    if (npc == nullptr) return false;
    SSkill* cur = npc->GetSkillList().FindSkill(uint32_t(m_Cur.p[0]));
    SSkill* nextSkill = npc->GetSkillList().FindSkill(next);
    SSkillMgr* mgr = SGetSkillMgr();
    // The next skill need not be in the caster's list, so the manager's description of it stands
    // in for the comparison.
    if (nextSkill == nullptr && mgr != nullptr) nextSkill = mgr->GetDescSkill(next);
    unsigned int always = 0;
    if (!SSkillMgr::IsSkillCanInsect(cur, nextSkill, m_State.skill.repeat, &always)) return false;
    // A permitted follow-up normally waits for the done event of the running act. The manager can
    // lift that wait through always.
    return always != 0 || (m_State.skill.flags & kSkillDone) != 0;
}

// ---- the cast's steps

SSkill* SNpcAction::CurSkill() const {
    // Looks the skill up afresh, so it returns null when the skill has left the list in mid-cast
    // as well as when nothing is being cast. Callers need to handle both.
    if (m_Cur.kind != npc_doing_cast) return nullptr;
    SNpc* npc = Owner();
    return npc != nullptr ? npc->GetSkillList().FindSkill(uint32_t(m_Cur.p[0])) : nullptr;
}

void SNpcAction::OnSkill() {
    SSkillState& s = m_State.skill;
    // Counted before the checks, so they see 1 on the first step of a fresh cast.
    if (s.steps < kMaxCastSteps) ++s.steps;
    SSkill* skill = CurSkill();
    if (skill == nullptr) {
        EndSkill();
        return;
    }
    // A cancelled cast stays the current doing until its act has played out. It still turns and
    // moves, but no longer pays, times out or starts follow-ups.
    if ((s.flags & kSkillCancelled) == 0) {
        if (ChkSkillEventInterrupt(skill) != 0) {
            CancelCurSkill(0);
            return;
        }
        SvrChkConti(skill);
        if (s.autoInsert != 0) {
            SvrAutoInsectDetect(skill);
            // ContiCast may already have replaced the doing and reset m_State. Going on would
            // serve the new cast with the old skill.
            if (CurSkill() != skill) return;  // a follow-up took over
        }
    }
    SkillServeTurn(skill);
    // When the movement under the cast ends, only the merge is dropped and the act goes on.
    // EndSkill will then not resume a run.
    if (s.merged == 1 && OnLandMove(true, m_State.land, true) == 0) s.merged = 0;
    if (s.merged == 2 && !OnSkyMove()) s.merged = 0;
    SkillServeEnv();
    // After the done event, a cast on land frees the doer as soon as the act allows it, so another
    // doing can start before the act has finished.
    if ((s.flags & kSkillDone) != 0 && m_Motion.GetMoveType() == motion_method_land &&
        m_Motion.IsActFree() != 0)
        m_Free = 1;
    if (m_Motion.IsActDone() != 0) EndSkill();
}

void SNpcAction::EndSkill() {
    // A run that was still going under the cast goes on as an ordinary run. Otherwise PosReact
    // picks the next doing, and if that is a jump it may not chain.
    if (m_State.skill.merged == 1) {
        ContinueAsRun(m_State.land);
        return;
    }
    PosReact();
    if (m_Cur.kind == npc_doing_jump) m_State.sky.mayChain = 0;
}

int32_t SNpcAction::ChkSkillEventInterrupt(SSkill* skill) {
    SNpc* npc = Owner();
    if (skill == nullptr || npc == nullptr) return 1;
    const SSkillState& s = m_State.skill;
    if (skill->GetCastType() == 1) {
        const int32_t limit = skill->GetContiCastLimitTime();
        // With a limit of 3000 ms, the cast is interrupted at step 60. A limit of -1 means no
        // limit.
        if (limit != -1 && int64_t(s.steps) * kStepMs >= limit) {
            npc->SyncCastResult(kResultFailed, 1, 1);
            return 1;
        }
        // The repeated payment follows m_Ticks, not the cast's own steps, so the first one can
        // fall anywhere within the first 20 ticks. Failing to pay ends the cast.
        if ((skill->GetSpecialFlag() & kSpecialFlagPayAgain) != 0 && m_Ticks % kCostEverySteps == 0 &&
            skill->Cost(npc->GetIndex(), 0) == 0) {
            npc->SyncCastResult(kResultFailed, 1, 1);
            return 1;
        }
    }
    const int32_t mode = skill->GetInterruptMode();
    // Two rules on catching. With the catch bit, the cast ends if the catch failed or a caught NPC
    // was lost, but may run on before an attempt succeeds. With the need-caught bit, it ends as
    // soon as nothing is held.
    const bool caughtGone = (m_CatchState & kNpcCatching) != 0 && GetCatched() < 0;
    if (((mode & kModeCatch) != 0 && ((m_CatchState & kNpcCatchFailed) != 0 || caughtGone)) ||
        ((mode & kModeNeedCaught) != 0 && GetCatched() < 0)) {
        npc->SyncCastResult(kResultFailed, 1, 1);
        return 1;
    }
    if (m_Cur.p[1] != kCastTargetParam) return 0;
    // The lookup needs the stored id as well, so a slot reused by another NPC counts as a lost
    // target. Without that, the cast would carry on against a stranger.
    const SNpc* target = g_NpcStore.GetNpc(m_Cur.p[2], s.targetId);
    if (target == nullptr || target->IsDead()) return 1;
    const int32_t radius = skill->GetDoSkillRadius();
    if ((mode & kModeRadius) != 0 && radius >= 1 &&
        !SSkill::IsInShootRange(npc->GetIndex(), target->GetIndex(), radius, skill->NeedFull3DChk())) {
        if (npc->IsPlayerBody()) npc->SyncCastResult(kResultFarAway, 1, 0);
        return 1;
    }
    return 0;
}

void SNpcAction::SvrChkConti(SSkill* skill) {
    const int32_t p = skill->GetAutoInsectParam();
    // The equality makes the status land on one step only: a parameter of 1000 adds it at step 20.
    // Using a greater-or-equal test would add it again on each later step.
    if (skill->GetCastType() != 1 || p <= 0 || m_State.skill.steps != uint32_t(p / kStepMs)) return;
    if (SNpc* npc = Owner())
        npc->GetStatusList().AddStatus(m_Owner, uint32_t(skill->GetAutoInsectParamEx()), 0, 0, 0, 0, nullptr,
                                       0, 0, -2);
}

void SNpcAction::SvrAutoInsectDetect(SSkill* skill) {
    const int32_t next = skill->DirectInsectSkillId();
    const int32_t mode = skill->CauseAutoInsect();
    if (next == 0 || mode == 0) return;
    const SSkillState& s = m_State.skill;
    if (mode == 1) {
        // In mode 1 the follow-up waits for the done event, the earliest point at which an
        // ordinary follow-up is allowed too.
        if ((s.flags & kSkillDone) != 0) ContiCast(uint32_t(next));
        return;
    }
    if ((s.flags & kSkillCancelled) == 0) return;
    const int32_t p = skill->GetAutoInsectParam();
    if (skill->GetCastType() == 1 && p > 0 && int64_t(s.steps) * kStepMs < p) return;
    ContiCast(uint32_t(next));
}

void SNpcAction::ContiCast(uint32_t id) {
    SNpc* npc = Owner();
    if (npc == nullptr || m_Cur.kind != npc_doing_cast) return;
    const SSkill* next = npc->GetSkillList().FindSkill(id);
    if (next == nullptr) return;
    // The parameters are built here from m_Cur, before ForceCastSkill starts the new cast and
    // overwrites it.
    int32_t p2 = kCastTargetParam, p3 = 0, p4 = 0;
    if (next->NeedTarget()) {
        p3 = GetCurSkillTarget();
        if (p3 < 0) return;
        int32_t yaw = 0, pitch = 0;
        SSkill::FetchExtraDir(npc->GetPos(), m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], yaw, pitch);
        // Yaw goes in the upper half and pitch in the lower. The mask keeps the sign bits of a
        // negative pitch out of the yaw: yaw 0x4000 with pitch -1 gives 0x4000FFFF.
        p4 = int32_t(uint32_t(yaw) << 16 | (uint32_t(pitch) & 0xFFFF));
    } else if (next->NeedDir()) {
        p2 = kCastDirParam;
        p3 = m_Cur.p[2];
        p4 = m_Cur.p[3];
    } else {
        p2 = npc->GetPosX();
        p3 = npc->GetPosY();
        p4 = npc->GetPosZ();
    }
    // Starting a cast resets the pursuit direction to -1, so it is saved here and put back for the
    // follow-up.
    const int32_t pursuit = m_PursuitDir;
    ForceCastSkill(id, p2, p3, p4, 1);
    ResetCastPersuitDir(pursuit);
}

// ---- interrupts and cancels

int32_t SNpcAction::ChkSkillActionInterrupt(int32_t reason) {
    const SSkill* skill = CurSkill();
    if (skill == nullptr) return 0;
    bool interrupt = false;
    // Reasons 1 (run) and 64 (jump) ask the skill directly. Other reasons are tested as bits of
    // its interrupt mode. Reason 2 cancels as a hurt.
    if (reason == 1)
        interrupt = skill->CanRunInterrupt();
    else if (reason == 64)
        interrupt = skill->CanJumpInterrupt();
    else
        interrupt = (reason & skill->GetInterruptMode()) != 0;
    if (!interrupt) return 0;
    CancelCurSkill(reason == 2 ? 1 : 0);
    return 1;
}

void SNpcAction::CancelCurSkill(uint32_t byHurt) {
    const int32_t id = m_Cur.p[0];
    if (id < 1 || id > kMaxSkillId || CurSkill() == nullptr || (m_State.skill.flags & kSkillCancelled) != 0)
        return;
    // The flag makes a second cancel do nothing, so the status list is told once for a cast. The
    // doing itself is not changed here; OnSkill ends it when the act is done.
    m_State.skill.flags |= kSkillCancelled;
    // A hurt cancel leaves the act where it is. Other cancels move it toward its end.
    if (byHurt == 0) m_Motion.SeekToEnd(3, 1, 0, 1);
    if (SNpc* npc = Owner()) npc->GetStatusList().OnSkillCancel(uint32_t(id), byHurt == 0 ? 1 : 0);
}

bool SNpcAction::CanCancelSkill() const {
    if (!IsContiCasting()) return false;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    // With bit 1 set, cancelling is possible only while the motion reports a loop key. Without it,
    // a continuous cast can be cancelled until it has been.
    if ((row.GetInt(skill_attr_conticancel_cond) & 1) != 0) return m_Motion.GetLoopKeyIndex() >= 0;
    return (m_State.skill.flags & kSkillCancelled) == 0;
}

void SNpcAction::ChkCancelCurSkill() {
    if (!CanCancelSkill()) return;
    if (SNpc* npc = Owner()) npc->SyncCastResult(kResultFailed, 1, 1);
    CancelCurSkill(0);
}

bool SNpcAction::IsContiCasting() const {
    return m_Cur.kind == npc_doing_cast &&
           SSkillAttrQueryer(uint32_t(m_Cur.p[0])).GetInt(skill_attr_casttype) == 1;
}

// ---- turning and steering

bool SNpcAction::IsActionCanTurn(int32_t reason) const {
    switch (m_Cur.kind) {
        case npc_doing_stand:
        case npc_doing_run:
        case npc_doing_jump:
            return true;
        case npc_doing_bigturn:
            return false;
        default:
            break;
    }
    // Reason 2 gets past the cast's own turning rules, but not past a big turn, which was refused
    // above.
    if (reason == 2) return true;
    switch (m_Cur.kind) {
        case npc_doing_cast: {
            const SSkill* skill = CurSkill();
            if (skill == nullptr || !skill->CanTurnCast()) return false;
            // The flag bits narrow when a turning cast may turn. Bit 1 forbids it after a cancel,
            // bit 2 while the act is in its damaging part and not yet done, and bit 4 once the act
            // is free or done.
            const int32_t flags = skill->GetSyncAttr(skill_sync_chgdir_flag);
            const bool done = (m_State.skill.flags & kSkillDone) != 0;
            if ((flags & 1) != 0 && (m_State.skill.flags & kSkillCancelled) != 0) return false;
            if ((flags & 2) != 0 && m_Motion.IsDmging() != 0 && !done) return false;
            if ((flags & 4) == 0) return true;
            return m_Motion.IsActFree() == 0 && !done;
        }
        case npc_doing_special:
            return (m_Cur.p[1] & 0xFF) != 0;
        case 8:
            return m_Cur.p[1] != 0;
        default:
            return false;
    }
}

void SNpcAction::UpdateCastDir(int32_t yaw, int32_t pitch, int32_t pursuit) {
    if (m_Cur.kind != npc_doing_cast) return;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    if (row.IsValid() && row.GetInt(skill_attr_pitch_af) == 0) pitch = 0;
    bool changed = false;
    if (m_Cur.p[1] == kCastDirParam) {
        // The new aim is stored in either case, but a change of 100 units or less, about half a
        // degree, does not by itself cause a turn message. For a cast at a target, a difference in
        // the packed value is enough.
        changed = std::abs(yaw - m_Cur.p[2]) > 100 || std::abs(pitch - m_Cur.p[3]) > 100;
        m_Cur.p[2] = yaw;
        m_Cur.p[3] = pitch;
    } else if (m_Cur.p[1] == kCastTargetParam) {
        const int32_t packed = int32_t((uint32_t(pitch) & 0xFFFFu) | uint32_t(yaw) << 16);
        changed = packed != m_Cur.p[3];
        m_Cur.p[3] = packed;
    }
    // A pursuit of -1 means no new value, so the stored one stays.
    if (pursuit != -1) {
        changed = changed || pursuit != m_PursuitDir;
        m_PursuitDir = pursuit;
    }
    if (changed) m_State.skill.dirChanged = 1;
}

int32_t SNpcAction::ChkCammandUpdateCastDir(int32_t yaw, int32_t pitch, int32_t) {
    if (m_Cur.kind != npc_doing_cast) return 0;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    // Skills without an angle limit refuse this path. For the others only the wanted direction is
    // stored, and SkillServeTurn moves toward it a little at each step, with -1 meaning nothing is
    // wanted.
    if (!row.IsValid() || row.GetInt(skill_attr_chgdir_angle_limit) < 1) return 0;
    m_State.skill.cmdYaw = yaw;
    m_State.skill.cmdPitch = pitch;
    return 1;
}

void SNpcAction::SkillServeTurn(SSkill* skill) {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    SSkillState& s = m_State.skill;
    const int32_t limit = skill->GetChgDirLimit();
    if (limit > 0 && (s.cmdYaw != -1 || s.cmdPitch != -1)) {
        // Converts the limit to angle units for one step. A limit of 180 gives 1638 units, about 9
        // degrees. The 64-bit product avoids overflow for large limits.
        const int32_t step = int32_t(int64_t(limit) * 65535 / 7200);
        int32_t yaw = int32_t(npc->GetDir()), pitch = 0;
        SSkill::FetchExtraDir(npc->GetPos(), m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], yaw, pitch);
        if (s.cmdYaw != -1) {
            yaw = Approach(yaw, s.cmdYaw, step);
            // Reaching the wanted yaw clears the command, so the steering stops until a new one
            // arrives. Pitch is handled separately and may take longer.
            if (yaw == s.cmdYaw) s.cmdYaw = -1;
        }
        if (s.cmdPitch != -1) {
            pitch = Approach(pitch, s.cmdPitch, step);
            if (pitch == s.cmdPitch) s.cmdPitch = -1;
        }
        npc->DirectUpdateCastDir(yaw, pitch, m_PursuitDir, 0);
    }
    const uint32_t alongRun = SNpcFoldedTurn(int32_t(npc->GetDir()), m_State.land.dir) < kHalfTurn ? 1 : 0;
    if (s.dirChanged == 0) return;
    const bool busy = m_Motion.IsCurActLoopMove() || (s.flags & kSkillDone) == 0;
    const uint32_t interval = uint32_t(busy ? kTurnBusyTicks : kTurnIdleTicks);
    // Returning here leaves dirChanged set, so the change is delayed, not lost, and the message
    // sent later carries the newest direction. The first turn of a cast goes out at once.
    if (s.turnSent != 0 && m_Ticks - s.lastTurnTick < interval && alongRun == s.alongRun) return;
    int32_t yaw = int32_t(npc->GetDir()), pitch = 0;
    SSkill::FetchExtraDir(npc->GetPos(), m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], yaw, pitch);
    uint8_t buf[24];
    SByteWriter p(buf, sizeof buf);
    const SLogicVectorBase& pos = npc->GetPos();
    if (skill->IsPossensitive() != 0 && m_Motion.GetMoveType() == motion_method_land) {
        p.U8(kActMsgTurnPos).U32(npc->GetId()).U16(uint32_t(yaw)).U16(uint32_t(pitch));
        p.I32(pos.x).I32(pos.y).I32(pos.z);
    } else {
        p.U8(kActMsgTurn).U32(npc->GetId()).U16(uint32_t(yaw)).U16(uint32_t(pitch));
    }
    const SMap* map = npc->GetMap();
    // To save traffic, one message in three goes to everyone around, and the others go just to the
    // casting player. On a PVP map, or for an NPC with the turn-all function, each one is
    // broadcast.
    const bool all = s.turnCounter % 3 == 2 || (map != nullptr && map->IsPVP() != 0) ||
                     npc->ChkFunctionType(kFuncTypeTurnAll);
    if (all)
        npc->Broadcast(buf, p.Pos(), 0, 2, 1, 0xFFFFFFFFu, 0);
    else if (SPlayer* player = npc->IsPlayerBody() ? npc->GetPlayer() : nullptr)
        player->SendNpcPackToClient(npc->GetIndex(), buf, p.Pos(), 0);
    ++s.turnCounter;
    s.dirChanged = 0;
    s.turnSent = 1;
    s.lastTurnTick = m_Ticks;
    s.alongRun = alongRun;
}

// ---- the user's change of the cast's area

bool SNpcAction::CanUserChgEnv() const {
    if (m_Cur.kind != npc_doing_cast) return false;
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    if (row.GetInt(skill_contichg_speed_op) == 0) return false;
    const int32_t frame = m_Motion.GetCurFrame();
    const int32_t begin = row.GetInt(skill_contichg_speed_def_begintime);
    const int32_t end = row.GetInt(skill_contichg_speed_def_endtime);
    // The window is given in milliseconds and compared in frames: a begin of 500 allows changes
    // from frame 10 on. A begin or end of 0 leaves that side open.
    if (begin > 0 && frame < begin / kStepMs) return false;
    if (end > 0 && frame > end / kStepMs) return false;
    const int32_t times = row.GetInt(skill_contichg_speed_limit_times);
    if (times >= 1 && m_Env.count > uint32_t(times)) return false;
    const int32_t interval = row.GetInt(skill_contichg_speed_limit_interval);
    // The first change of a cast has no earlier one to wait for, so the interval is not applied to
    // it.
    return interval < 1 || m_Env.count == 0 || SGetMilliSecondes() - m_Env.lastMs >= uint32_t(interval);
}

void SNpcAction::ChkChgSkillEnv(const SLogicVectorBase& velocity, const SLogicVectorBase& accel,
                                int32_t limit) {
    if (!CanUserChgEnv()) return;
    m_Env.velocity = velocity;
    m_Env.accel = accel;
    m_Env.limit = limit;
    ++m_Env.count;
    m_Env.lastMs = SGetMilliSecondes();
    // The change is only recorded here. SkillServeEnv sends and applies it on the cast's next
    // step, so a second accepted request before then replaces the first.
    m_Env.pending = true;
}

void SNpcAction::SkillServeEnv() {
    if (!m_Env.pending) return;
    m_Env.pending = false;
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    uint8_t buf[32];
    SByteWriter p(buf, sizeof buf);
    const SLogicVectorBase& pos = npc->GetPos();
    p.U8(kActMsgEnv).U32(npc->GetId()).I32(pos.x).I32(pos.y).I32(pos.z);
    // Clients receive the horizontal velocity and the limit. The acceleration stays on this side
    // and is used in ExcChgSkillEnv.
    p.I32(m_Env.velocity.x).I32(m_Env.velocity.y).U16(uint32_t(m_Env.limit));
    npc->Broadcast(buf, p.Pos(), 0, 0, 1, 0xFFFFFFFFu, 0);
    ExcChgSkillEnv(m_Env);
}

void SNpcAction::ExcChgSkillEnv(const SEnvChange& env) {
    m_Motion.ChgEnv(1, env.velocity, env.accel, env.limit >= 1 ? 1 : 0, env.limit, 0);
}

// ---- frame events

SDamageHelper* SNpcAction::Damage() {
    // Takes a helper on first use. m_Damage is a raw pointer that owns it until ReleaseDamage, and
    // a reused helper is cleared so that no hits of its previous cast remain.
    if (m_Damage == nullptr) {
        auto& spare = SpareHelpers();
        if (spare.empty()) {
            m_Damage = new SDamageHelper();
        } else {
            m_Damage = spare.back().release();
            spare.pop_back();
            m_Damage->Clear();
        }
    }
    return m_Damage;
}

void SNpcAction::ReleaseDamage() {
    if (m_Damage == nullptr) return;
    // Ownership moves to the list, so m_Damage must be nulled right after, or two casts could
    // share one helper. Calling this with nothing held has no effect.
    SpareHelpers().emplace_back(m_Damage);
    m_Damage = nullptr;
}

void SNpcAction::OnActPreTrigger(int32_t frame) {
    SSkill* skill = CurSkill();
    if (skill == nullptr) return;
    SDamageHelper* helper = Damage();
    // Computes the hits for this frame ahead of the hit event and sends them out. OnActHitTrigger
    // later applies them from the same helper under the same frame. If the group cannot be opened,
    // nothing is computed.
    if (!helper->BeginDamageGroup(frame)) return;
    skill->Calc(helper, m_Owner, m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], 2, -1, frame, int(m_State.skill.steps));
    helper->EndDamageGroup();
    helper->SyncCurHit(m_Owner, skill, -1);
}

void SNpcAction::OnActHitTrigger(int32_t frame) {
    if (m_Cur.kind != npc_doing_cast) return;
    SSkill* skill = CurSkill();
    if (skill == nullptr) {
        EndSkill();
        return;
    }
    // The skill's notify flags name the hits its caster's AI hears of.
    const bool notify = (skill->GetTriggerFlags() >> (uint32_t(frame) % 32) & 1) != 0;
    // The id is read before Apply, and the owner is looked up again after it, because applying
    // hits can change the caster's state or end the cast.
    const unsigned skillId = skill->GetSkillId();
    skill->Apply(Damage(), m_Owner, m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], -1, frame, int(m_State.skill.steps),
                 m_PursuitDir);
    if (SNpc* npc = Owner(); npc != nullptr && notify) npc->GetAICtrl().OnSkillDmgTrigger(skillId, frame);
}

void SNpcAction::OnSkillDoneTrigger() {
    switch (m_Cur.kind) {
        case npc_doing_cast:
            // For a cast this sets only the done flag, and OnSkill decides later when the doer
            // becomes free. Type 3 hurts and marked special doings are freed right here.
            m_State.skill.flags |= kSkillDone;
            if (SNpc* npc = Owner(); npc != nullptr && npc->GetAICtrl().IsEnabled() != 0)
                npc->GetAICtrl().OnSkillDone(uint32_t(m_Cur.p[0]));
            break;
        case npc_doing_hurt:
            if (GetHurtType() == 3) m_Free = 1;
            break;
        case npc_doing_special:
            if (m_Cur.p[2] != 0) m_Free = 1;
            break;
        case npc_doing_dodge:
            m_State.mayAct = 1;
            break;
        default:
            break;
    }
}

void SNpcAction::OnActCatchSucess(int32_t index) {
    const SNpc* caught = Live(index);
    if (m_Cur.kind != npc_doing_cast || caught == nullptr) return;
    m_Caught = index;
    // The id is kept with the index so that a later cast can tell whether the slot still holds the
    // same NPC.
    m_CaughtId = caught->GetId();
    m_CatchState |= kNpcCatching;
}

void SNpcAction::OnActCatchFailed() {
    // The failure is only noted here. The next interrupt check cancels the cast if the skill's
    // mode depends on the catch.
    if (m_Cur.kind == npc_doing_cast) m_CatchState |= kNpcCatchFailed;
}

// ---- queries

int32_t SNpcAction::GetCurSkillTarget() const {
    if (m_Cur.kind != npc_doing_cast || m_Cur.p[1] != kCastTargetParam) return -1;
    const SNpc* target = g_NpcStore.GetNpc(m_Cur.p[2], m_State.skill.targetId);
    return target != nullptr ? m_Cur.p[2] : -1;
}

int32_t SNpcAction::GetActMinistunResist() const {
    const SSkill* skill = CurSkill();
    const SSkillAttrQueryer row(uint32_t(m_Cur.p[0]));
    if (skill == nullptr || !row.IsValid()) return 0;
    const int32_t v = row.GetInt((m_State.skill.flags & kSkillDone) == 0 ? skill_attr_ministunresist_doing
                                                                         : skill_attr_ministunresist_done);
    // -1 is a special value and is passed on untouched. Adding a bonus of 5 would turn it into an
    // ordinary resistance of 4.
    return v == -1 ? -1 : v + skill->GetExtraMinistunResist();
}

int32_t SNpcAction::GetSkillActPitch() const {
    const SNpc* npc = Owner();
    if (npc == nullptr || m_Cur.kind != npc_doing_cast) return 0;
    int32_t yaw = 0, pitch = 0;
    SSkill::FetchExtraDir(npc->GetPos(), m_Cur.p[1], m_Cur.p[2], m_Cur.p[3], yaw, pitch);
    return pitch;
}

void SNpcAction::CalcCurAttackPos(const SSkill* skill, SLogicVectorBase& out) const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return;
    // Starts from the caster's position, which remains the answer when the target is gone or a
    // direction cast has no skill. With no owner, out is left as the caller passed it.
    out = npc->GetPos();
    if (m_Cur.p[1] >= 0) {
        out = {m_Cur.p[1], m_Cur.p[2], m_Cur.p[3]};
    } else if (m_Cur.p[1] == kCastTargetParam) {
        if (const SNpc* target = g_NpcStore.GetNpc(m_Cur.p[2], m_State.skill.targetId))
            out = target->GetPos();
    } else if (skill != nullptr) {
        SLogicVector v(out);
        // A direction cast has no point of its own, so the point at the skill's radius along the
        // yaw is used.
        v.ExtendByAngle(m_Cur.p[2], skill->GetDoSkillRadius());
        out = v;
    }
}

void SNpcAction::OnAtking() {
    // The flag lets a cast count one attack, however many times this is called. It is cleared when
    // DoOrdinSkill resets m_State for the next cast.
    if (m_Cur.kind != npc_doing_cast || m_State.skill.attacking != 0) return;
    m_State.skill.attacking = 1;
    if (const SNpc* npc = Owner()) SCountSkillAtk(*npc, uint32_t(m_Cur.p[0]));
}
