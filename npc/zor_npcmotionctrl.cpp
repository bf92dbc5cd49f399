/*
 * Plays an act's motion record in steps of 50 ms and moves the actor by the act's own speed plus
 * the velocities held in the environment slots. Active drives this: a step looks at the owner,
 * fires the hit triggers, adds up the displacement, sends it through the map's geometry and lets
 * the control keys choose the next frame. A barrier met on the way changes the slots and the move,
 * and through them that choice. The actor and the map are reached through the owner interface.
 * GetHuntingPos runs the same arithmetic on copies to predict a position without changing the
 * controller.
 */
#include "npc/zor_npcmotionctrl.h"

#include <algorithm>
#include <cstring>

#include "npc/zor_motiondata.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr int kFrameMs = 50;
constexpr int kRawShift = 10;  // environment values are held in 1/1024 units
constexpr uint32_t kGroundFlag = 4;
constexpr uint32_t kBarrierAll = 7;

bool IsZero(const SLogicVectorBase& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

void Add(SLogicVectorBase& a, const SLogicVectorBase& b) {
    a.x += b.x;
    a.y += b.y;
    a.z += b.z;
}

// A nonzero raw means the vector is already in 1/1024 units; otherwise 3 becomes 3072. The shift
// is done on unsigned values because shifting a negative one is not defined in older C++
// standards.
SLogicVectorBase Raw(const SLogicVectorBase& v, unsigned int raw) {
    if (raw != 0) return v;
    return {int32_t(uint32_t(v.x) << kRawShift), int32_t(uint32_t(v.y) << kRawShift),
            int32_t(uint32_t(v.z) << kRawShift)};
}

// Both negative, or both not negative.
bool SameSign(int32_t a, int32_t b) {
    return (a < 0) == (b < 0);
}

int32_t Length2D(int32_t x, int32_t y) {
    return g_MathUtility.Sqrt(int64_t(x) * x + int64_t(y) * y);
}

}  // namespace

// ---- lifecycle and play

// The environment control is kept across Init, as the action machine left it.
void SNpcMotionCtrl::Init(int owner) {
    const uint32_t envCtrl = m_EnvCtrl;
    *this = SNpcMotionCtrl();
    m_Actor = SNpcMotionActor(owner);
    m_EnvCtrl = envCtrl;
}

void SNpcMotionCtrl::Init(INpcMotionOwner* owner) {
    // Init(-1) has to come first, since it replaces the whole object and would wipe m_Other.
    Init(-1);
    m_Other = owner;
}

void SNpcMotionCtrl::Unit() {
    m_Actor = SNpcMotionActor(-1);
    m_Other = nullptr;
}

INpcMotionOwner* SNpcMotionCtrl::Owner() const {
    // An outside owner takes precedence over the built-in pool actor. The result is never null, so
    // OwnerValid is the test for a usable one.
    return m_Other != nullptr ? m_Other : const_cast<SNpcMotionActor*>(&m_Actor);
}

const SMotionData* SNpcMotionCtrl::Data() const {
    // While a step is on, the record comes from the look BeginStep took, which spares a lookup per
    // call. Null means there is no record to play, and IsActDone reports that as done.
    if (m_StepOn) return m_StepInfo.data;
    return m_Act >= 0 && OwnerValid() ? Owner()->GetActData(m_Act) : nullptr;
}

const SMotionCtrlKeyFrame* SNpcMotionCtrl::LoopKey(const SMotionData* d) const {
    return d != nullptr && m_LoopIdx >= 0 && size_t(m_LoopIdx) < d->ctrl.size() ? &d->ctrl[size_t(m_LoopIdx)]
                                                                                : nullptr;
}

void SNpcMotionCtrl::BeginStep() const {
    Owner()->GetStepInfo(m_Act, m_StepInfo);
    m_StepOn = true;
}

// Starts an act at frame 0, or stops the current one when the owner has no record for the new. The
// environment slots are left alone, so a fall or push carries on into the new act, while m_Apex is
// cleared so that the turning points of a fall can be reported again.
void SNpcMotionCtrl::PlayAct(int act, float speed, unsigned int, unsigned int, unsigned int motionOff) {
    const SMotionData* d = OwnerValid() ? Owner()->GetActData(act) : nullptr;
    if (d == nullptr) {
        StopAct();
        return;
    }
    // A step may be under way, and its stored look still holds the old act's record, so it is
    // dropped before m_Act changes.
    EndStep();
    m_Act = act;
    m_Speed = speed;
    m_Carried = m_Frame = m_PreFrame = 0;
    m_ActGroup = Owner()->GetCurActGroup();
    m_TransIdx = m_LoopIdx = -1;
    m_ActSpeed = {};
    m_MoveType = d->moveType;
    m_EnvCtrl = uint32_t(d->envCtrl);
    m_Apex = 0;
    m_MotionOff = motionOff;
    // Negative coordinates mean no target: ApplyMove then goes by the displacement instead of
    // stepping toward a point.
    m_BaseTarget = {-1, -1, -1};
    Owner()->OnActChged();
}

