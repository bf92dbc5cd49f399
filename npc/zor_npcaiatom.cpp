// SNpcAI's atom operations: one short scripted step at a time (turn, run, cast, follow, keep a
// formation, special action, dodge, jump), set up by a script method with an operation id and
// ended with one "OnAtomOpEnd" per id, or inside an action chain by advancing the chain.
#include <algorithm>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcaicall.h"
#include "npc/zor_npcaiground.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

// Indexed by m_Atom.kind, so the order must match the npc_ai_atom values. The null entry belongs
// to npc_ai_atom_none, which ProcessAtomOp filters out before the call.
void (SNpcAI::*const SNpcAI::m_AtomOpProcess[npc_ai_atom_num])() = {
    nullptr,
    &SNpcAI::ProcessAtomOpTurn,
    &SNpcAI::ProcessAtomOpRun,
    &SNpcAI::ProcessAtomOpDoSkill,
    &SNpcAI::ProcessAtomOpFollowNpc,
    &SNpcAI::ProcessAtomOpFormFollow,
    &SNpcAI::ProcessAtomDoSpecial,
    &SNpcAI::ProcessAtomDoDodge,
    &SNpcAI::ProcessAtomJump,
};

namespace {

// Marks an operation without a time limit; a limit of -1 given to SetAtomOpLmtTime converts to the
// same value.
constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
constexpr uint32_t kTurnLimitMs = 3000;
constexpr uint32_t kLimitSuccess = 1;  // a time-out counts as success
constexpr uint32_t kLimitWait = 2;     // the result waits for the time limit
// Must stay equal to the bit AtomDoSkill sets for faceWhileCasting.
constexpr uint32_t kCastFaceTarget = 4;
// Compared with "less than" on squared distances: 20 * 20 = 400 still counts as arrived.
constexpr int64_t kRunArrivedSq = 401;  // within 20 of the goal
constexpr int32_t kTurnAheadDist = 300;
// A full circle is 65536 direction units, so a half turn is 32768 and 90 degrees is 16384.
constexpr int32_t kHalfTurn = 32768;
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kFaceReachPad = 200;
constexpr int32_t kApproachPad = 150;
constexpr int32_t kRandRunRise = 256;
constexpr int32_t kFormHuntSteps = 20;
constexpr int32_t kFormPaceBand = 32;
constexpr int32_t kFormFarSteps = 19;
constexpr int32_t kFormMaxSpeedP = 150;

int32_t DegToDir(int32_t degrees) {
    // 90 degrees give 16384 and -90 give -16384; callers wrap the sum where they need a direction.
    // The product is taken in 64 bits because it leaves 32 bits from 32768 degrees on.
    return int32_t(int64_t(degrees) * 65536 / 360);
}

int32_t WrapDir(int64_t dir) {
    // The remainder of a negative number is negative in C++, hence the added circle: -16384
    // becomes 49152.
    return int32_t(((dir % 65536) + 65536) % 65536);
}

// The angle from facing to dir, 0..65535, counted toward increasing angles.
int32_t TurnFrom(uint32_t facing, int32_t dir) {
    return WrapDir(int64_t(dir) - int64_t(facing));
}

// The angle between two directions, 0..32768.
int32_t AngleBetween(uint32_t a, int32_t b) {
    const int32_t d = TurnFrom(a, b);
    return d > kHalfTurn ? 65536 - d : d;
}

// The point dist from from toward to, at from's height; from itself when both meet.
SLogicVectorBase PointToward(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t dist) {
    const int32_t len = SNpcAIPlaneDist(from, to);
    // Two actors on the same spot would otherwise divide by zero.
    if (len == 0) return from;
    // A dist beyond the length of the line gives a point past to.
    return {from.x + int32_t((int64_t(to.x) - from.x) * dist / len),
            from.y + int32_t((int64_t(to.y) - from.y) * dist / len), from.z};
}

// Four times the actor's current attack speed: the least step of an approach.
int32_t ApproachStep(const SNpc& npc) {
    return 4 * npc.GetCompoundAttr(2, compound_current_idx);
}

// The body radii of both actors plus the face-to-face pad: the default reach of an approach.
int32_t FaceReach(const SNpc& own, const SNpc& other, int32_t distance) {
    // A distance of -1 asks for the default; any other value is taken as given.
    return distance == -1 ? own.GetCollideR() + other.GetCollideR() + kFaceReachPad : distance;
}

bool IsGone(const SNpc* npc) {
    return npc == nullptr || npc->IsDestroyPending() || npc->IsDead();
}

// Runs toward to until within reach: the step is what is missing plus a pad, at least the
// least approach step.
void RunCloser(SNpcAI& ai, const SNpc& npc, const SLogicVectorBase& to, int32_t reach, unsigned strict) {
    // At 1000 from the goal with reach 300 the step is 850, which ends 150 from the goal and so
    // well inside the reach. The pad keeps the actor from stopping right on the edge and having to
    // start again.
    const int32_t step =
        std::max(SNpcAIPlaneDist(npc.GetPos(), to) - reach + kApproachPad, ApproachStep(npc));
    ai.MoveTo(SLogicVector(PointToward(npc.GetPos(), to, step)), 0, SNpcAI::npc_ai_move_direct, npc_run_run,
              0, strict);
}

// The first checks of every processor: the operation ends with 0 when its actor, or its target
// where it needs one, is gone (left the map, destroyed or dead); true when it ended.
bool EndedOnLoss(SNpcAI& ai, const SNpcValidater* target) {
    // The handle is checked before Get(), and a null target means the operation needs none. After
    // a false return the processors may use GetNpc() and the target without null tests.
    const bool targetHere =
        target == nullptr || (target->IsValidToNpc(ai.GetNpcIndex()) && !IsGone(target->Get()));
    if (!IsGone(ai.GetNpc()) && targetHere) return false;
    // With the wait flag the result may only be held here, yet true is still returned, so the
    // processor must leave either way.
    ai.ProcCurAtomopResult(SNpcAI::ai_atomop_failed);
    return true;
}

// The operation ends with the time-out's success once its time limit passed.
bool EndedOnTimeout(SNpcAI& ai) {
    unsigned success = 0;
    if (!ai.IsCurAtomOpTimeout(success)) return false;
    // A result held earlier replaces this one inside ProcCurAtomopResult.
    ai.ProcCurAtomopResult(success != 0 ? SNpcAI::ai_atomop_succeeded : SNpcAI::ai_atomop_failed);
    return true;
}

// Dodges and jumps: done once the actor's doing is no longer theirs.
void EndWhenDoingOver(SNpcAI& ai, SNpcActionType doing) {
    // The loss check comes first because the line below uses the actor.
    if (EndedOnLoss(ai, nullptr) || EndedOnTimeout(ai)) return;
    if (ai.GetNpc()->GetAction().GetDoing() != doing) ai.ProcCurAtomopResult(SNpcAI::ai_atomop_succeeded);
}

// The script receives the id, then 1 or 0 for success, then the plain result value.
void RaiseAtomOpEnd(uint32_t type, int32_t npcIndex, int op, SNpcAI::SAIAtomOpResult result) {
    SNpcAICall("OnAtomOpEnd", type, npcIndex)
        .Val(op)
        .Val(uint32_t(result == SNpcAI::ai_atomop_succeeded ? 1 : 0))
        .Val(int(result))
        .Run();
}

}  // namespace

