// The action machine's passive doings: the reaction to a hit (a normal hurt filling its
// frames, a knock-back on the ground, a knock-away through the air with bounces off barriers,
// landing, lying and getting up), dying through its stages, reviving, being held by another
// actor's catch or riding as its passenger, and special actions (figure acts, run-stop acts,
// the fight stance, looping acts) with the messages of these.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "actor/zor_npccfg.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "npc/zor_motiondata.h"
#include "npc/zor_npcaction.h"
#include "npc/zor_npcclientaction.h"
#include "npc/zor_npcproto.h"
#include "npc/zor_npcturn.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"

namespace {

// Hurts, deaths, catches and specials share one path: a Force* method packs its arguments into
// four integers and hands Force a callback, and that Do* callback reads them from m_Req, checks
// them, calls ChgDoing and replaces m_State with a fresh one. The On* handlers then advance the
// doing step by step from m_Cur.p and m_State, and mostly leave it through PosReact, DoStandup or
// DoStand. Since the Do* methods wipe m_State, whatever they need from the previous doing has to
// be copied before that point, and whatever a caller adds has to be written after it. Reviving
// uses the same state but starts directly in DoRevive.
constexpr int32_t kNoAct = int32_t(kNpcNoAct);
constexpr int32_t kHurtNormal = 1;
constexpr int32_t kHurtAway = 2;
constexpr int32_t kHurtBack = 3;
constexpr int32_t kSpecialFlagKeepFlight = 8;
constexpr int32_t kNpcCfgMinHurtawayFrames = 20;
// Horizontal speeds below this on both axes count as a near-vertical knock, which leaves the
// facing alone: (8, 8) does not turn the body, (9, 0) does.
constexpr int32_t kNearFall = 9;
// Compared with the estimated height of a knock-away's rise, t * vz / 2, not with a time.
constexpr int32_t kSlowSpan = 151;
constexpr float kSlowSpeed = 1.6f;
constexpr float kMaxHurtSpeed = 4.0f;
// Standing up needs the count to exceed this, so the earliest step is the 40th one after the lie
// frames have run out.
constexpr int32_t kLieSteps = 39;
constexpr int32_t kRpFlagBounce = 16;
constexpr int32_t kRpFlagLandSlide = 32;
constexpr int32_t kActHurtNormal = 15;
constexpr int32_t kActHurtBack = 17;
constexpr int32_t kActHurtBackPull = 187;
constexpr int32_t kActHurtAway = 18;
constexpr int32_t kActHurtAwayBounce = 19;
constexpr int32_t kActHurtLanding = 20;
constexpr int32_t kActHurtAwaySoft = 43;
constexpr int32_t kActDeathFall = 29;
constexpr int32_t kActDeathLie = 24;
constexpr int32_t kActDeathFade = 25;
constexpr int32_t kActRevive = 27;
constexpr int32_t kActRun = 3;
constexpr int32_t kDeathWaitSteps = 10;
constexpr int32_t kDeathTimeoutSteps = 200;
constexpr int32_t kReviveWaitSteps = 10;
constexpr int32_t kReviveGroundRange = 99;
// A passenger tolerates this many steps without its catcher being found; the 60th ends the ride.
constexpr int32_t kPassengerInvalidSteps = 59;
constexpr uint32_t kMountFigurePart = 6;
constexpr int32_t kStatusEvPassenger = 23;
// Loop count of a special that OnSpecialAction does not end by itself. The count travels in one
// byte, so 255 is also its largest value.
constexpr int32_t kLoopsForever = 255;
constexpr int32_t kModeLoop = 1;
constexpr int32_t kModeEnd = 2;
constexpr int32_t kActFightStance = 107;
constexpr int32_t kActPeaceStance = 135;
constexpr uint32_t kAll = 0xFFFFFFFFu;

// Looks an actor up by store index and turns an invalid one into null, so callers need a single
// null check.
SNpc* Live(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

// Reads the gravity byte, bits 16 to 23 of the fourth parameter. Zero means none was given and the
// actor's own value is taken instead.
int32_t Gravity(const SNpc& npc, int32_t p4) {
    const int32_t g = p4 >> 16 & 0xFF;
    return g != 0 ? g : npc.GetG(-1);
}

// The normal hurt acts by mini-stun type: (fight, other) for the act and for the dizzy act.
constexpr int32_t kHurtActs[3][4] = {{15, 198, 22, 195}, {5, 199, 193, 196}, {6, 200, 194, 197}};

}  // namespace

// ---- hurts

int32_t SNpcAction::ForceHurt(int32_t ministun, int32_t hurt, int32_t a1, int32_t a2, int32_t a3, int32_t a4,
                              int32_t a5, int32_t a6, int32_t a7, uint32_t a8, int32_t a9, uint32_t a10) {
    // For a knock-away the high half carries the vertical speed and the low half the lie frames.
    // Both are cut to 16 bits and read back signed, so they have to fit -32768 to 32767.
    const int32_t p3 = int32_t((uint32_t(a7) & 0xFFFFu) | uint32_t(a3) << 16);
    // From the lowest bits up: a5 (act kind) in 8, a6 (a playing speed out of 255) in 8, gravity
    // in 8, hurt type in 4, mini-stun in 4. Mini-stun 1, type 2, gravity 5, a6 255 and a5 1 give
    // 0x1205FF01.
    const int32_t p4 =
        int32_t((uint32_t(a5) & 0xFF) | (uint32_t(a6) & 0xFF) << 8 | (uint32_t(a4) & 0xFF) << 16 |
                (uint32_t(hurt) & 15) << 24 | uint32_t(ministun) << 28);
    const int32_t r = Force(npc_doing_hurt, a1, a2, p3, p4, [this] { return DoHurt(); });
    if (r != 0) {
        // These are stored after Force because DoHurt resets m_State; set any earlier they would
        // be wiped. The npc->OnHurt call inside DoHurt therefore runs before they are filled in.
        m_State.hurt.attackerId = a8;
        m_State.hurt.hitIndex = a9;
        m_State.hurt.skillId = uint16_t(a10);
    }
    return r;
}

int32_t SNpcAction::DoHurt() {
    SNpc* npc = Owner();
    if (npc == nullptr || npc->GetZone() == nullptr || npc->IsDestroyPending() || npc->IsDead()) return 0;
    if (SPlayer* player = npc->IsPlayerBody() ? npc->GetPlayer() : nullptr)
        player->GetActionDelayer().OnEvent(kDelayedEventHurt, nullptr);
    int32_t p[4] = {m_Req.p[0], m_Req.p[1], m_Req.p[2], m_Req.p[3]};
    int32_t type = p[3] >> 24 & 15;
    const int32_t ministun = int32_t(uint32_t(p[3]) >> 28);
    // A held body can be torn from its catcher by a knock-away, but not by a normal hurt or a
    // knock-back.
    if (m_Cur.kind == npc_doing_caught && type != kHurtAway) return 0;
    if (m_Cur.kind == npc_doing_cast && ChkSkillActionInterrupt(2) == 0) return 0;
    // Landing, frames left and flight are all read here because they describe the doing that
    // ChgDoing and the m_State reset below replace.
    const bool landing = IsLanding();
    const int32_t landLeft = GetLandLeftFrame();
    const bool skyHurt = SNpcMotionActor(m_Owner).GetPosType() == 0 || IsHurtawaySkying();
    if (skyHurt) {
        if ((npc->GetSpecialFlags() & kSpecialFlagKeepFlight) == 0 && type != kHurtAway) {
            // A hit in the air knocks the body on along the flight it has.
            SLogicVectorBase vel, acc;
            m_Motion.GetSkyEnv(vel, acc);
            const SNpcCfg* cfg = SGetNpcCfg();
            const int32_t minFrames =
                cfg != nullptr ? cfg->GetInt(kNpcCommonVar, kNpcCfgMinHurtawayFrames) : 0;
            // The request is rebuilt as a knock-away with the current velocity, the configured
            // minimum of lie frames, and gravity taken from the negated vertical acceleration. The
            // low 0xFF00 means act kind 0 and a playing speed of 255/255. The mini-stun of the hit
            // is kept.
            p[0] = vel.x;
            p[1] = vel.y;
            p[2] = int32_t(uint32_t(vel.z) << 16 | (uint32_t(minFrames) & 0xFFFF));
            p[3] = int32_t(uint32_t(ministun) << 28 | uint32_t(kHurtAway) << 24 |
                           (uint32_t(-acc.z) & 0xFF) << 16 | 0xFF00u);
            type = kHurtAway;
        }
    } else if (type == kHurtBack && landing) {
        // A body still landing is not pushed along the ground; the knock-back becomes a normal
        // hurt as long as the knock-back act. The push direction is turned by half a circle of
        // 65536 to become a facing, so 10000 becomes 42768 and 40000 becomes 7232.
        p[0] = ActFrames(kActHurtBack);
        p[1] = p[1] <= 32768 ? p[1] + 32768 : p[1] - 32768;
        p[2] = 0;
        p[3] = int32_t(uint32_t(ministun) << 28 | uint32_t(kHurtNormal) << 24 | 0xFF00u);
        type = kHurtNormal;
    }
    const int32_t g = Gravity(*npc, p[3]);
    // The resolved gravity is written back, so that m_Cur carries a concrete value for OnHurtaway
    // instead of the zero that stands for the default.
    p[3] = int32_t((uint32_t(p[3]) & 0xFF00FFFFu) | (uint32_t(g) & 0xFF) << 16);
    // Remembers the ground the body left. A hit in mid-air must not overwrite it with a position
    // in the air.
    if (type == kHurtAway && !skyHurt) m_LandPos = npc->GetPos();
    ChgDoing(npc_doing_hurt, 0, p[0], p[1], p[2], p[3]);
    m_State = SDoingState{};
    SHurtState& h = m_State.hurt;
    const bool scene = npc->GetType() == npc_type_sceneobj;
    if (type == kHurtAway) {
        if (!scene && (std::abs(p[0]) >= kNearFall || std::abs(p[1]) >= kNearFall))
            npc->Turn(g_MathUtility.RotByZAxis(p[0], p[1]) ^ kNpcHalfTurn, 1, 1, 1, 0);
        // The low half is sign-extended first, so a negative lie time becomes 0 rather than a
        // count above 32767.
        h.framesLeft = std::max(0, int32_t(int16_t(p[2] & 0xFFFF)));
        const int32_t kind = p[3] & 0xFF;
        int32_t act = kind == 1 ? kActHurtAwayBounce : kind == 2 ? kActHurtAwaySoft : kActHurtAway;
        if (!HasAct(act)) act = kActHurtAway;
        const int32_t vz = p[2] >> 16;
        float speed = 1.0f;
        // Fits the act to the flight: t steps of rise, 2t in the air, against the f frames from
        // HurtawayFrames. With vz 40 and g 4, t is 10 and the flight 20 steps; an act of 30 frames
        // plays at 1.5, capped at 4. With 16 frames the rise of 10 * 40 / 2 = 200 reaches 151, so
        // the act plays at 1.6 and slowed is set for OnActEnvChgDir. The test on g also guards the
        // division.
        if (kind != 1 && HasAct(act) && g != 0) {
            const int32_t t = std::max(1, vz / g);
            const int32_t a = 2 * t;
            const int32_t f = HurtawayFrames(act);
            if (a < f) {
                speed = std::min(float(f) / float(a), kMaxHurtSpeed);
            } else if (t * vz / 2 >= kSlowSpan) {
                speed = kSlowSpeed;
                h.slowed = 1;
            }
        }
        m_Motion.PlayAct(act, speed, 0, 0, 0);
        m_Motion.ForceEnvCtrl(1);
        m_Motion.ForceMoveType(motion_method_sky);
        m_Motion.ChgSkyEnv({p[0], p[1], vz}, {0, 0, -g}, 0);
        // A body already in the air, or one bouncing, goes straight to the loop of the act, as it
        // has no take-off from the ground to show.
        if (skyHurt || kind == 1) m_Motion.SeekToLoop(3, 0);
        if (npc->NeedSkyRmvBarrier()) npc->RmvBarrier();
    } else if (type == kHurtBack) {
        const SLogicVectorBase pos = npc->GetPos();
        SLogicVector target(pos);
        target.ExtendByAngle(p[1], p[0]);
        // A negative distance is a pull. Its own act is used if the figure has it, otherwise the
        // ordinary knock-back act.
        const int32_t act = p[0] < 0 && HasAct(kActHurtBackPull) ? kActHurtBackPull : kActHurtBack;
        SLogicVectorBase to;
        int32_t dir = 0;
        // PathTo yields the point to move to and the direction of the way. Without a path the body
        // stays where it is, yet the act still plays and OnHurt ends the hurt when that act is
        // done.
        if (PathTo(pos, target, std::abs(p[0]), to, dir) != 0) {
            npc->MoveTo(to, 1, 1);
            // A pushed body faces against its movement, a pulled one faces along it.
            if (!scene) npc->Turn(p[0] > 0 ? dir ^ kNpcHalfTurn : dir, 1, 1, 1, 0);
        }
        m_Motion.PlayAct(act, 1.0f, 0, 0, 0);
    } else {
        // A hit during landing keeps the landing frames that were left, and the requested length
        // serves only when there are none. The landed mark makes OnHurt finish with DoStandup
        // instead of PosReact.
        h.framesLeft = landLeft > 0 ? landLeft : p[0];
        h.landed = landing ? 1 : 0;
        SNpcClientAction act = kNoAct, dizzyAct = kNoAct;
        GetHurtNormalAct(ministun, npc->IsFightState() ? 1 : 0, &act, &dizzyAct);
        if (act == kNoAct) act = kActHurtNormal;
        if (landing) act = kActHurtLanding;
        float speed = 1.0f;
        // With the high half of the third parameter at zero the act is stretched over the hurt: 20
        // frames over 40 steps play at 0.5. Both counts are tested for zero, since one is the
        // divisor and the other would stop the act. A non-zero high half picks the dizzy act at
        // normal speed, if there is one, and OnHurt ends it by the countdown.
        if ((p[2] >> 16) == 0 || landing) {
            const int32_t f = ActFrames(act);
            if (!landing && h.framesLeft != 0 && f != 0) speed = float(f) / float(h.framesLeft);
        } else if (dizzyAct != kNoAct) {
            act = dizzyAct;
            h.dizzy = 1;
        }
        m_Motion.PlayAct(act, speed, 0, 0, 0);
        if (!scene) npc->Turn(p[1], 1, 1, 1, 0);
    }
    npc->OnHurt(type);
    return 1;
}

// Picks by table row. Both outputs are set to kNoAct first, which is what a mini-stun outside 0 to
// 2 leaves there. In fight state the fight act wins if the figure has it: mini-stun 1 gives act 5,
// or else 199, or kNoAct when both are lacking.
void SNpcAction::GetHurtNormalAct(int32_t ministun, uint32_t fight, SNpcClientAction* act,
                                  SNpcClientAction* dizzyAct) const {
    if (act != nullptr) *act = kNoAct;
    if (dizzyAct != nullptr) *dizzyAct = kNoAct;
    if (ministun < 0 || ministun > 2) return;
    const int32_t* acts = kHurtActs[ministun];
    const auto pick = [&](int32_t fightAct, int32_t other) {
        const int32_t a = fight != 0 && HasAct(fightAct) ? fightAct : other;
        return HasAct(a) ? SNpcClientAction(a) : kNoAct;
    };
    if (act != nullptr) *act = pick(acts[0], acts[1]);
    if (dizzyAct != nullptr) *dizzyAct = pick(acts[2], acts[3]);
}

// Length of an act in frames, or 0 when the number is out of range or the figure has no data for
// it. Callers that divide have to test for 0.
int32_t SNpcAction::ActFrames(int32_t act) const {
    const SMotionData* d = act >= 0 && act < kNoAct ? SNpcMotionActor(m_Owner).GetActData(act) : nullptr;
    return d != nullptr ? d->frameCount : 0;
}

// The part of a flight act that has to fit into the time in the air: up to the second control
// point, up to the single one, or the whole act when it has none.
int32_t SNpcAction::HurtawayFrames(int32_t act) const {
    const SMotionData* d = act >= 0 && act < kNoAct ? SNpcMotionActor(m_Owner).GetActData(act) : nullptr;
    if (d == nullptr) return 0;
    if (d->ctrl.size() >= 2) return d->ctrl[1].frame;
    if (d->ctrl.size() == 1) return d->ctrl[0].frame;
    return d->frameCount;
}

void SNpcAction::OnHurt() {
    SHurtState& h = m_State.hurt;
    switch (GetHurtType()) {
        case kHurtAway:
            OnHurtaway();
            return;
        case kHurtBack:
            // A knock-back has no countdown; the length of its act decides when it ends.
            if (m_Motion.IsActDone() != 0) PosReact();
            return;
        default:
            break;
    }
    if (h.framesLeft > 0) {
        // When the countdown reaches 0 a dizzy act is sent to its end part, and later steps wait
        // for that to finish. Without dizziness the hurt ends on the step after, so 5 frames end
        // on the 6th call.
        if (--h.framesLeft == 0 && h.dizzy != 0) m_Motion.SeekToEnd(3, 0, 0, 0);
        return;
    }
    if (h.dizzy != 0 && m_Motion.IsActDone() == 0) return;
    if (h.landed != 0)
        DoStandup();
    else
        PosReact();
}

void SNpcAction::OnHurtaway() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    SHurtState& h = m_State.hurt;
    const int32_t g = m_Cur.p[3] >> 16 & 0xFF;
    // A contact leads to a bounce only while the actor's bounce limit is not used up. The pending
    // mark is cleared and the count raised before the speed is known, so a contact too slow to
    // bounce uses one up as well and goes on to the landing code below.
    if (h.bouncePending != 0 && ChkPopupable(h.contactVel, g) != 0 &&
        h.bounceCount < npc->GetPopupTimesLimit()) {
        const int32_t before = h.bounceCount++;
        h.bouncePending = 0;
        const SLogicVectorBase reflected = g_MathUtility.ReflectDir(h.contactVel, h.contactNormal);
        const SLogicVectorBase& v = h.contactVel;
        // The squares are summed in 64 bits so that large speeds do not overflow. A contact
        // velocity of (30, 0, -40) has length 50; with a GetPopupP of 60 the body leaves at speed
        // 30, provided this is above the actor's limit.
        const int64_t length =
            g_MathUtility.Sqrt(int64_t(v.x) * v.x + int64_t(v.y) * v.y + int64_t(v.z) * v.z);
        const int64_t speed = int64_t(npc->GetPopupP()) * length / 100;
        if (speed > npc->GetPopupSpeedLimit()) {
            SLogicVector d(reflected.x, reflected.y, reflected.z);
            d.Normalize();
            SLogicVector out(0, 0, 0);
            out.Extend(d, int32_t(speed));
            // This must be a copy: ForceHurt runs DoHurt, which resets the m_State that h refers
            // to. For the same reason the bounce count is put back afterwards; otherwise it would
            // restart at 0 and the limit would not hold.
            const SHurtState kept = h;
            const int32_t ministun = int32_t(uint32_t(m_Cur.p[3]) >> 28);
            const int32_t lie = int32_t(int16_t(m_Cur.p[2] & 0xFFFF));
            ForceHurt(ministun, kHurtAway, out.x, out.y, out.z, g, 1, 255, lie, kept.attackerId,
                      kept.hitIndex, kept.skillId);
            // Observers are told of the bounce only if the actor is still in a hurt after
            // ForceHurt.
            if (m_Cur.kind == npc_doing_hurt) {
                m_State.hurt.bounceCount = before + 1;
                npc->SyncHurtaway(SNpcMinistunType(ministun), kHurtAway, out.x, out.y, out.z, g, 1, 255, lie,
                                  kept.attackerId, kept.hitIndex, kept.skillId);
            }
            return;
        }
    }
    if (h.landed == 0) return;
    // A figure that slides on landing keeps its contact speed along the ground until its act ends.
    if ((npc->GetRPFlag() & kRpFlagLandSlide) != 0) {
        const int32_t popup = npc->GetPopupP();
        // The slide is started once, on the first landed step, with the horizontal contact speed
        // scaled by the popup percentage: 30 at 60 percent gives 18. It is stopped once the act is
        // done. The step counter is raised below so that this first step can be recognised.
        if (h.landedSteps == 0)
            m_Motion.ChgEnv(0, {popup * h.contactVel.x / 100, popup * h.contactVel.y / 100, 0}, {}, 0, 0, 0);
        else if (m_Motion.IsActDone() != 0)
            m_Motion.ChgEnv(0, {}, {}, 0, 0, 1);
    }
    ++h.landedSteps;
    if (h.framesLeft > 0) {
        --h.framesLeft;
        return;
    }
    // Lying starts after the lie frames are used up. With 10 of them the body gets up on the 50th
    // landed step at the earliest, and later if its act is still playing.
    if (++h.lyingSteps > kLieSteps && m_Motion.IsActDone() != 0) DoStandup();
}

