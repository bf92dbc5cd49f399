// SNpcAI's movement: the one planned move (direct run, path run, jump, teleport, flight) turned
// into commands of the action machine, the reaction to a blocked run, the tactical runs of the
// actions (toward, around, behind and away from an actor) and the geometric queries of scripts.
#include <algorithm>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "map/zor_maprevivecfg.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaiground.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"

namespace {

// Tested on each axis by IsPointClosed, so it is half the side of a square and not a circle's
// radius.
constexpr int32_t kArriveDist = 32;
constexpr int64_t kKeepGoalRunning = 160 * 160;
constexpr int64_t kKeepGoalStanding = 32 * 32;
constexpr int32_t kPathGoalSlack = 100;
constexpr uint32_t kJumpPauseMs = 2000;
constexpr int32_t kGroundRaise = 256;
// About 30 degrees in units of 65536 to a turn.
constexpr int32_t kSidestepTurn = 5461;
constexpr int32_t kSidestepDist = 200;
constexpr int32_t kDestProbeRaise = 150;
constexpr int32_t kDestProbeMode = 3;
constexpr int32_t kDefaultWalkRange = 300;
constexpr int32_t kFleeDist = 350;
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kHalfTurn = 32768;
constexpr int32_t kDirWrap = 65535;
constexpr int32_t kRelNone = 2147483647;

// Brings an angle into 0..65534, negative ones included: -1 becomes 65534 and 65535 becomes 0. The
// second remainder is needed because the first keeps the sign of a.
int32_t WrapDir(int64_t a) {
    return int32_t(((a % kDirWrap) + kDirWrap) % kDirWrap);
}

int32_t DirTo(const SLogicVectorBase& from, const SLogicVectorBase& to) {
    return g_MathUtility.RotByZAxis(to.x - from.x, to.y - from.y);
}

}  // namespace

// Settles which kind of move is really made, stores it in m_Move and takes its first step.
// Requests that are refused return before StopCurMove, so the plan in m_Move is not replaced by
// them.
void SNpcAI::MoveTo(const SLogicVector& dest, int flags, SNpcAIMoveType kind, SNpcActRunType runType,
                    int param, unsigned strict) {
    SNpc* npc = GetNpc();
    if (kind == npc_ai_move_none || npc == nullptr) return;
    // A nearby goal keeps the current move, unless that is a direct run and the new move is a
    // path run or a strict one: a blocked plain run is never replanned, so keeping it would leave
    // the actor at the barrier for good.
    const bool stronger = m_Move.kind == npc_ai_move_direct &&
                          (kind == npc_ai_move_path || (strict != 0 && m_Move.strict == 0));
    if (m_Move.kind != npc_ai_move_none && !stronger) {
        const int64_t d2 = SNpcAIPlaneDist2(dest, m_Move.dest);
        // Spares a new plan for a small shift of the goal. A running actor ignores a goal 150 away
        // from the old one, as 22500 is below 25600; a standing one ignores only shifts under 32.
        if (d2 < (npc->GetAction().IsRunning() ? kKeepGoalRunning : kKeepGoalStanding)) return;
    }
    // A strict path begins as a direct run. The strict bit in the flags lets OnRunBarried plan the
    // path once something is in the way.
    if (strict != 0 && kind == npc_ai_move_path) kind = npc_ai_move_direct;
    SLogicVectorBase goal = dest;
    if (kind == npc_ai_move_path) {
        m_PathFinder.Clear();
        const unsigned quick = m_Action == npc_ai_act_patrol ? 0 : 1;
        const SLogicVectorBase* last = nullptr;
        if (m_PathFinder.Build(SLogicVector(npc->GetPos()), dest, quick) != 0)
            last = m_PathFinder.GetFinalPos();
        // The path may end somewhat off the wanted point, up to but not including 100 on each
        // axis. Anything further counts as no path, and the planning is put off by a short delay.
        if (last == nullptr || !IsPointClosed(*last, dest, kPathGoalSlack)) {
            m_ActDelay = 1;
            return;
        }
        // Arrival is judged against the path's real end, since the actor might never come within
        // 32 of dest itself.
        goal = *last;
    } else if (kind == npc_ai_move_jump) {
        // A jump refused (or too soon after the last) is still stored: it ends at its first step.
        const bool jumped = !IsJumpTimeLmt() && NpcJumpTo(dest) != 0;
        if (!jumped && strict != 0 && (m_Action == npc_ai_act_follow || m_Action == npc_ai_act_followatk))
            kind = npc_ai_move_teleport;
    }
    // Teleporting has to be allowed by the configuration, also when it stands in for a refused
    // jump.
    if (kind == npc_ai_move_teleport && (m_Cfgs & kAICfgTeleportFallback) == 0) return;
    StopCurMove();
    m_Move.kind = kind;
    m_Move.dest = goal;
    m_Move.flightParam = param;
    m_Move.strict = strict;
    // Bit 1 marks a strict move for OnRunBarried; bit 2 asks the runs and flights to turn the
    // actor toward the goal.
    m_Move.flags = (strict != 0 ? 1u : 0u) | uint32_t(flags);
    if (kind == npc_ai_move_direct || kind == npc_ai_move_path) m_Move.runType = uint32_t(runType);
    if (kind == npc_ai_move_path) {
        m_Move.pathStartTime = SGetMilliSecondes();
        m_Move.circleAngle = 0;
    }
    ActiveMove();
}