// ---- set-up, ending and reporting

void SNpcAI::StopCurAtomOp() {
    // The run type and walk flag are touched only if an operation was in fact active, so a stop
    // without one leaves them to others.
    if (m_Atom.kind != npc_ai_atom_none) {
        if ((m_Cfgs & kAICfgKeepRunTypeAtom) == 0) m_RunType = npc_run_none;
        m_Cfgs &= ~kAICfgApproachWalk;
    }
    m_Atom.kind = npc_ai_atom_none;
    m_Atom.op = 0;
    // Set-up methods must call StopCurAtomOp before they fill p, or their parameters would be
    // wiped here.
    std::fill(std::begin(m_Atom.p), std::end(m_Atom.p), 0u);
    m_Atom.timeLimit = kNoLimit;
    m_Atom.held = 0;
}

// Called once kind, op and parameters are in place. It starts the clock and keeps the target in
// m_NpcData[7], which the processors read. A null target leaves the old handles as they were.
void SNpcAI::OnAtomSetupSuc(SNpc* target, int reach) {
    m_Atom.startTime = SGetMilliSecondes();
    if (target == nullptr) return;
    const SNpcValidater handle(target->GetId(), target->GetIndex());
    m_NpcData[7] = handle;
    // The slot behind GetCurAtomTarget is refreshed only if it already holds a valid actor; it is
    // not filled here from empty.
    if (m_NpcData[6].IsValidToNpc(m_NpcIndex)) m_NpcData[6] = handle;
    const SNpc* npc = GetNpc();
    // Approach walking is enabled when the reach lies within one approach step of m_WalkDist. With
    // attack speed 10 the step is 40, so a walk distance of 200 accepts reaches from 160 to 240. A
    // reach of -1 means there is no approach.
    if (npc != nullptr && m_WalkDist >= 1 && reach != -1 &&
        std::abs(reach - m_WalkDist) <= ApproachStep(*npc))
        m_Cfgs |= kAICfgApproachWalk;
}