void SNpcMotionCtrl::StopAct() {
    EndStep();
    m_Act = -1;
    m_Speed = 1.0f;
    m_Frame = m_Carried = m_PreFrame = 0;
    m_ActGroup = -1;
    m_ActSpeed = {};
    m_LoopIdx = -1;
    m_MoveType = motion_method_land;
    // The environment stays on without an act, so an idle actor still falls and is still pushed.
    m_EnvCtrl = 1;
    m_Apex = 0;
    if (OwnerValid()) Owner()->OnActChged();
}

void SNpcMotionCtrl::ChkActGroupChg() {
    // The record was picked for the act group noted in PlayAct; once the actor's group differs,
    // that record no longer applies.
    if (m_Act >= 0 && OwnerValid() && Owner()->GetCurActGroup() != m_ActGroup) StopAct();
}

bool SNpcMotionCtrl::EfJump() const {
    // True makes Active skip the whole call. Only doing 1 can give it: without a map or on map
    // type 0 or 4 it does, and on other types IsNoAppend decides.
    if (!OwnerValid() || (m_StepOn ? m_StepInfo.doing : Owner()->GetDoing()) != 1) return false;
    int32_t type = 0;
    IMotionGeometry* geometry = nullptr;
    return !Owner()->GetMap(type, geometry) || type == 0 || type == 4 || IsNoAppend();
}

void SNpcMotionCtrl::Active(int ms) {
    if (ms == 0) return;
    // The first frame's look at the owner also answers the jump check; stopping the act on a
    // change of act group drops it.
    BeginStep();
    if (EfJump()) {
        EndStep();
        return;
    }
    ChkActGroupChg();
    // Time short of a full step is carried over, so no time is lost to uneven calls. At speed 1,
    // three calls of 70 ms run 1, 1 and 2 steps and carry 20, 40 and 10 ms.
    const int total = int(float(ms) * m_Speed) + m_Carried;
    const int steps = total / kFrameMs;
    m_Carried = total % kFrameMs;
    for (int s = 0; s < steps; ++s) {
        if (s > 0 || !m_StepOn) BeginStep();
        SLogicVectorBase own;
        // A finished or missing act adds no motion of its own and its frame stands still, yet the
        // environment below goes on moving the actor.
        const bool done = IsActDone() != 0;
        if (!done) {
            PreTriggerAct(m_Frame);
            TriggerAct(m_Frame, own);
            LocalToWorld(own);
        }
        SLogicVectorBase move = own;
        if (m_EnvCtrl != 0) {
            SLogicVectorBase env;
            ActiveEnv(kFrameMs, env);
            Add(move, env);
        }
        move = {Scaled(move.x), Scaled(move.y), Scaled(move.z)};
        if (!IsZero(move)) ApplyMove(move);
        if (done) continue;
        // ApplyMove may have cut the move at a barrier, so the state describes what is left of it:
        // 2 for land movement, otherwise 1 rising, 3 falling and 0 level. CondTrigger compares it
        // with a key's param.
        const int state = m_MoveType == motion_method_land ? 2 : move.z > 0 ? 1 : move.z < 0 ? 3 : 0;
        if (m_LoopIdx >= 0 && IsZero(move) && OwnerValid()) Owner()->SetEnvCheck();
        const int next = CondAct(m_Frame, state);
        // A plain advance keeps the lead of the pre-triggers, while a jump restarts them at the
        // new frame so that hits there are announced again. From frame 5 with m_PreFrame 7, going
        // to 6 keeps 7, but looping back to 2 sets 2.
        m_PreFrame = next == m_Frame + 1 ? std::max(m_PreFrame, next) : next;
        m_Frame = next;
    }
    EndStep();
}

int32_t SNpcMotionCtrl::Scaled(int32_t v) const {
    const int32_t scale = m_StepOn ? m_StepInfo.scale : OwnerValid() ? Owner()->GetBodyScale() : 100;
    // The scale is a percentage and the result is cut toward zero: -30 at 150 gives -45. The
    // product is formed unsigned so that an overflow wraps instead of being undefined.
    return scale == 100 ? v : int32_t(uint32_t(v) * uint32_t(scale)) / 100;
}

void SNpcMotionCtrl::LocalToWorld(SLogicVectorBase& v) const {
    const uint32_t dir = m_StepOn ? m_StepInfo.dir : OwnerValid() ? Owner()->GetDir() : 0;
    int32_t x = 0, y = 0;
    g_MathUtility.TransDeltaLocalToWorld(Scaled(v.x), Scaled(v.y), int32_t(dir), x, y);
    v.x = x;
    v.y = y;
}

// ---- the act's frames

