// The action machine's moves: runs and walks with their direction acts and run-stop acts,
// the check of a client's reported position, jumps of up to three levels and the three
// kinds of dodge.
#include <cstdlib>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "npc/zor_npcaction.h"
#include "npc/zor_npcclientaction.h"
#include "npc/zor_npcturn.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"

namespace {

// Directions count 65536 units to a full circle, as the modulo in OnRun shows, so this is 180
// degrees and the quarter turn is 90.
constexpr int32_t kHalfTurn = 32768;
constexpr int32_t kQuarterTurn = 16384;
// About 30 degrees either side of facing. SideOf tests this one with < and the back cone with <=,
// so on whole numbers both cones are equally wide: 5461 is inside, 5462 is outside.
constexpr int32_t kForwardCone = 5462;
constexpr int32_t kBackCone = 5461;
// 112.5 degrees. A side move whose act is missing counts as backward beyond this angle and as
// forward up to it.
constexpr int32_t kBackSide = 20480;
constexpr int32_t kClientRunSteps = 3;
constexpr int32_t kNoAct = int32_t(kNpcNoAct);
// Compared with a squared distance: 3 and 2 units off on the two axes gives 13 and has arrived, 4
// and 0 gives 16 and has not.
constexpr int64_t kArrived2 = 15;
constexpr int32_t kFastStep = 1024;
constexpr uint32_t kDirSyncMs = 500;
// The most a body may turn into a borrowed stop act: 45 degrees for a player body, about 60 for
// the others.
constexpr int32_t kPlayerStopTurn = 8192;
constexpr int32_t kNpcStopTurn = 10922;
constexpr int32_t kJumpNear = 8;
constexpr int32_t kJumpProbe = 400;
constexpr int32_t kJumpDirCone = 800;
// Asks DoJump for the level after the current one. It has to fit the low byte, since the level and
// flags share one parameter.
constexpr int32_t kNextLevel = 255;
// The act of level 1; level n plays this base + n - 1, for both the plain and the fight set.
constexpr int32_t kActJump1 = 30;
constexpr int32_t kActFightJump1 = 33;
constexpr int32_t kMaxLandDodge = 3;
constexpr uint32_t kJumpSeek = 1;

// Run acts (forward, back, side 2, side 3) by state.
constexpr int32_t kWalkActs[4] = {39, 40, 54, 55};
// The column is the side index from SideOf, so the order of the four acts must match across all
// these tables.
constexpr int32_t kFightWalkActs[4] = {183, 184, 181, 182};
constexpr int32_t kRunActs[4] = {3, 4, 48, 49};
constexpr int32_t kFightRunActs[4] = {7, 8, 50, 51};
constexpr int32_t kHurtRunActs[4] = {11, 12, 52, 53};
// Run-stop acts: the base of each set, by side.
constexpr int32_t kStopPlain = 139;
constexpr int32_t kStopFight = 143;
// The act is base + side, so a backward stop while hurt is 147 + 1 = 148.
constexpr int32_t kStopHurt = 147;
// Dodge acts by direction for normal, land and forced dodges, and the three by distance type.
constexpr int32_t g_NormalDodgAct[4] = {44, 45, 46, 47};
constexpr int32_t g_LandDodgAct[4] = {136, 38, 41, 42};
constexpr int32_t g_ForceDodgAct[4] = {162, 163, 164, 165};
// Indexed by distance type and then direction. DoDodge checks both ranges before it reads here.
constexpr const int32_t* kDodgeActs[3] = {g_NormalDodgAct, g_LandDodgAct, g_ForceDodgAct};

// The side index (0 forward, 1 back, 2 and 3 the sides) of a move in dir against facing.
int32_t SideOf(int32_t dir, int32_t facing) {
    // The forward and back cones are tested first, so the half-circle test below settles just the
    // moves that are clearly sideways.
    if (SNpcFoldedTurn(dir, facing) < kForwardCone) return 0;
    const int32_t back = facing + kHalfTurn >= 65536 ? facing - 32767 : facing + kHalfTurn;
    if (SNpcFoldedTurn(dir, back) <= kBackCone) return 1;
    const int32_t f = facing < 32769 ? facing + kHalfTurn : facing - kHalfTurn;
    if (dir == facing || dir == f) return 3;
    // Side 3 is the half circle of rising angle from facing to its opposite. For a facing of 40000
    // that arc runs past 65535 to 7232, so a direction belongs to it when it passes either bound,
    // hence the "or"; for a facing of 0 it must pass both, and 16384 gives 3 while 49152 gives 2.
    const bool three = facing < kHalfTurn ? dir >= facing && f >= dir : dir >= facing || f >= dir;
    return three ? 3 : 2;
}

// Sine and cosine are scaled by 65536, which the shift takes out again. The product needs 64 bits:
// a full cosine times a distance of 32768 already exceeds a signed 32-bit value.
SLogicVectorBase DirVelocity(int32_t dir, int64_t dist) {
    return {int32_t((int64_t(g_MathUtility.AngleCos(dir)) * dist) >> 16),
            int32_t((int64_t(g_MathUtility.AngleSin(dir)) * dist) >> 16), 0};
}

// The coordinates are widened before they are subtracted, because a run goal may lie far from the
// body and the difference or its square would overflow 32 bits.
int64_t Horizontal2(const SLogicVectorBase& a, int32_t x, int32_t y) {
    const int64_t dx = int64_t(x) - a.x, dy = int64_t(y) - a.y;
    return dx * dx + dy * dy;
}

// Null without an actor; the callers also test for null before they ask the skill anything.
const SSkill* CastSkill(SNpc* npc, int32_t id) {
    return npc != nullptr ? npc->GetSkillList().FindSkill(uint32_t(id)) : nullptr;
}

}  // namespace