// Set-ups that end at once park their result here instead of reporting it, so the script's
// callback does not run inside its own set-up call. A second parked result before the next pass
// replaces the first.
void SNpcAI::OnAtomSetupFinish(unsigned op, SAIAtomOpResult result) {
    m_Atom.pendingId = op;
    m_Atom.pendingResult = result;
}

void SNpcAI::ProcAtomSetupFinish() {
    if (m_Atom.pendingId == 0) return;
    const unsigned op = m_Atom.pendingId;
    const SAIAtomOpResult result = SAIAtomOpResult(m_Atom.pendingResult);
    // An operation still running from before is stopped without a report of its own.
    StopCurAtomOp();
    // Cleared before the report, because the callback may start another operation and park a new
    // result that a later clearing would lose.
    m_Atom.pendingId = 0;
    OnAtomOpEnd(int(op), result);
}

bool SNpcAI::IsCurAtomOpTimeout(unsigned& success) const {
    // success is written only when the limit has passed; on false the caller's value stays.
    if (m_Atom.kind == npc_ai_atom_none || m_Atom.timeLimit == kNoLimit) return false;
    if (SGetMilliSecondes() - m_Atom.startTime < m_Atom.timeLimit) return false;
    success = (m_Atom.limitFlags & kLimitSuccess) != 0 ? 1 : 0;
    return true;
}

void SNpcAI::ProcCurAtomopResult(SAIAtomOpResult result) {
    // An operation without an id ends without a report: left running it would hold off every
    // action for good.
    if (m_Atom.op == 0) {
        StopCurAtomOp();
        return;
    }
    // With the wait flag an early result is stored and the operation stays active until its limit.
    // A failure at 400 ms of a 1000 ms limit is reported at the limit, still as a failure, even if
    // a time-out would count as success.
    if ((m_Atom.limitFlags & kLimitWait) != 0) {
        unsigned timeoutSuccess = 0;
        if (m_Atom.timeLimit != kNoLimit && !IsCurAtomOpTimeout(timeoutSuccess)) {
            // The first result is kept and reported once the limit is reached.
            if (m_Atom.held == 0) m_Atom.held = result + 1;
            return;
        }
        // held is stored as result + 1 so that 0 can mean that nothing is held.
        if (m_Atom.held != 0) result = SAIAtomOpResult(m_Atom.held - 1);
    }
    // The id is copied because StopCurAtomOp clears it. The report comes last, since its callback
    // may set up the next operation.
    const unsigned op = m_Atom.op;
    m_Atom.pendingId = 0;
    StopCurAtomOp();
    OnAtomOpEnd(int(op), result);
}

void SNpcAI::OnAtomOpEnd(int op, SAIAtomOpResult result) {
    if (op == 0 || m_Type == 0) return;
    // Outside a chain the script decides what comes next, so the report is all there is to do.
    if (!IsChainWaitingAtom()) {
        RaiseAtomOpEnd(m_Type, m_NpcIndex, op, result);
        return;
    }
    if ((m_ChainFlags & kChainNotifyAtom) != 0) {
        RaiseAtomOpEnd(m_Type, m_NpcIndex, op, result);
        // The callback may have stopped or replaced the chain.
        if (!IsChainWaitingAtom()) return;
    }
    // Success moves the chain on; any other result is handed to it as 0.
    if (result == ai_atomop_succeeded)
        ExeNextAct();
    else
        ProcActChainResult(0);
}

