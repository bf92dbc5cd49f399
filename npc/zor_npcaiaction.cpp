// SNpcAI's actions: the long-running behaviours started by scripts (run, follow, keep away,
// focus a target, fetch help, cast one skill, patrol a path, wander around the spawn point),
// their processors run at the think steps, their limits, and the AI's cast of a skill at an actor.
#include <algorithm>

#include "actor/zor_npc.h"
#include "map/zor_mappathset.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaiground.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "skill/zor_skill.h"

namespace {

// As m_ActTimeLimit or m_ActReachDist this value means "no limit". Passing -1 to SetActionLmtTime
// or SetActionReachDistLmt converts to the same value and so switches that limit off.
constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr uint32_t kMaxSkillId = 4000;
constexpr int64_t kFollowLimit = 6144;
constexpr int32_t kHelperSlack = 150;
constexpr int32_t kWanderRaise = 256;
// Compared with a squared distance by a strict less-than, so a patrol point counts as reached from
// 50 units (2500) inwards, but not from 51 (2601).
constexpr int64_t kPatrolReach2 = 2501;
constexpr int32_t kFunnyActs[2] = {105, 106};
constexpr int32_t kFocusFar = 700;
constexpr int32_t kFocusDelay = 3;
constexpr int32_t kDirRandom = 8192;
constexpr uint32_t kCastCheckAll = 7;

// Point operation bits of a patrol path.
constexpr int32_t kPointOpSkip = 0x1;
constexpr int32_t kPointOpDefault = 0x2;
constexpr int32_t kPointOpTurn = 0x4;
constexpr int32_t kPointOpSpecial = 0x8;

// Path points lie flattened in one row, kPointCols columns each. Field 0 is the id handed to
// OnReachPathPt, field 1 the operation bits, field 2 the special action.
int32_t PointCol(int32_t k, int32_t field) {
    return path_pointid_0 + SMapPathSet::kPointCols * k + field;
}

bool Usable(const SNpc* npc) {
    return npc != nullptr && !npc->IsDestroyPending() && !npc->IsDead();
}

// A walkable point around centre within range, on its ground.
bool WanderPoint(SMap& map, const SLogicVectorBase& centre, int32_t dx, int32_t dy, SLogicVector& out) {
    // The ground search begins kWanderRaise above the centre's own height; the caller must not use
    // out when the result is false.
    out = SLogicVector(centre.x + dx, centre.y + dy, centre.z + kWanderRaise);
    return SNpcAIFindGround(map, out);
}

}  // namespace

// Indexed by action kind, so the order must match SNpcAIActionType, and a new kind needs its
// processor at the same position. The first slot is null because having no action means having
// nothing to run.
void (SNpcAI::*const SNpcAI::m_ActionProcess[npc_ai_act_num])() = {
    nullptr,
    &SNpcAI::ProcessActionRun,
    &SNpcAI::ProcessActionFollow,
    &SNpcAI::ProcessActionFollowAtk,
    &SNpcAI::ProcessActionKeepAway,
    &SNpcAI::ProcessActionFocusTarget,
    &SNpcAI::ProcessActionRunForHelp,
    &SNpcAI::ProcessActionCastSkill,
    &SNpcAI::ProcessActionPatrol,
    &SNpcAI::ProcessActionRunAroundSpawn,
};

int SNpcAI::IsDoAction(int kind) const {
    return kind >= 0 && kind < int(npc_ai_act_num) && uint32_t(kind) == m_Action ? 1 : 0;
}

// Clears the action together with its parameters, limits and target, but leaves m_Patrol alone,
// which is what lets PatrolResume pick up the path later. It does not halt the NPC; callers that
// want it to stand call StopRun themselves.
void SNpcAI::StopCurAction() {
    // The run type is dropped only when an action was really active and the config does not ask to
    // keep it.
    if (m_Action != npc_ai_act_none && (m_Cfgs & kAICfgKeepRunTypeAction) == 0) m_RunType = npc_run_none;
    m_Action = npc_ai_act_none;
    m_ActDelay = 0;
    m_ActParam = SActionParam{};
    m_ActTimeLimit = kNone;
    m_ActReachDist = kNone;
    if (SNpc* npc = GetNpc()) npc->SetTarget(-1);
    // Focusing is the default state between actions. Actions that must not focus clear this flag
    // after BeginAction, since clearing it earlier would be undone here.
    m_Cfgs |= kAICfgFocusTarget;
}

