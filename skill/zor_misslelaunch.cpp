// The missiles a skill's hit launches: from the hit key's missile slots or from the template's
// form (line, wall, spread, circle), each made through the missile module with the hit's seed
// in its id; the message that lets clients recreate them; and hits that destroy or slow other
// actors' missiles.
#include <algorithm>
#include <cstdint>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "npc/zor_motiondata.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_missle.h"
#include "skill/zor_missleangle.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillhitkey.h"
#include "skill/zor_skilltargetfilter.h"

namespace {

using namespace skillhit;
using missleangle::Shift16;
using missleangle::WrapTurn;

// The missile slots of a hit key: ten of 41 bytes from byte 111.
constexpr uint32_t kSlotBase = 111;
// The enhance mask at offset 40 is a single byte, so slots are packed at an odd size and their
// fields are not aligned. Slot 1 starts at 111 + 41 = 152, and slot 9, the last, at 480 and ends
// at byte 520.
constexpr uint32_t kSlotSize = 41;
constexpr int kSlotNum = 10;
// Offsets within one slot, not within the key. CalcMissleRadius and CastMissle both add them to
// the slot's own start, so a change to the layout must suit both.
enum SlotField : uint32_t {
    kSlotTemplate = 0,
    kSlotOffset = 4,  // x, y, z: i16 offset then u16 random range, 4 bytes apart
    kSlotRotation = 16,
    // Pitch and direction are each a u16 angle followed, 2 bytes on, by a u16 random range. A
    // range of 0 means no random part.
    kSlotPitch = 20,
    kSlotDir = 24,
    kSlotWait = 28,
    kSlotMinCast = 32,
    kSlotMaxCast = 36,
    kSlotEnhance = 40
};
// A slot template id that stands for the skill's own missile.
constexpr uint32_t kSlotOwnMissle = 26;
// Read as a percentage on the slot offsets, so a caster with 150 here launches from half as far
// out again.
constexpr int kBodyScaleAttr = 59;
constexpr int32_t kGroundRaise = 100;
constexpr int32_t kWallGap = 32;
// Widens the zone search in AtkMultiMissle beyond the attack radius. The exact range test follows
// for each missile in AtkMissleInZone.
constexpr int kZoneMargin = 160;
// A missile's reach above kReachCutAbove is counted kReachCut short of its end.
constexpr int32_t kReachCutAbove = 200;
constexpr int32_t kReachCut = 100;

// The launch kind a missile template belongs to.
int LaunchKind(uint32_t templateId) {
    const SMissleAttrQueryer row(templateId);
    // Only followers with follow style 0 get the random or each kind; a follower of another style
    // counts as the skill's own kind. CastMissle launches nothing but templates whose kind equals
    // the one it was called with.
    if (row.GetInt(missle_move_kind) == missle_move_follow && row.GetInt(missle_follow_style) == 0)
        return row.GetInt(missle_follow_selecttype) != 0 ? kSkillLaunchRandom : kSkillLaunchEach;
    return kSkillLaunchOwn;
}

uint32_t TargetBits(int targetIndex) {
    const SNpc* target = SSkillValidNpc(targetIndex);
    return target != nullptr ? target->GetId() & 0x7F : 0;
}

// The result is the missile's id in SMissleSet, which refuses an id that is still live. The hit
// index gives its low 5 bits to bits 11 to 15, and the shift leaves only the low 16 bits of the
// seed, at the top.
uint32_t MissleFlags(int targetIndex, int number, int hitIndex, uint32_t seed) {
    return TargetBits(targetIndex) | uint32_t(number) << 5 | uint32_t(hitIndex & 31) << 11 | seed << 16;
}

// Corrects by one turn at most: 70000 becomes 4464 and -1 becomes 65535. The input must therefore
// be less than a turn outside the range.
int32_t Wrap65536(int32_t a) {
    if (a > 65535) return a - 65536;
    if (a < 0) return a + 65536;
    return a;
}

// The random part of a slot value of range r from the slot's seed s: 32-bit wrapping products,
// divisions toward zero.
int32_t Jitter(int32_t s, int32_t r, bool forX) {
    // r must not be 0, as it divides below; callers test that first. With s = 7 and r = 10, x
    // gives 7 + 16 + 7 = 30, remainder 0, so -5, while the other values give 2 + 7 + 8 = 17,
    // remainder 7, so 2.
    const auto mul = [](int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); };
    const int32_t v = forX ? mul(s, r) / 10 + mul(s, s) / 3 + s : s / 3 + s + mul(s, r) / 8;
    return -(r >> 1) + v % r;
}