// Tells whether a contact may bounce. The bounce act and the popup state flag are required. A
// contact that was not moving down, or a figure with the bounce flag, passes at once; otherwise
// the new flight must last as long as the bounce act. Falling at 40 with a popup percentage of 50
// gives a rise speed of 20, which at gravity 2 means 20 steps in the air.
int32_t SNpcAction::ChkPopupable(const SLogicVectorBase& vel, int32_t g) const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return 0;
    if (g < 1) g = npc->GetG(-1);
    if (g < 1 || !HasAct(kActHurtAwayBounce) ||
        (npc->GetUnaryAttr(npc_unary_stateflag) & kNpcStatePopup) == 0)
        return 0;
    if ((npc->GetRPFlag() & kRpFlagBounce) != 0 || vel.z >= 0) return 1;
    const int64_t rise = int64_t(npc->GetPopupP()) * -int64_t(vel.z) / 100;
    return 2 * rise / g >= HurtawayFrames(kActHurtAwayBounce) ? 1 : 0;
}

// Adjusts the playing speed of a flight act when its environment changes direction. Zero restores
// normal speed for a hurt. Otherwise just a flight marked as slowed by DoHurt is affected: it
// takes the speed byte of the request, where 255 means 1.0 and 51 means 0.2, and leaves its loop
// if the act has two or more control points.
void SNpcAction::OnActEnvChgDir(uint32_t up) {
    if (m_Cur.kind != npc_doing_hurt) return;
    if (up == 0) {
        m_Motion.ChgSpeed(1.0f);
        return;
    }
    if (!IsHurtSlowed()) return;
    m_Motion.ChgSpeed(float(m_Cur.p[3] >> 8 & 0xFF) / 255.0f);
    const SMotionData* d = SNpcMotionActor(m_Owner).GetActData(m_Motion.GetAct());
    if (d != nullptr && d->ctrl.size() >= 2) m_Motion.BreakCurLoop();
}