void SNpcAI::ProcessAtomOp() {
    // Parked results go first. An operation started by that callback is then processed in the same
    // pass, as kind is read afterwards.
    ProcAtomSetupFinish();
    if (m_Atom.kind <= npc_ai_atom_none || m_Atom.kind >= npc_ai_atom_num) return;
    // Called through a copy, as in ProcessAction.
    void (SNpcAI::*const process)() = m_AtomOpProcess[m_Atom.kind];
    (this->*process)();
}

void SNpcAI::SetAtomOpLmtTime(int ms, unsigned successOnTimeout, unsigned waitForLimit) {
    // Call this after the set-up method: set-up goes through StopCurAtomOp, which resets the
    // limit. After a turn it replaces the default of 3000 ms.
    m_Atom.timeLimit = uint32_t(ms);
    m_Atom.limitFlags = (successOnTimeout != 0 ? kLimitSuccess : 0) | (waitForLimit != 0 ? kLimitWait : 0);
}

SNpc* SNpcAI::GetCurAtomTarget() const {
    return m_NpcData[6].IsValidToNpc(m_NpcIndex) ? m_NpcData[6].Get() : nullptr;
}

void SNpcAI::SetCurAtomTarget(SNpc* npc) {
    if (npc != nullptr)
        m_NpcData[6] = SNpcValidater(npc->GetId(), npc->GetIndex());
    else
        m_NpcData[6].Clear();
}

// ---- turning

void SNpcAI::ImpAtomTurn(const SLogicVectorBase& pos, int mode, int threshold, unsigned op) {
    // Mode 0 turns away until pos is at least threshold off the facing; any other mode turns
    // toward pos until it is within threshold. threshold is in direction units, not degrees.
    SNpc* npc = GetNpc();
    if (IsGone(npc) || !npc->GetAction().IsActionCanTurn(0)) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    const int32_t a = g_MathUtility.RotByZAxis(pos.x - npc->GetPosX(), pos.y - npc->GetPosY());
    const int32_t diff = AngleBetween(npc->GetDir(), a);
    // If the wanted angle already holds, the turn succeeds without moving.
    if (mode == 0 ? diff >= threshold : diff <= threshold) {
        OnAtomSetupFinish(op, ai_atomop_succeeded);
        return;
    }
    // The goal lies threshold short of pos, on the side the actor comes from. Facing 0 with pos at
    // 16384 and threshold 5461, the goal is 10923. In mode 0 with pos at 1820 it is -3641, wrapped
    // to 61895, which is 5461 away from pos.
    const int32_t goal = WrapDir(TurnFrom(npc->GetDir(), a) < kHalfTurn ? a - threshold : a + threshold);
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_turn;
    m_Atom.op = op;
    m_Atom.p[0] = uint32_t(goal);
    OnAtomSetupSuc(nullptr, -1);
    // Must follow StopCurAtomOp, which sets the limit to kNoLimit.
    m_Atom.timeLimit = kTurnLimitMs;
    npc->Turn(goal, 1, 0, 1, 0);
}

void SNpcAI::AtomTurnToNpc(unsigned op, SNpc* npc, int mode, int degrees) {
    if (npc == nullptr) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    ImpAtomTurn(npc->GetPos(), mode, DegToDir(degrees), op);
}

void SNpcAI::AtomTurnToRevPos(unsigned op, int reviveIndex, int mode, int degrees) {
    ImpAtomTurn(GetLocalRevivePos(reviveIndex), mode, DegToDir(degrees), op);
}

void SNpcAI::AtomTurnByAngle(unsigned op, int degrees) {
    SNpc* npc = GetNpc();
    if (npc == nullptr) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    const int32_t dir = WrapDir(int64_t(npc->GetDir()) + DegToDir(degrees));
    // A turn by an angle is expressed as facing a point ahead in the new direction. The distance
    // only has to be long enough to keep the angle precise in whole units.
    ImpAtomTurn(SNpcAIAlong(npc->GetPos(), dir, kTurnAheadDist), 1, 0, op);
}

void SNpcAI::ProcessAtomOpTurn() {
    if (EndedOnLoss(*this, nullptr) || EndedOnTimeout(*this)) return;
    const SNpc* npc = GetNpc();
    // The goal was wrapped to 0..65535 at set-up, so a plain comparison with the facing works.
    if (npc->GetDir() == m_Atom.p[0]) {
        ProcCurAtomopResult(ai_atomop_succeeded);
        return;
    }
    // While facing and wanted direction differ, the turn is still under way. Once they agree
    // somewhere other than the goal, nothing will bring the actor there, so the operation fails.
    if (npc->GetDir() != npc->GetWantedDir()) return;
    ProcCurAtomopResult(ai_atomop_failed);
}