// A non-null result also proves that the NPC itself exists, is alive and is not being destroyed;
// the processors rely on this when they use npc without a check of their own.
SNpc* SNpcAI::GetCurActionTarget() const {
    SNpc* npc = GetNpc();
    return m_Action != npc_ai_act_none && Usable(npc) ? npc->GetTargetNpc() : nullptr;
}

// Ignored while no action is active, so it has to be called after BeginAction, which also wipes
// the previous target.
void SNpcAI::SetCurActionTarget(SNpc* target) {
    SNpc* npc = GetNpc();
    if (m_Action != npc_ai_act_none && npc != nullptr && !npc->IsDestroyPending()) npc->SetTargetNpc(target);
}

void SNpcAI::ActionStand() {
    StopCurAction();
    if (SNpc* npc = GetNpc()) npc->StopRun(1);
}

void SNpcAI::ForceStand() {
    SNpc* npc = GetNpc();
    if (npc == nullptr) return;
    if (npc->GetAction().IsRunning())
        npc->StopRun(1);
    else
        npc->GetAction().ForceStand();
}

// All checks come before StopCurAction, so a refused start returns null and leaves the running
// action untouched. On success the parameters are blank and the limits are off; callers fill them
// in afterwards.
SNpc* SNpcAI::BeginAction(SNpcAIActionType kind, bool needMap) {
    SNpc* npc = GetNpc();
    if (!Usable(npc) || (needMap && npc->GetMap() == nullptr)) return nullptr;
    StopCurAction();
    m_Action = kind;
    m_ActStartTime = SGetMilliSecondes();
    return npc;
}

// Fails without a map. The move order given here is carried on by ProcessActionRun, which ends the
// action once m_Move.kind is back to none.
void SNpcAI::ActionRunTo(int x, int y, int z, int, int, int runType) {
    if (BeginAction(npc_ai_act_run, true) == nullptr) return;
    MoveTo(SLogicVector(x, y, z), 2, npc_ai_move_direct, SNpcActRunType(runType), 0, 0);
}

int SNpcAI::ActionRuntoSpawnPos(int) {
    SNpc* npc = GetNpc();
    SLogicVectorBase pos;
    if (npc == nullptr || !npc->GetRunableSpawnPos(pos)) return 0;
    ActionRunTo(pos.x, pos.y, pos.z, 0, 0, npc_run_run);
    return 1;
}

// The range is the full width of a square around the centre, not a radius: 400 shifts x and y by
// up to about 200 either way. If no ground is found there, no move is ordered.
void SNpcAI::Wander(const SLogicVectorBase& centre, int range, SNpcActRunType runType) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr) return;
    SLogicVector p;
    if (WanderPoint(*npc->GetMap(), centre, Rand(range) - range / 2, Rand(range) - range / 2, p))
        MoveTo(p, 2, npc_ai_move_direct, runType, 0, 0);
}

// A single walk around the current position. It cancels the current action but starts none, so
// nothing repeats it, unlike ActionRandRunAroundSpawn.
void SNpcAI::RandRun(int range) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr) return;
    StopCurAction();
    Wander(npc->GetPos(), range, npc_run_walk);
}

void SNpcAI::RunAroundSpawn(int range) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr) return;
    StopCurAction();
    Wander(npc->GetSpawnPos(), range, npc_run_walk);
}

// Stores range and run type so that ProcessActionRunAroundSpawn can order further legs. The first
// leg is ordered here and is always a walk.
void SNpcAI::ActionRandRunAroundSpawn(int range, int runType) {
    SNpc* npc = BeginAction(npc_ai_act_runaroundspawn, true);
    if (npc == nullptr) return;
    m_ActParam.runAroundSpawn.range = range;
    m_ActParam.runAroundSpawn.runType = runType;
    Wander(npc->GetSpawnPos(), range, npc_run_walk);
}

void SNpcAI::ActionFollow(SNpc* target) {
    if (target == nullptr || BeginAction(npc_ai_act_follow, false) == nullptr) return;
    SetCurActionTarget(target);
}

// Has no end distance of its own: distance only sets how each retreat is ordered. To end it by
// distance, set SetActionReachDistLmt after this call.
void SNpcAI::ActionKeepawayFrom(SNpc* target, int distance) {
    if (target == nullptr || BeginAction(npc_ai_act_keepaway, false) == nullptr) return;
    m_ActParam.keepAway.distance = distance;
    SetCurActionTarget(target);
    m_Cfgs &= ~kAICfgFocusTarget;
}