void SNpcAction::CancelHurtDizz() {
    if (!IsHurtDizzy()) return;
    // With the countdown at 0 OnHurt no longer counts down or seeks by itself. The dizzy mark
    // stays set, so the hurt still waits for the end part started below.
    m_State.hurt.framesLeft = 0;
    if (SNpc* npc = Owner()) npc->SyncHurtDizzCancel(1);
    m_Motion.SeekToEnd(3, 0, 0, 0);
}

void SNpcAction::CalcHurtawayDir(int32_t dir, const SLogicVectorBase& from, const SLogicVectorBase& to,
                                 int32_t& out, int32_t mode, uint32_t near) {
    // Two points with the same x and y give no angle, so the given direction is used, as it is for
    // mode 2 and for a near hit.
    if ((to.x == from.x && to.y == from.y) || mode == 2 || near != 0) {
        out = dir;
        return;
    }
    const int32_t a = g_MathUtility.RotByZAxis(to.x - from.x, to.y - from.y);
    // Mode 0 takes the direction between the points as it is. Other modes accept it within a
    // quarter turn of the given one, and beyond that leave it to FixDir with the same quarter turn
    // as limit.
    if (mode == 0 || SNpcFoldedTurn(a, dir) <= kNpcHalfTurn / 2)
        out = a;
    else
        out = FixDir(dir, a, kNpcHalfTurn / 2);
}

