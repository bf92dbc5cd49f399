// SMissle's record, set-up, modifiers and flight: waiting, speeds, the six move kinds, the
// distance limit, moving through zones and the map geometry, the end of life and vanishing.
#include "skill/zor_missle.h"

#include <algorithm>
#include <new>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missleangle.h"
#include "skill/zor_missletemplate.h"

// Holds the missiles as fixed-size blocks; m_PoolIdx, the block index, is what SLiveMissle and the
// map's zone change take to find one.
SMiniBlockSafeAlloc g_Missles;

namespace {

using missleangle::Shift16;
using missleangle::WrapTurn;

constexpr int32_t kOrbitRadius = 800;
// Turns a flown distance into an orbit angle: 5040 units make 65535, a full turn. That is close to
// the circumference at radius 800, about 5027.
constexpr int32_t kOrbitDivisor = 5040;
constexpr int32_t kMaxTurnStep = 32768;
constexpr int32_t kDefaultReaim = 4;
constexpr int32_t kFallPitch = 1820;  // about 10 degrees
constexpr int32_t kFallTicks = 8;
constexpr int32_t kGroundStep = 800;
constexpr int32_t kTraceAll = -1;
constexpr int32_t kTracePassThrough = 1;
constexpr int32_t kRepresentFall = 2;
// A missile that follows a flight or a cast is not overdue in its first ticks.
constexpr int32_t kOverdueGraceTicks = 9;

// Corrects by one turn at most, so the sum passed in must lie within one turn of the range: 70000
// becomes 4464 and -100 becomes 65436.
int32_t WrapRotation(int32_t a) {
    if (a > 65536) return a - 65536;
    if (a < 0) return a + 65536;
    return a;
}

// Only x and y come from the heading; z is taken over as given, so the result isn't normalized
// again.
SLogicVectorBase DirOf(int32_t heading, int32_t z) {
    return {g_MathUtility.AngleCos(heading), g_MathUtility.AngleSin(heading), z};
}

// The squares are formed in 64 bits, since a 32-bit square overflows from a component of 46341 on.
int32_t Length(const SLogicVectorBase& v) {
    return g_MathUtility.Sqrt(int64_t(v.x) * v.x + int64_t(v.y) * v.y + int64_t(v.z) * v.z);
}

}  // namespace

// The old pool is cleared first, so a count below 1 returns false and also leaves no pool.
// Otherwise there are four missiles per player: 500 players give 2000 blocks.
bool SCreateMisslePool(int32_t maxPlayers) {
    g_Missles.Clear();
    return maxPlayers >= 1 && g_Missles.Create(int32_t(sizeof(SMissle)), 4 * maxPlayers);
}

void SReleaseMisslePool() {
    g_Missles.Clear();
}

// A block counts as live only if the missile in it carries the same index. Activate uses this to
// refuse a missile that no longer owns its block.
SMissle* SLiveMissle(int32_t index) {
    if (index < 0 || index >= g_Missles.GetCapacity()) return nullptr;
    auto* m = static_cast<SMissle*>(g_Missles.GetBlock(index));
    return m != nullptr && m->GetPoolIdx() == index ? m : nullptr;
}

// ---- creation and set-up

bool SMissle::Init(int32_t poolIndex, uint32_t missleId, uint32_t templateId) {
    *this = SMissle{};
    // The identity must be written after the reset above, which wipes every field, and before
    // LoadFromTemplate, which looks its row up by m_TemplateId.
    m_PoolIdx = poolIndex;
    m_MissleId = missleId;
    m_TemplateId = templateId;
    // No actor index (0 included) counts as already hit.
    std::fill(std::begin(m_DamageStack), std::end(m_DamageStack), -1);
    m_LastBasicSync = SGetMilliSecondes();
    return LoadFromTemplate();
}