// What every form of a template salvo shares: where it starts, where it points and at whom.
struct SSalvo {
    SNpc* caster = nullptr;
    int target = -1;
    SLogicVectorBase base{};
    int32_t dir = 0;
    int32_t pitch = 0;
};

// How far a missile of the template flies in its life with the enhancement data, as the
// missile CreateMissle makes would: its speed each tick while that stays above 0, cut at its
// distance limit. INT32_MAX for one of unlimited life and no limit.
int32_t MissleReach(uint32_t templateId, const SSkillMissleEnhanceData& data) {
    const SMissleAttrQueryer row(templateId);
    int64_t speed = row.GetInt(missle_speed);
    if (speed != 0) speed += data.speed;  // ModiSpeed scales the template speed to speed + delta
    const int64_t accel = row.GetInt(missle_accelerate);
    const int64_t life = int64_t(row.GetInt(missle_lifetime)) + data.lifeTime;
    // A negative limit in the template means none, and the enhancement does not change that. A
    // limit of 0 also cuts nothing unless the enhancement raises it above 0.
    int64_t limit = row.GetInt(missle_max_flyed_dist);
    if (limit >= 0) limit += data.flyDistLimit;
    double reach = INT32_MAX;
    if (life != -1) {
        // Ticks with a speed above 0: all of them while it does not fall, else until it is spent.
        int64_t ticks = std::max<int64_t>(life, 0);
        if (speed <= 0 && accel <= 0) ticks = 0;
        // Rounds speed divided by the slowdown up, so the last tick with some speed left counts.
        // Speed 100 and acceleration -30 give 129 / 30 = 4 ticks, at 100, 70, 40 and 10.
        if (accel < 0 && speed > 0) ticks = std::min(ticks, (speed - accel - 1) / -accel);
        const double n = double(ticks);
        // The sum of the speeds over n ticks, the first at the full starting speed: for 100, -30
        // and 4 ticks, 400 - 180 = 220. Doubles keep a long life from overflowing, and the clamp
        // makes the cast to int32_t below well defined.
        reach = std::clamp(n * double(speed) + double(accel) * n * (n - 1) / 2, 0.0, double(INT32_MAX));
    }
    if (limit > 0) reach = std::min(reach, double(limit));
    return int32_t(reach);
}

}  // namespace

// Takes the longest reach among the hit's slots that the current enhance state lets through. The
// cast time window and launch kind that CastMissle also tests are not looked at, so this covers
// slots that a given cast may leave out. Without a caster, a valid row or a hit key it is 0.
int SSkill::CalcMissleRadius(const SNpc* caster, int hitIndex) const {
    const SMotionSkillDmgKeyFrame* key =
        caster != nullptr && Row().IsValid() ? GetDmgData(*caster, hitIndex) : nullptr;
    if (key == nullptr) return 0;
    int32_t radius = 0;
    for (int slot = 0; slot < kSlotNum; ++slot) {
        const uint32_t at = kSlotBase + kSlotSize * uint32_t(slot);
        uint32_t tmpl = uint32_t(key->GetI32(at + kSlotTemplate));
        // Must come before the test for 0, since a skill without a missile of its own turns the
        // slot into an empty one here.
        if (tmpl == kSlotOwnMissle) tmpl = uint32_t(GetMissleId());
        if (tmpl == 0 || !SMissleAttrQueryer(tmpl).IsValid()) continue;
        const uint8_t mask = key->GetU8(at + kSlotEnhance);
        // The shift binds before the and: bit k of the enhance state is matched with bit k + 1 of
        // the mask. State 1 becomes 2, so it opens a slot with mask 2 or 6 but not one with mask
        // 4. Masks 0 and 1 let the slot through in every state.
        if (mask >= 2 && (uint32_t(mask) & uint32_t(GetEnhanceState()) << 1) == 0) continue;
        SSkillMissleEnhanceData data;
        FetchMissleEnhanceData(data, tmpl);
        radius = std::max(radius, MissleReach(tmpl, data));
    }
    return radius > kReachCutAbove ? radius - kReachCut : radius;
}