// ---- death

void SNpcAction::ForceDead(int32_t vx, int32_t vy, int32_t vz, int32_t g, int32_t kind) {
    const SNpc* npc = Owner();
    if (npc == nullptr) return;
    const int32_t lie = npc->GetDeathLieFrame();
    // The low half holds the lie time, then gravity and the kind. The top four bits stay 0 because
    // OnDeath keeps the stage there, and a death starts in stage 0.
    const int32_t p4 =
        int32_t((uint32_t(lie) & 0xFFFF) | (uint32_t(g) & 0xFF) << 16 | (uint32_t(kind) & 15) << 24);
    Force(npc_doing_death, vx, vy, vz, p4, [this] { return DoDeath(); });
}

int32_t SNpcAction::DoDeath() {
    SNpc* npc = Owner();
    if (npc == nullptr || npc->IsDead() || m_DeathProcessing != 0) return 0;
    // Set before OnDeathAction, so that a second death request raised while this one is being
    // handled is refused.
    m_DeathProcessing = 1;
    const int32_t p1 = m_Req.p[0], p2 = m_Req.p[1], p3 = m_Req.p[2];
    int32_t p4 = m_Req.p[3];
    const bool inAir = SNpcMotionActor(m_Owner).GetPosType() == 0;
    const bool falling = p1 != 0 || p2 != 0 || p3 != 0;
    const int32_t g = Gravity(*npc, p4);
    p4 = int32_t((uint32_t(p4) & 0xFF00FFFFu) | (uint32_t(g) & 0xFF) << 16);
    if (falling && !inAir) m_LandPos = npc->GetPos();
    m_DeathPos = npc->GetPos();
    const SNpc* killer = npc->GetKillerNpc();
    // Level and experience of the killer are noted before OnDeathAction, which may change them.
    // Comparing afterwards tells whether the kill altered the killer, and that goes out as a flag
    // in the death message.
    const uint32_t killerId = killer != nullptr ? killer->GetId() : 0;
    const int32_t killerLevel = killer != nullptr ? killer->GetLevel() : 0;
    const int64_t killerExp = killer != nullptr ? killer->GetExp() : 0;
    npc->OnDeathAction();
    // An actor that becomes a ghost starts no death doing. The mark is cleared here because no
    // death stages will follow.
    if (npc->NeedDeathGhost()) {
        m_DeathProcessing = 0;
        npc->TriggerGhost();
        return 0;
    }
    ChgDoing(npc_doing_death, 0, p1, p2, p3, p4);
    m_State = SDoingState{};
    SDeathState& d = m_State.death;
    d.deathMs = SGetMilliSecondes();
    const int32_t lie = int32_t(int16_t(p4 & 0xFFFF));
    // A lie time of zero or more gives the fixed 10 and 200 steps, whatever its size. A negative
    // one leaves waitSteps negative, which OnDeath neither counts down nor takes as finished, and
    // the timeout is practically out of reach, so the body stays lying.
    d.waitSteps = lie >= 0 ? kDeathWaitSteps : lie;
    d.timeoutSteps = lie >= 0 ? kDeathTimeoutSteps : INT_MAX;
    // A body in the air falls even when no speed was given; it then simply drops under gravity.
    if ((falling || inAir) && (npc->GetSpecialFlags() & kSpecialFlagKeepFlight) == 0) {
        if (npc->GetType() != npc_type_sceneobj && (std::abs(p1) > 8 || std::abs(p2) > 8))
            npc->Turn(g_MathUtility.RotByZAxis(p1, p2) ^ kNpcHalfTurn, 1, 1, 1, 0);
        m_Motion.PlayAct(HasAct(kActDeathFall) ? kActDeathFall : kActHurtAway, 1.0f, 0, 0, 0);
        m_Motion.ForceEnvCtrl(1);
        m_Motion.ForceMoveType(motion_method_sky);
        m_Motion.ChgSkyEnv({p1, p2, p3}, {0, 0, -g}, 0);
    } else {
        m_Motion.PlayAct(kActDeathLie, 1.0f, 0, 0, 0);
    }
    const bool killerChanged = killer != nullptr && killer->IsValid() &&
                               (killer->GetExp() != killerExp || killer->GetLevel() != killerLevel);
    uint8_t buf[40];
    const uint32_t n =
        PackDeath(buf, npc->GetId(), killerId, npc->GetPos(), m_Cur, npc->GetDir(), killerChanged ? 1 : 0);
    npc->Broadcast(buf, n, 0, 0, 0, kAll, 0);
    return 1;
}