bool SMissle::LoadFromTemplate() {
    const SMissleAttrQueryer row(m_TemplateId);
    if (!row.IsValid()) return false;
    m_MoveKind = row.GetInt(missle_move_kind);
    m_Age = 0;
    m_HitsLeft = row.GetInt(missle_max_hitcount);
    m_StartWait = row.GetInt(missle_startwaittime);
    m_Speed = row.GetInt(missle_speed);
    m_ZSpeed = row.GetInt(missle_zspeed);
    m_Accel = row.GetInt(missle_accelerate);
    m_ZAccel = GetZAcceration();
    m_Radius = row.GetInt(missle_colide_range);
    m_Height = row.GetInt(missle_mcolide_z);
    m_LifeTime = row.GetInt(missle_lifetime);
    m_DistLimit = row.GetInt(missle_max_flyed_dist);
    m_LineScale[0] = row.GetInt(missle_com_moveline_scale_x);
    m_LineScale[1] = row.GetInt(missle_com_moveline_scale_y);
    m_LineScale[2] = row.GetInt(missle_com_moveline_scale_z);
    m_DamagePercent = row.GetInt(missle_atkp);
    // This adds to the rotation already stored, so loading twice without the reset in Init would
    // turn the move line twice.
    ModMoveLineRotation(row.GetInt(missle_com_moveline_yaw), row.GetInt(missle_com_moveline_pitch),
                        row.GetInt(missle_com_moveline_rol));
    return true;
}

void SMissle::SetDir(const SLogicVectorBase& dir, uint32_t) {
    m_Dir = dir;
    m_Heading = g_MathUtility.RotByZAxis(dir);
}

// Index and id are kept as a pair, because an index alone can't tell one actor from a later one in
// the same slot. Id 0 stands for no launcher, which ChkLauncher and IniFlyStatus accept.
void SMissle::SetLauncher(int32_t npc) {
    const SNpc* n = SLiveNpc(npc);
    m_Launcher = n != nullptr ? npc : -1;
    m_LauncherId = n != nullptr ? n->GetId() : 0;
}

void SMissle::SetTarget(int32_t npc) {
    const SNpc* n = SLiveNpc(npc);
    m_Target = n != nullptr ? npc : -1;
    m_TargetId = n != nullptr ? n->GetId() : 0;
}

// ---- modifiers

void SMissle::MoveStartWaitTime(int32_t ticks) {
    // A wait of -1 is left alone, and other values stop at 0: a wait of 5 moved by -8 becomes 0.
    if (m_StartWait != -1) m_StartWait = std::max(m_StartWait + ticks, 0);
}

void SMissle::ModiCollide(int32_t radius, int32_t height) {
    m_Radius += radius;
    m_Height += height;
}

void SMissle::ModiFlyDistLimit(int32_t dist) {
    // A negative limit stays unlimited. A limit of 0 also counts as none in ApplyDistLimit, but
    // becomes a real one as soon as a positive distance is added.
    if (m_DistLimit >= 0) m_DistLimit += dist;
}

void SMissle::ModiSpeed(int32_t delta) {
    const int32_t s = Tpl(missle_speed);
    if (s == 0) return;
    // The factor is relative to the template speed but applied to the current values, so repeated
    // calls compound. With template speed 40 and delta 10 it is 1.25, and a current speed of 60
    // becomes 75. A template speed of 0 gives no ratio and is turned away above.
    const double f = double(s + delta) / s;
    for (int32_t* v : {&m_Speed, &m_ZSpeed, &m_LineScale[0], &m_LineScale[1], &m_LineScale[2]})
        *v = int32_t(*v * f);
}

void SMissle::ModiSpeedPSync(int32_t percent) {
    if (Tpl(missle_speed) == 0) return;
    // Switches off the template's speed bounds in OnFly, which would otherwise pull the scaled
    // speed back into their range on the next tick.
    m_SpeedBoundsValid = 0;
    for (int32_t* v : {&m_Speed, &m_ZSpeed, &m_LineScale[0], &m_LineScale[1], &m_LineScale[2]})
        *v = int32_t(int64_t(*v) * percent / 100);
    BroadcastBasicProb();
}

void SMissle::ModMoveLineRotation(int32_t yaw, int32_t pitch, int32_t rol) {
    SetMoveLineRotation(WrapRotation(m_LineRot.x + yaw), WrapRotation(m_LineRot.y + pitch),
                        WrapRotation(m_LineRot.z + rol));
}

void SMissle::SetMoveLineRotation(int32_t yaw, int32_t pitch, int32_t rol) {
    m_LineRot = {yaw, pitch, rol};
}