// Takes the next step of the stored move. A direct run is commanded again on each call until the
// goal is near, a path is handed to ProcessAutoPath, and the other kinds are done in one step and
// then cleared.
void SNpcAI::ActiveMove() {
    SNpc* npc = GetNpc();
    if (m_Move.kind == npc_ai_move_none || npc == nullptr || npc->GetMap() == nullptr) return;
    const unsigned turn = m_Move.flags & 2;
    switch (m_Move.kind) {
        case npc_ai_move_direct:
            if (IsPointClosed(npc->GetPos(), m_Move.dest, kArriveDist)) {
                StopCurMove();
                return;
            }
            NpcRunTo(SLogicVector(m_Move.dest), SNpcActRunType(m_Move.runType), turn);
            m_ActDelay = 2;
            return;
        case npc_ai_move_path:
            ProcessAutoPath();
            return;
        case npc_ai_move_teleport: {
            SLogicVectorBase p = m_Move.dest;
            // The search for the ground starts above the goal, so that ground somewhat higher than
            // the given height can be found.
            p.z += kGroundRaise;
            SNpcAIFindGround(*npc->GetMap(), p);
            npc->TransTo(p, 0, 1);
            break;
        }
        case npc_ai_move_fly:
            NpcFlyTo(SLogicVector(m_Move.dest), m_Move.flightParam, turn);
            break;
        default:
            break;
    }
    StopCurMove();
}

// Clears the plan only. It sends no stop to the action machine, which is why ProcessAutoPath calls
// StopRun itself.
void SNpcAI::StopCurMove() {
    m_Move.kind = npc_ai_move_none;
    m_Move.dest = {};
    m_Move.flags = 0;
    m_Move.flightParam = 0;
    m_Move.runType = 0;
    m_Move.circleAngle = 0;
}

// Follows the path one point at a time: runs on while the current point is out of reach, and moves
// to the next when it is near. Ends on arrival or when the path has no current point.
void SNpcAI::ProcessAutoPath() {
    SNpc* npc = GetNpc();
    if (m_Move.kind == npc_ai_move_none || npc == nullptr || npc->GetMap() == nullptr) return;
    const SNpcActRunType runType = SNpcActRunType(m_Move.runType);
    const unsigned turn = m_Move.flags & 2;
    SLogicVectorBase point;
    if (IsPointClosed(npc->GetPos(), m_Move.dest, kArriveDist) || m_PathFinder.GetCurrentPos(point) == 0) {
        npc->StopRun(1);
        StopCurMove();
        return;
    }
    if (!IsPointClosed(npc->GetPos(), point, kArriveDist)) {
        m_PathFinder.RefreshCurPointTime();
        NpcRunTo(SLogicVector(point), runType, turn);
        // Heading for the point again, so the next blocked run starts its sidesteps from the
        // smallest turn.
        m_Move.circleAngle = 0;
        return;
    }
    SLogicVectorBase reached;
    // GetNextPos is called to advance the path; the point it returns is not used. A negative
    // coordinate in the new current point ends the move like a missing one.
    if (m_PathFinder.GetNextPos(reached) == 0 || m_PathFinder.GetCurrentPos(point) == 0 || point.x < 0 ||
        point.y < 0 || point.z < 0) {
        StopCurMove();
        return;
    }
    NpcRunTo(SLogicVector(point), runType, turn);
}