// Makes one missile and returns its index, or -1 when nothing was made. Template 0 means the
// skill's own missile, which is how the template salvos call it. The flags become the missile's
// id, so a second call with the same flags fails while the first missile lives. Nothing is
// broadcast here; callers do that once they have finished setting the missile up.
int SSkill::CreateMissle(int casterIndex, int targetIndex, const SSkillMissleEnhanceData& data,
                         const SLogicVectorBase& start, const SLogicVectorBase& vector, int waitSteps,
                         uint32_t templateId, uint32_t flags) {
    if (!Row().IsValid()) return -1;
    if (templateId == 0) templateId = uint32_t(GetMissleId());
    const SMissleAttrQueryer row(templateId);
    SNpc* caster = SSkillValidNpc(casterIndex);
    SMissleSet* set = SGetMissleSet();
    if (!row.IsValid() || caster == nullptr || caster->GetMap() == nullptr || set == nullptr) return -1;
    SLogicVectorBase at = start;
    // The barrier test is made at the raised point, before the template's height is added. A
    // blocked start makes no missile at all, and on a map without navigation data the test is left
    // out.
    if (row.GetInt(missle_move_style) == 0) {
        at.z += kGroundRaise;
        SMapGeometry& geo = caster->GetMap()->GetGeometry();
        int32_t z = 0;
        if (geo.HasNavigation() && geo.CheckPosBarrier(at, &z, nullptr, 0, nullptr, 0, nullptr)) return -1;
    }
    at.z += row.GetInt(missle_hight);
    const int32_t index = set->Create(templateId, caster->GetMapIdx(), at, flags);
    // Covers a failed Create too: its -1 finds no missile here.
    SMissle* m = set->GetMissle(index);
    if (m == nullptr) return -1;
    const SNpc* owner = caster->GetOwner();
    // A caster that has an owner launches in the owner's name. AtkMissleInZone later judges by
    // this launcher whether the missile may be attacked.
    m->SetLauncher(owner != nullptr ? owner->GetIndex() : casterIndex);
    const bool followsCaster =
        row.GetInt(missle_move_kind) == missle_move_follow && row.GetInt(missle_follow_style) == 1;
    // A missile of follow style 1 moves with its caster, so it takes the caster as target whatever
    // target the call named.
    m->SetTarget(followsCaster ? casterIndex : targetIndex);
    m->SetSkill(m_Id, uint32_t(GetAttackType()));
    m->SetDir(vector, 1);
    // Turns the move line to the same heading and pitch as the direction vector. The roll stays 0
    // here; CastMissle adds the slot's rotation afterwards.
    m->ModMoveLineRotation(g_MathUtility.RotByZAxis(vector.x, vector.y), g_MathUtility.AngleAtan(vector.z),
                           0);
    m->MoveStartWaitTime(waitSteps);
    m->DoWait();
    // The enhancement goes on as changes to what the template gave the new missile. MissleReach
    // works out its distance from the same life, speed and limit values, so the two must stay in
    // step.
    m->ModiCollide(data.collide, data.collide);
    m->ModiLifeTime(data.lifeTime);
    m->ModiSpeed(data.speed);
    m->ModiFlyDistLimit(data.flyDistLimit);
    return index;
}