void SNpcMotionCtrl::OwnMotion(const SMotionData* d, int frame, int& loopIndex, int& transIndex,
                               SLogicVectorBase& speed, SLogicVectorBase& out) const {
    // The indices and the speed come in by reference, so TriggerAct advances the members while
    // CalcAct advances a caller's copies. With motion off none of them changes.
    if (m_MotionOff != 0) {
        out = {};
        return;
    }
    if (loopIndex >= 0 && size_t(loopIndex) < d->ctrl.size()) {
        // Inside a loop the speed builds up, and a frame moves by the mean of its old and new
        // speed: speed 10 with acceleration 4 moves 12 and leaves 14, then moves 16 and leaves 18.
        const int32_t* a = d->ctrl[size_t(loopIndex)].loopAcc;
        out.x += (2 * speed.x + a[0]) / 2;
        out.y += (2 * speed.y + a[1]) / 2;
        out.z += (2 * speed.z + a[2]) / 2;
        speed = {speed.x + a[0], speed.y + a[1], speed.z + a[2]};
        return;
    }
    // Outside a loop a frame moves only if a key names exactly that frame. The key after the last
    // used one is tried first, as it fits straight play; the full search serves after a jump.
    // Without a key the speed drops to zero.
    int found = -1;
    const size_t next = size_t(transIndex + 1);
    if (transIndex + 1 >= 0 && next < d->trans.size() && d->trans[next].frame == frame) {
        found = int(next);
    } else {
        for (size_t i = 0; i < d->trans.size() && found < 0; ++i) {
            if (d->trans[i].frame == frame) found = int(i);
        }
    }
    if (found >= 0) {
        const int32_t* v = d->trans[size_t(found)].speed;
        speed = {v[0], v[1], v[2]};
        transIndex = found;
    } else {
        speed = {};
    }
    Add(out, speed);
}

void SNpcMotionCtrl::TriggerAct(int frame, SLogicVectorBase& out) {
    const SMotionData* d = Data();
    if (d == nullptr) return;
    OwnMotion(d, frame, m_LoopIdx, m_TransIdx, m_ActSpeed, out);
    for (size_t i = 0; i < d->hits.size(); ++i) {
        if (d->hits[i].HitFrame() == m_Frame) Owner()->OnActHitTrigger(int(i));
    }
    // The skill counts as done only when the last hit's start frame is reached too, even if
    // doneFrame is earlier. The trigger is repeated on later frames that meet the test, so the
    // owner can get it more than once.
    if (frame >= d->doneFrame &&
        (d->hits.empty() || frame >= d->hits.back().GetI32(SMotionSkillDmgKeyFrame::kStartFrame)))
        Owner()->OnSkillDoneTrigger();
}

void SNpcMotionCtrl::CalcAct(int frame, int& loopIndex, int& transIndex, SLogicVectorBase& speed,
                             SLogicVectorBase& out) const {
    const SMotionData* d = Data();
    if (d != nullptr) OwnMotion(d, frame, loopIndex, transIndex, speed, out);
}

// Announces hits up to one frame before they fire, with m_PreFrame as the next frame to announce.
// At frame 0 it covers frames 0 and 1 and stops at 2; at frame 1 it covers only frame 2.
void SNpcMotionCtrl::PreTriggerAct(int frame) {
    const SMotionData* d = Data();
    if (d == nullptr) return;
    const int limit = std::min(d->frameCount, frame + 2);
    while (m_PreFrame < limit) {
        const SMotionCtrlKeyFrame* key = LoopKey(d);
        for (size_t i = 0; key == nullptr && i < d->ctrl.size(); ++i) {
            if (d->ctrl[i].frame == m_PreFrame) key = &d->ctrl[i];
        }
        bool last = false;
        if (key != nullptr && key->kind == motion_ctrl_loop) {
            // Pre-triggers never run past a loop's frames before the act reaches them.
            if (m_Frame != m_PreFrame) break;
            // The frame's hits are still announced, but m_PreFrame stays put, since the loop may
            // go back instead of on. Active moves it once the next frame is known.
            last = true;
        }
        for (size_t i = 0; i < d->hits.size(); ++i) {
            if (d->hits[i].HitFrame() == m_PreFrame) Owner()->OnActHitPreTrigger(int(i));
        }
        if (last) break;
        ++m_PreFrame;
    }
}

// Chooses the next frame: the running loop is asked first, then the other keys that cover this
// frame, and the last one to name a frame wins. With no such answer the act goes on by one frame,
// capped at frameCount.
int SNpcMotionCtrl::CondAct(int frame, int state) {
    const SMotionData* d = Data();
    if (d == nullptr) return 0;
    if (m_Frame > d->frameCount) return d->frameCount;
    int result = -1;
    // Kept in a local because CondTrigger may clear m_LoopIdx; the loop just left must not be
    // entered again by the scan in the same step.
    const int current = m_LoopIdx;
    if (current >= 0) result = CondTrigger(d, frame, current, state);
    for (size_t i = 0; i < d->ctrl.size(); ++i) {
        const SMotionCtrlKeyFrame& k = d->ctrl[i];
        const bool match =
            k.kind == motion_ctrl_loop ? k.value <= frame && frame <= k.frame : k.frame == frame;
        if (match && int(i) != current) {
            const int r = CondTrigger(d, frame, int(i), state);
            if (r != -1) result = r;
        }
        // This relies on keys sorted by frame. The test comes after the match, so a loop that ends
        // later but already covers this frame is still seen.
        if (k.frame > frame) break;
    }
    if (result == -1) result = frame + 1;
    return std::min(result, d->frameCount);
}