// Advances the stages: 0 plays the first act, 1 lies, 2 fades, 3 is finished. Stages 0 to 2 move
// on when their act is done, while the timeout completes the death from whichever stage it has
// reached.
void SNpcAction::OnDeath() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    SDeathState& d = m_State.death;
    const int32_t stage = GetDeathStage();
    if (stage == 3) return;
    const auto setStage = [this](int32_t s) {
        // The stage is kept in the top four bits of the parameter; the mask preserves gravity,
        // kind and lie time below it.
        m_Cur.p[3] = int32_t((uint32_t(m_Cur.p[3]) & 0x0FFFFFFFu) | uint32_t(s) << 28);
    };
    bool complete = --d.timeoutSteps <= 0;
    const bool actDone = m_Motion.IsActDone() != 0;
    if (!complete && stage == 0 && actDone) {
        d.lying = 1;
        m_DeathPos = npc->GetPos();
        setStage(1);
    } else if (!complete && stage == 1 && actDone) {
        if (d.waitSteps > 0) {
            --d.waitSteps;
        } else if (d.waitSteps == 0) {
            // Reached on the step after the wait count got to 0. Player bodies, and figures
            // without a fade act, complete at once instead of fading.
            if (!npc->IsPlayerBody() && HasAct(kActDeathFade)) {
                setStage(2);
                m_Motion.PlayAct(kActDeathFade, 1.0f, 0, 0, 0);
                m_Motion.ChgLandEnv({0, 0, 0}, {0, 0, 0}, -1, 0);
            } else {
                complete = true;
            }
        }
    } else if (!complete && stage == 2 && actDone) {
        complete = true;
    }
    if (!complete) return;
    // Stage 3 is set before the call, so OnDeathComplete runs once for a death, and a step taken
    // from inside it returns early.
    setStage(3);
    npc->OnDeathComplete();
}

void SNpcAction::RefreshDeathPos() {
    if (const SNpc* npc = Owner(); npc != nullptr && m_Cur.kind == npc_doing_death)
        m_DeathPos = npc->GetPos();
}

uint32_t SNpcAction::GetDeadTime() const {
    return m_Cur.kind == npc_doing_death ? SGetMilliSecondes() - m_State.death.deathMs : 0;
}