// Launches the missiles of one launch kind. The three parameters are read by p1: -1 makes p2 a
// target's index, -2 makes p2 a heading, and otherwise they go to FetchExtraDir as given. A hit
// index of -1 launches the template's form, any other the slots of that hit key. The result is
// true for a slot hit only if at least one missile was made.
bool SSkill::CastMissle(int kind, uint32_t seed, int casterIndex, int p1, int p2, int p3, int missileIndex,
                        int hitIndex, int castTime, int pursuitDir) {
    if (!Row().IsValid()) return false;
    SSkillMissleEnhanceData data;
    if (hitIndex == -1) {
        const uint32_t id = uint32_t(GetMissleId());
        // The form is launched only under the kind of the skill's own missile, so a call for
        // another kind does nothing and reports false.
        if (id == 0 || !SMissleAttrQueryer(id).IsValid() || LaunchKind(id) != kind) return false;
        FetchMissleEnhanceData(data, id);
        switch (Int(skill_attr_missle_form)) {
            case 1:
                CastWallMissle(casterIndex, p1, p2, p3, data, missileIndex, seed);
                break;
            case 2:
                CastLineMissle(casterIndex, p1, p2, p3, data, missileIndex, seed);
                break;
            case 3:
                CastSpreedMissle(casterIndex, p1, p2, p3, data, missileIndex, seed);
                break;
            case 4:
                CastCircleMissle(casterIndex, p1, p2, p3, data, missileIndex, seed);
                break;
            default:
                break;
        }
        // Tells that the kind matched, not that a missile exists: the form functions return
        // nothing, and an unknown form launches none.
        return true;
    }
    SNpc* caster = SSkillValidNpc(casterIndex);
    const SMotionSkillDmgKeyFrame* key = caster != nullptr ? GetDmgData(*caster, hitIndex) : nullptr;
    if (key == nullptr) return false;
    const int scale = caster->GetCompoundAttr(kBodyScaleAttr, compound_current_idx);
    bool made = false;
    for (int slot = 0; slot < kSlotNum; ++slot) {
        const uint32_t at = kSlotBase + kSlotSize * uint32_t(slot);
        uint32_t tmpl = uint32_t(key->GetI32(at + kSlotTemplate));
        if (tmpl == 0) continue;
        if (tmpl == kSlotOwnMissle) tmpl = uint32_t(GetMissleId());
        // An invalid template ends the whole cast, whereas an empty slot or one of another kind is
        // only passed over.
        if (!SMissleAttrQueryer(tmpl).IsValid()) return false;
        if (LaunchKind(tmpl) != kind) continue;
        const int32_t minCast = key->GetI32(at + kSlotMinCast), maxCast = key->GetI32(at + kSlotMaxCast);
        // Both ends are included, and a maximum below 1 leaves the window open. With 200 and 500
        // the slot fires for cast times 200 to 500; with 200 and 0, for any from 200 up.
        if (castTime < minCast || (maxCast >= 1 && castTime > maxCast)) continue;
        const uint8_t mask = key->GetU8(at + kSlotEnhance);
        // The same mask rule as in CalcMissleRadius. Change both together, or the radius will no
        // longer describe the slots that fire.
        if (mask >= 2 && (uint32_t(mask) & uint32_t(GetEnhanceState()) << 1) == 0) continue;
        FetchMissleEnhanceData(data, tmpl);
        // Only p1 = -1 names a target; in the other cases the missile is made with target -1.
        const int target = p1 == -1 ? p2 : -1;
        int32_t dir = p1 == -2 ? p2 : int32_t(caster->GetDir());
        dir += key->GetU16(at + kSlotDir);
        if (dir > 65535) dir -= 65535;
        int extraDir = 0, pitch = 0;
        FetchExtraDir(caster->GetPos(), p1, p2, p3, extraDir, pitch);
        // Mixing in the slot, the hit, the cast time and the heading gives slots of one launch
        // different random parts. The heading used is the one before its own random part. The same
        // inputs yield the same values again, so any change to this sum moves every random offset.
        const int32_t s = int32_t(seed * 9 + uint32_t(dir) + uint32_t(hitIndex) * 7 + uint32_t(castTime) * 5 +
                                  13u * uint32_t(slot));
        int32_t off[3] = {};
        for (int a = 0; a < 3; ++a) {
            // Stored as an unsigned 16-bit value but meant as signed: 65526 is an offset of -10.
            off[a] = int16_t(key->GetU16(at + kSlotOffset + 4 * a));
            const int32_t r = key->GetU16(at + kSlotOffset + 4 * a + 2);
            if (r != 0) off[a] += Jitter(s, r, a == 0);
            // Scaled after the random part is added, so both grow with the body: 40 + 10 at scale
            // 150 gives 75. The product is taken in 64 bits to avoid overflow.
            off[a] = int32_t(int64_t(off[a]) * scale / 100);
        }
        SLogicVectorBase start = caster->GetPos();
        if (off[0] != 0 || off[1] != 0 || off[2] != 0) {
            int32_t wx = 0, wy = 0, wz = 0;
            // Turns the offset by the heading and pitch as they are before their random parts.
            // Scatter in direction thus changes where the missile flies, not where it starts.
            g_MathUtility.TransDeltaLocalToWorld(off[0], off[1], off[2], dir, 65535 - pitch, 0, wx, wy, wz);
            start = {start.x + wx, start.y + wy, start.z + wz};
        }
        pitch = WrapTurn(pitch - key->GetU16(at + kSlotPitch));
        // Scatter comes after the start point and the seed s are settled, as both depend on the
        // unscattered heading.
        if (const int32_t r = key->GetU16(at + kSlotDir + 2)) dir = Wrap65536(dir + Jitter(s, r, false));
        if (const int32_t r = key->GetU16(at + kSlotPitch + 2))
            pitch = Wrap65536(pitch + Jitter(s, r, false));
        // Without the skill's pitch setting the missile is launched level, whatever pitch the slot
        // or the target gave.
        const SLogicVectorBase vector{g_MathUtility.AngleCos(dir), g_MathUtility.AngleSin(dir),
                                      IsPitchAf() != 0 ? g_MathUtility.AngeleTan(pitch) : 0};
        // The stored wait is divided by 50 into whole steps, so 120 waits 2 steps and anything
        // under 50 does not wait. The slot number goes into the id to tell the missiles of one hit
        // apart.
        const int index =
            CreateMissle(casterIndex, target, data, start, vector, key->GetI32(at + kSlotWait) / 50, tmpl,
                         MissleFlags(target, slot, hitIndex, seed));
        SMissle* m = SLiveMissle(index);
        // A slot whose missile could not be made, for instance at a blocked start, does not stop
        // the slots after it.
        if (m == nullptr) continue;
        m->ModMoveLineRotation(0, 0, key->GetU16(at + kSlotRotation));
        m->SetPursuitDir(pursuitDir);
        // The raw offsets, without the random part and the body scale that went into the start
        // point.
        m->SetFollowOffset({int16_t(key->GetU16(at + kSlotOffset)),
                            int16_t(key->GetU16(at + kSlotOffset + 4)),
                            int16_t(key->GetU16(at + kSlotOffset + 8))});
        // Comes after the rotation, pursuit direction and follow offset are set, so that they are
        // in place when the missile is announced.
        m->BroadcastAll();
        made = true;
    }
    return made;
}