// Single gate for runs: turns the actor if asked, settles the run type and gives the command. The
// result is that of ForceRun.
int SNpcAI::NpcRunTo(const SLogicVector& pos, SNpcActRunType runType, unsigned turn) {
    SNpc* npc = GetNpc();
    if (npc == nullptr) return 0;
    // With the focus setting the actor faces its target while running; it turns to the goal only
    // if that setting is off or FaceToTargetNpc returns 0.
    if (turn != 0 && !((m_Cfgs & kAICfgFocusTarget) != 0 && FaceToTargetNpc() != 0)) npc->TurnTo(pos, 0, 1);
    int32_t type = int32_t(m_RunType);
    // A type set through ForceChgRunType beats the caller's. Otherwise, with a target and a walk
    // distance, a goal beyond that distance is run to, and a nearer one is walked to if the
    // configuration says so; else the caller's type stands.
    if (m_RunType == npc_run_none) {
        type = runType;
        if (m_WalkDist > 0 && (GetCurAtomTarget() != nullptr || GetCurActionTarget() != nullptr)) {
            if (!IsPointClosed(npc->GetPos(), pos, m_WalkDist))
                type = npc_run_run;
            else if ((m_Cfgs & kAICfgApproachWalk) != 0)
                type = npc_run_walk;
        }
    }
    return npc->GetAction().ForceRun(pos.x, pos.y, type, 0);
}

// A time below 1 gives no flight, though the turn has been made by then.
void SNpcAI::NpcFlyTo(const SLogicVector& pos, int time, unsigned turn) {
    SNpc* npc = GetNpc();
    if (npc == nullptr) return;
    if (turn != 0 && !((m_Cfgs & kAICfgFocusTarget) != 0 && FaceToTargetNpc() != 0)) npc->TurnTo(pos, 0, 1);
    if (time >= 1) npc->GetAction().ForceFly(pos.x, pos.y, pos.z, time);
}

// Only the direction to pos is used, so the jump need not land there. 1 means that the jump was
// ordered, and its time is noted for IsJumpTimeLmt.
int SNpcAI::NpcJumpTo(const SLogicVector& pos) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr || !npc->GetAction().CanActJump()) return 0;
    const int32_t dir = DirTo(npc->GetPos(), pos);
    npc->ForceJump(dir, dir, 1, 1, 0, 0);
    m_LastJumpTime = SGetMilliSecondes();
    return 1;
}

bool SNpcAI::IsJumpTimeLmt() const {
    // 0 means no jump so far, which must not count as a recent one shortly after the clock starts.
    return m_LastJumpTime != 0 && SGetMilliSecondes() - m_LastJumpTime < kJumpPauseMs;
}