void SNpcAI::ActionFocusTarget(SNpc* target, int giveUpDistance, int delayMs, int, int fightIdle,
                               int keepDistance) {
    SNpc* npc = GetNpc();
    if (target == nullptr || npc == nullptr) return;
    // The distance to hold is measured between centres, so both collision radii are added. A
    // keepDistance of -1 selects twice the target's run distance. For radii 30 and 40 and a
    // keepDistance of 100 the result is 170.
    const int32_t keep =
        target->GetCollideR() + npc->GetCollideR() + (keepDistance != -1 ? keepDistance : 2 * target->GetRunDist(1, 0));
    if (BeginAction(npc_ai_act_focustarget, false) == nullptr) return;
    SFocusTargetParam& p = m_ActParam.focus;
    p.giveUp = giveUpDistance;
    p.keep = keep;
    p.fightIdle = uint32_t(fightIdle);
    p.dir = npc_dir_auto;
    // Turns milliseconds into steps of one action frame. At 20 frames per second a frame is 50 ms,
    // so 120 ms gives 2 steps; 30 ms would give 0 and is raised to 1 so that a requested delay
    // never vanishes.
    p.startDelay = delayMs / (1000 / GetActFPS());
    if (p.startDelay == 0 && delayMs != 0) p.startDelay = 1;
    p.side = npc->GetIndex() % 2;
    if (npc->GetAction().IsFree() != 0) npc->TurnTo(target->GetPos(), 0, 1);
    SetCurActionTarget(target);
    // Without a delay the first step is taken at once instead of waiting for the next think step.
    if (p.startDelay == 0) ProcessActionFocusTarget();
}

// A threat of -1 means "use my own threat towards the enemy", which must then be at least 1. Other
// negative values are refused, while an explicit 0 is accepted. Returns 1 only if the action
// started.
int SNpcAI::ActionRunForHelp(SNpc* enemy, SNpc* helper, int threat) {
    if (enemy == nullptr || helper == nullptr) return 0;
    if (threat == -1) {
        threat = GetNpcThreat(enemy);
        if (threat < 1) return 0;
    } else if (threat < 0) {
        return 0;
    }
    if (BeginAction(npc_ai_act_runforhelp, false) == nullptr) return 0;
    // The enemy is kept as id plus index, not as a pointer, because it may be gone before the
    // helper is reached; the pair is validated again at each step.
    m_ActParam.runForHelp.enemyId = enemy->GetId();
    m_ActParam.runForHelp.enemyIndex = enemy->GetIndex();
    m_ActParam.runForHelp.threat = threat;
    SetCurActionTarget(helper);
    m_Cfgs &= ~kAICfgFocusTarget;
    return 1;
}

bool SNpcAI::IsNpcHaveSkill(unsigned skillId) const {
    SNpc* npc = GetNpc();
    return npc != nullptr && skillId >= 1 && skillId <= kMaxSkillId &&
           npc->GetSkillList().FindSameSubSkill(skillId) != nullptr;
}

// Skill ownership and cost are tested before BeginAction, so a cast that cannot be made does not
// cancel what the NPC is doing. The cast is then tried immediately, and if it fails the action is
// already over on return.
void SNpcAI::ActionCastSkill(SNpc* target, unsigned skillId, unsigned exact, int percent) {
    SNpc* npc = GetNpc();
    if (target == nullptr || !IsNpcHaveSkill(skillId) || !Usable(npc)) return;
    SSkill* skill = npc->GetSkillList().FindSkill(skillId);
    if (skill == nullptr || skill->Cost(npc->GetIndex(), 1) == 0) return;
    if (BeginAction(npc_ai_act_castskill, false) == nullptr) return;
    m_ActParam.castSkill.skillId = skillId;
    m_ActParam.castSkill.exact = exact;
    m_ActParam.castSkill.percent = percent;
    SetCurActionTarget(target);
    ProcessActionCastSkill();
}