// The start of a template salvo: the carrying missile's place and heading, else the caster's.
static bool SalvoOf(const SSkill& skill, int casterIndex, int p1, int p2, int p3, int missileIndex,
                    SSalvo& out) {
    out.caster = SSkillValidNpc(casterIndex);
    if (out.caster == nullptr) return false;
    const SMissle* carrier = SSkillLiveMissle(missileIndex);
    out.base = carrier != nullptr ? carrier->GetPos() : out.caster->GetPos();
    out.dir = carrier != nullptr ? carrier->GetHeading() : int32_t(out.caster->GetDir());
    // A heading passed with p1 = -2 wins over that of the carrier or the caster.
    if (p1 == -2) out.dir = p2;
    out.target = p1 == -1 ? p2 : -1;
    int dir = 0, pitch = 0;
    // Measured from the caster's place even when a carrying missile supplies the start.
    SSkill::FetchExtraDir(out.caster->GetPos(), p1, p2, p3, dir, pitch);
    out.pitch = skill.IsPitchAf() != 0 ? pitch : 0;
    return true;
}

// One missile of a template salvo, shown to the players around it.
static void SalvoMissle(SSkill& skill, const SSalvo& salvo, const SSkillMissleEnhanceData& data,
                        const SLogicVectorBase& start, int32_t dir, int32_t pitch, int wait, int number,
                        uint32_t seed) {
    const SLogicVectorBase vector{g_MathUtility.AngleCos(dir), g_MathUtility.AngleSin(dir),
                                  pitch != 0 ? g_MathUtility.AngeleTan(pitch) : 0};
    // Template 0 makes CreateMissle take the skill's own missile. The hit part of the id is always
    // 0 here, so only the number separates the missiles of one salvo.
    const int index = skill.CreateMissle(salvo.caster->GetIndex(), salvo.target, data, start, vector, wait, 0,
                                         MissleFlags(salvo.target, number, 0, seed));
    if (const SMissle* m = SLiveMissle(index)) m->BroadcastAll();
}