// ---- running

void SNpcAI::ImpAtomRun(const SLogicVectorBase& pos, unsigned op) {
    SNpc* npc = GetNpc();
    // A negative coordinate counts as no usable goal and fails, which also catches offsets that
    // lead over the map's lower edge.
    if (IsGone(npc) || pos.x < 0 || pos.y < 0 || pos.z < 0 || !npc->GetAction().CanActRun()) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_run;
    m_Atom.op = op;
    // Height is not stored, because arrival is judged in the plane only.
    m_Atom.p[0] = uint32_t(pos.x);
    m_Atom.p[1] = uint32_t(pos.y);
    OnAtomSetupSuc(nullptr, -1);
    MoveTo(SLogicVector(pos), 0, npc_ai_move_direct, npc_run_run, 0, 1);
}

void SNpcAI::ProcessAtomOpRun() {
    if (EndedOnLoss(*this, nullptr) || EndedOnTimeout(*this)) return;
    const SNpc* npc = GetNpc();
    const SLogicVectorBase goal{int32_t(m_Atom.p[0]), int32_t(m_Atom.p[1]), npc->GetPosZ()};
    if (SNpcAIPlaneDist2(npc->GetPos(), goal) < kRunArrivedSq) {
        ProcCurAtomopResult(ai_atomop_succeeded);
        return;
    }
    ActiveMove();
    // Tested after ActiveMove has had its turn: an actor that no longer runs and has not arrived
    // has failed.
    if (!GetNpc()->GetAction().IsRunning()) ProcCurAtomopResult(ai_atomop_failed);
}

void SNpcAI::AtomRunToRevPos(unsigned op, int reviveIndex) {
    ImpAtomRun(GetLocalRevivePos(reviveIndex), op);
}

void SNpcAI::AtomRunDist(unsigned op, int degrees, int distance) {
    SNpc* npc = GetNpc();
    // Nothing to run counts as success, while a lost actor is a failure.
    if (distance < 1 || npc == nullptr) {
        OnAtomSetupFinish(op, npc != nullptr ? ai_atomop_succeeded : ai_atomop_failed);
        return;
    }
    // Degrees are relative to the actor's facing, so 0 runs straight ahead.
    const int32_t dir = WrapDir(int64_t(npc->GetDir()) + DegToDir(degrees));
    ImpAtomRun(SNpcAIAlong(npc->GetPos(), dir, distance), op);
}

void SNpcAI::AtomRandRun(unsigned op, int range) {
    SNpc* npc = GetNpc();
    if (range < 1 || npc == nullptr) {
        OnAtomSetupFinish(op, npc != nullptr ? ai_atomop_succeeded : ai_atomop_failed);
        return;
    }
    SLogicVectorBase pos = npc->GetPos();
    // Half the range is taken off to spread the goal to both sides: a range of 400 shifts the draw
    // by -200 on each axis. The area is a square, not a circle.
    pos.x += Rand(range) - range / 2;
    pos.y += Rand(range) - range / 2;
    pos.z += kRandRunRise;
    ImpAtomRun(pos, op);
}

void SNpcAI::AtomRunToBack(unsigned op, SNpc* npc, int degrees) {
    const SNpc* own = GetNpc();
    if (npc == nullptr || own == nullptr) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    const SLogicVectorBase& center = npc->GetPos();
    // The actor's offset from the other one is rotated and added back, so the distance is kept.
    // 180 degrees lead to the opposite side: an offset of (100, 0) becomes about (-100, 0).
    const SLogicVectorBase arm{own->GetPosX() - center.x, own->GetPosY() - center.y,
                               own->GetPosZ() - center.z};
    SLogicVectorBase turned{0, 0, 0};
    const int32_t angle = DegToDir(degrees);
    g_MathUtility.RotVectorByZAxis(arm, angle, turned);
    ImpAtomRun({center.x + turned.x, center.y + turned.y, center.z + turned.z}, op);
}

