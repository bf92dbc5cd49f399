// The action machine's record, stepping, doing changes, ground checks, stand, stand-up, big
// turn and fly, with the messages of these.
#include "npc/zor_npcaction.h"

#include <algorithm>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "nav/zor_navflight.h"
#include "npc/zor_npcclientaction.h"
#include "npc/zor_npcproto.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

namespace {

// One step of the machine. Counters such as m_PauseSteps, m_PosLockSteps and a fly's speed are all
// in units of this step.
constexpr int32_t kStepMs = 50;
// The test in ChkEnv lets a check through when more than this has passed, so two checks are at
// least 200 ms apart.
constexpr uint32_t kEnvCheckMs = 199;
constexpr int32_t kStatusRunStarts = 22;
constexpr int32_t kNoGroundFlag = 0x800;
constexpr int32_t kBroadcastMotionFlag = 1 << 20;
constexpr int32_t kDieOnLandFlag = 32;
constexpr int32_t kFallHeight = 100;
// A squared distance, as Dist2 returns it: 400 * 400 units.
constexpr int32_t kFarFly = 160000;
// Also squared and tested with "less than", so a body 10 units away (100) counts as arrived.
constexpr int64_t kFlyNear = 101;
constexpr int32_t kFlyProgressSteps = 6;
constexpr int32_t kQuarterTurn = 16384;
constexpr int32_t kHurtAway = 2;
constexpr int32_t kNoAct = int32_t(kNpcNoAct);
constexpr int32_t kActStandup = 23;
constexpr int32_t kActJump1 = 30;
// Collide-auto bit of an actor whose barrier carries the actors standing on it.
constexpr int32_t kCollideAutoCarry = 1 << 2;

// Widening to 64 bits before subtracting keeps the squares from overflowing: a difference of 50000
// on one axis alone squares to 2500000000, more than an int32_t holds.
int64_t Dist2(const SLogicVectorBase& a, const SLogicVectorBase& b) {
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y, dz = int64_t(b.z) - a.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

SNpcAction::SNpcAction() = default;

// Looks the actor up in the store on each call and keeps no pointer, so callers test for null. A
// slot whose actor is no longer valid also answers null.
SNpc* SNpcAction::Owner() const {
    SNpc* npc = g_NpcStore.GetNpc(m_Owner);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// The range test comes first, so that a negative act or the "no act" marker never reaches the act
// data.
bool SNpcAction::HasAct(int32_t act) const {
    return act >= 0 && act < kNoAct && SNpcMotionActor(m_Owner).GetActData(act) != nullptr;
}

// Resets the doing directly and not through ChgDoing: none of the leaving effects of the old doing
// run. m_Prev and m_Cur both become none, so ChkDoingChg has no ended doing to report for the new
// binding.
void SNpcAction::Init(int32_t ownerIndex) {
    m_Owner = ownerIndex;
    m_Free = 1;
    m_PauseSteps = m_PosLockSteps = m_Carry = 0;
    m_DeathProcessing = 0;
    m_Prev = m_Cur = SDoing{};
    CmdDoAction(npc_doing_none, 0, 0, 0, 0);
    m_State = SDoingState{};
    m_Motion.Init(ownerIndex);
    m_Stride = 1;
    m_EnvCheckMs = SGetMilliSecondes();
    m_EnvCheckFlag = 0;
    m_DeathPos = m_LandPos = {-1, -1, -1};
    m_PosCorrect = 0;
    m_PushesIdle = 0;
    m_Caught = -1;
    m_CaughtId = m_CatchState = 0;
    m_PursuitDir = -1;
    m_Env = SEnvChange();
    m_Ticks = 0;
    ReleaseDamage();
}

// There is one request slot. A later request overwrites one still waiting, and so does any Force
// operation, which also leaves the slot empty afterwards.
void SNpcAction::CmdDoAction(SNpcActionType kind, int32_t a, int32_t b, int32_t c, int32_t d) {
    m_Req = SDoing{kind, {a, b, c, d}};
}

// ---- time

void SNpcAction::Active(int32_t ms) {
    const SNpc* npc = Owner();
    if (npc == nullptr) return;
    // Time is scaled by the action speed and joined with the remainder of the last call. At 150
    // percent, 120 ms become 180: three steps, with 30 carried on. At 100 percent the same 120 ms
    // give two steps and a carry of 20.
    const uint32_t scaled =
        uint32_t(npc->GetCalcActAccPercent()) * uint32_t(int32_t(float(ms))) / 100 + uint32_t(m_Carry);
    const uint32_t steps = scaled / kStepMs;
    for (uint32_t i = 0; i < steps; ++i) {
        // Counted before the pause test, so the position lock runs down during paused steps too.
        if (m_PosLockSteps > 0) --m_PosLockSteps;
        if (m_PauseSteps > 0) {
            --m_PauseSteps;
            return;
        }
        ++m_Ticks;
        // The order matters: a deferred request starts first, the motion then moves the body in
        // the same step, and the doing's own step comes last so that it sees the result, such as
        // an act that has just finished.
        ProcAction();
        ProcMotion();
        ProcStatus();
        // A stride of 1 adds nothing. A stride of 3 adds two paused steps, which must be used up
        // before the next full step.
        m_PauseSteps += m_Stride - 1;
    }
    m_Carry = int32_t(scaled % kStepMs);
}

void SNpcAction::ProcMotion() {
    // A standing body without pushes does not move: the controller would return at once.
    if (m_Cur.kind == npc_doing_stand && PushesIdle()) return;
    m_Motion.Active(kStepMs);
    // The controller has just run, so what was known about its pushes is out of date. The next
    // standing step asks it again through PushesIdle.
    m_PushesIdle = 0;
}

// Runs the waiting request. Only special, big turn and run have an effect here; another kind is
// dropped by the clearing at the end. The result of the Do operation is not looked at, so a
// refused request is not tried again.
void SNpcAction::ProcAction() {
    switch (m_Req.kind) {
        case npc_doing_none:
            return;
        case npc_doing_special:
            // A deferred special carries just its act. The rest is fixed here: broadcast, one
            // loop, no given direction, normal speed, and free to be replaced.
            ForceSpecial(m_Req.p[0], 0, 1, 1, -1, 0, 1, 100, 0, 1);
            break;
        case npc_doing_bigturn:
            // Returning instead of breaking skips the clearing below, which is what keeps the
            // request for a later step.
            if (m_Cur.kind == npc_doing_bigturn) return;  // waits for the running turn
            DoBigTurn();
            break;
        case npc_doing_run:
            DoRun();
            break;
        default:
            break;
    }
    m_Req.kind = npc_doing_none;
}

// GetStandFrames reads this counter. It starts from 0 when DoStand enters the stand, and a further
// DoStand while standing does not restart it.
void SNpcAction::OnStand() {
    ++m_State.counter;
}

// Getting up ends in standing once its act has played.
void SNpcAction::OnStandup() {
    if (m_Motion.IsActDone() != 0) DoStand();
}

// The doing's step may itself change the doing. The ground check after it therefore acts on the
// new doing, and ChkDoingChg comes last so that it compares against the doing the step ended with.
void SNpcAction::ProcStatus() {
    switch (m_Cur.kind) {
        case npc_doing_stand:
            OnStand();
            break;
        case npc_doing_run:
            OnRun();
            break;
        case npc_doing_cast:
            OnSkill();
            break;
        case npc_doing_hurt:
            OnHurt();
            break;
        case npc_doing_death:
            OnDeath();
            break;
        case npc_doing_revive:
            OnRevive();
            break;
        case npc_doing_special:
            OnSpecialAction();
            break;
        case npc_doing_caught:
            OnCatched();
            break;
        case npc_doing_jump:
            OnJump();
            break;
        case npc_doing_standup:
            OnStandup();
            break;
        case npc_doing_dodge:
            OnDodge();
            break;
        case npc_doing_fly:
            OnFly();
            break;
        case npc_doing_bigturn:
            OnBigTurn();
            break;
        default:
            break;
    }
    ChkEnv();
    ChkDoingChg();
}

// ---- doing changes

void SNpcAction::ChgDoing(int32_t doing, uint32_t free, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    // OnDoingChg must run while m_Cur still holds the old doing, because it reads the old kind and
    // parameters from there to undo their effects. m_State is not cleared here; callers that need
    // a fresh state clear it after this call.
    m_Prev = m_Cur;
    OnDoingChg(doing, p4);
    m_Cur = SDoing{doing, {p1, p2, p3, p4}};
    m_Free = free;
}

// Undoes what the doing being left has set up. The motion reset at the top and the request for a
// ground check apply to every change, even when the actor can't be found.
void SNpcAction::OnDoingChg(int32_t doing, int32_t p4) {
    m_Motion.ChgEnv(0, {}, {}, 0, 0, 1);
    m_Motion.ResetBaseMove({-1, -1, -1});
    m_Motion.StopAct();
    m_EnvCheckFlag = 1;
    SNpc* npc = Owner();
    if (doing == npc_doing_run) {
        // A run replacing a run is a new leg of the same movement, so the status list hears of a
        // run starting only when another doing was left for it.
        if (m_Cur.kind == npc_doing_run) {
            m_Stride = 1;
            return;
        }
        if (npc != nullptr) npc->GetStatusList().OnCommonEvent(kStatusRunStarts, 0, 0);
    }
    if (npc == nullptr) return;
    switch (m_Cur.kind) {
        case npc_doing_run:
            m_Stride = 1;
            break;
        case npc_doing_cast:
            // A cast followed directly by another cast keeps its caught actor, its catch state and
            // its damage helper. Leaving for anything else gives them all up.
            if (doing != npc_doing_cast) {
                SNpc* caught = g_NpcStore.GetNpc(m_Caught);
                // The index alone is not enough: the slot may hold another actor by now, which the
                // id reveals, or the caught actor may be held by a different catcher. In either
                // case it must not be released from here.
                if (caught != nullptr && caught->IsValid() && caught->GetId() == m_CaughtId &&
                    caught->GetAction().GetCatcher() == m_Owner)
                    caught->CancelCatched(1);
                ClearCaught();
                m_CatchState = 0;
                ReleaseDamage();
            }
            m_Motion.ChgEnv(1, {}, {}, 0, 0, 1);
            break;
        case npc_doing_hurt:
            if (doing != npc_doing_hurt && npc->GetMinistunLock() < 1 && npc->GetMinistunLRecType() == 2)
                npc->SetMinistunLinePercent(100);
            // A knock-away may have taken the barrier off in the air; whatever follows it on the
            // ground stands in the barrier again.
            if (doing != npc_doing_hurt && GetHurtType() == kHurtAway) npc->AddBarrier();
            // An old knock-away drops the barrier its flight passed through; one that is
            // followed by another knock-away only does that.
            if (GetHurtType() == kHurtAway) {
                // The old type comes from m_Cur through GetHurtType, but the new one has to come
                // from p4, as m_Cur is not written yet. The type sits in bits 24 to 27: a p4 of
                // 0x12000000 shifts to 0x12, and the mask leaves 2, a knock-away.
                const bool awayAgain = doing == npc_doing_hurt && (p4 >> 24 & 15) == kHurtAway;
                if (!awayAgain && (npc->GetSpecialFlags() & kBroadcastMotionFlag) != 0)
                    npc->BroadcastMotion();
                npc->ResetColExcepter(nullptr);
            }
            break;
        case npc_doing_death:
            npc->AddBarrier();
            // Stays set when one death replaces another.
            if (doing != npc_doing_death) m_DeathProcessing = 0;
            break;
        case npc_doing_special:
            if (SPlayer* player = npc->IsPlayerBody() ? npc->GetPlayer() : nullptr)
                player->GetPrayer().OnInterrupt();
            break;
        case npc_doing_caught:
            npc->AddBarrier();
            // p[2] equal to 1 means held as a passenger, with p[0] the pool index of the carrier.
            // The passenger has to leave its seat as well, or the carrier's ride list would still
            // name it.
            if (m_Cur.p[2] == 1) {
                SNpc* catcher = g_NpcStore.GetNpc(m_Cur.p[0]);
                SPlayer* owner = catcher != nullptr && catcher->IsValid() ? catcher->GetPlayer() : nullptr;
                if (owner != nullptr) owner->GetRideList().UnSeat(npc);
            }
            break;
        case npc_doing_standup:
            // The counterpart of ForceNoCtrl(1) in DoStandup. Releasing it here covers every way
            // out of the stand-up, not just the act playing to its end.
            npc->ForceNoCtrl(0);
            break;
        case npc_doing_dodge:
            // The flag tells whether this dodge still holds the two locks, so they are released
            // once and not taken from something else. A land dodge is passed over.
            if (m_Cur.p[1] != npc_dodge_land && m_State.invulnerable != 0) {
                npc->ForceNoDamage(0);
                npc->ForceNoCtrl(0);
                m_State.invulnerable = 0;
            }
            break;
        default:
            break;
    }
}

void SNpcAction::ChkDoingChg() {
    // The comparison is by kind, so a cast that replaced a cast or a hurt that replaced a hurt is
    // not reported as ended.
    if (m_Prev.kind == m_Cur.kind) return;
    if (m_Prev.kind == npc_doing_cast) {
        if (SNpc* npc = Owner()) npc->GetStatusList().OnSkillEnd(uint32_t(m_Prev.p[0]), 0);
    } else if (m_Prev.kind == npc_doing_hurt && m_Cur.kind != npc_doing_hurt) {
        SNpc* npc = Owner();
        // The hurt's values are unpacked as ForceHurt packed them: the type from bits 24 to 27 of
        // the fourth parameter, and the upper half of the third. The doing that follows is passed
        // along.
        if (npc != nullptr && npc->GetAICtrl().GetAIType() != 0)
            npc->GetAICtrl().OnHurtEnd(int32_t(uint32_t(m_Prev.p[3]) >> 24 & 15), m_Prev.p[2] >> 16,
                                       m_Cur.kind);
    }
    // Makes both equal, so that the same change is not reported again on the next step.
    m_Prev = m_Cur;
}

// ---- stand and stand-up

void SNpcAction::ForceStand() {
    if (m_Cur.kind == npc_doing_death) return;  // death lasts until revive
    // Going through Force overwrites and then clears the request slot, so a deferred request still
    // waiting is lost. A direct DoStand leaves it in place.
    Force(npc_doing_stand, 0, 0, 0, 0, [this] {
        DoStand();
        return 1;
    });
}

void SNpcAction::DoStand() {
    if (m_Cur.kind == npc_doing_stand) return;
    ChgDoing(npc_doing_stand, 1, 0, 0, 0, 0);
    // Cleared after ChgDoing, not before: leaving a dodge reads m_State.invulnerable to know
    // whether locks must be released, and would miss them in a cleared state.
    m_State = SDoingState{};
}

void SNpcAction::DoStandup() {
    if (m_Cur.kind == npc_doing_standup) return;
    SNpc* npc = Owner();
    // OnStandup leaves this doing when its act is done, so an actor without the act goes straight
    // to standing.
    if (npc == nullptr || !HasAct(kActStandup)) {
        DoStand();
        return;
    }
    ChgDoing(npc_doing_standup, 0, 0, 0, 0, 0);
    // Taken after ChgDoing, since leaving a dodge may call ForceNoCtrl(0) and would drop a lock
    // taken earlier. The act is likewise started after it, because ChgDoing stops the playing act.
    npc->ForceNoCtrl(1);
    m_Motion.PlayAct(kActStandup, 1.0f, 0, 0, 0);
}

void SNpcAction::StopPosRelativeAct(int32_t steps) {
    // Death and revive are left to finish, and a passenger stays seated. An actor caught without
    // being a passenger is made to stand. In the excepted cases no lock is set either.
    if (m_Cur.kind == npc_doing_death || m_Cur.kind == npc_doing_revive ||
        (m_Cur.kind == npc_doing_caught && m_Cur.p[2] == 1))
        return;
    ForceStand();
    m_PosLockSteps = steps;
}

// ---- ground

void SNpcAction::ChkEnv() {
    // Nothing asked for a check: the usual step ends here, before the actor is read.
    if (m_EnvCheckFlag == 0) return;
    SNpc* npc = Owner();
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    // These early returns leave the check flag set, so the check is put off and not lost.
    if (map == nullptr || (npc->GetSpecialFlags() & kNoGroundFlag) != 0) return;
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond clock wraps. A flag raised too
    // early simply waits for the first step after the interval.
    if (now - m_EnvCheckMs <= kEnvCheckMs) return;
    m_EnvCheckMs = now;
    m_EnvCheckFlag = 0;
    SLogicBarrier* barrier = nullptr;
    // Type 1 is a body on a barrier and type 2 one that may be lifted to the barrier's top. Every
    // other value goes on to the per-doing reaction below.
    const int32_t type = npc->UpdatePosType(&barrier);
    // The actor whose barrier the body stands on or in, when it is still that barrier's owner.
    SNpc* owner = barrier != nullptr ? g_NpcStore.GetNpc(barrier->reserved, barrier->m_OwnerId) : nullptr;
    // A barrier may name an owner that is gone or that now has another barrier. Such an owner is
    // treated as none, so the body is not bound to it.
    if (owner != nullptr && (!owner->IsValid() || &owner->GetBarrier() != barrier)) owner = nullptr;
    const bool carries = owner != nullptr && (owner->GetCollideAuto() & kCollideAutoCarry) != 0;
    if (type == 1) {
        // Standing on a barrier: checked again, and carried along by its owner when it lets.
        if (owner == nullptr) {
            npc->RefreshBinder(-1);
            return;
        }
        // Raised again because the barrier can move or vanish under a body that itself does
        // nothing. This repeats the check at the usual interval for as long as the body stays
        // there.
        m_EnvCheckFlag = 1;
        if (carries) npc->RefreshBinder(owner->GetIndex());
        return;
    }
    if (type == 2) {
        SLogicVectorBase top;
        if (carries && map->GetGeometry().FindValidStandPosOn(npc->GetPos(), top, barrier))
            npc->MoveTo(top, 1, 1);
        return;
    }
    // No longer on or in a barrier, so the binding to a carrier ends before the doing reacts.
    npc->RefreshBinder(-1);
    switch (m_Cur.kind) {
        case npc_doing_stand:
        case npc_doing_run:
            PosReact();
            break;
        case npc_doing_cast:
        case npc_doing_death:
        case npc_doing_special:
            // A doing that is already moving through the air has its own way down; only one moving
            // by the land method is turned into a fall.
            if (m_Motion.GetMoveType() == motion_method_land) ForceActionFall();
            break;
        case npc_doing_hurt:
            // A hurt is left alone until its act has played.
            if (m_Motion.IsActDone() != 0) ForceActionFall();
            break;
        case npc_doing_jump:
            // A jump still in flight needs no help. One that has landed and is checked again has
            // lost its footing and must fall once more.
            if (m_State.sky.landed != 0) ForceActionFall();
            break;
        default:
            break;
    }
}

// Keeps the present air velocity and adds gravity only when no acceleration is set, so an arc
// already under way is not altered. The doing itself does not change, just the way the body moves.
void SNpcAction::ForceActionFall() {
    const SNpc* npc = Owner();
    if (npc == nullptr) return;
    SLogicVectorBase vel, acc;
    m_Motion.GetSkyEnv(vel, acc);
    if (acc.x == 0 && acc.y == 0 && acc.z == 0) m_Motion.ChgSkyEnv(vel, {0, 0, -npc->GetG(-1)}, 1);
    if (m_Motion.GetEnvCtrl() == 0) m_Motion.ForceEnvCtrl(1);
    m_Motion.ForceMoveType(motion_method_sky);
}

// A dead body is left where it is. GroundBelow answers -1 when there is no ground to find, and
// actors flagged to ignore ground get the same value; both then stand without being moved.
void SNpcAction::PosReact() {
    SNpc* npc = Owner();
    if (npc == nullptr || m_Cur.kind == npc_doing_death) return;
    SLogicVectorBase ground;
    const int32_t height = (npc->GetSpecialFlags() & kNoGroundFlag) == 0 ? GroundBelow(ground) : -1;
    if (height >= 0) {
        // A height of exactly 100 still snaps to the ground, while 101 becomes a fall. An actor
        // without the jump act is set down from any height.
        if (height > kFallHeight && HasAct(kActJump1)) {
            // Ends the current doing first. For a fly this also sets m_Free back to 1, which the
            // fly had cleared, before the jump is asked for.
            ForceStand();
            // A jump with no velocity of its own: the body drops from where it is.
            ForceJump(0, 0, 0, 1, 1);
            return;
        }
        npc->MoveTo(ground, 0, 1);
    }
    ForceStand();
}

void SNpcAction::RefreshLandPos() {
    if (const SNpc* npc = Owner()) m_LandPos = npc->GetPos();
}

// ---- motion events

void SNpcAction::OnActBarrier(int32_t, uint32_t landed, const SLogicVectorBase& move, uint32_t motionChanged,
                              const SLogicVectorBase& normal) {
    // Called when the moving body meets a barrier; landed is non-zero when the contact is a
    // touchdown. The contact is first noted in the state of the current doing, where that doing's
    // step picks it up, and the fall is settled at the end.
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    if (motionChanged != 0 && (npc->GetSpecialFlags() & kBroadcastMotionFlag) != 0) npc->BroadcastMotion();
    switch (m_Cur.kind) {
        case npc_doing_run:
            m_State.land.blocked = 1;
            npc->OnRunFailed();
            if (npc->GetAICtrl().IsEnabled() != 0) npc->GetAICtrl().OnRunBarried();
            break;
        case npc_doing_cast:
            // What a cast does with the contact depends on the move it carries: a sky move (2)
            // takes note of a landing, a land move (1) is blocked by any contact.
            if (m_State.skill.merged == 2 && landed != 0) m_State.sky.landed = 1;
            if (m_State.skill.merged == 1) m_State.land.blocked = 1;
            break;
        case npc_doing_hurt:
            if (GetHurtType() == kHurtAway) {
                SHurtState& h = m_State.hurt;
                // Each contact replaces the previous one, so the state holds the latest velocity,
                // place and surface normal. The landing events below fire on the first touchdown
                // only, however often the body bounces.
                h.bouncePending = 1;
                h.contactVel = move;
                h.contactPos = npc->GetPos();
                h.contactNormal = normal;
                if (landed != 0 && h.landed == 0) {
                    h.landed = 1;
                    if (npc->GetAICtrl().GetAIType() != 0) npc->GetAICtrl().OnLanded(h.framesLeft);
                    npc->GetStatusList().OnHurtland();
                    if ((npc->GetSpecialFlags() & kDieOnLandFlag) != 0) npc->KillSelf(nullptr);
                }
            }
            break;
        case npc_doing_death:
            if (landed != 0 && m_State.death.lying == 0) {
                m_State.death.lying = 1;
                if (npc->GetAICtrl().GetAIType() != 0) npc->GetAICtrl().OnLanded(m_State.death.waitSteps);
            }
            break;
        case npc_doing_jump:
            if (landed != 0) m_State.sky.landed = 1;
            break;
        default:
            break;
    }
    // Tested again here because the landing above may have killed the actor, and a dead one takes
    // no fall.
    if (landed == 0 || npc->IsDead()) return;
    if (m_Cur.kind == npc_doing_jump || m_Cur.kind == npc_doing_cast || m_Cur.kind == npc_doing_hurt) {
        // The fall is measured from the last remembered landing place: from z 500 down to z 180 it
        // is 320, and it is negative when the body came down higher. The new place is then stored,
        // so a following bounce is measured from here and the first drop is not counted twice.
        npc->OnFelldown(m_LandPos.z - npc->GetPosZ());
        m_LandPos = npc->GetPos();
    }
}

void SNpcAction::OnActGroupChged() {
    SetEnvCheck();
    // A run is started again toward the same destination with the same run type. Other doings end
    // in a stand if they may be replaced; one with m_Free at 0 carries on.
    if (IsRunning()) {
        ForceRun(m_State.land.destX, m_State.land.destY, m_State.land.runType, 0);
    } else if (m_Free != 0) {
        ForceStand();
    }
}

void SNpcAction::OnChgRes() {
    // ForceStand refuses to leave death, so a dead body plays its current act again instead.
    if (m_Cur.kind == npc_doing_death) {
        m_Motion.PlayAct(m_Motion.GetAct(), 1.0f, 0, 0, 0);
    } else {
        ForceStand();
    }
}

void SNpcAction::SyncMotion(int32_t frame, const SLogicVectorBase& vel, const SLogicVectorBase& accel,
                            int32_t flags) {
    // The flags choose what is taken over: 1 the velocity, 2 the frame, 4 the acceleration. With
    // 3, the act jumps to the frame and the velocity is replaced, while the acceleration stays.
    if ((flags & 2) != 0) m_Motion.SeekToFrame(0, frame);
    if ((flags & 5) == 0) return;
    SLogicVectorBase v, a;
    // Reads both values first, because ModEnv takes the pair and the one not chosen must be
    // written back unchanged.
    m_Motion.GetEnv(0, v, a, 1);
    if ((flags & 1) != 0) v = vel;
    if ((flags & 4) != 0) a = accel;
    m_Motion.ModEnv(0, v, a, 1);
}

// ---- big turn

int32_t SNpcAction::ForceBigTurn(int32_t dir, int32_t side, int32_t speedPercent) {
    // DoBigTurn reads its arguments from m_Req, which lets this call and a deferred request share
    // it.
    return Force(npc_doing_bigturn, dir, side, speedPercent, 0, [this] { return DoBigTurn(); });
}

int32_t SNpcAction::DoBigTurn() {
    SNpc* npc = Owner();
    if (npc == nullptr || m_Free == 0) return 0;
    // Never 0 from here on, because OnBigTurn divides by the stored speed.
    const int32_t speed = m_Req.p[2] == 0 ? 1 : m_Req.p[2];
    // A direction of -1 stands for the way the actor faces now.
    const int32_t dir = m_Req.p[0] == -1 ? int32_t(npc->GetDir()) : m_Req.p[0];
    const int32_t side = m_Req.p[1];
    ChgDoing(npc_doing_bigturn, 0, dir, side, speed, 0);
    const bool fight = npc->IsFightState();
    // Side 1 turns by plus a quarter, other values by minus a quarter, and each side has its own
    // act. In the fight state the fight act is preferred, falling back to the plain one when the
    // actor lacks it.
    const int32_t act = side == 1 ? (fight && HasAct(168) ? 168 : 158) : (fight && HasAct(170) ? 170 : 160);
    if (!HasAct(act)) return 1;
    uint8_t buf[32];
    Broadcast(buf, PackBigTurn(buf, npc->GetId(), dir, side, speed, npc->GetPos()), 1);
    m_Motion.PlayAct(act, float(std::min(speed, 200)) / 100.0f, 0, 0, 0);
    return 1;
}

void SNpcAction::OnBigTurn() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    const int32_t turn = m_Cur.p[1] == 1 ? kQuarterTurn : -kQuarterTurn;
    const int32_t dir = m_Cur.p[0];
    const bool done = m_Motion.IsActDone() != 0;
    // The full turn, used when the act is done or its scaled length comes out as 0.
    int32_t facing = dir + turn;
    if (!done) {
        // The act's length at the chosen speed: 40 frames stay 40 at 100 percent and become 20 at
        // 200. From direction 0, frame 10 then faces 16384 * 10 / 40 = 4096 in the first case and
        // 8192 in the second. A one-frame act at 200 gives 0, hence the test before dividing.
        const int32_t framesAtSpeed = m_Motion.GetCurActTotalFrame() * 100 / m_Cur.p[2];
        if (framesAtSpeed != 0) facing = dir + turn * m_Motion.GetCurFrame() / framesAtSpeed;
    }
    if (facing < 0) {
        facing += 65535;
    } else if (facing >= 65536) {
        facing -= 65535;
    }
    npc->Turn(facing, 1, 1, 1, 2);  // wanted too, or the actor turns itself back
    // Stands only after the final facing was applied. Calling DoStand directly keeps a big turn
    // that was waiting in the request slot, and the next step starts it.
    if (done) DoStand();
}

// ---- fly

int32_t SNpcAction::ForceFly(int32_t x, int32_t y, int32_t z, int32_t speed) {
    return Force(npc_doing_fly, x, y, z, speed, [this] { return DoFly(); });
}

int32_t SNpcAction::DoFly() {
    SNpc* npc = Owner();
    const SLogicVectorBase to{m_Req.p[0], m_Req.p[1], m_Req.p[2]};
    const int32_t speed = m_Req.p[3];
    // Refused before anything changes, so the current doing goes on as it was.
    if (npc == nullptr || speed <= 0 || m_Free == 0) return 0;
    // The speed is kept as units per step. With m_Free at 0 another fly or big turn is refused
    // until this one ends.
    ChgDoing(npc_doing_fly, 0, to.x, to.y, to.z, speed);
    m_State = SDoingState{};
    // Decided once from the whole distance; OnFly uses it to send progress messages on long
    // flights only.
    m_State.far = Dist2(npc->GetPos(), to) > kFarFly ? 1 : 0;
    uint8_t buf[40];
    Broadcast(buf, PackFlyStart(buf, npc->GetId(), npc->GetPos(), to, speed), 1);
    return 1;
}

void SNpcAction::OnFly() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    const SLogicVectorBase to{m_Cur.p[0], m_Cur.p[1], m_Cur.p[2]};
    const int64_t speed = m_Cur.p[3];
    const int64_t d2 = Dist2(npc->GetPos(), to);
    // Arrived when within 10 units or within one step. The last stretch is left to EndFly, which
    // makes that move.
    if (d2 < kFlyNear || d2 <= speed * speed) {
        EndFly(1);
        return;
    }
    SLogicVectorBase reached;
    // Blocked: the target is cut to the point the geometry reported, and the fly ends without
    // another move.
    if (!MoveChkCollide(to, m_Cur.p[3], reached)) {
        m_Cur.p[0] = reached.x;
        m_Cur.p[1] = reached.y;
        m_Cur.p[2] = reached.z;
        EndFly(0);
        return;
    }
    ++m_State.counter;
    // Sent at steps 6, 12, 18 and so on.
    if (m_State.far != 0 && m_State.counter % kFlyProgressSteps == 0) {
        uint8_t buf[16];
        Broadcast(buf, PackFlyStep(buf, npc->GetId(), 1, m_State.counter), 1);
    }
}

void SNpcAction::EndFly(int32_t move) {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    uint8_t buf[16];
    // Sent before the last move and before PosReact, which changes the doing and clears the step
    // counter this message carries.
    Broadcast(buf, PackFlyStep(buf, npc->GetId(), 2, m_State.counter), 1);
    if (move != 0) {
        SLogicVectorBase reached;
        MoveChkCollide({m_Cur.p[0], m_Cur.p[1], m_Cur.p[2]}, m_Cur.p[3], reached);
    }
    // This is what actually leaves the fly: the body either stands on the ground below or, high
    // up, goes over into a falling jump.
    PosReact();
}

bool SNpcAction::MoveChkCollide(const SLogicVectorBase& target, int32_t speed, SLogicVectorBase& reached) {
    SNpc* npc = Owner();
    if (npc == nullptr) return false;
    const SLogicVectorBase pos = npc->GetPos();
    SLogicVector delta(target.x - pos.x, target.y - pos.y, target.z - pos.z);
    const int64_t d2 = Dist2(pos, target);
    // Too far for one step: go speed units along the direction. Otherwise the target itself is
    // taken, so the body does not overshoot it.
    if (d2 > int64_t(speed) * speed) {
        delta.Normalize();
        SLogicVector step(pos.x, pos.y, pos.z);
        step.Extend(delta, speed);
        reached = step;
    } else {
        reached = target;
    }
    SMap* map = npc->GetMap();
    bool through = true;
    // Without a map or navigation data there is nothing to test against, and the move is taken as
    // free.
    if (map != nullptr && map->GetGeometry().HasNavigation()) {
        SLogicVectorBase end = reached;
        through = map->GetGeometry().FlyTo(pos, reached, kNavSetPosX | kNavSetPosY | kNavSetPosZ, &end,
                                           nullptr, &npc->GetBarrier(), npc->GetMoveCollideFilter(),
                                           npc->GetCollideChkFlag(), nullptr, nullptr) != 0;
        reached = end;
    }
    // On a refusal the body stays where it was; reached still tells the caller how far the way was
    // open.
    if (!through) return false;
    npc->MoveTo(reached, 3, 1);
    return true;
}

// ---- queries

int32_t SNpcAction::GetCatched() const {
    // The stored index and id must both match, and the other actor must name this one as its
    // catcher. Either side may have let go on its own.
    const SNpc* caught = g_NpcStore.GetNpc(m_Caught, m_CaughtId);
    return caught != nullptr && caught->GetAction().GetCatcher() == m_Owner ? m_Caught : -1;
}

SNpcActionType SNpcAction::GetCurDoing(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4) const {
    p1 = m_Cur.p[0];
    p2 = m_Cur.p[1];
    p3 = m_Cur.p[2];
    p4 = m_Cur.p[3];
    return GetDoing();
}

// Starts from the stored parameters and replaces those that mean nothing outside this process or
// are out of date: pool indices become actor ids, and the launch velocity of a body in the air
// becomes its present one.
SNpcActionType SNpcAction::GetBroadcastDoing(int32_t& p1, int32_t& p2, int32_t& p3, int32_t& p4) const {
    GetCurDoing(p1, p2, p3, p4);
    SLogicVectorBase vel, acc;
    switch (m_Cur.kind) {
        case npc_doing_cast:
            // Only this form of cast has an actor's pool index in p3. An actor that is gone is
            // told as id 0.
            if (p2 == -1) {
                const SNpc* target = g_NpcStore.GetNpc(p3);
                p3 = target != nullptr && target->IsValid() ? int32_t(target->GetId()) : 0;
            }
            break;
        case npc_doing_hurt:
            if (GetHurtType() == kHurtAway) {
                m_Motion.GetSkyEnv(vel, acc);
                p1 = vel.x;
                p2 = vel.y;
                p3 = vel.z;
                // Keeps the top four bits and the low half, puts the low byte of the vertical
                // acceleration in bits 16 to 23 and the hurt type in bits 24 to 27. With p4
                // 0x12345678 and an acceleration of -20 (0xEC) this gives 0x12EC5678.
                p4 = int32_t((uint32_t(p4) & 0xF000FFFFu) | (uint32_t(acc.z) & 0xFF) << 16 |
                             uint32_t(kHurtAway) << 24);
            }
            break;
        case npc_doing_death:
            // A body still falling to its death is told the fall as it stands now.
            if ((p1 != 0 || p2 != 0 || p3 != 0) && (uint32_t(p4) >> 28) == 0) {
                m_Motion.GetSkyEnv(vel, acc);
                p1 = vel.x;
                p2 = vel.y;
                p3 = vel.z;
                // The top four bits, the death stage, are known to be 0 here. Bits 24 to 27 and
                // the low half are kept, and the acceleration byte is renewed.
                p4 = int32_t((uint32_t(p4) & 0x0F00FFFFu) | (uint32_t(acc.z) & 0xFF) << 16);
            }
            break;
        case npc_doing_caught: {
            const SNpc* catcher = g_NpcStore.GetNpc(GetCatcher());
            p1 = catcher != nullptr && catcher->IsValid() ? int32_t(catcher->GetId()) : 0;
            break;
        }
        case npc_doing_jump:
            p4 = m_State.sky.level;
            break;
        default:
            break;
    }
    return GetDoing();
}

SNpcClientAction SNpcAction::GetCurCAct() const {
    switch (m_Cur.kind) {
        case npc_doing_cast:
        case npc_doing_hurt:
        case npc_doing_death:
        case npc_doing_revive:
        case npc_doing_special:
        case npc_doing_jump:
        case npc_doing_standup:
        case npc_doing_dodge:
            // A negative act means none is playing, which is told as the "no act" value.
            return m_Motion.GetAct() >= 0 ? m_Motion.GetAct() : kNoAct;
        case npc_doing_stand: {
            const SNpc* npc = Owner();
            // The hurt look goes before the fight look, and each needs its act to exist. Act 0 is
            // the fallback and is not tested.
            if (npc != nullptr && npc->IsHurtState() && HasAct(2)) return 2;
            if (npc != nullptr && npc->IsFightState() && HasAct(1)) return 1;
            return 0;
        }
        case npc_doing_run:
            return 3;
        default:
            return kNoAct;
    }
}

// ---- messages

void SNpcAction::Broadcast(const uint8_t* msg, uint32_t len, int32_t visibility) const {
    // Without a valid actor the message is dropped.
    if (SNpc* npc = Owner()) npc->Broadcast(msg, len, 0, 0, visibility, 0xFFFFFFFFu, 0);
}

// Takes 21 bytes, within the 32 of DoBigTurn's buffer.
uint32_t SNpcAction::PackBigTurn(std::span<uint8_t> buf, uint32_t id, int32_t dir, int32_t side,
                                 int32_t speed, const SLogicVectorBase& pos) {
    SByteWriter p(buf);
    p.U8(kActMsgBigTurn).U32(id).U16(uint32_t(dir)).U8(uint32_t(side)).U8(uint32_t(speed));
    p.I32(pos.x).I32(pos.y).I32(pos.z);
    return p.Pos();
}

// Takes 34 bytes. The 0 after the id marks the start of a flight; PackFlyStep writes 1 for
// progress or 2 for the end in the same place under the same message code, so the three must stay
// aligned.
uint32_t SNpcAction::PackFlyStart(std::span<uint8_t> buf, uint32_t id, const SLogicVectorBase& from,
                                  const SLogicVectorBase& to, int32_t speed) {
    SByteWriter p(buf);
    p.U8(kActMsgFly)
        .U32(id)
        .U8(0)
        .I32(from.x)
        .I32(from.y)
        .I32(from.z)
        .I32(to.x)
        .I32(to.y)
        .I32(to.z)
        .I32(speed);
    return p.Pos();
}

uint32_t SNpcAction::PackFlyStep(std::span<uint8_t> buf, uint32_t id, int32_t kind, int32_t steps) {
    SByteWriter p(buf);
    p.U8(kActMsgFly).U32(id).U8(uint32_t(kind)).I32(steps);
    return p.Pos();
}

uint32_t SNpcAction::PackJumpDir(std::span<uint8_t> buf, uint32_t id, uint32_t facing,
                                 const SLogicVectorBase& pos, const SLogicVectorBase& vel, int32_t frame) {
    SByteWriter p(buf);
    p.U8(kActMsgJumpDir).U32(id).U16(facing).I32(pos.x).I32(pos.y).I32(pos.z);
    p.U16(uint32_t(vel.x)).U16(uint32_t(vel.y)).U16(uint32_t(vel.z)).U8(uint32_t(frame));
    return p.Pos();
}

uint32_t SNpcAction::PackDodge(std::span<uint8_t> buf, uint32_t id, uint32_t facing, int32_t dir,
                               int32_t distType, const SLogicVectorBase& pos, int32_t chained) {
    SByteWriter p(buf);
    p.U8(kActMsgDodge).U32(id).U16(facing).U8(uint32_t(dir)).U8(uint32_t(distType));
    p.I32(pos.x).I32(pos.y).I32(pos.z).U8(uint32_t(chained));
    return p.Pos();
}

// Can be called without a valid actor: the message then carries id 0 and the position -1, -1, -1.
uint32_t SNpcAction::PackMotion(std::span<uint8_t> buf) const {
    const SNpc* npc = Owner();
    const SLogicVectorBase pos = npc != nullptr ? npc->GetPos() : SLogicVectorBase{-1, -1, -1};
    SLogicVectorBase vel, acc;
    m_Motion.GetEnv(0, vel, acc, 0);
    SByteWriter p(buf);
    p.U8(kActMsgMotion)
        .U32(npc != nullptr ? npc->GetId() : 0)
        .U8(uint32_t(GetCurCAct()))
        .U8(uint32_t(GetCurCActFrame()));
    p.I32(pos.x).I32(pos.y).I32(pos.z).U16(uint32_t(vel.x)).U16(uint32_t(vel.y)).U16(uint32_t(vel.z));
    return p.Pos();
}