// ---- runs

int32_t SNpcAction::ForceRun(int32_t x, int32_t y, int32_t runType, uint32_t flags) {
    return Force(npc_doing_run, x, y, runType, int32_t(flags), [this] { return DoRun(); });
}

// Takes its parameters from m_Req in the order ForceRun passes them. A running cast or special may
// absorb the goal through a merge and stay the current doing; otherwise the run starts once m_Free
// is set.
int32_t SNpcAction::DoRun() {
    if (m_PosLockSteps > 0) return 0;
    SNpc* npc = Owner();
    if (npc == nullptr) return 0;
    const int32_t x = m_Req.p[0], y = m_Req.p[1], type = m_Req.p[2], flags = m_Req.p[3];
    const int32_t dist = type == npc_run_walk ? npc->GetWalkDist(1, 0) : npc->GetRunDist(1, 0);
    if (dist < 1 || npc->GetMap() == nullptr) return 1;
    if (!CanActRun()) return 0;
    if (m_Cur.kind == npc_doing_cast) {
        if (RunChkMergeCast(x, y) != 0) return 0;
        // Getting through the interrupt check does not start the run by itself: m_Free is read
        // again below, after the cast and special checks have had their say.
        if (m_Free == 0 && ChkSkillActionInterrupt(1) == 0) return 0;
    }
    if (m_Cur.kind == npc_doing_special && RunChkMergeSpecial(x, y, type) != 0) return 0;
    if (m_Free == 0) return 1;
    ChgDoing(npc_doing_run, 1, x, y, type, flags);
    // Cleared before DoLandMove, which fills m_State.land; clearing it afterwards would wipe the
    // goal and the pending broadcast.
    m_State = SDoingState{};
    const int32_t runAct = type == npc_run_walk ? kWalkActs[0] : kRunActs[0];
    // Flag 3 makes DoLandMove turn the body into the move unless it goes backward; flag 2, for an
    // act that can be mixed, leaves the facing as it is.
    const int32_t actFlag = HasAct(runAct) && m_Motion.IsActCanMix(runAct) != 0 ? 2 : 3;
    // Zero means the goal is practically underfoot, so the run that was just entered ends in
    // standing.
    if (DoLandMove(x, y, 0, actFlag, type, m_State.land, 1, flags & 0xFF) == 0) DoStand();
    return 1;
}

// A free actor passes at once. A busy one needs a skill that can be cast while running or
// interrupted by a run, or a flag bit in the third parameter of its doing.
bool SNpcAction::CanActRun() const {
    SNpc* npc = Owner();
    if (npc == nullptr || !npc->CanMove()) return false;
    if (m_Free != 0) return true;
    switch (m_Cur.kind) {
        case npc_doing_cast: {
            const SSkill* skill = CastSkill(npc, m_Cur.p[0]);
            return skill != nullptr && (skill->CanRunCast() || skill->CanRunInterrupt());
        }
        case npc_doing_special:
            // Bit 16 of the special's third parameter lets a run in. ForceSpecial stores 0 there,
            // so a special it started has to wait for m_Free.
            return (m_Cur.p[2] >> 16 & 1) != 0;
        case 8:
            return (m_Cur.p[2] & 1) != 0;
        default:
            return false;
    }
}