// Writes the death for clients. The three speeds are cut to 16 bits, gravity takes its own field,
// and the last byte joins the kind with 16 for a changed killer: kind 2 with a changed killer
// gives 18. The stage is masked out.
uint32_t SNpcAction::PackDeath(std::span<uint8_t> buf, uint32_t id, uint32_t killerId,
                               const SLogicVectorBase& pos, const SDoing& d, uint32_t facing,
                               uint32_t killerChanged) {
    SByteWriter p(buf);
    p.U8(kActMsgDeath).U32(id).U32(killerId).I32(pos.x).I32(pos.y).I32(pos.z);
    p.U16(uint32_t(d.p[0])).U16(uint32_t(d.p[1])).U16(uint32_t(d.p[2])).U16(uint32_t(d.p[3]) >> 16 & 0xFF);
    p.U16(facing).U8((uint32_t(d.p[3]) >> 24 & 15) | (killerChanged != 0 ? 16u : 0u));
    return p.Pos();
}

// ---- revive

void SNpcAction::DoRevive() {
    SNpc* npc = Owner();
    // A revive already running is left alone, since starting again would reset its wait.
    if (npc == nullptr || m_Cur.kind == npc_doing_revive) return;
    ChgDoing(npc_doing_revive, 0, 0, 0, 0, 0);
    m_State = SDoingState{};
    m_State.counter = kReviveWaitSteps;
    npc->ChgGhostState(0);  // a revived body is no longer marked dead
    SLogicVectorBase ground;
    const int32_t height = GroundBelow(ground);
    // Sets the body on the ground if it floats at most 99 above it. GroundBelow returns -1 when it
    // finds none, and then, as with a greater height, the body stays where it is until EndRevive
    // lets PosReact deal with it.
    if (height >= 0 && height <= kReviveGroundRange) npc->MoveTo(ground, 1, 1);
    npc->BroadcastRevive();
    if (HasAct(kActRevive))
        m_Motion.PlayAct(kActRevive, 1.0f, 0, 0, 0);
    else
        EndRevive();
}

// Waits for the revive act, then 10 more steps, and ends on the step after those. DoRevive calls
// EndRevive itself when the figure has no such act.
void SNpcAction::OnRevive() {
    if (HasAct(kActRevive) && m_Motion.IsActDone() == 0) return;
    if (m_State.counter != 0) {
        --m_State.counter;
        return;
    }
    EndRevive();
}

void SNpcAction::EndRevive() {
    SNpc* npc = Owner();
    DoStand();
    PosReact();
    if (npc != nullptr) npc->OnReviveAction();
}

// ---- being caught

int32_t SNpcAction::ForceCatched(int32_t catcher, int32_t p2, int32_t p3) {
    return Force(npc_doing_caught, catcher, p2, p3, 0, [this] { return DoCatched(); });
}

int32_t SNpcAction::DoCatched() {
    SNpc* npc = Owner();
    const SNpc* catcher = Live(m_Req.p[0]);
    if (npc == nullptr || npc->GetZone() == nullptr || npc->IsDead() || catcher == nullptr ||
        catcher->IsDead() || catcher->GetMapIdx() != npc->GetMapIdx())
        return 0;
    ChgDoing(npc_doing_caught, 0, m_Req.p[0], m_Req.p[1], m_Req.p[2], 0);
    m_State = SDoingState{};
    SCaughtState& c = m_State.caught;
    // Here -1 means that no release is under way. The catcher's id is kept beside its index, and
    // later lookups pass both, so that another actor at the same index is not taken for the
    // catcher.
    c.releaseCountdown = -1;
    c.catcherId = catcher->GetId();
    c.stepsLeft = npc->GetCatchedTime();
    c.invalidCount = 0;
    uint8_t buf[16];
    SByteWriter p(buf);
    p.U8(kActMsgCaught)
        .U32(npc->GetId())
        .U32(catcher->GetId())
        .U8(uint32_t(m_Cur.p[1]))
        .U8(uint32_t(m_Cur.p[2]));
    npc->Broadcast(buf, p.Pos(), 0, 2, 0, kAll, 0);
    if (m_Cur.p[2] == 1) npc->GetStatusList().OnCommonEvent(kStatusEvPassenger, 0, 0);
    npc->RmvBarrier();
    return 1;
}

void SNpcAction::OnCatched() {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    SCaughtState& c = m_State.caught;
    if (c.releaseCountdown != -1) {
        // CancelCatched sets the count to 1, so the body leaves on the second step after it: 1
        // becomes 0, then -1. During these steps it no longer follows the catcher.
        if (--c.releaseCountdown < 0) PosReact();
        return;
    }
    if (ChkCatchInterrupt()) {
        CancelCatched(1);
        return;
    }
    if (const SNpc* catcher = g_NpcStore.GetNpc(m_Cur.p[0], c.catcherId))
        npc->MoveTo(catcher->GetPos(), 1, 1);
}

// Decides whether the hold ends, and counts while doing so, so it must be called once per step. A
// missing catcher frees a caught body at once, but a passenger after a grace time. A step limit of
// -1 means none; a limit of 30 ends the hold on the 30th check.
bool SNpcAction::ChkCatchInterrupt() {
    SCaughtState& c = m_State.caught;
    const bool passenger = m_Cur.p[2] == 1;
    const SNpc* catcher = g_NpcStore.GetNpc(m_Cur.p[0], c.catcherId);
    if (catcher == nullptr) return !passenger || ++c.invalidCount > kPassengerInvalidSteps;
    if (catcher->IsDead()) return true;
    // A ride also ends when the catcher's mount figure drops below 2.
    if (passenger && catcher->GetFigure(kMountFigurePart, false) < 2) return true;
    if (c.stepsLeft == -1) return false;
    return --c.stepsLeft <= 0;
}