void SNpcAI::AtomRunToNpcFace(unsigned op, SNpc* npc, int distance, int mode) {
    // Mode 0 tracks the other actor as it moves; the other modes run to a point worked out once.
    if (mode == 0) {
        AtomRunFollowNpc(op, npc, distance);
        return;
    }
    const SNpc* own = GetNpc();
    if (npc == nullptr || own == nullptr) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    if (IsPointClosed(own->GetPos(), npc->GetPos(), FaceReach(*own, *npc, distance))) {
        OnAtomSetupFinish(op, ai_atomop_succeeded);
        return;
    }
    // The goal is on the line from the other actor to this one, 150 nearer than the asked
    // distance: for 400 it lies 250 from the other actor.
    ImpAtomRun(PointToward(npc->GetPos(), own->GetPos(), std::abs(distance - kApproachPad)), op);
}

// ---- following and formations

void SNpcAI::AtomRunFollowNpc(unsigned op, SNpc* leader, int distance) {
    const SNpc* own = GetNpc();
    if (leader == nullptr || IsGone(own)) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    const int32_t reach = FaceReach(*own, *leader, distance);
    // An actor already in reach succeeds at once, even with the distance of -1 that would
    // otherwise keep following.
    if (IsPointClosed(own->GetPos(), leader->GetPos(), reach)) {
        OnAtomSetupFinish(op, ai_atomop_succeeded);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_follownpc;
    m_Atom.op = op;
    m_Atom.p[0] = uint32_t(reach);
    // With -1 the operation goes on after reaching the leader and follows again when it moves off;
    // only loss, a time limit or a stop ends it.
    m_Atom.p[1] = distance == -1 ? 1 : 0;
    OnAtomSetupSuc(leader, reach);
}

void SNpcAI::ProcessAtomOpFollowNpc() {
    if (EndedOnLoss(*this, &m_NpcData[7]) || EndedOnTimeout(*this)) return;
    SNpc* npc = GetNpc();
    const SNpc* leader = m_NpcData[7].Get();
    const int32_t reach = int32_t(m_Atom.p[0]);
    if (IsPointClosed(npc->GetPos(), leader->GetPos(), reach)) {
        if (m_Atom.p[1] == 0) ProcCurAtomopResult(ai_atomop_succeeded);
        return;
    }
    // A move whose destination is still in reach of the leader is continued. A new one is planned
    // only after the leader has moved away from that spot.
    if (m_Move.kind != npc_ai_move_none && IsPointClosed(m_Move.dest, leader->GetPos(), reach)) {
        ActiveMove();
        return;
    }
    RunCloser(*this, *npc, leader->GetPos(), reach, 1);
}

void SNpcAI::AtomFormationFollow(unsigned op, SNpc* leader, int degrees, int distance) {
    SNpc* own = GetNpc();
    // The walk distance is a divisor below, so it must be above 0.
    if (leader == nullptr || IsGone(own) || own->GetWalkDist(1, 0) <= 0) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_formfollow;
    m_Atom.op = op;
    m_Atom.p[0] = uint32_t(WrapDir(DegToDir(degrees)));
    m_Atom.p[1] = uint32_t(distance);
    OnAtomSetupSuc(leader, -1);
    // Matches the leader's pace: a leader step of 12 against an own step of 8 gives 150 percent.
    own->SetActAccPercent(leader->GetWalkDist(1, 0) * 100 / own->GetWalkDist(1, 0));
}

void SNpcAI::ProcessAtomOpFormFollow() {
    if (EndedOnLoss(*this, &m_NpcData[7]) || EndedOnTimeout(*this)) return;
    SNpc* npc = GetNpc();
    SNpc* leader = m_NpcData[7].Get();
    const int32_t ownStep = npc->GetWalkDist(1, 0);
    // The step can have changed since set-up; the pass is skipped to avoid dividing by zero, and
    // the operation stays active.
    if (ownStep <= 0) return;
    const int32_t pace = leader->GetWalkDist(1, 0) * 100 / ownStep;
    const int32_t formDist = int32_t(m_Atom.p[1]);
    const int32_t dist = SNpcAIPlaneDist(leader->GetPos(), npc->GetPos());
    const int32_t side = AngleBetween(
        leader->GetDir(),
        g_MathUtility.RotByZAxis(npc->GetPosX() - leader->GetPosX(), npc->GetPosY() - leader->GetPosY()));
    // Up to 90 degrees from the leader's facing means the follower is beside or ahead, so it
    // stands still until the leader has passed.
    if (side <= kQuarterTurn) {
        npc->StopRun(1);
        return;
    }
    // Closer than the formation distance, the follower takes the leader's pace and waits for the
    // gap to open.
    if (dist < formDist) {
        npc->SetActAccPercent(pace);
        npc->StopRun(1);
        return;
    }
    if (dist < formDist + kFormPaceBand) npc->SetActAccPercent(pace);
    // Far behind, the speed grows with the gap. With formation distance 1000, own step 10 and a
    // gap of 1200, 200 / 10 = 20 exceeds 19 and the speed becomes 120 percent; the cap is 150.
    // Between this and the pace band the last speed stays.
    if ((dist - formDist) / ownStep > kFormFarSteps && formDist > 0)
        npc->SetActAccPercent(std::min(int32_t(int64_t(dist) * 100 / formDist), kFormMaxSpeedP));
    SLogicVectorBase hunt;
    leader->GetCurHuntingPos(kFormHuntSteps, hunt);
    // The stored angle is relative to the leader's facing, so the place in the formation swings
    // round as the leader turns. No success is reported from this processor except by time-out.
    const int32_t dir = WrapDir(int64_t(leader->GetDir()) + m_Atom.p[0]);
    MoveTo(SLogicVector(SNpcAIAlong(hunt, dir, formDist)), 2, npc_ai_move_direct, npc_run_walk, 0, 1);
}

// ---- casting

void SNpcAI::AtomDoSkill(unsigned op, unsigned skillId, SNpc* target, unsigned exact, int count,
                         unsigned immediate, int degrees, unsigned reserved, unsigned faceWhileCasting,
                         unsigned waitMode) {
    SNpc* npc = GetNpc();
    SSkillMgr* mgr = SGetSkillMgr();
    SSkill* desc = mgr != nullptr && skillId != 0 ? mgr->GetDescSkill(skillId) : nullptr;
    if (target == nullptr || desc == nullptr || IsGone(npc) || !npc->CanActSkill(skillId) || count < 1 ||
        waitMode > 1) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    // Bit 1 is read again for the range rule and bit 4 for facing the target; the whole set is
    // also passed to CastSkillTo.
    const uint32_t flags =
        (exact != 0 ? 1u : 0u) | (reserved != 0 ? 2u : 0u) | (faceWhileCasting != 0 ? 4u : 0u);
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_doskill;
    m_Atom.op = op;
    m_Atom.p[0] = skillId;
    m_Atom.p[1] = flags;
    // p[2] holds the casts still to be made; at 0 the processor only waits for the end of the last
    // one.
    m_Atom.p[2] = uint32_t(count);
    m_Atom.p[3] = immediate != 0 ? 1 : 0;
    m_Atom.p[4] = uint32_t(DegToDir(degrees));
    m_Atom.p[5] = waitMode;
    int height = 0, radius = 0, angle = 0;
    desc->GetAiAtkInfo(height, radius, angle, npc);
    // The skill's AI radius is the reach that decides on approach walking.
    OnAtomSetupSuc(target, radius);
    if (immediate == 0) return;
    // An immediate cast skips the range rule, here and for the remaining casts through p[3]. If
    // this first cast is refused, the failure is parked and the next pass stops the operation.
    if (CastSkillTo(skillId, target, int(flags), int32_t(m_Atom.p[4]), 100) != 0)
        --m_Atom.p[2];
    else
        OnAtomSetupFinish(op, ai_atomop_failed);
}

void SNpcAI::ProcessAtomOpDoSkill() {
    if (EndedOnLoss(*this, &m_NpcData[7]) || EndedOnTimeout(*this)) return;
    SNpc* npc = GetNpc();
    SNpc* target = m_NpcData[7].Get();
    const unsigned skillId = m_Atom.p[0];
    const uint32_t flags = m_Atom.p[1];
    if (m_Atom.p[2] == 0) {
        // A cast that ended is done too: a skill without a done frame never reports one.
        const bool casting = npc->IsCasting();
        // Wait mode 1 is content with the skill's done frame; mode 0 waits until the actor has
        // left the cast.
        if (!casting || (m_Atom.p[5] == 1 && npc->GetAction().IsCurSkillDone())) {
            ProcCurAtomopResult(ai_atomop_succeeded);
            return;
        }
        // Keeps facing a moving target during the last cast, as far as the current action lets the
        // actor turn.
        if ((flags & kCastFaceTarget) != 0 && npc->GetAction().IsActionCanTurn(0))
            npc->TurnTo(target->GetPos(), 0, 1);
        return;
    }
    SSkillMgr* mgr = SGetSkillMgr();
    SSkill* desc = mgr != nullptr ? mgr->GetDescSkill(skillId) : nullptr;
    if (desc == nullptr) {
        ProcCurAtomopResult(ai_atomop_failed);
        return;
    }
    // Skills without a radius and immediate operations go straight to the cast.
    if (m_Atom.p[3] == 0 && desc->GetDoSkillRadius() > 0) {
        const int32_t rule = GetAtkRangeRule(desc, target, flags & 1);
        // Waiting is tested before the distance check, so that it is not taken for a distance to
        // run.
        if (rule == kAtkRangeWait) return;
        if (rule >= 0) {
            RunCloser(*this, *npc, target->GetPos(), rule, 0);
            return;
        }
    }
    // Skills with this attack bit are aimed at the caster, though the range was measured to the
    // target.
    SNpc* castAt = (desc->GetAttackType() & 1) != 0 ? npc : target;
    // Only an accepted cast is counted, so a refused one is tried again on the next pass.
    if (CastSkillTo(skillId, castAt, int(flags), int32_t(m_Atom.p[4]), 100) != 0) --m_Atom.p[2];
}

void SNpcAI::OnSkillDone(unsigned) {
    // The event side of wait mode 1: it ends the operation at the done frame without waiting for
    // the next pass. Casts still to be made keep it running.
    if (m_Atom.kind != npc_ai_atom_doskill || m_Atom.p[2] != 0 || m_Atom.p[5] != 1) return;
    ProcCurAtomopResult(ai_atomop_succeeded);
}

// ---- special action, dodge, jump

void SNpcAI::AtomDoSpecial(unsigned op, unsigned act, int a3, int a4, int a5, int a6, int a7) {
    SNpc* npc = GetNpc();
    if (IsGone(npc)) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_dospecial;
    m_Atom.op = op;
    // Kept so the processor can ask whether this very action is still being done.
    m_Atom.p[0] = act;
    OnAtomSetupSuc(nullptr, -1);
    npc->StartSpecial(int32_t(act), a3, 1, a4, a6, 0, -1, a5, a7, 1);
}

void SNpcAI::ProcessAtomDoSpecial() {
    // The common time-out check is left out on purpose of order: the special action has to be
    // ended before a result is given.
    if (EndedOnLoss(*this, nullptr)) return;
    SNpc* npc = GetNpc();
    unsigned success = 0;
    const bool timeout = IsCurAtomOpTimeout(success);
    if (npc->IsDoSpecial(int32_t(m_Atom.p[0]))) {
        // After the limit the action is told to end, and the result follows on a pass that finds
        // it over.
        if (timeout) npc->EndSpecial();
        return;
    }
    // An action that ends before the limit succeeds; one found over after it takes the result
    // chosen for time-outs.
    ProcCurAtomopResult(!timeout || success != 0 ? ai_atomop_succeeded : ai_atomop_failed);
}

void SNpcAI::AtomDoDodge(unsigned op, int degrees, int actDir, int distType) {
    SNpc* npc = GetNpc();
    if (IsGone(npc) || npc->CanActDodge(distType) == 0) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_dododge;
    m_Atom.op = op;
    OnAtomSetupSuc(nullptr, -1);
    // Started after the set-up, so the operation is already in place when the dodge begins.
    ForceDodge(degrees, actDir, distType);
}

void SNpcAI::AtomDoJump(unsigned op, int degrees, int distance) {
    SNpc* npc = GetNpc();
    if (IsGone(npc) || !npc->GetAction().CanActJump()) {
        OnAtomSetupFinish(op, ai_atomop_failed);
        return;
    }
    StopCurAtomOp();
    m_Atom.kind = npc_ai_atom_jump;
    m_Atom.op = op;
    OnAtomSetupSuc(nullptr, -1);
    npc->ForceJumpDir(degrees, distance);
}

void SNpcAI::ProcessAtomDoDodge() {
    // No goal is stored for a dodge; its end is read from the actor's current doing, as for the
    // jump.
    EndWhenDoingOver(*this, npc_doing_dodge);
}

void SNpcAI::ProcessAtomJump() {
    EndWhenDoingOver(*this, npc_doing_jump);
}