int SNpcMotionCtrl::CondTrigger(const SMotionData* d, int frame, int keyIndex, int state) {
    if (d == nullptr) return 0;
    if (keyIndex < 0 || size_t(keyIndex) >= d->ctrl.size()) return d->frameCount - 1;
    const SMotionCtrlKeyFrame& k = d->ctrl[size_t(keyIndex)];
    const int posType = OwnerValid() ? Owner()->GetPosType() : 1;
    const bool holds = k.cond == motion_cond_always || (k.cond == motion_cond_air && posType == 0) ||
                       (k.cond == motion_cond_ground && posType == 1) ||
                       (k.cond == motion_cond_state && k.param == state);
    // A running loop whose condition fails is left for the frame after its end. A loop for the air
    // is skipped the same way before it is entered: one over frames 10 to 20 sends an actor on the
    // ground from frame 10 to 21.
    if (!holds) {
        if (k.kind == motion_ctrl_loop &&
            (keyIndex == m_LoopIdx || (k.cond == motion_cond_air && k.value <= frame))) {
            m_LoopIdx = -1;
            return std::min(k.frame + 1, d->frameCount);
        }
        return -1;
    }
    switch (k.kind) {
        case motion_ctrl_movetype:
            ForceMoveType(k.value);
            return -1;
        case motion_ctrl_envctrl:
            ForceEnvCtrl(uint32_t(k.value));
            return -1;
        case motion_ctrl_loop:
            // The starting speed is loaded only on entry, so acceleration keeps adding up over
            // repeated rounds of the loop.
            if (m_LoopIdx < 0) {
                m_LoopIdx = keyIndex;
                m_ActSpeed = {k.loopSpeed[0], k.loopSpeed[1], k.loopSpeed[2]};
            }
            // Only the loop's last frame goes back to its first; on the others -1 lets the normal
            // advance happen.
            return frame == k.frame ? k.value : -1;
        default:
            return -1;
    }
}

// A seek within the running loop keeps it and its speed. A seek out of its range ends it and moves
// the pre-triggers to the new frame.
void SNpcMotionCtrl::ChgFrame(int frame) {
    if (m_Act < 0 || frame == m_Frame) return;
    m_Frame = frame;
    const SMotionCtrlKeyFrame* loop = LoopKey(Data());
    if (loop != nullptr && (frame < loop->value || frame > loop->frame)) {
        m_LoopIdx = -1;
        m_PreFrame = frame;
    }
}

void SNpcMotionCtrl::SeekToFrame(int, int frame) {
    const SMotionData* d = Data();
    if (d != nullptr && frame <= d->frameCount) ChgFrame(frame);
}

void SNpcMotionCtrl::SeekToLoop(int flags, unsigned int) {
    const SMotionData* d = Data();
    // Only a loop that is the first control key counts. The loop is not entered here; CondAct does
    // that when its condition holds.
    if (d != nullptr && !d->ctrl.empty() && d->ctrl[0].kind == motion_ctrl_loop && (flags & 1) != 0)
        ChgFrame(d->ctrl[0].value);
}

// Mode 1 picks the last loop and other modes the first. Without bit 0 in flags this is only a
// query that answers 1 if a loop exists; with it, the act jumps to the frame after that loop.
int SNpcMotionCtrl::SeekToEnd(int flags, unsigned int, int mode, unsigned int) {
    const SMotionData* d = Data();
    if (d == nullptr) return 0;
    const SMotionCtrlKeyFrame* key = nullptr;
    for (const SMotionCtrlKeyFrame& k : d->ctrl) {
        if (k.kind != motion_ctrl_loop) continue;
        key = &k;
        if (mode != 1) break;
    }
    if (key == nullptr) return 0;
    if ((flags & 1) == 0) return 1;
    m_Frame = m_PreFrame = std::min(key->frame + 1, d->frameCount);
    m_LoopIdx = -1;
    return 1;
}

void SNpcMotionCtrl::BreakCurLoop() {
    const SMotionData* d = Data();
    const SMotionCtrlKeyFrame* loop = LoopKey(d);
    if (loop == nullptr) return;
    // The loop is left whatever its condition says, and both frame counters move together so that
    // no skipped hit is announced.
    m_Frame = m_PreFrame = std::min(loop->frame + 1, d->frameCount);
    m_LoopIdx = -1;
}

int SNpcMotionCtrl::GetCurActTotalFrame() const {
    const SMotionData* d = Data();
    return d != nullptr ? d->frameCount : 0;
}

int SNpcMotionCtrl::IsActDone() const {
    const SMotionData* d = Data();
    return d == nullptr || m_Frame >= d->frameCount ? 1 : 0;
}