// Returns the run type, not an act number, and gives the chosen side through the reference. With
// npc_dir_auto the side is worked out from the facing; any other value must be 0 to 3, as it
// indexes the act tables.
int32_t SNpcAction::GetRunAct(int32_t runType, int32_t dir, int32_t& side) const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return runType;
    const int32_t facing = int32_t(npc->GetDir());
    const int32_t d = SNpcFoldedTurn(dir, facing);
    if (side == npc_dir_auto) side = SideOf(dir, facing);
    const bool fight = npc->IsFightState();
    const int32_t* acts = nullptr;
    // A side act the figure lacks falls back to forward, or back when the move is more behind.
    auto sideFallback = [&] {
        // A side move at 21000 units from facing falls back to the back act, one at 19000 to the
        // forward act.
        if (side >= 2 && !HasAct(acts[side])) side = d > kBackSide ? 1 : 0;
    };
    if (runType == npc_run_walk) {
        acts = fight ? kFightWalkActs : kWalkActs;
        sideFallback();
        // Without a forward walk act the walk becomes a run, and the next block then picks the run
        // set. This has to come before that block.
        if (side == 0 && !HasAct(acts[0])) runType = npc_run_run;
    }
    if (runType == npc_run_run) {
        const bool hurt = npc->IsHurtState();
        // The hurt set needs both the hurt and the fight state, and a set is taken only if it has
        // the act for this side; the plain set is the last resort and is not checked here.
        acts = hurt && fight && HasAct(kHurtRunActs[side]) ? kHurtRunActs
               : fight && HasAct(kFightRunActs[side])      ? kFightRunActs
                                                           : kRunActs;
        sideFallback();
    }
    if (acts != nullptr && side == 1 && !HasAct(acts[1])) side = 0;
    return runType;
}

// Looks for the exact side in every set, from the most specific to the plain one, before it gives
// up the side. A hurt fighter moving to side 2 tries 149, 145 and 141. The second pass uses
// forward or back and sets missing, which tells OnRun that the body must turn to suit the act.
int32_t SNpcAction::GetRunToStandAct(int32_t dir, int32_t& side, int32_t& missing) const {
    const SNpc* npc = Owner();
    missing = 0;
    if (npc == nullptr) return kNoAct;
    const int32_t facing = int32_t(npc->GetDir());
    const bool fight = npc->IsFightState();
    const bool hurt = npc->IsHurtState();
    const int32_t sets[3] = {hurt && fight ? kStopHurt
                             : fight       ? kStopFight
                                           : kStopPlain,
                             fight ? kStopFight : kStopPlain, kStopPlain};
    side = SideOf(dir, facing);
    for (int32_t base : sets) {
        if (HasAct(base + side)) return base + side;
    }
    side = SNpcFoldedTurn(dir, facing) >= kBackSide + 1 ? 1 : 0;
    missing = 1;
    for (int32_t base : sets) {
        if (HasAct(base + side)) return base + side;
    }
    return kNoAct;
}

// Sets up a land move toward a goal in s and in the motion; OnLandMove then carries it on step by
// step. It returns 0 when the goal is too near, by which time the direction, run type and step of
// s are already written but the motion is untouched.
int32_t SNpcAction::DoLandMove(int32_t x, int32_t y, int32_t stepDist, int32_t actFlag, int32_t runType,
                               SLandMoveState& s, uint8_t pending, int32_t moveFlags) {
    SNpc* npc = Owner();
    if (npc == nullptr) return 0;
    const SLogicVectorBase pos = npc->GetPos();
    const int32_t dir = g_MathUtility.RotByZAxis(x - pos.x, y - pos.y);
    int32_t side = npc_dir_auto;
    s.runType = GetRunAct(runType, dir, side);
    // Uses the run type GetRunAct settled on, not the requested one, so a walk that became a run
    // also gets the run's distance.
    s.stepDist = stepDist != 0 ? stepDist : npc->GetRunDistDir(dir, s.runType, 1);
    s.dir = dir;
    s.moveFlags = moveFlags;
    s.blocked = 0;
    // The added one means a root of 2 or less counts as arrived: 2 + 1 = 3 is refused, 3 + 1 = 4
    // goes ahead.
    const int32_t remaining = g_MathUtility.Sqrt(Horizontal2(pos, x, y)) + 1;
    if (remaining <= 3) return 0;
    // The stride multiplies the distance of a step. A run sets it to 2, except for a fighter whose
    // step is 8 to 1023 or above 8191, who keeps the stride already in force.
    if (m_Cur.kind == npc_doing_run &&
        !(npc->IsFightState() && s.stepDist > 7 && (s.stepDist < 1024 || s.stepDist > 8191)))
        m_Stride = 2;
    // With a step of 600, a stride of 2 gives 1200 and sets the flag, while a stride of 1 does
    // not.
    const unsigned fast = s.stepDist * m_Stride > kFastStep ? 1 : 0;
    s.pending = actFlag != 0 ? pending : 0;
    // Matches neither 0 nor 1, so the first step that syncs the direction sends it at once, unless
    // the run broadcast of that same step has already recorded the value.
    s.backwards = 0xFF;
    s.lastSyncMs = SGetCoarseMilliSecondes();
    if (actFlag == 3 && side != 1) npc->Turn(dir, 0, 1, 1, 0);
    m_Motion.ChgLandEnv(DirVelocity(dir, int64_t(s.stepDist) * m_Stride), {}, remaining, fast);
    s.destX = x;
    s.destY = y;
    s.steps = 0;
    m_Motion.ResetBaseMove({x, y, 0});
    m_Motion.ForceEnvCtrl(1);
    return 1;
}