// The path must belong to the NPC's map template and have at least two points, otherwise the
// current action continues. With nearest set, startIndex is ignored; an index outside the path
// falls back to point 0.
void SNpcAI::ActionPatrol(unsigned pathId, unsigned nearest, int startIndex, int moveMode, int speed) {
    SNpc* npc = GetNpc();
    if (!Usable(npc) || npc->GetMap() == nullptr) return;
    const SMapPathSetQueryer path(pathId);
    const int32_t count = path.GetInt(path_point_num);
    if (!path.IsValid() || uint32_t(path.GetInt(path_map_id)) != npc->GetMapTemplateId() || count < 2) return;
    int32_t start = nearest != 0 ? path.FindNearestPointIdx(npc->GetPos()) : startIndex;
    if (start < 0 || start >= count) start = 0;
    // The result needs no check, as the same conditions were tested above. It must precede
    // ForceChgRunType, because stopping the old action can reset the run type.
    BeginAction(npc_ai_act_patrol, true);
    uint32_t kind = npc_ai_move_none;
    int32_t param = speed;
    switch (moveMode) {
        case 0:
            ForceChgRunType(npc_run_walk, 1, 1);
            kind = npc_ai_move_direct;
            break;
        case 1:
            kind = npc_ai_move_direct;
            break;
        case 2:
            kind = npc_ai_move_fly;
            // For flying, the stored value is a twentieth of the given speed: 200 becomes 10.
            param = speed / 20;
            break;
        default:
            break;
    }
    m_Patrol.pathId = pathId;
    m_Patrol.pointIdx = uint32_t(start);
    m_Patrol.moveKind = kind;
    m_Patrol.speed = uint32_t(param);
    m_Cfgs &= ~kAICfgFocusTarget;
    ProcessActionPatrol();
}

// Halts the NPC even when it is not patrolling, but clears the action only if that is a patrol, so
// another behaviour is not cancelled.
void SNpcAI::PatrolStop() {
    if (SNpc* npc = GetNpc()) npc->StopRun(0);
    if (m_Action == npc_ai_act_patrol) StopCurAction();
}

// Continues at the stored point in move mode 0, that is walking, and does nothing if a patrol is
// already active.
void SNpcAI::PatrolResume() {
    if (m_Action == npc_ai_act_patrol) return;
    // Saved because ActionPatrol runs a patrol step straight away, and reaching a point in it can
    // change the direction.
    const uint32_t dir = m_Patrol.dir;
    ActionPatrol(m_Patrol.pathId, 0, int(m_Patrol.pointIdx), 0, 0);
    m_Patrol.dir = dir;
}

// Counts from the start of the action, not from this call. Set it after starting the action, since
// every start clears it.
void SNpcAI::SetActionLmtTime(int ms) {
    m_ActTimeLimit = uint32_t(ms);
}

void SNpcAI::SetActionReachDistLmt(int distance) {
    m_ActReachDist = uint32_t(distance);
}

// True when the NPC is at or beyond the limit distance from pos, so this is a "too far" test and
// not an arrival test. With a limit of 500, a distance of 499 gives false and 500 gives true.
bool SNpcAI::IsActionReachPoint(const SLogicVectorBase& pos) const {
    const SNpc* npc = GetNpc();
    if (m_Action == npc_ai_act_none || m_ActReachDist == kNone || npc == nullptr) return false;
    return SNpcAIPlaneDist2(npc->GetPos(), pos) >= int64_t(m_ActReachDist) * m_ActReachDist;
}

bool SNpcAI::IsCurActionTimeOut() const {
    return m_Action != npc_ai_act_none && m_ActTimeLimit != kNone &&
           SGetMilliSecondes() - m_ActStartTime >= m_ActTimeLimit;
}