int SNpcMotionCtrl::IsActFree() const {
    const SMotionData* d = Data();
    return d == nullptr || m_Frame >= d->freeFrame ? 1 : 0;
}

bool SNpcMotionCtrl::IsCurActLoopMove() const {
    const SMotionCtrlKeyFrame* loop = LoopKey(Data());
    // This reads the loop's starting speed along its local x, not the current speed; values from
    // -16 to 16 do not count as moving.
    return loop != nullptr && (loop->loopSpeed[0] > 16 || loop->loopSpeed[0] < -16);
}

bool SNpcMotionCtrl::HasSkyCond() const {
    const SMotionData* d = Data();
    if (d == nullptr) return false;
    return std::any_of(d->ctrl.begin(), d->ctrl.end(), [](const SMotionCtrlKeyFrame& k) {
        return k.kind == motion_ctrl_loop && k.cond == motion_cond_air;
    });
}

int SNpcMotionCtrl::GetCondFrameByIdx(int i) const {
    const SMotionData* d = Data();
    return d != nullptr && i >= 0 && size_t(i) < d->ctrl.size() ? d->ctrl[size_t(i)].frame : -1;
}

int SNpcMotionCtrl::GetCondFromFrameByIdx(int i) const {
    const SMotionData* d = Data();
    if (d == nullptr || i < 0 || size_t(i) >= d->ctrl.size()) return -1;
    return d->ctrl[size_t(i)].kind == motion_ctrl_loop ? d->ctrl[size_t(i)].value : -1;
}

int SNpcMotionCtrl::IsActCanMix(int act) const {
    const SMotionData* d = OwnerValid() ? Owner()->GetActData(act) : nullptr;
    return d != nullptr ? d->mixLevel : 0;
}

const SMotionSkillDmgKeyFrame* SNpcMotionCtrl::GetActHitData(int i) const {
    const SMotionData* d = Data();
    return d != nullptr && i >= 0 && size_t(i) < d->hits.size() ? &d->hits[size_t(i)] : nullptr;
}

int SNpcMotionCtrl::IsDmging() const {
    const SMotionSkillDmgKeyFrame* hit = GetActHitData(0);
    // True from one frame before the first hit's start: a start at 10 gives true from frame 9. An
    // act without hits counts as true as well.
    return hit == nullptr || m_Frame > hit->GetI32(SMotionSkillDmgKeyFrame::kStartFrame) - 2 ? 1 : 0;
}

// ---- environment

void SNpcMotionCtrl::ChgEnv(int slot, const SLogicVectorBase& vel, const SLogicVectorBase& acc, int limited,
                            int remaining, unsigned int raw) {
    if (slot < 0 || slot >= kMotionEnvSlots || !OwnerValid()) return;
    // Velocity and acceleration are held in 1/1024 units, but remaining is a path length in whole
    // units. NoteEnv follows each write to a slot, because ActiveEnv visits only slots whose bit
    // in m_EnvLive is set.
    m_Env[slot] = SMotionEnv{Raw(vel, raw), Raw(acc, raw), limited, remaining};
    NoteEnv(slot);
    if (slot >= 2) Owner()->OnPushesChged();
}

void SNpcMotionCtrl::ModEnv(int slot, const SLogicVectorBase& vel, const SLogicVectorBase& acc,
                            unsigned int raw) {
    if (slot < 0 || slot >= kMotionEnvSlots || !OwnerValid()) return;
    // Unlike ChgEnv, this keeps the slot's distance limit and what remains of it.
    m_Env[slot].vel = Raw(vel, raw);
    m_Env[slot].acc = Raw(acc, raw);
    NoteEnv(slot);
    if (slot >= 2) Owner()->OnPushesChged();
}

void SNpcMotionCtrl::ChgLandEnv(const SLogicVectorBase& vel, const SLogicVectorBase& acc, int remaining,
                                unsigned int raw) {
    // Here -1 means no limit, and 0 is a limit already used up. Append differs: it takes any value
    // below 1 as no limit.
    ChgEnv(0, vel, acc, remaining != -1 ? 1 : 0, remaining, raw);
}

void SNpcMotionCtrl::GetEnv(int slot, SLogicVectorBase& vel, SLogicVectorBase& acc, unsigned int raw) const {
    vel = acc = {};
    if (slot < 0 || slot >= kMotionEnvSlots || !OwnerValid()) return;
    vel = m_Env[slot].vel;
    acc = m_Env[slot].acc;
    if (raw != 0) return;
    // The shift rounds down, not toward zero: -1536 reads back as -2.
    vel = {vel.x >> kRawShift, vel.y >> kRawShift, vel.z >> kRawShift};
    acc = {acc.x >> kRawShift, acc.y >> kRawShift, acc.z >> kRawShift};
}

int SNpcMotionCtrl::IsEnvStoped(int slot) const {
    if (slot < 0 || slot >= kMotionEnvSlots || !OwnerValid()) return 1;
    // Only the velocity counts, so a slot with acceleration that has not begun to move is reported
    // as stopped.
    return IsZero(m_Env[slot].vel) ? 1 : 0;
}