// Turns the flat course only, since z is kept. The wrap corrects a single turn, so the angle must
// not exceed one turn either way.
void SMissle::ForceTurn(int32_t angle) {
    int32_t h = m_Heading + angle;
    if (h > 65535) h -= 65535;
    if (h < 0) h += 65535;
    m_Dir = DirOf(h, m_Dir.z);
    m_Heading = h;
    BroadcastBasicProb();
}

// ---- queries

int32_t SMissle::GetH() const {
    // A height of -1 means the collision radius serves as height; either way the result is at
    // least kMinHeight.
    return std::max(m_Height == -1 ? m_Radius : m_Height, kMinHeight);
}

int32_t SMissle::GetZAcceration() const {
    return Tpl(missle_zacceleration);
}

bool SMissle::IsAutoExplode() const {
    return Tpl(missle_autoexplode) != 0;
}

bool SMissle::IsCollideStopFly() const {
    return Tpl(missle_colide_stop) != 0;
}

bool SMissle::CanRepeatDamage() const {
    return Tpl(missle_canrepeatdamage) != 0;
}

SMap* SMissle::GetMap() const {
    SMap* map = g_Maps.Get(m_MapIdx);
    return map != nullptr && map->IsValid() ? map : nullptr;
}

SZone* SMissle::GetZone() const {
    const SMap* map = GetMap();
    return map != nullptr && m_ZoneIdx >= 0 ? map->GetZone(m_ZoneIdx) : nullptr;
}

// During a tick this reads the row that Activate looked up; outside one it does its own lookup. A
// missing row reads as 0 in every column, so callers must cope with 0.
int32_t SMissle::Tpl(int col) const {
    if (m_TickRow != nullptr) return m_TickRow->IsValid() ? m_TickRow->GetInt(col) : 0;
    const SMissleAttrQueryer row(m_TemplateId);
    return row.IsValid() ? row.GetInt(col) : 0;
}

// The actor must be live, still have the stored id and be on the missile's map. An actor that
// changed maps or whose slot was reused therefore counts as gone.
SNpc* SMissle::Launcher() const {
    SNpc* n = SLiveNpc(m_Launcher);
    return n != nullptr && n->GetId() == m_LauncherId && n->GetMapIdx() == m_MapIdx ? n : nullptr;
}

SNpc* SMissle::TargetNpc() const {
    SNpc* n = SLiveNpc(m_Target);
    return n != nullptr && n->GetId() == m_TargetId && n->GetMapIdx() == m_MapIdx ? n : nullptr;
}

// ---- one tick

void SMissle::Activate() {
    if (m_Vanished != 0 || SLiveMissle(m_PoolIdx) != this || m_ZoneIdx < 0) return;
    // One row lookup for the tick's many template reads; tables change between passes only.
    const SMissleAttrQueryer row(m_TemplateId);
    // The pointer refers to a local, so it must be cleared before returning. Keeping the work in
    // Tick, with its many early returns, guarantees that the line below is reached.
    m_TickRow = &row;
    Tick();
    m_TickRow = nullptr;
}

void SMissle::Tick() {
    // A lost target is dropped for good: the missile doesn't pick it up again if the actor returns
    // to the map.
    if (m_Target >= 0 && TargetNpc() == nullptr) SetTarget(-1);
    if (IsOverdue()) {
        DoVanish(1);
        return;
    }
    const int32_t maxLife = GetMaxLifeTime();
    // Tested before the age goes up, so a life of 10 gives ten full ticks, and the eleventh call
    // ends the missile. A life of -1 never runs out here.
    if (maxLife != -1 && maxLife <= m_Age && m_State != missle_state_vanish &&
        m_State != missle_state_collision) {
        ProcessApobiosis();
        return;
    }
    ++m_Age;
    // The age was just raised, so waits of 0 and 1 both fly in the first tick, while a wait of 3
    // spends two ticks waiting. DoFly sets the state before the test below, so the first step
    // falls in the same tick.
    if (m_Age >= m_StartWait) {
        if (m_State == missle_state_vanish) return;
        if (!IniFlyStatus()) {
            DoVanish(1);
            return;
        }
        DoFly();
    }
    if (m_State == missle_state_fly)
        OnFly();
    else if (m_State == missle_state_wait)
        OnWait();
}