// In flags, bit 1 means aim without scatter and bit 2 means aim at the target; without bit 2 a
// directional skill uses the NPC's own facing plus dirOffset. Returns 1 only if the cast was
// started.
int SNpcAI::CastSkillTo(unsigned skillId, SNpc* target, int flags, int dirOffset, int percent) {
    SNpc* npc = GetNpc();
    if (target == nullptr || skillId < 1 || skillId > kMaxSkillId || !Usable(npc)) return 0;
    SSkill* skill = npc->GetSkillList().FindSkill(skillId);
    if (skill == nullptr || skill->Cost(npc->GetIndex(), 1) == 0 || !npc->CanActSkill(skillId)) return 0;
    // The meaning of the three values depends on the skill: -1 and an index for a target, -2 and
    // an angle for a direction, or x, y and z for a position. A skill that needs none of these
    // gets zeros.
    int p1 = 0, p2 = 0, p3 = 0;
    if (skill->NeedTarget()) {
        p1 = -1;
        p2 = target->GetIndex();
    } else if (skill->NeedDir()) {
        int32_t dir = (flags & 2) != 0 ? g_MathUtility.RotByZAxis(target->GetPosX() - npc->GetPosX(),
                                                                  target->GetPosY() - npc->GetPosY())
                                       : int32_t(npc->GetDir()) + dirOffset;
        // A full turn is 65536, so the scatter reaches up to about 45 degrees to either side.
        if ((flags & 1) == 0) dir += RandPercent(50) != 0 ? Rand(kDirRandom) : -Rand(kDirRandom);
        p1 = -2;
        // The mask wraps the angle into 0 to 65535, negative values included: -100 becomes 65436.
        p2 = int32_t(uint32_t(dir) & 0xFFFF);
    } else if (skill->NeedPos()) {
        SLogicVector pos(target->GetPos());
        if ((flags & 1) == 0) {
            const int32_t r = target->GetCollideR();
            // A higher percent lands closer to the target. With radius 50 and percent 40 the
            // offset runs from 60 to about 120 units; at 100 it is zero.
            pos.ExtendByAngle(Rand(65535), (2 * r + Rand(2 * r)) * (100 - percent) / 100);
        }
        p1 = pos.x;
        p2 = pos.y;
        p3 = pos.z;
    }
    // CanCast reports success as 0, as does ForceCastSkill below, whose result is therefore
    // inverted for the caller.
    if (npc->GetSkillList().CanCast(skillId, p1, p2, p3, kCastCheckAll, nullptr, nullptr) != 0) return 0;
    npc->ResetSkillTarget(target->GetIndex());
    return npc->GetAction().ForceCastSkill(skillId, p1, p2, p3, 1) == 0 ? 1 : 0;
}

int SNpcAI::DoFightFunny(int minDist, int maxDist, SNpc* target) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || !npc->GetAction().CanActSpecial(0)) return 0;
    const SNpcMotionActor motion(npc->GetIndex());
    if (motion.GetActData(kFunnyActs[0]) == nullptr && motion.GetActData(kFunnyActs[1]) == nullptr) return 0;
    if (target != nullptr) {
        const int64_t d2 = SNpcAIPlaneDist2(npc->GetPos(), target->GetPos());
        // The minimum has 30 units of tolerance: for 200, only a target nearer than 170 prevents
        // the act. A bound of 0 or less is not tested.
        if (minDist > 0 && d2 < int64_t(minDist - 30) * (minDist - 30)) return 0;
        if (maxDist > 0 && d2 > int64_t(maxDist) * maxDist) return 0;
    }
    npc->StartSpecial(kFunnyActs[RandPercent(50) != 0 ? 0 : 1], 0, 1, 1, 1, 0, -1, 1, 0, 1);
    return 1;
}

void SNpcAI::ProcessActionRun() {
    if (!Usable(GetNpc()) || m_Move.kind == npc_ai_move_none) {
        StopCurAction();
        return;
    }
    ActiveMove();
}

// Ends when the target is lost, reaches the distance limit or is more than kFollowLimit away.
// Touching the target only halts the NPC; the action stays active, so it sets off again when the
// target moves on.
void SNpcAI::ProcessActionFollow() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    if (target != nullptr && !IsActionReachPoint(target->GetPos())) {
        const int64_t d2 = SNpcAIPlaneDist2(npc->GetPos(), target->GetPos());
        if (d2 <= kFollowLimit * kFollowLimit) {
            const int64_t touch = target->GetCollideR() + npc->GetCollideR();
            if (d2 <= touch * touch)
                npc->StopRun(1);
            else
                RunFace(target, int(touch), 0, 0);
            m_ActDelay = kFocusDelay;
            return;
        }
    }
    if (npc != nullptr) npc->StopRun(1);
    StopCurAction();
}

void SNpcAI::ProcessActionKeepAway() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    if (target == nullptr) {
        StopCurAction();
    } else if (IsActionReachPoint(target->GetPos())) {
        npc->StopRun(1);
        StopCurAction();
    } else if (npc->GetAction().IsFree() != 0) {
        // A new retreat is ordered only when the NPC is free, so one in progress is not restarted
        // at each step.
        RunAway(target, m_ActParam.keepAway.distance);
    }
}