void SNpcAction::CancelCatched(uint32_t moveAway) {
    SNpc* npc = Owner();
    if (npc == nullptr || !IsBeingCatched()) return;
    uint8_t buf[24];
    SByteWriter p(buf);
    if (moveAway != 0) {
        const SNpcSet* set = SGetNpcSet();
        const SNpc* catcher = set != nullptr ? set->FindNpcByID(m_State.caught.catcherId) : nullptr;
        if (catcher != nullptr) {
            const SLogicVectorBase pos = npc->GetPos();
            SLogicVector target(pos);
            // The body is put down in front of the catcher, as far off as both radii together, 40
            // and 60 giving 100, so that the two do not overlap. Without a path it stays in place,
            // and the message carries its position in either case.
            const int32_t dist = npc->GetCollideR() + catcher->GetCollideR();
            target.ExtendByAngle(int32_t(catcher->GetDir()), dist);
            SLogicVectorBase to;
            int32_t dir = 0;
            if (PathTo(pos, target, dist, to, dir) != 0) npc->MoveTo(to, 2, 1);
        }
        const SLogicVectorBase& pos = npc->GetPos();
        p.U8(kActMsgReleasedBeside).U32(npc->GetId()).I32(pos.x).I32(pos.y).I32(pos.z);
    } else {
        p.U8(kActMsgReleased).U32(npc->GetId());
    }
    npc->Broadcast(buf, p.Pos(), 0, 2, 0, kAll, 0);
    m_State.caught.releaseCountdown = 1;
}

// Returns the catcher's index, but only while the actor there still has the remembered id;
// otherwise -1.
int32_t SNpcAction::GetCatcher() const {
    if (!IsBeingCatched()) return -1;
    return g_NpcStore.GetNpc(m_Cur.p[0], m_State.caught.catcherId) != nullptr ? m_Cur.p[0] : -1;
}

// ---- special actions

void SNpcAction::ForceSpecial(int32_t act, int32_t mode, uint32_t broadcast, int32_t loops, int32_t dir,
                              int32_t flags, uint32_t free, int32_t speedPercent, uint32_t mayTurn,
                              uint32_t showSelf) {
    // Packs the speed percentage above the mode and the turn byte: speed 100, mode 1 and mayTurn 1
    // give 0x00640101. The direction sits above the loop byte in the last parameter, and a
    // direction of -1 comes back as -1 from the signed shift in DoSpecialAction.
    const int32_t p2 =
        int32_t(uint32_t(speedPercent) << 16 | (uint32_t(mode) & 0xFF) << 8 | (mayTurn & 0xFF));
    const int32_t p3 = int32_t((free & 0xFFFF) | uint32_t(flags) << 16);
    const int32_t p4 = int32_t((uint32_t(loops) & 0xFF) | uint32_t(dir) << 8);
    Force(npc_doing_special, act, p2, p3, p4, [this, broadcast, showSelf] {
        DoSpecialAction(broadcast, showSelf);
        return 1;
    });
}

void SNpcAction::DoSpecialAction(uint32_t broadcast, uint32_t showSelf) {
    SNpc* npc = Owner();
    if (npc == nullptr) return;
    const int32_t act = m_Req.p[0];
    const int32_t mode = m_Req.p[1] >> 8 & 0xFF;
    // Starting needs a free actor, except for the mode that plays the end part, which may cut into
    // a doing that is not free.
    if ((m_Free == 0 && mode != kModeEnd) || !HasAct(act) || mode >= 3) return;
    int32_t p2 = m_Req.p[1];
    const int32_t p3 = m_Req.p[2];
    int32_t dir = m_Req.p[3] >> 8;
    // A direction of -1 or beyond the circle means keep the present facing. It is resolved here
    // and packed again, so that the doing and its message hold a real direction.
    if (dir == -1 || dir >= 65536) dir = int32_t(npc->GetDir());
    const int32_t p4 = int32_t((uint32_t(m_Req.p[3]) & 0xFF) | uint32_t(dir) << 8);
    // The old doing, its land move and its destination are copied now, because the reset below
    // clears them and a merged move needs them.
    const SDoing old = m_Cur;
    const SLandMoveState oldLand = m_State.land;
    const bool oldMove =
        old.kind == npc_doing_run || (old.kind == npc_doing_special && m_State.hasLandMove != 0);
    const SLogicVectorBase oldDest = GetRunCmdDest();
    ChgDoing(npc_doing_special, uint32_t(p3 & 0xFFFF), act, p2, p3, p4);
    m_State = SDoingState{};
    // A run in progress goes on beneath the special if bit 0 of the flags allows it and the act
    // can be mixed with movement.
    if (oldMove && (p3 >> 16 & 1) != 0 && NeedMixAction(act)) {
        if ((p2 & 0xFF) == 0) m_Cur.p[1] = p2 = p2 | 1;
        MergeLandSpecial(oldDest, oldLand.runType, 0);
    }
    if (broadcast != 0) {
        uint8_t buf[32];
        npc->Broadcast(buf, PackSpecial(buf, npc->GetId(), m_Cur, dir, npc->GetPos()), showSelf != 0 ? 0 : 1,
                       0, 1, kAll, 0);
    }
    if (dir != int32_t(npc->GetDir())) npc->Turn(dir, 0, 1, 1, 0);
    const int32_t speed = int32_t(uint32_t(p2) >> 16);
    // An act that is already playing is not restarted, and so keeps its place and its speed. A
    // speed of 0 means normal, 150 means 1.5.
    if (m_Motion.GetAct() != act)
        m_Motion.PlayAct(act, speed > 0 ? float(speed) / 100.0f : 1.0f, 0, 0,
                         m_State.hasLandMove != 0 ? 1 : 0);
    if (mode == kModeLoop) {
        m_Motion.SeekToLoop(3, 0);
    } else if (mode == kModeEnd && m_Motion.SeekToEnd(3, 0, 0, 0) == 0) {
        DoStand();
    }
}

void SNpcAction::OnSpecialAction() {
    const int32_t loops = m_Cur.p[3] & 0xFF;
    if (loops == kLoopsForever) return;
    if (m_Motion.IsActDone() == 0) {
        if (m_State.hasLandMove != 0) SpecialExcMove();
        return;
    }
    // EndSpecial replaces the current doing, so the parameters for the next round are copied
    // first. The round is requested again with one loop less and without a broadcast: 3 loops play
    // three times, while 0 and 1 both play once.
    const SDoing played = m_Cur;
    EndSpecial();
    if (loops <= 1) return;
    const SNpc* npc = Owner();
    ForceSpecial(played.p[0], played.p[1] >> 8 & 0xFF, 0, loops - 1,
                 npc != nullptr ? int32_t(npc->GetDir()) : -1, played.p[2] >> 16,
                 uint32_t(played.p[2] & 0xFFFF), int32_t(uint32_t(played.p[1]) >> 16),
                 uint32_t(played.p[1] & 0xFF), 1);
}