void SMissle::ProcessApobiosis() {
    // An exploding missile gets one last collision check on the spot, with no displacement. Its
    // result doesn't matter, as the missile vanishes either way.
    if (IsAutoExplode()) CheckCollision(0, 0, 0);
    DoVanish(1);
}

bool SMissle::IniFlyStatus() const {
    return m_MoveKind != missle_move_orbit || m_LauncherId == 0 || Launcher() != nullptr;
}

void SMissle::DoFly() {
    if (m_State == missle_state_fly) return;
    m_State = missle_state_fly;
    // Taken only on the change into flight, although Tick calls this every tick. A straight
    // missile's distance limit is measured from this point.
    m_StartPos = m_Pos;
}

// A waiting missile doesn't move, so it checks its own place only, and a hit ends it only if it
// vanishes on collision.
void SMissle::OnWait() {
    if (!CanBeCollideByWait()) return;
    const int32_t r = CheckCollision(0, 0, 0);
    if (r == missle_step_ended || (r == missle_step_collided && IsCollideVanish())) DoVanish(0);
}

void SMissle::OnFly() {
    const bool flies = Tpl(missle_move_style) == 1;
    int32_t dz = 0;
    if (flies) {
        // Uses the vertical speed from before this tick's acceleration, just as d below keeps the
        // old flat speed. With speed 100 and acceleration 10 the missile covers 100 now and 110
        // next tick.
        dz = Shift16(int64_t(m_Speed) * m_Dir.z) + m_ZSpeed;
        m_ZSpeed += m_ZAccel;
    }
    const int32_t d = m_Speed;
    m_Speed += m_Accel;
    if (m_SpeedBoundsValid != 0) {
        const int32_t lo = Tpl(missle_speedmin);
        const int32_t hi = Tpl(missle_speedmax);
        // A bound of 0 means there is none on that side.
        if (lo != 0 && m_Speed < lo) m_Speed = lo;
        if (hi != 0 && m_Speed > hi) m_Speed = hi;
    }
    m_Accel += Tpl(missle_accelerateex);
    // Grows by ten-thousandths of the current radius, so growth compounds: radius 200 at 500 gains
    // 10, then 210 gains 10 again after truncation.
    m_Radius += int32_t(int64_t(m_Radius) * Tpl(missle_colliderange_scale_speed) / 10000);
    const int32_t maxR = Tpl(missle_colliderange_scale_max);
    if (maxR >= 1 && maxR < m_Radius) m_Radius = maxR;
    const bool want = (Tpl(missle_mcolide_flag) & 16) == 0;

    m_StepCount = 0;
    // One step and its outcome; false ends the tick.
    auto step = [&](int32_t len, bool check, int32_t sdz) {
        // Only the first eight step lengths of a tick are recorded; further steps are still flown.
        if (m_StepCount < 8) m_Steps[m_StepCount++] = len;
        const int32_t r = StepFly(len, check ? 1 : 0, sdz);
        if (r == missle_step_collided) {
            DoCollision();
            return m_State == missle_state_fly;
        }
        if (r == missle_step_ended) {
            DoVanish(0);
            return false;
        }
        return true;
    };
    if (m_MoveKind != missle_move_line && m_MoveKind != missle_move_follow) {
        step(d, want, dz);
        return;
    }
    // Long moves are cut into steps no longer than the collision diameter or kMinSubStep,
    // whichever is greater, so that a fast missile doesn't skip over actors between checks. With
    // distance 500 and a step of 200 the lengths are 200, 200 and 100.
    const int32_t len = std::max(2 * m_Radius, kMinSubStep);
    const int32_t n = d / len;
    if (n == 0) {
        step(d, want, dz);
        return;
    }
    bool moved = true;
    for (int32_t i = 0; i <= n; ++i) {
        const SLogicVectorBase before = m_Pos;
        const bool last = i == n;
        // The first n steps share the height evenly and the last takes the remainder: 51 over n =
        // 2 gives 25, 25 and 1. A step that didn't move switches off the next check, which would
        // look at the same place again.
        if (!step(last ? d % len : len, want && moved, last ? dz % n : dz / n)) return;
        moved = before.x != m_Pos.x || before.y != m_Pos.y || before.z != m_Pos.z;
    }
}