void SNpcAI::ProcessActionFocusTarget() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    SFocusTargetParam& p = m_ActParam.focus;
    // With no target the distance is a mere placeholder; the null test comes first in the
    // condition below, so the target is not dereferenced.
    const int64_t d2 = target != nullptr ? SNpcAIPlaneDist2(npc->GetPos(), target->GetPos()) : 0;
    if (target == nullptr || IsActionReachPoint(target->GetPos()) || d2 > int64_t(p.giveUp) * p.giveUp ||
        IsCurActionTimeOut()) {
        StopCurAction();
        return;
    }
    if (p.startDelay > 0) {
        --p.startDelay;
        // During the delay the NPC waits only while the target is outside the keep distance. A
        // target that comes closer cancels the remaining delay, and the NPC reacts in this same
        // step.
        if (d2 > int64_t(p.keep) * p.keep) return;
        p.startDelay = 0;
    }
    // Busy means not free to take a new doing: a special action past its free frame is free.
    const SNpcAction& act = npc->GetAction();
    if (act.IsFree() == 0) return;
    if (act.GetDoing() == npc_doing_special) {
        RunAway(target, p.keep);
        return;
    }
    if (act.GetDoing() != npc_doing_stand) return;
    if (p.fightIdle != 0) {
        const int32_t relax = int32_t(npc->GetStand2RelaxTime(npc->IsFightState() ? 1 : 0));
        // The taunt needs two thirds of the relax time spent standing, so 60 frames out of 90, and
        // then a random draw. DoFightFunny must stay last, because it starts the act when it
        // succeeds.
        if (act.GetStandFrames() >= relax * 2 / 3 && RandPercent(70) == 0 &&
            DoFightFunny(p.keep, 0, target) != 0)
            return;
    }
    // Breaks up constant circling: within its first 40 standing frames the NPC may pause for a
    // random while. After that it always moves.
    if (act.GetStandFrames() <= 40 && RandPercent(40) != 0) {
        m_ActDelay = 2 + Rand(5);
        return;
    }
    RunAround(target, p.dir, 0, p.keep, kFocusFar, kFocusDelay);
}

// Runs until it is within both radii plus kHelperSlack, for example 40 + 50 + 150 = 240, then
// passes the threat to the helper's AI once and ends. If the helper or enemy is no longer valid,
// it ends without passing anything on.
void SNpcAI::ProcessActionRunForHelp() {
    SNpc* npc = GetNpc();
    SNpc* helper = GetCurActionTarget();
    const SRunForHelpParam p = m_ActParam.runForHelp;
    const SNpcValidater enemy(p.enemyId, p.enemyIndex);
    if (helper != nullptr && npc != nullptr && enemy.IsValidToNpc(npc->GetIndex())) {
        const int64_t reach = npc->GetCollideR() + helper->GetCollideR() + kHelperSlack;
        if (SNpcAIPlaneDist2(npc->GetPos(), helper->GetPos()) > reach * reach) {
            RunFace(helper, int(reach), 0, 0);
            return;
        }
        helper->GetAICtrl().OnRecvThreat(npc, enemy.Get(), p.threat);
    }
    StopCurAction();
}

// Works in two phases. The first step tries the cast and ends the action if it fails; later steps
// wait while that skill is still the current one and not done. Losing the target ends the action
// in either phase.
void SNpcAI::ProcessActionCastSkill() {
    SNpc* npc = GetNpc();
    SNpc* target = GetCurActionTarget();
    SCastSkillParam& p = m_ActParam.castSkill;
    if (target != nullptr) {
        if (p.started == 0) {
            if (npc->CanActSkill(p.skillId) &&
                CastSkillTo(p.skillId, target, p.exact != 0 ? 3 : 2, 0, p.percent) != 0) {
                p.started = 1;
                return;
            }
        } else if (npc->GetAction().GetCurCastingSkill() == p.skillId && !npc->GetAction().IsCurSkillDone()) {
            return;
        }
    }
    StopCurAction();
}