// Returns 1 while the move goes on and 0 once it has ended. The broadcast waits for the first step
// here, so DoLandMove merely marks it as pending.
int32_t SNpcAction::OnLandMove(bool broadcast, SLandMoveState& s, bool syncDir) {
    SNpc* npc = Owner();
    if (npc == nullptr) return 0;
    const uint8_t backwards = SNpcFoldedTurn(s.dir, int32_t(npc->GetDir())) > kQuarterTurn ? 1 : 0;
    if (broadcast && s.pending != 0) {
        npc->BroadcastRun({s.destX, s.destY, 0}, s.runType, s.moveFlags);
        s.pending = 0;
        s.backwards = backwards;
    }
    if (syncDir) {
        // The throttle reads the cheap clock on every step; a message sent takes the exact time.
        const uint32_t now = SGetCoarseMilliSecondes();
        // Sends the facing as soon as the move changes between forward and backward against it,
        // and otherwise at most about twice a second.
        if (backwards != s.backwards || now - s.lastSyncMs > kDirSyncMs) {
            npc->SyncDir(1, 0, SGetMilliSecondes());
            s.lastSyncMs = now;
        }
    }
    ++s.steps;
    const bool noAppend = m_Motion.IsNoAppend();
    const int64_t left2 = Horizontal2(npc->GetPos(), s.destX, s.destY);
    // A move that takes no appending ends when it is blocked or close enough to the goal; any
    // other ends when the motion itself reports a stop.
    if ((noAppend && (s.blocked != 0 || left2 <= kArrived2)) || (!noAppend && m_Motion.IsEnvStoped(0) != 0))
        return 0;
    // Every second step the velocity is computed anew, so a changed stride takes effect during the
    // move. A move without appending is also given the distance still left.
    if (s.steps % 2 == 0) {
        const int32_t step = s.stepDist != 0 ? s.stepDist : npc->GetRunDistDir(s.dir, s.runType, 1);
        const SLogicVectorBase vel = DirVelocity(s.dir, int64_t(step) * m_Stride);
        const unsigned fast = step > kFastStep ? 1 : 0;
        if (noAppend) {
            m_Motion.ChgLandEnv(vel, {}, g_MathUtility.Sqrt(left2), fast);
        } else {
            m_Motion.ModLandEnv(vel, {}, fast);
        }
    }
    // Not reached on the first step, nor on the step that ends the move.
    if (s.steps >= 2) npc->OnRunSuc();
    return 1;
}

// An unblocked run that ends plays a run-stop act as a special, which stands when the act is done.
// Walks, blocked runs and figures without a fitting act stand directly.
void SNpcAction::OnRun() {
    if (OnLandMove(true, m_State.land, true) != 0) return;
    SNpc* npc = Owner();
    if (npc != nullptr && m_State.land.runType == npc_run_run && m_State.land.blocked == 0) {
        const int32_t moveDir = m_State.land.dir;
        int32_t side = 0, missing = 0;
        const int32_t act = GetRunToStandAct(moveDir, side, missing);
        if (act != kNoAct && HasAct(act)) {
            const int32_t facing = int32_t(npc->GetDir());
            int32_t stopDir = facing;
            if (missing != 0) {
                // For a back act the body must face away from the move: a move toward 40000 gives
                // (40000 + 32768) % 65536 = 7232.
                stopDir = side == 0 ? moveDir : (moveDir + kHalfTurn) % 65536;
                const int32_t limit = npc->IsPlayerBody() ? kPlayerStopTurn : kNpcStopTurn;
                // A turn of 10000 units exceeds a player body's limit and goes through FixDir,
                // while another body makes it in full.
                if (SNpcFoldedTurn(stopDir, facing) > limit) stopDir = FixDir(facing, stopDir, limit);
            }
            ForceSpecial(act, 0, 0, 1, stopDir, 0, 1, 100, 1, 1);
            return;
        }
    }
    DoStand();
}