void SMissle::DoCollision() {
    if (m_State == missle_state_collision) return;
    // The state must be fly again for the step lambda in OnFly to go on with the remaining steps.
    if (IsCollideVanish())
        DoVanish(0);
    else
        m_State = missle_state_fly;
}

// ---- one step

void SMissle::FollowDisplacement(int32_t distance, SLogicVectorBase& d) {
    const SNpc* target = TargetNpc();
    // A zero distance means riding on the target: the displacement leads to the target's position
    // plus the offset, turned by the target's facing. Without a target it stays as the caller set
    // it.
    if (distance == 0) {
        if (target == nullptr) return;
        int32_t ox = 0, oy = 0, oz = 0;
        g_MathUtility.TransDeltaLocalToWorld(m_FollowOffset.x, m_FollowOffset.y, m_FollowOffset.z,
                                             int32_t(target->GetDir()), 0, 0, ox, oy, oz);
        const SLogicVectorBase& t = target->GetPos();
        d = {t.x + ox - m_Pos.x, t.y + oy - m_Pos.y, t.z + oz - m_Pos.z};
        return;
    }
    int32_t interval = Tpl(missle_follow_rechginterval);
    if (interval < 0) interval = kDefaultReaim;
    // Counts calls, not ticks, so each sub-step of a long move counts. Starting from 0 with
    // interval 4, the fifth call aims again.
    const int32_t before = m_ReaimCounter++;
    if (before >= interval) {
        m_ReaimCounter = 0;
        if (target != nullptr) {
            const SLogicVectorBase& t = target->GetPos();
            SLogicVector v;
            v.x = t.x - m_Pos.x;
            v.y = t.y - m_Pos.y;
            // Aims at the middle of the target's height rather than its feet.
            v.z = t.z - m_Pos.z + target->GetCollideH() / 2;
            const int32_t limit = Tpl(missle_follow_chgangle_limit);
            const int32_t want = g_MathUtility.RotByZAxis(v);
            int32_t turned = -1;
            if (limit > 0 && want != m_Heading) {
                // Converts degrees to the 65536-unit turn: 30 becomes 5461.
                const int32_t turn = int32_t(int64_t(limit) * 65536 / 360);
                const int32_t ahead = want - m_Heading;
                // Picks the shorter way round across the wrap: from heading 60000 to 1000 the
                // difference is -59000, so the turn goes up through the wrap.
                const bool left = (ahead >= 0 && ahead <= 32767) || m_Heading - want >= 32768;
                const int32_t h = WrapTurn(m_Heading + (left ? turn : -turn));
                turned = h;
                // The flat length is kept while the heading is replaced, so the limit applies to
                // the flat turn and the climb towards the target stays unrestricted.
                const int32_t flat = g_MathUtility.Sqrt(int64_t(v.x) * v.x + int64_t(v.y) * v.y);
                v.x = Shift16(int64_t(g_MathUtility.AngleCos(h)) * flat);
                v.y = Shift16(int64_t(g_MathUtility.AngleSin(h)) * flat);
            }
            v.Normalize();
            SetDir(v);
            // A limited turn keeps its exact heading, which the rounded direction only nears.
            if (turned >= 0) m_Heading = turned;
        }
    }
    d = {Shift16(int64_t(m_Dir.x) * distance), Shift16(int64_t(m_Dir.y) * distance),
         Shift16(int64_t(m_Dir.z) * distance)};
}

void SMissle::OrbitDisplacement(int32_t radius, int32_t step, int32_t dz, SLogicVectorBase& d) {
    step = std::clamp(step, 1, kMaxTurnStep);
    // The missile faces along the tangent, a quarter turn ahead of its orbit angle.
    SetDir(DirOf(WrapTurn(m_OrbitAngle + 16383), m_Dir.z));
    const int32_t a = m_OrbitAngle;
    int32_t b = a - step;
    if (b < 0) b += 65535;
    d.x = Shift16(int64_t(radius) * (g_MathUtility.AngleCos(a) - g_MathUtility.AngleCos(b)));
    d.y = Shift16(int64_t(radius) * (g_MathUtility.AngleSin(a) - g_MathUtility.AngleSin(b)));
    d.z = dz;
    // Advanced last, because the facing and the displacement above both use the angle from before
    // this step.
    m_OrbitAngle = WrapTurn(m_OrbitAngle + step);
}