void SNpcMotionCtrl::PackAppend(uint8_t* buf, uint32_t actorId, int slot, const SLogicVectorBase& vel,
                                const SLogicVectorBase& acc, int remaining) {
    // The order and widths are the message layout. Velocities go out in 16 bits, the x and y
    // acceleration in 8 and the z acceleration in 32, so the arguments have to fit those widths.
    SByteWriter(buf, kMotionAppendMsgLen)
        .U8(kMotionAppendMsg)
        .U32(actorId)
        .U16(uint16_t(remaining))
        .U8(uint8_t(slot))
        .U16(uint16_t(vel.x))
        .U16(uint16_t(vel.y))
        .U16(uint16_t(vel.z))
        .U8(uint8_t(acc.x))
        .U8(uint8_t(acc.y))
        .I32(acc.z);
}

void SNpcMotionCtrl::Append(const SLogicVectorBase& vel, const SLogicVectorBase& acc, int remaining,
                            unsigned int raw) {
    // A push takes slot 2 or else slot 3. When both are busy it is dropped, and no message goes
    // out.
    const int slot = m_Env[2].Idle() ? 2 : m_Env[3].Idle() ? 3 : -1;
    if (slot < 0 || !OwnerValid()) return;
    ChgEnv(slot, vel, acc, remaining >= 1 ? 1 : 0, remaining, raw);
    uint8_t msg[kMotionAppendMsgLen];
    PackAppend(msg, Owner()->GetId(), slot, vel, acc, remaining);
    Owner()->Broadcast(msg, sizeof(msg));
}

void SNpcMotionCtrl::EnvStep(const SMotionEnv& env, int ms, bool minFall, SLogicVectorBase& dv,
                             SLogicVectorBase& disp, int32_t& remaining) {
    // A whole frame, the step of every pass, scales by one: no division.
    const bool frame = ms == kFrameMs;
    dv = frame ? env.acc
               : SLogicVectorBase{env.acc.x * ms / kFrameMs, env.acc.y * ms / kFrameMs,
                                  env.acc.z * ms / kFrameMs};
    // A fall never stalls: a falling slot gains at least one unit a step.
    if (minFall && ms != 0 && env.acc.z < 0 && dv.z == 0) dv.z = -1;
    // The displacement uses the mean of the velocity before and after the step: velocity 1024 with
    // acceleration -512 over a full frame gives 768, three quarters of a unit.
    const SLogicVectorBase avg{(dv.x + 2 * env.vel.x) / 2, (dv.y + 2 * env.vel.y) / 2,
                               (dv.z + 2 * env.vel.z) / 2};
    disp = frame ? avg
                 : SLogicVectorBase{int32_t(int64_t(avg.x) * ms / kFrameMs),
                                    int32_t(int64_t(avg.y) * ms / kFrameMs),
                                    int32_t(int64_t(avg.z) * ms / kFrameMs)};
    // ActiveEnv passes the slot's own field as remaining, so from here on env.remaining may change
    // along with it.
    remaining = env.remaining;
    if (env.limited == 0) return;
    const int32_t len =
        g_MathUtility.Sqrt(int64_t(disp.x) * disp.x + int64_t(disp.y) * disp.y + int64_t(disp.z) * disp.z) >>
        kRawShift;
    // A step longer than the distance left is cut to it along the same direction: with 3 units
    // left, a step of 5 becomes 3 and the limit is used up.
    if (len > remaining) {
        SLogicVector cut;
        cut.Extend(SLogicVector(avg), int32_t(uint32_t(remaining) << kRawShift));
        disp = cut;
        remaining = 0;
    } else {
        remaining -= len;
    }
}

void SNpcMotionCtrl::ActiveEnv(int ms, SLogicVectorBase& out) {
    out = {};
    if (!OwnerValid()) return;
    SLogicVectorBase sum;
    for (int s = 0; s < kMotionEnvSlots; ++s) {
        if ((m_EnvLive >> s & 1) == 0) continue;
        SMotionEnv& env = m_Env[s];
        // A push that used up its distance in an earlier step loses its velocity here and adds
        // nothing more.
        if (env.limited != 0 && env.remaining == 0) {
            env.vel = {};
            NoteEnv(s);
            continue;
        }
        SLogicVectorBase dv, disp;
        EnvStep(env, ms, true, dv, disp, env.remaining);
        Add(sum, disp);
        Add(env.vel, dv);
        NoteEnv(s);
        // Slot 0 reports the turn of a jump in two parts, shortly before and after its top. With
        // acceleration -100 the first comes once the speed is at most 200 and the second at -200
        // or less. The bits in m_Apex keep each to one report until an act starts or stops.
        if (s == 0 && env.acc.z < 0) {
            if ((m_Apex & 1) == 0 && env.vel.z <= -2 * env.acc.z) {
                Owner()->OnEnvSpeedZChgDir(1);
                m_Apex |= 1;
            } else if ((m_Apex & 1) != 0 && (m_Apex & 2) == 0 && env.vel.z <= 2 * env.acc.z) {
                Owner()->OnEnvSpeedZChgDir(0);
                m_Apex |= 2;
            }
        }
    }
    // The fraction lost by rounding is carried to the next step, so slow motion still adds up:
    // 1536 per step moves 1 unit, then 2.
    Add(sum, m_Residual);
    out = {sum.x >> kRawShift, sum.y >> kRawShift, sum.z >> kRawShift};
    m_Residual = {sum.x - (out.x << kRawShift), sum.y - (out.y << kRawShift), sum.z - (out.z << kRawShift)};
}