// A cast that merged a run and a special with a land move also hold a goal in m_State.land. The
// rest report where the actor stands, and a missing actor gives -1 on every axis.
SLogicVectorBase SNpcAction::GetRunCmdDest() const {
    if (IsRunning() || (m_Cur.kind == npc_doing_cast && m_State.skill.merged == 1) ||
        (m_Cur.kind == npc_doing_special && m_State.hasLandMove != 0))
        return {m_State.land.destX, m_State.land.destY, 0};
    const SNpc* npc = Owner();
    return npc != nullptr ? npc->GetPos() : SLogicVectorBase{-1, -1, -1};
}

// A nonzero pending means OnLandMove has not broadcast this goal yet.
void SNpcAction::GetRunSyncDlyState(uint32_t& pending, int32_t& x, int32_t& y) const {
    pending = m_State.land.pending;
    x = m_State.land.destX;
    y = m_State.land.destY;
}

// Moves the running body toward the client's point instead of rejecting it, by three run distances
// at most. With a run distance of 20, a point 100 away is pulled in to 60.
void SNpcAction::ChkClientRunPos(const SLogicVectorBase& clientPos) {
    SNpc* npc = Owner();
    if (npc == nullptr || !IsRunning()) return;
    const int32_t limit = kClientRunSteps * npc->GetRunDist(1, 0);
    const SLogicVectorBase pos = npc->GetPos();
    // Bound to the map before the distance, which overflowed for points far off it and so
    // let the body follow the client past the few run steps.
    const SMap* map = npc->GetMap();
    // Without a map the target is the body's own position, so PathTo finds no way and the body
    // stays put.
    SLogicVectorBase target = map != nullptr ? map->BoundToMap(clientPos) : pos;
    const int64_t dx = int64_t(target.x) - pos.x, dy = int64_t(target.y) - pos.y,
                  dz = int64_t(target.z) - pos.z;
    if (dx * dx + dy * dy + dz * dz > int64_t(limit) * limit) {
        SLogicVector dir{int32_t(dx), int32_t(dy), int32_t(dz)};
        dir.Normalize();
        SLogicVector far(pos);
        far.Extend(dir, limit);
        target = far;
    }
    SLogicVectorBase out;
    int32_t dir = 0;
    // PathTo has the last word, so obstacles may stop the body short of the target; if there is no
    // way at all it is placed where it already was.
    npc->MoveTo(PathTo(pos, target, limit, out, dir) != 0 ? out : pos, 1, 1);
}

// Gives the point reached within dist and the direction to it. It returns 0 when x and y do not
// change, even if the height does; dir then keeps the caller's value, so callers set it
// beforehand.
int32_t SNpcAction::PathTo(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t dist,
                           SLogicVectorBase& out, int32_t& dir) const {
    SNpc* npc = Owner();
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    out = from;
    if (map == nullptr || dist <= 0) return 0;
    // A client's run goal may lie anywhere: bound to the map, its way from here fits 32 bits.
    const SLogicVectorBase goal = map->BoundToMap(to);
    if (map->GetGeometry().HasNavigation()) {
        const int32_t player = npc->IsPlayerBody() ? 1 : 0;
        map->GetGeometry().StepPos(from, goal, dist, out, &npc->GetBarrier(), npc->GetMoveCollideFilter(),
                                   npc->GetCollideChkFlag(), nullptr, nullptr, uint32_t(player),
                                   uint32_t(1 - player));
    } else {
        // Nothing stands in the way on a map without geometry: a straight step of at most dist.
        SLogicVector way(goal.x - from.x, goal.y - from.y, goal.z - from.z);
        const int64_t d2 = int64_t(way.x) * way.x + int64_t(way.y) * way.y + int64_t(way.z) * way.z;
        if (d2 <= int64_t(dist) * dist) {
            out = goal;
        } else {
            // The way is longer than dist here, so it cannot be zero when it is normalized.
            way.Normalize();
            SLogicVector step(from);
            step.Extend(way, dist);
            out = step;
        }
    }
    if (out.x == from.x && out.y == from.y) return 0;
    dir = g_MathUtility.RotByZAxis(out.x - from.x, out.y - from.y);
    return 1;
}