int32_t SMissle::ApplyDistLimit(SLogicVectorBase& d) {
    if (m_DistLimit <= 0) return missle_step_moved;
    if (m_DistLimitReached != 0) {
        // Reached only by missiles that go on falling after the limit; their flat speed halves
        // with each step.
        m_Speed /= 2;
        return missle_step_moved;
    }
    // A straight flight is measured afresh from its start, while other paths add up the length of
    // each step.
    if (m_MoveKind == missle_move_line)
        m_FlownDist = Length(
            {m_Pos.x + d.x - m_StartPos.x, m_Pos.y + d.y - m_StartPos.y, m_Pos.z + d.z - m_StartPos.z});
    else
        m_FlownDist += Length(d);
    if (m_FlownDist < m_DistLimit) return missle_step_moved;
    SLogicVector shortened;
    static_cast<SLogicVectorBase&>(shortened) = d;
    SLogicVector back;
    back.x = -d.x;
    back.y = -d.y;
    back.z = -d.z;
    // Takes the overshoot off the step: with limit 1000, 1050 flown and a step of 200, the
    // overshoot is 50.
    shortened.Extend(back, m_FlownDist - m_DistLimit);
    d = shortened;
    m_DistLimitReached = 1;
    // Must be read before SetDir below, which replaces the vertical part with 0.
    const int32_t oldZ = m_Dir.z;
    if (m_PursuitDir >= 0) {
        SetDir(DirOf(m_PursuitDir, 0));
        SetMoveLineRotation(m_PursuitDir, m_LineRot.y, m_LineRot.z);
    }
    if ((Tpl(missle_represent_flag) & kRepresentFall) == 0) return missle_step_ended;
    const bool level = g_MathUtility.AngleAtan(oldZ) < kFallPitch;
    if (level) m_ZAccel += Tpl(missle_max_flyed_g);
    // A nearly level flight gets 8 more ticks to fall and a steeper one gets none; an unlimited
    // life stays unlimited.
    if (m_LifeTime != -1) m_LifeTime = level ? m_Age + kFallTicks : m_Age;
    return missle_step_moved;
}