// Predicts the slots in one step over the whole time. Neither the slots nor the carried fraction
// are touched, and the fraction is not counted in.
void SNpcMotionCtrl::CalcEnv(int ms, SLogicVectorBase& out) const {
    SLogicVectorBase sum;
    for (const SMotionEnv& env : m_Env) {
        if (env.limited != 0 && env.remaining == 0) continue;
        SLogicVectorBase dv, disp;
        int32_t remaining = 0;  // a prediction changes nothing
        EnvStep(env, ms, false, dv, disp, remaining);
        Add(sum, disp);
    }
    out = {sum.x >> kRawShift, sum.y >> kRawShift, sum.z >> kRawShift};
}

// ---- movement

uint32_t SNpcMotionCtrl::ApplyMove(SLogicVectorBase& move) {
    if (!OwnerValid() || IsZero(move)) return 0;
    INpcMotionOwner* owner = Owner();
    IMotionGeometry* geometry = nullptr;
    SLogicVectorBase pos;
    if (!owner->GetMapPos(geometry, pos) || geometry == nullptr) return 0;
    // An actor at a negative coordinate is not moved and no callback runs; the answer is that all
    // is blocked.
    if (pos.x < 0 || pos.y < 0 || pos.z < 0) return kBarrierAll;
    SLogicVectorBase normal;
    SLogicVectorBase* wantNormal = owner->MotionMoveNeedNormal() ? &normal : nullptr;
    SLogicVectorBase reached;
    uint32_t extra = 0;
    if (m_MoveType == motion_method_land) {
        bool through = false;
        // With a base target set, only the length of the move matters, and the actor steps that
        // far toward the target. Otherwise it goes by the move's x and y.
        if (m_BaseTarget.x < 0 || m_BaseTarget.y < 0 || m_BaseTarget.z < 0) {
            through = geometry->ChkGroundPos(pos, move.x, move.y, reached, extra, wantNormal);
        } else {
            through = geometry->StepPos(pos, m_BaseTarget, Length2D(move.x, move.y), reached);
        }
        // The actor is moved before the barrier is reported, so the callbacks find it at the place
        // it reached.
        owner->MoveTo(reached);
        if (through) return 0;
        BarrierMove(kBarrierAll, move);
        owner->OnActBarrier(kBarrierAll, 0, move, extra, normal);
        OnActBarrier(kBarrierAll, 0, move, extra, normal);
        return kBarrierAll;
    }
    if (m_MoveType != motion_method_sky) return 0;
    uint32_t flags = 0;
    const bool through = geometry->ChkSpacePos(pos, move, reached, flags, extra, wantNormal);
    owner->MoveTo(reached);
    // At the start of an act the ground does not stop a downward sky move.
    if (m_Act >= 0 && (flags & kGroundFlag) != 0 && move.z < 0 && m_Frame < GetBarriableFrame()) {
        flags &= ~kGroundFlag;
        if (flags == 0) return 0;
    }
    if (through) return 0;
    // BarrierMove may zero parts of move, while the callbacks are to get the move as it was asked
    // for.
    const SLogicVectorBase before = move;
    const uint32_t landed = move.z < 0 && (flags & kGroundFlag) != 0 ? 1 : 0;
    if ((flags & kGroundFlag) != 0) BarrierMove(int(kGroundFlag), move);
    owner->OnActBarrier(flags, landed, before, extra, normal);
    OnActBarrier(int(flags), landed, before, extra, normal);
    return flags;
}