void SSkill::CastLineMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                            int missileIndex, uint32_t seed) {
    SSalvo salvo;
    if (!SalvoOf(*this, casterIndex, p1, p2, p3, missileIndex, salvo)) return;
    const int n = Int(skill_attr_missle_num), w = Int(skill_attr_missle_waittime);
    const int g = Int(skill_attr_missle_gendata);
    SLogicVector start(salvo.base);
    if (g != 0) start.ExtendByAngle(salvo.dir, g);
    // All missiles share one start, g ahead of the base, and follow each other in time: with w =
    // 4, three of them wait 0, 4 and 8 steps.
    for (int i = 0; i < n; ++i)
        SalvoMissle(*this, salvo, data, start, salvo.dir, salvo.pitch, i * w, i, seed);
}

void SSkill::CastWallMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                            int missileIndex, uint32_t seed) {
    SSalvo salvo;
    if (!SalvoOf(*this, casterIndex, p1, p2, p3, missileIndex, salvo)) return;
    const int n = Int(skill_attr_missle_num), w = Int(skill_attr_missle_waittime);
    // With this set, p1 and p2 are the wall's place on the map instead of a target or heading. The
    // height stays that of the carrier or caster, and the missiles fly level.
    if (Int(skill_attr_missle_gendata) != 0) {
        salvo.base.x = p1;
        salvo.base.y = p2;
        salvo.pitch = 0;
    }
    const int32_t d = salvo.dir;
    // The direction along the wall, a quarter turn from the flight direction.
    int32_t q = d + 16383;
    if (q > 65534) q -= 65535;
    // The wall's full width, one gap fewer than its missiles: 32 * 4 - 32 = 96 for four.
    const int64_t m = int64_t(kWallGap) * n - kWallGap;
    const int64_t cd = g_MathUtility.AngleCos(d), sd = g_MathUtility.AngleSin(d);
    const int64_t cq = g_MathUtility.AngleCos(q), sq = g_MathUtility.AngleSin(q);
    // The first missile stands one gap ahead of the base and half the width to one side. A shift
    // by 17 removes the 16-bit fraction and halves in one go, so four missiles lie at -48, -16, 16
    // and 48 along the wall.
    const int32_t x0 = salvo.base.x + Shift16(kWallGap * cd) - int32_t((m * cq) >> 17);
    const int32_t y0 = salvo.base.y + Shift16(kWallGap * sd) - int32_t((m * sq) >> 17);
    for (int i = 0; i < n; ++i) {
        const SLogicVectorBase start{x0 + Shift16(int64_t(kWallGap) * i * cq),
                                     y0 + Shift16(int64_t(kWallGap) * i * sq), salvo.base.z};
        SalvoMissle(*this, salvo, data, start, d, salvo.pitch, i * w, i, seed);
    }
}