void SNpcAI::ProcessActionPatrol() {
    SNpc* npc = GetNpc();
    const SMapPathSetQueryer path(m_Patrol.pathId);
    const int32_t count = path.GetInt(path_point_num);
    const int32_t idx = int32_t(m_Patrol.pointIdx);
    // Everything is checked again at each step, because m_Patrol outlives the action and the NPC's
    // state or map may have changed since the start.
    if (!Usable(npc) || npc->GetMap() == nullptr || !path.IsValid() ||
        uint32_t(path.GetInt(path_map_id)) != npc->GetMapTemplateId() || count < 2 || idx >= count) {
        PatrolStop();
        return;
    }
    // Negative coordinates mark a point without a known position; the move order below is then
    // skipped.
    SLogicVectorBase pos{-1, -1, -1};
    if (!path.GetPointPos(idx, pos)) pos = {-1, -1, -1};
    if (SNpcAIPlaneDist2(npc->GetPos(), pos) < kPatrolReach2) {
        ReachPatrolPoint(idx);
        // ReachPatrolPoint has advanced pointIdx, so the position must be read again or the NPC
        // would be sent back to the point it just reached.
        if (!path.GetPointPos(int32_t(m_Patrol.pointIdx), pos)) pos = {-1, -1, -1};
        // The point's special action or the reach callback may have ended the patrol; ordering a
        // move now would override what replaced it.
        if (m_Action != npc_ai_act_patrol) return;
    }
    if (pos.x >= 0 && pos.y >= 0 && pos.z >= 0 &&
        !(m_Patrol.moveKind == npc_ai_move_fly && npc->GetAction().GetDoing() == npc_doing_fly))
        MoveTo(SLogicVector(pos), 2, SNpcAIMoveType(m_Patrol.moveKind), npc_run_run, int(m_Patrol.speed), 1);
    ActiveMove();
}

void SNpcAI::ReachPatrolPoint(int32_t idx) {
    SNpc* npc = GetNpc();
    const SMapPathSetQueryer path(m_Patrol.pathId);
    int32_t ops = path.GetInt(PointCol(idx, 1));
    int32_t act = path.GetInt(PointCol(idx, 2));
    // The default bit replaces the point's own bits and action with the path-wide ones. The skip
    // bit is tested only afterwards, so it also works when it comes from the path.
    if (ops != 0 && (ops & kPointOpDefault) != 0) {
        ops = path.GetInt(path_pointop_type);
        act = path.GetInt(path_pointop_param0);
    }
    if (ops != 0 && (ops & kPointOpSkip) == 0) {
        if ((ops & kPointOpTurn) != 0) npc->Turn(path.GetPointDir(idx), 1, 0, 1, 0);
        const int32_t duration = path.GetInt(path_pointop_param1);
        if ((ops & kPointOpSpecial) != 0 && act != 0 && duration != 0 &&
            npc->GetAction().GetDoing() != npc_doing_special && npc->GetAction().CanActSpecial(act)) {
            // The patrol ends here, but pointIdx is still advanced below, so PatrolResume heads
            // for the next point instead of repeating this one.
            PatrolStop();
            npc->StartSpecial(act, 0, 1, duration, 1, 0, -1, 1, 0, 1);
        }
    }
    // Called before pointIdx is advanced, so during the callback m_Patrol still names the point
    // just reached.
    OnReachPathPt(m_Patrol.pathId, uint32_t(path.GetInt(PointCol(idx, 0))), idx);
    const int32_t count = path.GetInt(path_point_num);
    int32_t next = idx;
    // With four points, type 0 loops 0 1 2 3 0 and type 1 goes back and forth 0 1 2 3 2 1 0. Other
    // types stay on the same point. Type 1 needs at least two points to remain in range, which the
    // patrol step checks beforehand.
    switch (path.GetInt(path_end_type)) {
        case 0:
            next = idx + 1 < count ? idx + 1 : 0;
            break;
        case 1:
            if (m_Patrol.dir == 0 && idx + 1 >= count) m_Patrol.dir = 1;
            if (m_Patrol.dir == 1 && idx <= 0) m_Patrol.dir = 0;
            next = m_Patrol.dir == 0 ? idx + 1 : idx - 1;
            break;
        default:
            break;
    }
    m_Patrol.pointIdx = uint32_t(next);
}

// Orders a new leg whenever the NPC is not running, so a leg that found no ground is simply tried
// again with another random point. Without a time limit it goes on until something else stops the
// action.
void SNpcAI::ProcessActionRunAroundSpawn() {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr) return;
    if (IsCurActionTimeOut()) {
        StopCurAction();
        return;
    }
    if (!npc->GetAction().IsRunning())
        Wander(npc->GetSpawnPos(), m_ActParam.runAroundSpawn.range,
               SNpcActRunType(m_ActParam.runAroundSpawn.runType));
}