// Takes the blocked part out of the slots and the move. Type 1 stands for x, 2 for y and 4 for the
// ground; 7, which land movement passes, changes nothing. Bit 0 of the record's barrierFlags stops
// motion toward the barrier and bit 1 makes a downward move land; both apply when there is no
// record.
void SNpcMotionCtrl::BarrierMove(int type, SLogicVectorBase& move) {
    const SMotionData* d = Data();
    const int bits = d != nullptr ? d->barrierFlags : 3;
    const bool stop = (bits & 1) != 0;
    const bool land = (bits & 2) != 0;
    if (type == int(kBarrierAll)) return;
    if ((bits & 3) != 0) {
        for (SMotionEnv& env : m_Env) {
            // Only velocity in the direction of the blocked move is removed, so a slot already
            // leading away from the barrier keeps its speed.
            if (type == 1 && stop && SameSign(env.vel.x, move.x)) env.vel.x = 0;
            if (type == 2 && stop && SameSign(env.vel.y, move.y)) env.vel.y = 0;
            if (type == int(kGroundFlag)) {
                if (stop && SameSign(env.vel.z, move.z)) env.vel.z = 0;
                // Landing clears the slot's sideways speed too, and its downward acceleration,
                // without which the fall would start again on the next step.
                if (move.z < 0 && land) {
                    env.vel = {};
                    if (env.acc.z < 0) env.acc.z = 0;
                }
            }
        }
        for (int s = 0; s < kMotionEnvSlots; ++s) NoteEnv(s);
    }
    if (type == 1 && stop) move.x = 0;
    if (type == 2 && stop) move.y = 0;
    if (type != int(kGroundFlag)) return;
    // ApplyMove has already moved the actor, so the position type is that of the place reached. If
    // the act ends in an air loop whose last frame has been reached, it goes on as land movement.
    if (move.z < 0 && land && OwnerValid() && Owner()->GetPosType() == 1) {
        move.z = 0;
        const SMotionCtrlKeyFrame* last = d != nullptr && !d->ctrl.empty() ? &d->ctrl.back() : nullptr;
        if (last != nullptr && last->kind == motion_ctrl_loop && last->cond == motion_cond_air &&
            last->frame <= m_Frame)
            ForceMoveType(motion_method_land);
    }
    if (stop) move.z = 0;
}

void SNpcMotionCtrl::OnActBarrier(int, unsigned int landed, const SLogicVectorBase&, unsigned int extra,
                                  const SLogicVectorBase&) {
    // The zero test also guards the division below. A landing, or a barrier with extra set, is not
    // reported as running into something.
    if (m_ActSpeed.x == 0 || landed != 0 || extra != 0 || !OwnerValid()) return;
    // The division drops the fraction, so the slope passes while z is less than twice x in size: x
    // 10 with z 19 gives 1 and passes, z 20 gives 2 and does not.
    const int slope = m_ActSpeed.z / m_ActSpeed.x;
    if (slope >= -1 && slope <= 1) Owner()->OnActRunIntoBarrier();
}

void SNpcMotionCtrl::GetCurActSpeed(SLogicVectorBase& out) const {
    // The play speed is applied before the turn into world directions. LocalToWorld leaves z as it
    // is.
    out = {int32_t(float(m_ActSpeed.x) * m_Speed), int32_t(float(m_ActSpeed.y) * m_Speed),
           int32_t(float(m_ActSpeed.z) * m_Speed)};
    LocalToWorld(out);
}

// Predicts where the actor will be after ms. Without a valid owner or a map, out is left
// unchanged, so the caller has to give it a value first.
void SNpcMotionCtrl::GetHuntingPos(int ms, SLogicVectorBase& out) const {
    if (!OwnerValid()) return;
    int32_t mapType = 0;
    IMotionGeometry* geometry = nullptr;
    if (!Owner()->GetMap(mapType, geometry)) return;
    // Play speed stretches the time only while an act is set: 200 ms at speed 1.5 count as 300,
    // which is six frames.
    const int t = m_Act >= 0 ? int(float(ms) * m_Speed) : ms;
    SLogicVectorBase sum;
    // Working on copies keeps the real act where it is. Control keys are not evaluated, so a
    // running loop stays in force for the whole prediction.
    int loop = m_LoopIdx, trans = m_TransIdx;
    SLogicVectorBase speed = m_ActSpeed;
    for (int i = 0; i < t / kFrameMs; ++i) {
        SLogicVectorBase step;
        CalcAct(m_Frame + i, loop, trans, speed, step);
        LocalToWorld(step);
        Add(sum, step);
    }
    if (m_EnvCtrl != 0) {
        SLogicVectorBase env;
        CalcEnv(t, env);
        Add(sum, env);
    }
    sum = {Scaled(sum.x), Scaled(sum.y), Scaled(sum.z)};
    const SLogicVectorBase pos = Owner()->GetPos();
    const SLogicVectorBase ahead{pos.x + sum.x, pos.y + sum.y, pos.z + sum.z};
    // The straight-line result stands when there is no geometry; otherwise the checks below
    // replace it with the place the map lets the actor reach.
    out = ahead;
    if (geometry == nullptr) return;
    uint32_t extra = 0, flags = 0;
    if (m_MoveType == motion_method_land) {
        if (m_BaseTarget.x < 0 || m_BaseTarget.y < 0 || m_BaseTarget.z < 0) {
            geometry->ChkGroundPos(pos, sum.x, sum.y, out, extra, nullptr);
        } else {
            geometry->StepPos(pos, m_BaseTarget, Length2D(sum.x, sum.y), out);
        }
    } else if (m_MoveType == motion_method_sky) {
        geometry->ChkSpacePos(pos, sum, out, flags, extra, nullptr);
    }
}