void SNpcAI::OnRunBarried() {
    // A run ordered by the current atom fails first, before the planned move reacts.
    if (m_Atom.kind == npc_ai_atom_run) ProcCurAtomopResult(ai_atomop_failed);
    SNpc* npc = GetNpc();
    if (npc == nullptr) return;
    if (m_Move.kind == npc_ai_move_direct && (m_Move.flags & 1) != 0) {
        // Asks for a path to the same goal. Strict is 0, or MoveTo would turn it back into a
        // direct run; and a path replacing a direct run counts as stronger, so the unchanged goal
        // is not ignored.
        MoveTo(SLogicVector(m_Move.dest), 0, npc_ai_move_path, SNpcActRunType(m_Move.runType), 0, 0);
        m_ActDelay = 2;
    } else if (m_Move.kind == npc_ai_move_path) {
        // Each further block turns the sidestep by another 30 degrees from the facing, then 60, 90
        // and so on, so that the actor feels its way around the obstacle.
        m_Move.circleAngle += kSidestepTurn;
        const SLogicVector side =
            SNpcAIAlong(npc->GetPos(), WrapDir(int64_t(m_Move.circleAngle) + npc->GetDir()), kSidestepDist);
        NpcRunTo(side, SNpcActRunType(m_Move.runType), m_Move.flags & 2);
        const int32_t step = npc->GetRunDist(1, 0);
        if (step > 0) {
            // Steps needed for the sidestep: at 10 a step, 200 takes 20 steps, and the delay is 20
            // / 6 - 1 = 2.
            const int32_t n = kSidestepDist / step;
            m_ActDelay = n == 0 ? 1 : n / 6 - 1;
        }
    }
}

// Checks the goal and picks walking or running before giving the run. If the point is blocked or
// the actor cannot run now, it returns without telling the caller, and nothing new is commanded.
void SNpcAI::RunToDest(const SLogicVector& dest, int walkMode, unsigned setDelay, unsigned strict, int offset,
                       int) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || npc->GetMap() == nullptr || !npc->GetAction().CanActRun()) return;
    const SLogicVectorBase& own = npc->GetPos();
    SLogicVector p = dest;
    // Moves the point from dest back toward the actor by offset.
    if (offset != 0) p.ExtendByAngle(DirTo(dest, own), offset);
    // A point nearer than two run steps is pushed out to that distance on the same line: with a
    // step of 15, one 12 away is moved to 30. If the actor stands exactly on it there is no line,
    // and the facing is used.
    const int32_t least = 2 * npc->GetRunDist(1, 0);
    int32_t dist = SNpcAIPlaneDist(p, own);
    if (dist < least) {
        const int32_t dir = dist > 0 ? DirTo(own, p) : int32_t(npc->GetDir());
        const int32_t z = p.z;
        p = SNpcAIAlong(own, dir, least);
        p.z = z;
        dist = least;
    }
    SLogicVectorBase probe = p, ground;
    probe.z += kDestProbeRaise;
    if (npc->GetMap()->ChkBarrier(probe, ground, nullptr, 0, nullptr, kDestProbeMode) != 0) return;
    bool walk = walkMode == 1;
    // 0 runs and 1 walks. Any other value decides here: with an action target, walk if it is
    // nearer than AI parameter 5, or 300 if that is not positive; without one, walk in about 40
    // percent of cases.
    if (walkMode != 0 && walkMode != 1) {
        if (const SNpc* target = GetCurActionTarget()) {
            const int32_t limit = GetAIParam(5) > 0 ? GetAIParam(5) : kDefaultWalkRange;
            walk = SNpcAIPlaneDist2(own, target->GetPos()) < int64_t(limit) * limit;
        } else {
            walk = RandPercent(60) == 0;
        }
    }
    const SNpcActRunType type = walk ? npc_run_walk : npc_run_run;
    if (m_Action == npc_ai_act_follow || m_Action == npc_ai_act_followatk)
        MoveTo(dest, 2, npc_ai_move_direct, type, 0, strict);
    else
        NpcRunTo(p, type, 1);
    if (setDelay != 0) {
        const int32_t step = walk ? npc->GetWalkDist(1, 0) : npc->GetRunDist(1, 0);
        // Waits for 3/20 of the steps the way takes: 600 at 10 a step is 60 steps, so the delay is
        // 9.
        if (step > 0) m_ActDelay = dist / step * 3 / 20;
    }
}

void SNpcAI::RunFace(SNpc* target, int distance, int, unsigned strict) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || target == nullptr || distance < 0 || npc->IsDestroyPending() ||
        !npc->GetAction().CanActRun())
        return;
    SLogicVectorBase hunt;
    target->GetCurHuntingPos(3, hunt);
    SLogicVector goal(hunt);
    // A running target is led by 100 in its run direction, so the actor heads for where it will
    // be.
    if (target->GetAction().IsRunning()) goal.ExtendByAngle(target->GetAction().GetRunDir(), 100);
    // The offset is 40 less than the distance, but not negative: 300 gives 260 and 20 gives 0.
    RunToDest(goal, -1, 0, strict, std::max(distance - 40, 0), 0);
}