// Works in a fixed order: find the displacement, check for collisions along it, apply the distance
// limit, then move and change zone. The check needs m_Pos to be still the start of the step.
int32_t SMissle::StepFly(int32_t distance, uint32_t checkCollision, int32_t dz) {
    if (m_State != missle_state_fly) return missle_step_ended;
    SLogicVectorBase d{};
    if (m_Stopped == 0 && !(distance == 0 && m_MoveKind == missle_move_line)) {
        switch (m_MoveKind) {
            case missle_move_line:
                d = {Shift16(int64_t(m_Dir.x) * distance), Shift16(int64_t(m_Dir.y) * distance), dz};
                break;
            case missle_move_orbit:
                OrbitDisplacement(kOrbitRadius, int32_t(int64_t(distance) * 65535 / kOrbitDivisor), dz, d);
                break;
            case missle_move_spiral: {
                // The spiral widens by 10 per tick, from 200 to 1000 at age 80. The divisor c
                // grows with it in whole steps of 360: at age 30 the radius is 500 and c is 2880.
                int32_t r = 10 * m_Age + 200;
                int32_t c = 17 * 360;
                if (r > 1000)
                    r = 1000;
                else
                    c = std::max(360 * (17 * r / 1000), 360);
                const int64_t s = int64_t(distance + std::min(2 * m_Age, 300)) * 65535 / c;
                OrbitDisplacement(std::max(r, 1), int32_t(std::min<int64_t>(s, kMaxTurnStep)), dz, d);
                break;
            }
            case missle_move_follow:
                FollowDisplacement(distance, d);
                break;
            case missle_move_comline:
                TriggerMoveline(d);
                d.z += dz;
                break;
            default:
                break;
        }
    }
    const bool moved = d.x != 0 || d.y != 0 || d.z != 0;
    int32_t result = missle_step_moved;
    m_IntervalCheck = false;
    if (checkCollision != 0) {
        const int32_t interval = Tpl(missle_damageinterval);
        if (IsCollideStopFly()) {
            // Returns before the move, so the missile holds its place until the next check is due.
            // After a hit at age 20 with interval 5 that is age 25.
            if (m_NextCollideTick != 0 && m_Age < m_NextCollideTick) return missle_step_moved;
            result = CheckCollision(d.x, d.y, d.z);
            if (result == missle_step_collided) {
                if (interval > 0) m_NextCollideTick = m_Age + interval;
                m_Stopped = 1;
                return missle_step_collided;
            }
            // Nothing is in the way any more, so the missile is released. The displacement was
            // already zero for this step, so flight resumes with the next one.
            if (result == missle_step_moved) m_NextCollideTick = m_Stopped = 0;
        } else if (interval <= 0 || m_Age >= m_NextCollideTick) {
            // Unlike the stopping kind, this missile keeps moving between checks; the mark makes
            // it cast its sub-skills after the move below.
            if (interval > 0) {
                m_NextCollideTick = m_Age + interval;
                m_IntervalCheck = true;
            }
            result = CheckCollision(d.x, d.y, d.z);
        }
        if (result == missle_step_ended) return missle_step_ended;
        if (result == missle_step_collided) {
            if (IsCollideVanish()) return missle_step_collided;
            // A missile that survives the hit turns by the template's angle for this collision
            // number. The current displacement is already fixed, so the new heading counts from
            // the next step.
            const int32_t h =
                WrapTurn(m_Heading + SGetMissleTemplateSet()->GetAngleChg(m_TemplateId, m_CollideCount));
            m_Dir = DirOf(h, m_Dir.z);
            m_Heading = h;
            ++m_CollideCount;
        }
    }
    if (ApplyDistLimit(d) == missle_step_ended) return missle_step_ended;
    if (moved && !CheckBeyondZone(d.x, d.y, d.z)) {
        m_Blocked = 1;
        CastSubSkillsAt(0, -1);
        return missle_step_ended;
    }
    if (m_MoveKind == missle_move_comline)
        m_LineFrame = CondMoveline(d.z > 0 ? kLineRising : d.z < 0 ? kLineFalling : kLineLevel);
    if (m_IntervalCheck) CastSubSkillsAt(2, -1);
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond clock wraps.
    if (NeedContiSync() && now - m_LastBasicSync >= kContiSyncMs) {
        BroadcastBasicProb();
        m_LastBasicSync = now;
    }
    return result;
}

// ---- moving

bool SMissle::CheckBeyondZone(int32_t dx, int32_t dy, int32_t dz) {
    if (m_ZoneIdx < 0) return false;
    SLogicVectorBase to{m_Pos.x + dx, m_Pos.y + dy, m_Pos.z + dz};
    if (m_MoveKind == missle_move_orbit || m_MoveKind == missle_move_spiral) {
        const SNpc* launcher = Launcher();
        if (launcher == nullptr) return false;
        // These two kinds are placed relative to the launcher's current position, not their own,
        // so they travel with it and can't move without it.
        to = {launcher->GetPos().x + dx, launcher->GetPos().y + dy, launcher->GetPos().z + dz};
    }
    // MoveTo may change m_Pos even when it fails, stopping at the obstacle, so the zone is updated
    // before the result is returned.
    const bool ok = MoveTo(to);
    const SMap* map = GetMap();
    SZonePos zp;
    if (map == nullptr) return false;
    map->MapCoordToZoneCoord(m_Pos, zp);
    if (zp.x < 0 || zp.y < 0 || m_Pos.z < 0) return false;
    ForceMove(m_Pos);
    return ok;
}