// Predicts where the actor will be after the given steps and returns the direction it will have.
// Without an actor it returns 0 and leaves out unwritten.
int32_t SNpcAction::GetHuntingPos(int32_t steps, SLogicVectorBase& out) const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return 0;
    out = npc->GetPos();
    // Whole-number division throughout: at 100 percent and a stride of 2, ten steps become 5,
    // while one step becomes 0 and yields the present position.
    const int32_t n = npc->GetCalcActAccPercent() * steps / 100 / m_Stride;
    const int32_t facing = int32_t(npc->GetDir());
    if (n == 0 || !npc->CanMove()) return facing;
    switch (m_Cur.kind) {
        case npc_doing_run: {
            // The goal keeps the body's own height: the run's third parameter is its run type.
            const SLogicVectorBase goal{m_Cur.p[0], m_Cur.p[1], out.z};
            // Stays in force if PathTo finds no way.
            int32_t dir = facing;
            SLogicVectorBase reached;
            const int32_t dist = npc->GetRunDistDir(m_State.land.dir, m_State.land.runType, 0) * n;
            if (PathTo(out, goal, dist, reached, dir) != 0) out = reached;
            return dir;
        }
        case npc_doing_cast:
        case npc_doing_special:
        case npc_doing_hurt:
        case npc_doing_jump:
            m_Motion.GetHuntingPos(n * 50, out);
            return facing;
        default:
            return facing;
    }
}

// ---- jumps

int32_t SNpcAction::ForceJump(int32_t vx, int32_t vy, int32_t vz, int32_t level, uint32_t flags, uint32_t) {
    // The level takes the low byte and the flags the bits above it; DoJump unpacks them in the
    // same way.
    return Force(npc_doing_jump, vx, vy, vz, int32_t((uint32_t(level) & 0xFF) | flags << 8),
                 [this] { return DoJump(); });
}

int32_t SNpcAction::DoJump() {
    SNpc* npc = Owner();
    if (npc == nullptr || !CanActJump()) return 0;
    int32_t level = m_Req.p[3] & 0xFF;
    uint32_t flags = uint32_t(m_Req.p[3]) >> 8;
    // Reads the level of the jump in progress, so it must run before DoSkyMove clears m_State.
    // From level 1 this gives 2.
    if (level == kNextLevel) level = IsActJumping() ? m_State.sky.level + 1 : 1;
    // A jump out of a run drops the caller's flags: level 1 seeks into the act, other levels do
    // not.
    if (m_Cur.kind == npc_doing_run) flags = level == 1 ? kJumpSeek : 0;
    // Packed again so that the doing carries the resolved level and flags, not the 255 of the
    // request.
    const int32_t p4 = int32_t(uint32_t(level) | flags << 8);
    const SLogicVectorBase vel{m_Req.p[0], m_Req.p[1], m_Req.p[2]};
    ChgDoing(npc_doing_jump, 0, vel.x, vel.y, vel.z, p4);
    // Level 2 plays 34 in a fight if the figure has it, and otherwise 31.
    const int32_t act = npc->IsFightState() && HasAct(level + kActFightJump1 - 1) ? level + kActFightJump1 - 1
                                                                                  : level + kActJump1 - 1;
    DoSkyMove(act, level, vel, (flags & kJumpSeek) != 0);
    npc->GetStatusList().OnJump();
    return 1;
}

void SNpcAction::DoSkyMove(int32_t act, int32_t level, const SLogicVectorBase& vel, bool seek) {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    // Only a take-off from the ground records the position, so a further jump in mid-air keeps the
    // first take-off point. The method is switched to sky below, which is why this comes first.
    if (m_Motion.GetMoveType() == motion_method_land) m_LandPos = npc->GetPos();
    m_State = SDoingState{};
    m_State.sky = SSkyMoveState{level, 0, 0, 0, 1};
    npc->BroadcastJump(vel, uint32_t(level), seek ? 1 : 0);
    m_Motion.PlayAct(act, 1.0f, 0, 0, 0);
    m_Motion.ChgSkyEnv(vel, {}, 0);
    m_Motion.ForceMoveType(motion_method_sky);
    if (seek && HasAct(act)) m_Motion.SeekToFrame(0, 2);
}