// Curves around the target: straight at it from far off, turning further aside the nearer it is,
// up to a quarter turn. side picks which way.
void SNpcAI::RunBehind(SNpc* target, unsigned side, int nearDist, int farDist, int) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || target == nullptr || !npc->GetAction().CanActRun()) return;
    const int32_t d = SNpcAIPlaneDist(npc->GetPos(), target->GetPos());
    const int32_t cap = std::min(farDist, 900);
    int32_t turn = 0;
    if (d >= cap)
        turn = 0;
    else if (d <= nearDist)
        turn = kQuarterTurn;
    else
        turn = int32_t(double(d - cap) * kQuarterTurn / double(nearDist - cap));
    const int32_t toward = DirTo(npc->GetPos(), target->GetPos());
    const int32_t dir = WrapDir(int64_t(toward) + (side != 0 ? turn : -turn) + kDirWrap);
    // Strict, so in the follow actions a blocked run is replanned as a path.
    RunToDest(SNpcAIAlong(npc->GetPos(), dir, GetRunDist()), -1, 1, 1, 0, 0);
}

// Picks a way to move relative to the target and keeps it in dir for the next call. Ways 2 and 3
// are the sideways runs, left to RunBehind; forward and back are checked for the distance they
// would end at and give way to another if it does not fit.
void SNpcAI::RunAround(SNpc* target, SNpcActDirection& dir, unsigned keep, int nearDist, int farDist,
                       int delay) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || target == nullptr || !npc->GetAction().CanActRun()) return;
    const int32_t lo = std::min(nearDist, farDist), hi = std::max(nearDist, farDist);
    const int64_t d2 = SNpcAIPlaneDist2(npc->GetPos(), target->GetPos());
    int32_t way = dir;
    if (d2 > int64_t(lo) * lo) {
        if (keep == 0) {
            // The first entry of a row has 55 percent, the second 22 percent of the remaining 45,
            // so about 10, and the third the other 35 or so.
            const bool a = RandPercent(55) != 0;
            const bool b = !a && RandPercent(22) != 0;
            if (way == npc_dir_auto) way = Rand(4);
            // Each way turns into another: the likeliest first, then the second, else the third.
            static constexpr int32_t kNext[4][3] = {{1, 2, 3}, {0, 2, 3}, {3, 0, 1}, {2, 0, 1}};
            // No row contains its own number, so a way is never chosen twice in a row here.
            if (way >= 0 && way < 4) way = kNext[way][a ? 0 : b ? 1 : 2];
        }
        if (way == 2 || way == 3) {
            dir = SNpcActDirection(way);
            RunBehind(target, way == 2, lo, hi, delay);
            return;
        }
    } else {
        // Too close to the target: making room comes before variety.
        way = npc_dir_back;
    }
    const int32_t d = g_MathUtility.Sqrt(d2), s = GetRunDist();
    const int32_t toward = DirTo(npc->GetPos(), target->GetPos());
    int32_t runDir = -1;
    if (way == npc_dir_forward) {
        // Runs through the target only if it ends more than lo beyond it: with distance 400, run
        // 800 and lo 300, it comes out 400 behind.
        if (lo < s - d)
            runDir = toward;
        else
            way = npc_dir_back;
    }
    if (way == npc_dir_back) {
        // Backs off only if it stays inside hi: distance 400 plus run 500 is 900, which fits a hi
        // of 1000. Otherwise one of the sideways ways is drawn.
        if (hi > s + d) {
            runDir = WrapDir(int64_t(toward) + kHalfTurn);
        } else {
            way = RandPercent(50) != 0 ? 2 : 3;
            dir = SNpcActDirection(way);
            RunBehind(target, way == 2, lo, hi, delay);
            return;
        }
    }
    dir = SNpcActDirection(way);
    if (runDir < 0) return;
    RunToDest(SNpcAIAlong(npc->GetPos(), runDir, s), -1, 0, 1, 0, 0);
    // Set after RunToDest, which was told not to set a delay of its own.
    m_ActDelay = delay;
}