bool SMissle::MoveTo(const SLogicVectorBase& to) {
    SMap* map = GetMap();
    if (map == nullptr) return false;
    if (to.x == m_Pos.x && to.y == m_Pos.y && to.z == m_Pos.z) return true;
    SMapGeometry& geo = map->GetGeometry();
    if (Tpl(missle_ignore_barrier) != 0 || !geo.HasNavigation()) {
        m_Pos = to;
        return true;
    }
    const int32_t style = Tpl(missle_move_style);
    if (style == 1) {
        SLogicVectorBase hit{};
        uint32_t face = 0, type = 0, flags = 0;
        // A nonzero result is taken as a free path; otherwise hit holds the point where the path
        // ends.
        if (geo.LineTrace(m_Pos, to, kTraceAll, &hit, &face, &type, &flags) != 0) {
            m_Pos = to;
            return true;
        }
        if ((flags & 1) == 0 || (type & 1) != 0) {
            m_Pos = hit;
            return false;
        }
        // This obstacle can be flown through: collisions are turned off and the path is traced
        // again in pass-through mode, which may still stop it at another hit.
        m_CollideEnabled = 0;
        if (geo.LineTrace(m_Pos, to, kTracePassThrough, &hit, &face, &type, &flags) != 0) {
            m_Pos = to;
            return true;
        }
        m_Pos = hit;
        return false;
    }
    if (style != 0) return false;
    SLogicVectorBase end{};
    const uint32_t ok = geo.StepPos(m_Pos, to, kGroundStep, end, nullptr, 0, 0, nullptr, nullptr, 0, 0);
    // Only flat movement counts as progress; a change in height alone is treated as blocked.
    const bool progress = end.x != m_Pos.x || end.y != m_Pos.y;
    m_Pos = ok != 0 && progress ? to : end;
    return ok != 0 && progress;
}

// Changes only the zone the missile belongs to, not its position. Staying in the same zone, or
// finding none, does nothing.
void SMissle::ForceMove(const SLogicVectorBase& pos) {
    SMap* map = GetMap();
    int32_t zone = -1;
    if (map == nullptr || m_ZoneIdx < 0 || !map->MapCoordToZoneIdx({pos.x, pos.y, 0}, zone) ||
        zone == m_ZoneIdx)
        return;
    map->MissleChangeZone(m_PoolIdx, m_ZoneIdx, zone);
}

// ---- end of flight

bool SMissle::ChkLauncher() const {
    if (m_Vanished != 0) return false;
    if (m_LauncherId == 0) return true;
    const SNpc* launcher = Launcher();
    const SMap* map = GetMap();
    if (launcher == nullptr || map == nullptr || launcher->GetZoneIdx() < 0) return false;
    const SZone* a = map->GetZone(launcher->GetZoneIdx());
    const SZone* b = map->GetZone(m_ZoneIdx);
    if (a == nullptr || b == nullptr) return false;
    // The launcher may be in the same zone or one of the eight around it: a missile in zone (5, 5)
    // lives on with its launcher in (6, 4), but not in (7, 5).
    return std::abs(a->GetZonePos().x - b->GetZonePos().x) <= 1 &&
           std::abs(a->GetZonePos().y - b->GetZonePos().y) <= 1;
}

bool SMissle::IsOverdue() const {
    if (!ChkLauncher()) return true;
    // The launcher test above applies from the first tick; the tests on the target's state below
    // start at age 10.
    if (m_Age <= kOverdueGraceTicks) return false;
    const SNpc* target = TargetNpc();
    if (Tpl(missle_followhurtaway) != 0 &&
        (target == nullptr || target->GetAction().GetHurtType() != damage_hurt_away ||
         SNpcMotionActor(target->GetIndex()).GetPosType() != 0))
        return true;
    // The missile lasts only while its target is still casting the skill with the missile's own
    // skill id.
    return Tpl(missle_followskillstate) != 0 &&
           (target == nullptr || target->GetCurCastSkillID() != m_SkillId);
}

void SMissle::DoVanish(uint32_t castSubSkills) {
    if (m_State == missle_state_vanish) return;
    // Set before the map call and the sub-skills, so that a nested DoVanish returns at once and
    // neither happens twice.
    m_State = missle_state_vanish;
    if (m_SpawnIndex >= 0)
        if (SMap* map = GetMap()) map->OnSpawnVanish(m_SpawnIndex);
    if (castSubSkills != 0) CastSubSkillsAt(1, TargetNpc() != nullptr ? m_Target : -1);
    // Set last, once the sub-skills are cast; from here on Activate skips the missile and
    // ChkLauncher fails.
    m_Vanished = 1;
}