// True while the airborne part lasts. After landing it moves the act to its end a single time,
// guarded by done, and returns false from then on.
bool SNpcAction::OnSkyMove() {
    if (!m_Motion.HasSkyCond()) return true;
    if (m_State.sky.landed != 0 && m_State.sky.done == 0) {
        m_Motion.SeekToEnd(1, 0, 1, 0);
        m_State.sky.done = 1;
        m_State.sky.level = 0;
    }
    return m_State.sky.done == 0;
}

// Landing frees the actor before the act is over, so a run or another jump may start during the
// rest of it.
void SNpcAction::OnJump() {
    if (!OnSkyMove()) m_Free = 1;
    if (m_Motion.IsActDone() != 0) DoStand();
}

bool SNpcAction::CanActJump() const {
    SNpc* npc = Owner();
    if (npc == nullptr || !HasAct(kActJump1)) return false;
    if (m_Free != 0) return true;
    if (m_Cur.kind == npc_doing_cast) {
        const SSkill* skill = CastSkill(npc, m_Cur.p[0]);
        return skill != nullptr && skill->CanJumpInterrupt();
    }
    if (m_Cur.kind == npc_doing_jump)
        return m_State.sky.level < 2 && HasAct(kActFightJump1 + m_State.sky.level) &&
               m_State.sky.mayChain != 0;
    return false;
}

// ChgJump raises the change count, so a jump's direction can be altered once.
bool SNpcAction::CanChgJumpDir() const {
    const SNpc* npc = Owner();
    return npc != nullptr && IsActJumping() && SNpcMotionActor(m_Owner).GetPosType() == 0 &&
           m_State.sky.changes == 0;
}

void SNpcAction::ChgJump(int32_t vx, int32_t vy) {
    SNpc* npc = Owner();
    if (npc == nullptr || !CanChgJumpDir()) return;
    SLogicVectorBase vel, acc;
    // The present velocity is read first so that the vertical speed and the acceleration survive;
    // just x and y are replaced.
    m_Motion.GetSkyEnv(vel, acc);
    vel.x = vx;
    vel.y = vy;
    m_Motion.ChgSkyEnv(vel, acc, 0);
    ++m_State.sky.changes;
    // IsJumpDir, GetJumpDir and GetJumpSpeedXY read these parameters, so they must follow the new
    // velocity.
    m_Cur.p[0] = vx;
    m_Cur.p[1] = vy;
    uint8_t buf[32];
    Broadcast(buf,
              PackJumpDir(buf, npc->GetId(), npc->GetDir(), npc->GetPos(), {vx, vy, m_Cur.p[2]},
                          m_Motion.GetCurFrame()),
              1);
}

// Starts a level 1 jump toward a point, unless it lies within 8 units on both axes or the ground
// check does not answer 1.
void SNpcAction::TriggerJump(const SLogicVectorBase& to) {
    SNpc* npc = Owner();
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    if (map == nullptr) return;
    const SLogicVectorBase& pos = npc->GetPos();
    if (std::abs(to.x - pos.x) <= kJumpNear && std::abs(to.y - pos.y) <= kJumpNear) return;
    SLogicVectorBase unused;
    if (map->GetGeometry().PrechkGroundNextPos(pos, to, kJumpProbe, unused, &npc->GetBarrier(),
                                               npc->GetMoveCollideFilter(), npc->GetCollideChkFlag()) != 1)
        return;
    const int32_t angle = g_MathUtility.RotByZAxis(to.x - pos.x, to.y - pos.y);
    // The shift by 5 scales the direction to a horizontal speed of 32: at angle 0 the cosine is
    // 65536, and 65536 * 32 / 65536 = 32.
    const int32_t vx = int32_t((int64_t(g_MathUtility.AngleCos(angle)) << 5) >> 16);
    const int32_t vy = int32_t((int64_t(g_MathUtility.AngleSin(angle)) << 5) >> 16);
    ForceJump(vx, vy, 0, 1, 1);
}

// A straight upward jump has no direction and matches none. The cone is a little over 4 degrees to
// either side.
bool SNpcAction::IsJumpDir(int32_t dir) const {
    if (!IsActJumping() || (m_Cur.p[0] == 0 && m_Cur.p[1] == 0)) return false;
    return SNpcFoldedTurn(dir, g_MathUtility.RotByZAxis(m_Cur.p[0], m_Cur.p[1])) < kJumpDirCone;
}