// The opposite pitch of a missile fanned more than a quarter turn away.
static int32_t FanPitch(int32_t offset, int32_t pitch) {
    // The spread passes offsets of either sign, so the size is compared. An offset of 32768 with
    // pitch 1000 gives 64536, the same slope the other way; an offset of 16384 keeps 1000.
    const int32_t a = offset < 0 ? -offset : offset;
    return a >= 16385 && a <= 49151 ? Wrap65536(-pitch) : pitch;
}

void SSkill::CastSpreedMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                              int missileIndex, uint32_t seed) {
    SSalvo salvo;
    if (!SalvoOf(*this, casterIndex, p1, p2, p3, missileIndex, salvo)) return;
    const int n = Int(skill_attr_missle_num), w = Int(skill_attr_missle_waittime);
    const int g = Int(skill_attr_missle_gendata), e = Int(skill_attr_missle_gendataex);
    for (int i = 0; i < n; ++i) {
        // Centres the fan on the salvo's heading with g between neighbours: n = 4 and g = 1000
        // give -1500, -500, 500 and 1500. Doubling before the division keeps the half steps of an
        // even count exact.
        const int32_t offset = int32_t(((int64_t(g) * (1 - n) + 2 * int64_t(g) * i) / 2) % 65536);
        const int32_t dir = WrapTurn(salvo.dir + offset);
        const SLogicVectorBase start{salvo.base.x + Shift16(int64_t(g_MathUtility.AngleCos(dir)) * e),
                                     salvo.base.y + Shift16(int64_t(g_MathUtility.AngleSin(dir)) * e),
                                     salvo.base.z};
        // A start off the map's low edges drops that missile only; the others keep their numbers
        // and places. All missiles of a spread wait the same w, unlike those of a line or wall.
        if (start.x < 0 || start.y < 0) continue;
        SalvoMissle(*this, salvo, data, start, dir, FanPitch(offset, salvo.pitch), w, i, seed);
    }
}

void SSkill::CastCircleMissle(int casterIndex, int p1, int p2, int p3, const SSkillMissleEnhanceData& data,
                              int missileIndex, uint32_t seed) {
    SSalvo salvo;
    if (!SalvoOf(*this, casterIndex, p1, p2, p3, missileIndex, salvo)) return;
    const int n = Int(skill_attr_missle_num), w = Int(skill_attr_missle_waittime);
    const int g = Int(skill_attr_missle_gendata);
    for (int i = 0; i < n; ++i) {
        // Divides the turn evenly, rounding down: four missiles get 0, 16383, 32767 and 49151.
        // With n = 0 the loop does not run, so there is no division by zero.
        const int32_t offset = int32_t(int64_t(i) * 65535 / n);
        const int32_t dir = salvo.dir + offset;
        const SLogicVectorBase start{salvo.base.x + Shift16(int64_t(g_MathUtility.AngleCos(dir)) * g),
                                     salvo.base.y + Shift16(int64_t(g_MathUtility.AngleSin(dir)) * g),
                                     salvo.base.z};
        SalvoMissle(*this, salvo, data, start, dir, FanPitch(offset, salvo.pitch), w, i, seed);
    }
}

void SSkill::AtkMultiMissle(int casterIndex, int mapIndex, int /*zoneIndex*/, const SLogicVectorBase& centre,
                            int direction, int hitIndex) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    SMap* map = g_Maps.Get(mapIndex);
    if (caster == nullptr || map == nullptr || !map->IsValid() || !Row().IsValid()) return;
    const int total = Int(skill_attr_mostattack) + m_ExtraMaxTargets;
    // Only decides whether the attack takes place: 0 and anything below -1 end it, while -1 goes
    // on.
    if (total <= 0 && total != -1) return;
    SZone* zones[9] = {};
    const int n = map->SearchAroundZone(centre, zones, 9, CalcAtkRadius(caster, hitIndex) + kZoneMargin);
    for (int i = 0; i < n; ++i) AtkMissleInZone(casterIndex, zones[i], centre, direction, hitIndex);
}