// Flees only from a target within range. Returns 1 when a free point was found and handed to
// RunToDest, 0 when nothing was tried or found.
int SNpcAI::RunAway(SNpc* target, int range) {
    SNpc* npc = GetNpc();
    if (npc == nullptr || target == nullptr || range <= 0 || !npc->GetAction().CanActRun() ||
        npc->GetMap() == nullptr ||
        SNpcAIPlaneDist2(npc->GetPos(), target->GetPos()) > int64_t(range) * range)
        return 0;
    SMap& map = *npc->GetMap();
    const int32_t toward = DirTo(npc->GetPos(), target->GetPos());
    // Tests a point 350 away in the given direction; on success out has the ground's height.
    const auto tryDir = [&](int64_t dir, SLogicVector& out) {
        out = SNpcAIAlong(npc->GetPos(), WrapDir(dir), kFleeDist);
        out.z += kGroundRaise;
        return SNpcAIFindGround(map, out);
    };
    SLogicVector p;
    // The first try lies within about 30 degrees of straight away from the target.
    bool found = tryDir(int64_t(toward) + kHalfTurn - 5462 + Rand(10922), p);
    for (int i = 0; i < 6 && !found; ++i) found = tryDir(int64_t(toward) - 8193 + Rand(16384), p);
    if (!found) return 0;
    RunToDest(p, 0, 1, 0, 0, 0);
    return 1;
}

// A random length from five run steps upward, so that repeated manoeuvres differ; 0 without an
// actor.
int SNpcAI::GetRunDist() const {
    const SNpc* npc = GetNpc();
    return npc != nullptr ? (5 + Rand(10)) * npc->GetRunDist(1, 0) : 0;
}

// A square test that ignores height: points 31 apart on both axes are close for 32, though about
// 44 apart in a straight line. A gap of exactly distance is not close, and -1 stands for the
// arrival distance.
bool SNpcAI::IsPointClosed(const SLogicVectorBase& a, const SLogicVectorBase& b, int distance) {
    if (distance == -1) distance = kArriveDist;
    return std::abs(int64_t(a.x) - b.x) < distance && std::abs(int64_t(a.y) - b.y) < distance;
}

// The forced type holds for all later runs. The settings say keep while the arguments say reset,
// hence the comparison with 0.
void SNpcAI::ForceChgRunType(unsigned runType, unsigned resetOnAtomEnd, unsigned resetOnActionEnd) {
    m_RunType = runType;
    SetAICfgs(kAICfgKeepRunTypeAtom, resetOnAtomEnd == 0);
    SetAICfgs(kAICfgKeepRunTypeAction, resetOnActionEnd == 0);
}

namespace {

// The facing turned by degrees, wrapped into 0..65534.
int32_t TurnedBy(const SNpc& npc, int degrees) {
    // 90 degrees are 16384 units: facing 0, a turn by -90 gives 49151.
    return WrapDir(int64_t(npc.GetDir()) + kDirWrap + int64_t(degrees) * 65536 / 360);
}

}  // namespace

void SNpcAI::NpcTurnAngle(int degrees) {
    SNpc* npc = GetNpc();
    if (npc != nullptr && degrees != 0) npc->Turn(TurnedBy(*npc, degrees), 1, 0, 1, 0);
}

// Unlike NpcTurnAngle, 0 degrees is carried out too, as a dodge along the facing.
void SNpcAI::ForceDodge(int degrees, int actDir, int distType) {
    if (SNpc* npc = GetNpc()) npc->ForceDodge(TurnedBy(*npc, degrees), actDir, distType);
}