// One step of the land move a special carries; its end leaves the special without it.
void SNpcAction::SpecialExcMove() {
    if (OnLandMove(true, m_State.land, true) == 0) m_State.hasLandMove = 0;
}

void SNpcAction::EndSpecial() {
    if (m_State.hasLandMove != 0) {
        ContinueAsRun(m_State.land);
        return;
    }
    PosReact();
    // PosReact can put the body into a jump doing; after a special such a jump has its mayChain
    // mark cleared.
    if (m_Cur.kind == npc_doing_jump) m_State.sky.mayChain = 0;
}

int32_t SNpcAction::MergeLandSpecial(const SLogicVectorBase& dest, int32_t runType, uint8_t pending) {
    m_State.hasLandMove = MergeLand(dest, runType, pending);
    return m_State.hasLandMove;
}

// Lets a run command join a special in progress instead of replacing it. Returns 0 when the
// special does not allow this, leaving the command to the caller. Returns 1 once it is taken over,
// even if no move could be started.
int32_t SNpcAction::RunChkMergeSpecial(int32_t x, int32_t y, int32_t runType) {
    if (m_Cur.kind != npc_doing_special || (m_Cur.p[2] >> 16 & 1) == 0 || !NeedMixAction(m_Cur.p[0]))
        return 0;
    MergeLandSpecial({x, y, 0}, runType, 1);
    return 1;
}

void SNpcAction::BreakSpecalActLoop() {
    if (m_Cur.kind == npc_doing_special) m_Motion.BreakCurLoop();
}

bool SNpcAction::IsSpecialLooping() const {
    return m_Cur.kind == npc_doing_special && (m_Cur.p[3] & 0xFF) == kLoopsForever;
}

void SNpcAction::OnFightStateChged() {
    const SNpc* npc = Owner();
    if (npc == nullptr || m_Free == 0) return;
    const int32_t act = npc->IsFightState() ? kActFightStance : kActPeaceStance;
    // Plays the stance once at normal speed in the present facing, without a broadcast. Flag 1
    // lets it merge with a run, so a change of fight state need not stop the actor.
    if (HasAct(act)) ForceSpecial(act, 0, 0, 1, -1, 1, 1, 100, 1, 1);
}

bool SNpcAction::NeedMixAction(int32_t act) const {
    return HasAct(act) && m_Motion.IsActCanMix(act) != 0;
}

// Chooses between two idle acts, 105 and 106 in fight state or 98 and 102 otherwise, using just
// those the figure has. With neither it returns kNoAct.
SNpcClientAction SNpcAction::GetFunnyAct(SNpcClientAction current) const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return kNoAct;
    const bool fight = npc->IsFightState();
    int32_t candidates[2];
    int32_t n = 0;
    for (int32_t act : {fight ? 105 : 98, fight ? 106 : 102})
        if (HasAct(act)) candidates[n++] = act;
    if (n == 0) return kNoAct;
    if (n == 1) return SNpcClientAction(candidates[0]);
    if (!npc->IsPlayerBody() && npc->GetTargetIdx() >= 0) {
        // For a non-player actor with a target, an act that can be mixed with movement is
        // preferred if exactly one of the two can.
        const bool mix0 = m_Motion.IsActCanMix(candidates[0]) != 0;
        const bool mix1 = m_Motion.IsActCanMix(candidates[1]) != 0;
        if (mix0 != mix1) return SNpcClientAction(mix0 ? candidates[0] : candidates[1]);
    }
    // Favours a change: after the first act it is chosen again with 25 percent, after another one
    // with 75, and with no current act the chance is even.
    const int32_t p = current == kNoAct ? 50 : (current == 105 || current == 98) ? 25 : 75;
    return SNpcClientAction(SLogicRandPercent(p) ? candidates[0] : candidates[1]);
}

// Writes act, mode, turn byte, free value, flags and loops as one byte apiece, with the direction
// in 16 bits. The speed percentage is not part of the message.
uint32_t SNpcAction::PackSpecial(std::span<uint8_t> buf, uint32_t id, const SDoing& d, int32_t dir,
                                 const SLogicVectorBase& pos) {
    SByteWriter p(buf);
    p.U8(kActMsgSpecial).U32(id).U8(uint32_t(d.p[0])).U8(uint32_t(d.p[1]) >> 8).U8(uint32_t(d.p[1]));
    p.U8(uint32_t(d.p[2])).U8(uint32_t(d.p[2]) >> 16).U16(uint32_t(dir)).U8(uint32_t(d.p[3]));
    p.I32(pos.x).I32(pos.y).I32(pos.z);
    return p.Pos();
}

// ---- shared

int32_t SNpcAction::MergeLand(const SLogicVectorBase& dest, int32_t runType, uint8_t pending) {
    if (DoLandMove(dest.x, dest.y, 0, 1, runType, m_State.land, pending, 0) != 0) return 1;
    m_Motion.ChgLandEnv({0, 0, 0}, {0, 0, 0}, -1, 0);
    return 0;
}

void SNpcAction::ContinueAsRun(const SLandMoveState& land) {
    ChgDoing(npc_doing_run, 1, land.destX, land.destY, land.runType, 0);
    m_State = SDoingState{};
    const int32_t actFlag = HasAct(kActRun) && m_Motion.IsActCanMix(kActRun) != 0 ? 2 : 3;
    if (DoLandMove(land.destX, land.destY, 0, actFlag, land.runType, m_State.land, 1, 0) == 0) PosReact();
}

// Returns the height above the ground and fills in the point there: at z 500 over ground at 420 it
// gives 80. Without a map, navigation data or ground it returns -1 and leaves the output
// untouched, so the result must be checked before the point is used.
int32_t SNpcAction::GroundBelow(SLogicVectorBase& ground) const {
    SNpc* npc = Owner();
    SMap* map = npc != nullptr ? npc->GetMap() : nullptr;
    if (map == nullptr || !map->GetGeometry().HasNavigation()) return -1;
    const SLogicVectorBase& pos = npc->GetPos();
    int32_t z = pos.z;
    if (!map->GetGeometry().TestPos(pos.x, pos.y, z, pos.z, nullptr, 0, nullptr, map->GetBarrierChkFlag(),
                                    nullptr))
        return -1;
    ground = {pos.x, pos.y, z};
    return pos.z - z;
}