void SSkill::AtkMissleInZone(int casterIndex, SZone* zone, const SLogicVectorBase& centreIn, int direction,
                             int hitIndex) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    SMissleSet* set = SGetMissleSet();
    if (caster == nullptr || zone == nullptr || set == nullptr || !Row().IsValid()) return;
    SDirSkillFilterParam param;
    int range = 0, height = 0;
    SLogicVectorBase centre = centreIn;
    const int kind = FetchFilterParams(casterIndex, hitIndex, direction, &param, &range, &height, centre);
    if (range <= 0) return;
    // The list is a copy made for this call, so a missile that dies in the loop does not disturb
    // it. It holds the whole map's missiles, hence the zone test below, and each index is looked
    // up again before use.
    for (int32_t index : set->GetMapMissles(caster->GetMapIdx())) {
        SMissle* m = SLiveMissle(index);
        if (m == nullptr || m->GetZoneIdx() != zone->GetIndex() || m->GetState() > missle_state_fly) continue;
        const SNpc* launcher = SSkillValidNpc(m->GetLauncher());
        // Hostility is judged by the launcher, so a missile whose launcher is gone or on another
        // map is left alone.
        if (launcher == nullptr || launcher->GetMapIdx() != caster->GetMapIdx()) continue;
        // The plain range test runs before the target and shape tests, which then see only
        // missiles near enough to matter.
        if (!IsInShootRange(centre, m->GetPos(), m->GetRadius(), m->GetH(), range, height, kind == 0))
            continue;
        if (!caster->IsAttackTarget(launcher->GetIndex(), uint32_t(GetAttackType()))) continue;
        if (!IsShapeHit(kind, GetStyle(), param, centre, m->GetPos(), m->GetRadius(), height)) continue;
        if (GetAtkMissleType() == 1)
            m->ForceCollideDead();
        else if (GetAtkMissleType() == 2)
            m->ModiSpeedPSync(GetAtkMissleParam());
    }
}

void SSkill::SyncMissleApply(int casterIndex, int p1, int p2, int p3, int missileIndex, int hitIndex,
                             int castTime, int pursuitDir, uint32_t seed, int kind) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr || caster->GetMap() == nullptr) return;
    if (p1 == -1) {
        const SNpc* target = SSkillValidNpc(p2);
        // The index is replaced by the target's id for the message, or by 0 if the target is gone.
        // Other values of p1 leave p2 as it is.
        p2 = target != nullptr ? int(target->GetId()) : 0;
    }
    uint8_t buf[kSkillMissleMsgMax];
    SByteWriter msg(buf, sizeof buf);
    const auto vec = [&msg](const SLogicVectorBase& v) { msg.I32(v.x).I32(v.y).I32(v.z); };
    // A launch from a carrying missile is sent to the carrier's zone with the carrier's id and
    // place. It leaves out the skill id, hit index, cast time and pursuit direction.
    if (const SMissle* carrier = SSkillLiveMissle(missileIndex)) {
        msg.U8(kSkillMsgMissleFromMissle).U32(carrier->GetMissleId());
        vec(carrier->GetPos());
        msg.I32(p1).I32(p2).I32(p3).U16(seed).U8(uint32_t(kind));
        if (SZone* zone = carrier->GetZone()) zone->BroadCast(buf, msg.Pos(), -1, 0, 0);
        return;
    }
    const bool withPos = IsPossensitive() != 0;
    msg.U8(withPos ? kSkillMsgMisslePos : kSkillMsgMissle).U32(caster->GetId()).U16(m_Id);
    msg.I32(p1).I32(p2).I32(p3);
    if (withPos) vec(caster->GetPos());
    // The order and widths of these fields are the message format, so clients must change with
    // them. Sixteen bits of seed match what MissleFlags keeps of it in the id.
    msg.U8(uint32_t(hitIndex)).U16(uint32_t(castTime)).U16(seed).I32(pursuitDir).U8(uint32_t(kind));
    caster->Broadcast(buf, msg.Pos(), 1, 2, 1, ~0u, 0);
}