// Without horizontal speed there is no angle to compute, so the facing stands in.
int32_t SNpcAction::GetJumpDir() const {
    if (IsActJumping() && (m_Cur.p[0] != 0 || m_Cur.p[1] != 0))
        return g_MathUtility.RotByZAxis(m_Cur.p[0], m_Cur.p[1]);
    const SNpc* npc = Owner();
    return npc != nullptr ? int32_t(npc->GetDir()) : 0;
}

int32_t SNpcAction::GetJumpSpeedXY() const {
    if (!IsActJumping()) return 0;
    return g_MathUtility.Sqrt(int64_t(m_Cur.p[0]) * m_Cur.p[0] + int64_t(m_Cur.p[1]) * m_Cur.p[1]);
}

// ---- dodges

int32_t SNpcAction::ForceDodge(int32_t dir, int32_t distType) {
    const SNpc* npc = Owner();
    if (npc == nullptr || !npc->CanMove()) return 0;
    return Force(npc_doing_dodge, dir, distType, 0, 0, [this] { return DoDodge(); });
}

int32_t SNpcAction::DoDodge() {
    SNpc* npc = Owner();
    const int32_t dir = m_Req.p[0], distType = m_Req.p[1];
    if (npc == nullptr || dir < 0 || dir >= 4 || distType < 0 || distType >= 3 || !CanActDodge(distType))
        return 0;
    // Taken before ChgDoing and the reset of m_State, which both hold what GetDodgeLv reads.
    const int32_t level = GetDodgeLv();
    const int32_t chained = distType == npc_dodge_land && level > 0 ? 1 : 0;
    ChgDoing(npc_doing_dodge, 0, dir, distType, chained, 0);
    const int32_t act = kDodgeActs[distType][dir];
    if (!HasAct(act)) return 1;
    m_State = SDoingState{};
    m_State.invulnerable = 1;
    // Land dodges count their chain; the other two types turn off damage and control, which
    // OnDodge restores.
    if (distType == npc_dodge_land) {
        m_State.dodgeLevel = level + 1;
    } else {
        npc->ForceNoDamage(1);
        npc->ForceNoCtrl(1);
    }
    uint8_t buf[32];
    Broadcast(buf, PackDodge(buf, npc->GetId(), npc->GetDir(), dir, distType, npc->GetPos(), chained), 1);
    m_Motion.PlayAct(act, 1.0f, 0, 0, 0);
    if (chained != 0) {
        // A chained dodge skips the opening of its act and starts at the first condition's frame;
        // -1 means there is none and the act plays from the beginning.
        const int32_t from = m_Motion.GetCondFromFrameByIdx(0);
        if (from != -1) m_Motion.SeekToFrame(0, from);
    }
    npc->OnDodgeAction();
    return 1;
}

// A hurt yields at once to a normal or forced dodge, but to a land dodge only when its act is
// done. A cast yields to any dodge.
bool SNpcAction::CanActDodge(int32_t distType) const {
    switch (m_Cur.kind) {
        case npc_doing_hurt:
            return distType != npc_dodge_land || m_Motion.IsActDone() != 0;
        case npc_doing_dodge:
            if (m_Cur.p[1] == npc_dodge_land) {
                // The first land dodge has level 1, and levels 1 to 3 may chain on, so the fourth
                // in a row is the last.
                if (m_State.dodgeLevel > kMaxLandDodge) return false;
                const int32_t key = m_Motion.GetCondFrameByIdx(0);
                // The next land dodge must come before the key frame and before the act is free;
                // other dodge types cannot break into a land dodge.
                if ((key != -1 && m_Motion.GetCurFrame() >= key) || m_Motion.IsActFree() != 0 ||
                    distType != npc_dodge_land)
                    return false;
            }
            return m_State.mayAct != 0;
        case npc_doing_cast:
            return true;
        default:
            return m_Free != 0;
    }
}

int32_t SNpcAction::GetDodgeLv() const {
    return m_Cur.kind == npc_doing_dodge && m_Cur.p[1] == npc_dodge_land ? m_State.dodgeLevel : 0;
}

void SNpcAction::OnDodge() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    // A land dodge frees the actor at this point. The others stay busy and get damage and control
    // back; clearing invulnerable keeps that from being repeated on later steps.
    if (m_Free == 0 && m_State.mayAct != 0 && m_Motion.IsActFree() != 0) {
        if (m_Cur.p[1] == npc_dodge_land) {
            m_Free = 1;
        } else if (m_State.invulnerable != 0) {
            npc->ForceNoDamage(0);
            npc->ForceNoCtrl(0);
            m_State.invulnerable = 0;
        }
    }
    if (m_Motion.IsActDone() != 0) PosReact();
}