namespace {

// The 3-D distance to pos and the direction to it relative to the facing, 0..65535.
void Relative(const SNpc& npc, const SLogicVectorBase& pos, int64_t& r, int32_t& t) {
    const SLogicVectorBase& own = npc.GetPos();
    const int64_t dx = int64_t(pos.x) - own.x, dy = int64_t(pos.y) - own.y, dz = int64_t(pos.z) - own.z;
    r = g_MathUtility.Sqrt(dx * dx + dy * dy + dz * dz);
    // The difference of two directions can be negative or exceed a turn, so it is brought back
    // into range before the sine and cosine are taken.
    t = DirTo(own, pos) - int32_t(npc.GetDir());
    if (t < 0) t += kDirWrap;
    if (t > kDirWrap) t -= kDirWrap;
}

}  // namespace

int SNpcAI::GetRelDxTo(const SLogicVectorBase& pos) const {
    const SNpc* npc = GetNpc();
    if (npc == nullptr) return 0;
    int64_t r = 0;
    int32_t t = 0;
    Relative(*npc, pos, r, t);
    // The part of the way that lies along the facing. The cosine is scaled by 65536, so the
    // product is made in 64 bits and shifted back by 16.
    return int32_t((int64_t(g_MathUtility.AngleCos(t)) * r) >> 16);
}

int SNpcAI::GetRelDyTo(const SLogicVectorBase& pos) const {
    const SNpc* npc = GetNpc();
    if (npc == nullptr) return 0;
    int64_t r = 0;
    int32_t t = 0;
    Relative(*npc, pos, r, t);
    // The part that lies across the facing, in the same way.
    return int32_t((int64_t(g_MathUtility.AngleSin(t)) * r) >> 16);
}

// A null actor gives the largest int, which cannot be mistaken for a near one, while 0 is a real
// result.
int SNpcAI::GetRelDxToNpc(SNpc* npc) const {
    return npc != nullptr ? GetRelDxTo(npc->GetPos()) : kRelNone;
}

int SNpcAI::GetRelDyToNpc(SNpc* npc) const {
    return npc != nullptr ? GetRelDyTo(npc->GetPos()) : kRelNone;
}

int SNpcAI::GetRelAngleTo(const SLogicVectorBase& pos) const {
    const SNpc* npc = GetNpc();
    if (npc == nullptr) return 0;
    // The mask folds the difference into one turn, also when it is negative: a direction of 0 seen
    // from a facing of 49152 gives 16384.
    const int32_t diff = int32_t(uint32_t(DirTo(npc->GetPos(), pos) - int32_t(npc->GetDir())) & 0xFFFF);
    // Signed degrees from -179 to 180: 16384 gives 90 and 49152 gives -90.
    return diff <= kHalfTurn ? diff * 360 / 65536 : -((65536 - diff) * 360 / 65536);
}

// Gives 0 also for an actor that is not valid on this map, the same value as for one straight
// ahead.
int SNpcAI::GetAngleToNpc(SNpc* npc) const {
    const SNpc* own = GetNpc();
    if (npc == nullptr || own == nullptr ||
        !SNpcValidater(npc->GetId(), npc->GetIndex()).IsValidInMap(own->GetMapIdx()))
        return 0;
    return GetRelAngleTo(npc->GetPos());
}

int SNpcAI::GetAngleToRevPos(int index) const {
    return GetRelAngleTo(GetLocalRevivePos(index));
}

// Measured on the ground plane. 0 is returned for a null actor and for the actor itself.
int SNpcAI::GetDistToNpc(SNpc* npc) const {
    const SNpc* own = GetNpc();
    if (npc == nullptr || own == nullptr || npc == own) return 0;
    return SNpcAIPlaneDist(own->GetPos(), npc->GetPos());
}

int SNpcAI::GetDistToRevPos(int index) const {
    const SNpc* own = GetNpc();
    return own != nullptr ? SNpcAIPlaneDist(own->GetPos(), GetLocalRevivePos(index)) : 0;
}

// Positions count from 1. An index below that, or a map without a table, gives (-1, -1, -1).
SLogicVector SNpcAI::GetLocalRevivePos(int index) const {
    SLogicVector pos(-1, -1, -1);
    const SNpc* npc = GetNpc();
    const SMapReviveCfg* table = npc != nullptr ? SGetMapReviveCfg(npc->GetMapTemplateId()) : nullptr;
    if (table != nullptr && index > 0) table->GetPos(unsigned(index), pos);
    return pos;
}
