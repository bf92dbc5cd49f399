// The cast checks and the cost of a skill, the range and line tests they use, and the statuses a
// skill puts on its caster or target and takes off again.
#include <algorithm>

#include "actor/zor_npc.h"
#include "actor/zor_npcatktool.h"
#include "actor/zor_npcstatuslist.h"
#include "map/zor_map.h"
#include "map/zor_maptemplate.h"
#include "npc/zor_npcmotionset.h"
#include "pet/zor_playerpowerlist.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_logicrand.h"
#include "skill/zor_skill.h"

namespace {

// Server flag of an actor whose strength pays every cost check ("SetStrengthAutoCost").
constexpr uint32_t kSvrFlagStrengthAutoCost = 1;
// The map template's five skill limit categories follow its flags and activity columns.
constexpr int kMapTplSkillLimitCate = 77;
constexpr int kMapSkillLimitNum = 5;
// Action style of ride skills, and the value-card function that lifts the map's limits for them.
constexpr int kActStyleRide = 4;
constexpr int32_t kVCardRideSkills = 4;
// The tolerance of the range tests, squared, and the height a target above the caster adds.
constexpr int64_t kRangeSlack = 4096;
constexpr int32_t kAboveSlack = 200;
// The lines of sight run at this height above both ends, against static bricks (mode 3).
constexpr int32_t kLineRaise = 128;
constexpr int32_t kLineMode = 3;
constexpr int32_t kWeaponEnergyFull = 10000;
// Hit shapes of a hit key and where their kind and sizes A, B, C lie.
constexpr uint32_t kHitShapeKind = 526;
constexpr uint32_t kHitShapeA = 530, kHitShapeB = 534, kHitShapeC = 538;
enum SHitShape : int32_t {
    hit_shape_none = 0,
    hit_shape_1 = 1,
    hit_shape_2 = 2,
    hit_shape_3 = 3,
    hit_shape_4 = 4
};
// Filter types of the skill template the AI's figures follow.
constexpr int kFilterRect = 1, kFilterSector = 2, kFilterRing = 3;
// Angles here count 65536 to the full turn, so 16384 is a quarter turn.
constexpr int32_t kFullTurn = 65536;
constexpr int32_t kMaxClimb = 5461;  // 30 degrees
constexpr uint32_t kStepMs = 50;

// The map's skill limit categories the skill falls in; false when none.
bool IsLimitedOnMap(const SSkillAttrQueryer& row, const SMap& map) {
    const SMapTemplateQueryer tpl(map.GetTemplateId());
    for (int i = 0; i < kMapSkillLimitNum; ++i) {
        const int32_t c = tpl.GetInt(kMapTplSkillLimitCate + i);
        // Empty columns are skipped, otherwise a 0 here would match a skill whose own category is
        // 0.
        if (c <= 0) continue;
        for (int k = 0; k < 3; ++k)
            if (row.GetInt(skill_attr_category_0 + k) == c) return true;
    }
    return false;
}

// A percent of a maximum plus a base, raised by its own extra percent when above 0.
int64_t ScaledCost(int64_t upLimit, int64_t percent, int64_t base, int64_t extraPercent) {
    // With a maximum of 2000, 5 percent, base 30 and 10 extra percent, the cost is 100 + 30 = 130,
    // then 130 + 13 = 143. The divisions drop fractions. A cost of 0 or less is returned as it is,
    // and Pay treats it as free.
    int64_t a = upLimit * percent / 100 + base;
    if (a > 0) a += a * extraPercent / 100;
    return a;
}

}  // namespace

// Returns skill_string_sucess or the code of the first check that fails, so the order of the
// checks decides which reason is reported. Cost is asked in its check-only form, and the payment
// is left to a separate call.
int SSkill::CanCastSkill(int casterIndex, int p1, int p2, int p3, unsigned int flags,
                         SSkillCondFailedInfo* info) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr) return skill_string_commonfailed;
    // Without kSkillChkCond an existing caster is enough, whatever else is set in flags.
    if ((flags & kSkillChkCond) == 0) return skill_string_sucess;
    if (GetStatus() != skill_status_usable) return skill_string_unuseable;
    if (IsCooling()) return skill_string_cooldowning;
    const SSkillAttrQueryer row = Row();
    if (!row.IsValid()) return skill_string_commonfailed;
    const int talent = row.GetInt(skill_attr_talent_req);
    // The talent requirement binds player bodies alone, and a value of 0 or less means none.
    if (caster->IsPlayerBody() && talent > 0 && caster->GetMainTalentGroup() != talent)
        return skill_string_invalid_talent;
    // Style 1 skills pass here, ahead of the checks for death, cost, target and place. DeCast
    // takes the statuses of this style off again.
    if (GetStyle() == 1) return skill_string_sucess;
    if (caster->IsDead()) return skill_string_commonfailed;
    // A trial run: 1 asks whether the cost could be paid and takes nothing.
    if (Cost(casterIndex, 1) == 0) {
        switch (GetCostType()) {
            case 1:
                return skill_string_costmanafailed;
            case 0:
                return skill_string_costlifefailed;
            case 3:
                return skill_string_costphysicalfailed;
            default:
                return skill_string_costwpenergyfailed;
        }
    }
    // A p1 of -1 marks p2 as a target's index, so another value means no target was given.
    if (NeedTarget() && p1 != -1) return skill_string_targetneeded;
    SMap* map = caster->GetMap();
    if (map == nullptr || caster->IsDead()) return skill_string_commonfailed;
    SPlayer* player = caster->GetPlayer();
    // All four conditions must hold before the map's limits are lifted: a ride skill, a player, a
    // gaming instance and the card function.
    const bool rideLifted = GetActStyle() == kActStyleRide && player != nullptr && map->IsGamingInstance() &&
                            player->GetIBProvider().ChkVCardFunc(kVCardRideSkills);
    if (!rideLifted && IsLimitedOnMap(row, *map)) return skill_string_invalid_place;
    if (NeedTarget()) {
        if (SSkillValidNpc(p2) == nullptr) return skill_string_targetneeded;
        // Whether p2 may be attacked depends on the skill's attack type, so the same actor can
        // suit one skill and not another.
        if (!caster->IsAttackTarget(p2, uint32_t(GetAttackType()))) return skill_string_wrongtarget;
    }
    // The direction must lie within one full turn, 0 to 65535.
    if (NeedDir() && (p1 != -2 || p2 < 0 || p2 > 65535)) return skill_string_commonfailed;
    // Other actors are done here. The weapon, line of sight and range checks below apply to player
    // bodies, so kSkillChkRange has no effect for anyone else.
    if (!caster->IsPlayerBody()) return skill_string_sucess;
    if (player == nullptr) return skill_string_commonfailed;
    // A weapon skill needs the worn weapon's type among its accepted bits; no weapon (-1) fails.
    if (GetNeedWeaponType() != 0 && IsNeedWeapon(player->GetItemList().GetWeaponType()))
        return skill_string_weaponneed;
    if (NeedRayChk()) {
        const bool clear = p1 != -1 ? CanTravToTargetPos(casterIndex, SLogicVectorBase{p1, p2, p3})
                                    : CanTravTo(casterIndex, p2);
        if (!clear) return skill_string_targetobjstacle;
    }
    // A radius below 1 means the skill has no range limit.
    if ((flags & kSkillChkRange) == 0 || GetDoSkillRadius() < 1) return skill_string_sucess;
    const int radius = GetDoSkillRadius();
    if (!NeedTarget()) {
        if (!NeedPos()) return skill_string_sucess;
        // Negative values are the marks for target and direction, not map coordinates.
        if (p1 < 0 || p2 < 0) return skill_string_commonfailed;
        const SLogicVectorBase point{p1, p2, p3};
        // The caster takes the target's place in this call, so its collide radius widens the
        // range. The height limit of 0 leaves height out of the test unless the skill asks for
        // full 3D.
        if (IsInShootRange(point, casterIndex, radius, 0, NeedFull3DChk())) return skill_string_sucess;
        // The caller may pass no info. When given, it learns the spot that was too far away; other
        // failures leave it untouched.
        if (info != nullptr) {
            info->flags |= SSkillCondFailedInfo::kOutOfRange;
            info->pos = point;
        }
        return skill_string_faraway;
    }
    if (IsInShootRange(casterIndex, p2, radius, NeedFull3DChk())) return skill_string_sucess;
    if (info != nullptr) {
        info->flags |= SSkillCondFailedInfo::kOutOfRange;
        // No null check is needed, as p2 was resolved above for skills that need a target.
        info->pos = SSkillValidNpc(p2)->GetPos();
    }
    return skill_string_faraway;
}

// Returns 1 when the cost is covered, including when there is none, and 0 when it is not. A
// nonzero checkOnly leaves the caster unchanged.
int SSkill::Cost(int casterIndex, int checkOnly) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr) return 0;
    const int paid = Pay(*caster, checkOnly != 0);
    // Strength with the auto cost goes with a paid cast only: a check changes nothing.
    if (paid != 0 && checkOnly == 0 && (caster->GetSvrComFlag() & kSvrFlagStrengthAutoCost) != 0)
        caster->SetStrength(caster->GetStrength() - GetCostStrength());
    return paid;
}

int SSkill::Pay(SNpc& caster, bool checkOnly) {
    // Actors that are not of the gamer type cast for free.
    if (!caster.IsGamerType()) return 1;
    // The base is the skill's own cost plus its extra; p is the percent of the caster's maximum
    // and q the percent the result is raised by.
    const int64_t base = int64_t(GetCostVal()) + GetCostValExtra();
    const int64_t p = IntOr0(skill_attr_cost_p);
    const int64_t q = m_Sync[skill_sync_extra_cost_p];
    // The statuses' say on a cost; c is then compared with what the caster holds.
    const auto filtered = [&](int64_t a) {
        // The filter takes a 32-bit value, so the 64-bit cost is clamped first instead of wrapping
        // round to a negative number.
        const int32_t v = int32_t(std::clamp<int64_t>(a, 0, 2147483647));
        return int64_t(caster.GetStatusList().OnCommonFilter(3, v, m_Id));
    };
    switch (GetCostType()) {
        case -1:
            return 1;
        case 0: {
            const int64_t a = ScaledCost(caster.GetLifeUpLimit(compound_current_idx), p, base, q);
            if (a <= 0) return 1;
            const int64_t c = filtered(a);
            // An equal cost is refused here, so a skill cannot take its caster's last life: with
            // 100 life a cost of 99 passes and 100 fails. Mana and weapon energy may be spent down
            // to 0.
            if (c >= caster.GetLife()) return 0;
            if (!checkOnly) caster.ModLifeV(-int32_t(c));
            return 1;
        }
        case 1: {
            const int64_t a = ScaledCost(caster.GetManaUpLimit(compound_current_idx), p, base, q);
            if (a <= 0) return 1;
            const int64_t c = filtered(a);
            if (c > caster.GetMana()) return 0;
            if (!checkOnly) caster.ModManaV(-int32_t(c));
            return 1;
        }
        case 2: {
            // The percent is taken of a fixed full charge of 10000, not of a maximum on the
            // caster: 5 percent is 500.
            const int64_t a = ScaledCost(kWeaponEnergyFull, p, base, q);
            if (a <= 0) return 1;
            const int64_t c = filtered(a);
            if (c > caster.GetWeaponEnergy()) return 0;
            if (!checkOnly) caster.ModWeaponEnergy(-int32_t(c));
            return 1;
        }
        case 3: {
            // Winger strength is the player's wing stamina, none while the power system is off;
            // a pet has no player at all.
            SPlayer* player = caster.GetPlayer();
            if (player == nullptr) return 0;
            SPlayerPowerList& powers = player->GetPowerList();
            const int64_t a = ScaledCost(powers.GetMaxWingerPhysical(), p, base, q);
            if (a <= 0) return 1;
            // The wing cost is compared as computed, without going through the status filter the
            // other kinds use.
            if (powers.GetCurWingerPhysical() < a) return 0;
            if (!checkOnly) powers.ModWingerPhysical(-int32_t(a));
            return 1;
        }
        default:
            // An unknown cost kind counts as unpayable, while -1 above means no cost at all.
            return 0;
    }
}

// Only style 1 has statuses to take off, but other styles also return 1. The result is 0 only when
// the skill's row is not valid.
int SSkill::DeCast(int casterIndex) {
    if (!Row().IsValid()) return 0;
    if (GetStyle() == 1) DeppendStatus(casterIndex);
    return 1;
}

bool SSkill::IsInShootRange(int64_t distanceSquare, int range) {
    // The slack comes off the square, so it matters most at short range. At range 100 the square
    // must stay below 14096, a distance of about 118; at range 1000 the limit is only about 1002.
    return distanceSquare - kRangeSlack < int64_t(range) * range;
}

// Here a is the shooting end and b the target. Full 3D compares the plain distance with range and
// ignores the target's size and the height limit; otherwise the flat distance and the height are
// tested apart.
bool SSkill::IsInShootRange(const SLogicVectorBase& a, const SLogicVectorBase& b, int targetRadius,
                            int targetHeight, int range, int heightLimit, bool full3d) {
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y, dz = int64_t(a.z) - b.z;
    if (full3d) return IsInShootRange(dx * dx + dy * dy + dz * dz, range);
    // The sum is held at 0, since squaring a negative reach would turn it into a positive one.
    const int64_t r = std::max<int64_t>(int64_t(targetRadius) + range, 0);
    if (dx * dx + dy * dy - kRangeSlack >= r * r) return false;
    // A limit of 0 switches the height test off.
    if (heightLimit == 0) return true;
    // When a stands at or above b, the drop may be as much as the target's height plus 200, so 350
    // for a height of 150. When b is higher, the rise may not exceed heightLimit.
    if (a.z >= b.z) return dz <= int64_t(targetHeight) + kAboveSlack;
    return -dz <= heightLimit;
}

// Takes the place, radius and height from the target; a target that no longer resolves counts as
// out of range.
bool SSkill::IsInShootRange(const SLogicVectorBase& point, int targetIndex, int range, int heightLimit,
                            bool full3d) {
    const SNpc* target = SSkillValidNpc(targetIndex);
    return target != nullptr && IsInShootRange(point, target->GetPos(), target->GetCollideR(), target->GetCollideH(), range,
                                               heightLimit, full3d);
}

bool SSkill::IsInShootRange(int casterIndex, int targetIndex, int range, bool full3d) {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    // The caster's own collide height serves as the limit for targets above it.
    return caster != nullptr && IsInShootRange(caster->GetPos(), targetIndex, range, caster->GetCollideH(), full3d);
}

// A nonzero trace result means the line is clear. A missing map counts as blocked, so callers
// treat it like an obstacle.
bool SSkill::CanTravTo(int mapIndex, const SLogicVectorBase& from, const SLogicVectorBase& to) {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr) return false;
    const SLogicVectorBase a{from.x, from.y, from.z + kLineRaise};
    const SLogicVectorBase b{to.x, to.y, to.z + kLineRaise};
    return map->GetGeometry().LineTrace(a, b, kLineMode, nullptr, nullptr, nullptr, nullptr) != 0;
}

bool SSkill::CanTravToTargetPos(int casterIndex, const SLogicVectorBase& point) {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    return caster != nullptr && CanTravTo(caster->GetMapIdx(), caster->GetPos(), point);
}

bool SSkill::CanTravTo(const SLogicVectorBase& point, int actorIndex) {
    const SNpc* actor = SSkillValidNpc(actorIndex);
    return actor != nullptr && CanTravTo(actor->GetMapIdx(), point, actor->GetPos());
}

bool SSkill::CanTravTo(int casterIndex, int targetIndex) {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    const SNpc* target = SSkillValidNpc(targetIndex);
    // Positions on two different maps cannot be compared, so such a pair has no line between them.
    return caster != nullptr && target != nullptr && caster->GetMapIdx() == target->GetMapIdx() &&
           CanTravTo(caster->GetMapIdx(), caster->GetPos(), target->GetPos());
}

// Reads a direction and pitch out of the three cast parameters, the reverse of what FillSkillParam
// packs. For a position the direction is worked out from the caster's place.
int SSkill::FetchExtraDir(const SLogicVectorBase& casterPos, int p1, int p2, int p3, int& dir, int& pitch) {
    if (p1 == -2) {
        dir = p2;
        pitch = p3;
    } else if (p1 == -1) {
        // Going through uint32_t keeps a direction of 32768 or more from coming out negative. With
        // p3 = 0x40000100 the direction is 16384 and the pitch 256.
        dir = int(uint32_t(p3) >> 16);
        pitch = int(uint32_t(p3) & 0xFFFF);
    } else {
        dir = g_MathUtility.RotByZAxis(p1 - casterPos.x, p2 - casterPos.y);
        pitch = 0;
        return 1;
    }
    // A pitch beyond a quarter turn either way is pulled back to the nearer quarter: 20000 becomes
    // 16384 and 40000 becomes 49152.
    if (pitch >= 16385 && pitch <= 32767) pitch = 16384;
    if (pitch >= 32768 && pitch <= 49151) pitch = 49152;
    return 1;
}

// ---- the reach of the skill's act

const SMotionData* SSkill::GetActData(const SNpc& actor) const {
    // The act depends on the actor's current resource and group as well as the skill, so two
    // actors can get different motion data for one skill. Null means there is no action or no
    // motion set.
    const int action = GetActionId();
    const SNpcMotionSet* set = GetNpcMotionSet();
    if (action == -1 || set == nullptr) return nullptr;
    return set->GetNpcActData(unsigned(actor.GetCurActRes()), unsigned(SNpcAttackId2ActId(action)),
                              actor.GetCurActGroup());
}

// Returns null for a negative hitIndex or one past the act's hits, and callers then fall back on
// the skill's own values. The pointer leads into the motion data's own list and must not outlive
// it.
const SMotionSkillDmgKeyFrame* SSkill::GetDmgData(const SNpc& actor, int hitIndex) const {
    const SMotionData* data = GetActData(actor);
    return data != nullptr && hitIndex >= 0 && size_t(hitIndex) < data->hits.size()
               ? &data->hits[size_t(hitIndex)]
               : nullptr;
}

// A point takes precedence over the target. With neither, or when the spot is the caster's own,
// there is no angle to compute and the current facing is kept.
int SSkill::DetectSkillDir(const SNpc* caster, const SNpc* target, const SLogicVectorBase* point) {
    if (caster == nullptr) return 0;
    const SLogicVectorBase* to = point != nullptr ? point : (target != nullptr ? &target->GetPos() : nullptr);
    if (to == nullptr) return int(caster->GetDir());
    const int32_t dx = to->x - caster->GetPosX(), dy = to->y - caster->GetPosY();
    return dx == 0 && dy == 0 ? int(caster->GetDir()) : g_MathUtility.RotByZAxis(dx, dy);
}

int SSkill::DetectSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int& p1, int& p2,
                             int& p3) const {
    // A missing target gives 6 here, while SelectSkillParam reports it as 1.
    return FillSkillParam(caster, target, point, DetectSkillDir(caster, target, point), 0, 6, p1, p2, p3);
}

int SSkill::SelectSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int direction,
                             int pitch, int& p1, int& p2, int& p3) const {
    return FillSkillParam(caster, target, point, direction, pitch, 1, p1, p2, p3);
}

// Returns 0 when p1 to p3 are ready to cast with and nonzero when not. Skills that need neither
// target, place nor direction also give 0, with all three at 0.
int SSkill::FillSkillParam(SNpc* caster, SNpc* target, const SLogicVectorBase* point, int direction,
                           int pitch, int noTarget, int& p1, int& p2, int& p3) const {
    // These two cases leave the caller's p1 to p3 as they were.
    if (caster == nullptr || GetActStyle() == 1) return 1;
    p1 = p2 = p3 = 0;
    if (NeedTarget()) {
        p1 = -1;
        // The mask stops a negative pitch from spilling into the direction: -1 becomes 65535 in
        // the low half.
        p3 = int(uint32_t(direction) << 16 | (uint32_t(pitch) & 0xFFFF));
        // Catch effect 2 takes the target of the caster's current action and disregards the one
        // passed in.
        if (GetCatchEF() == 2) {
            p2 = caster->GetAction().GetCurSkillTarget();
        } else if (target != nullptr &&
                   caster->IsAttackTarget(target->GetIndex(), uint32_t(GetAttackType()))) {
            p2 = target->GetIndex();
        } else if ((GetAttackType() & 1) != 0) {
            // Bit 1 of the attack type lets the skill fall back on its caster when the given
            // target does not suit.
            p2 = caster->GetIndex();
        } else {
            // A search along the direction happens only when a point was given; an index that does
            // not resolve is turned into -1.
            p2 = point != nullptr ? FindDirAtkable(caster->GetIndex(), direction) : -1;
            if (SSkillValidNpc(p2) == nullptr) p2 = -1;
        }
        // Index 0 counts as found.
        return p2 >= 0 ? 0 : noTarget;
    }
    if (NeedPos()) {
        if (point == nullptr) return 1;
        p1 = point->x;
        p2 = point->y;
        p3 = point->z;
        return 0;
    }
    if (NeedDir()) {
        p1 = -2;
        p2 = direction;
        p3 = pitch;
    }
    return 0;
}

// The shape in the hit key takes precedence over the skill's own radius, and the shape decides
// which of its sizes is the reach. For shape 4 that is B, while GetAiAtkInfo takes the middle
// between A and B.
int SSkill::CalcAtkRadius(const SNpc* caster, int hitIndex) const {
    if (!Row().IsValid()) return 0;
    const int extra = m_Sync[skill_sync_extra_atk_radius];
    const SMotionSkillDmgKeyFrame* key = caster != nullptr ? GetDmgData(*caster, hitIndex) : nullptr;
    if (key == nullptr) return GetAttackRadius() + extra;
    switch (key->GetI32(kHitShapeKind)) {
        case hit_shape_none:
            return 0;
        case hit_shape_1:
        case hit_shape_3:
            return key->GetI32(kHitShapeA) + extra;
        case hit_shape_2:
            return key->GetI32(kHitShapeC) + extra;
        case hit_shape_4:
            return key->GetI32(kHitShapeB) + extra;
        default:
            return GetAttackRadius();
    }
}

// Fills the figures in layers, each overwriting the one before: the skill's attributes, then its
// filter type, then the first hit key of the attacker's act. Without an attacker or a key the
// first two stand.
void SSkill::GetAiAtkInfo(int& height, int& radius, int& angle, const SNpc* attacker) const {
    height = GetAttackH();
    // The attacker's collide radius is part of this default only; a radius set further down
    // replaces the sum.
    radius = GetDoSkillRadius() + (attacker != nullptr ? attacker->GetCollideR() : 0);
    angle = kFullTurn;
    const SSkillAttrQueryer row = Row();
    if (row.IsValid()) {
        const int p1 = row.GetInt(skill_attr_filter_param1), p2 = row.GetInt(skill_attr_filter_param2);
        switch (row.GetInt(skill_attr_filter_type)) {
            case kFilterSector:
                angle = p1;
                break;
            case kFilterRing:
                radius = (p1 + p2) / 2;
                // Aims for the middle of the ring: parameters 200 and 600 give 400.
                break;
            case kFilterRect:
                angle = g_MathUtility.AngleAtan(GetAttackRadius(), p1);
                break;
            default:
                break;
        }
    }
    const SMotionSkillDmgKeyFrame* key = attacker != nullptr ? GetDmgData(*attacker, 0) : nullptr;
    if (key == nullptr) return;
    const int a = key->GetI32(kHitShapeA), b = key->GetI32(kHitShapeB), c = key->GetI32(kHitShapeC);
    switch (key->GetI32(kHitShapeKind)) {
        case hit_shape_2:
            height = a, angle = g_MathUtility.AngleAtan(c, b), radius = c;
            break;
        case hit_shape_1:
            height = b, angle = c, radius = a;
            break;
        case hit_shape_3:
            radius = a;
            break;
        case hit_shape_4:
            height = c, radius = (a + b) / 2;
            break;
        default:
            break;
    }
    // The reach gained by moving before the hit.
    const int32_t hitStart = key->GetI32(SMotionSkillDmgKeyFrame::kStartFrame);
    // GetActData cannot be null here, because the key came from it. The break relies on the
    // entries being sorted by frame. With a speed of 30 on frames 1 to 4 and a hit at frame 3, the
    // radius grows by 90.
    for (const SMotionTransKeyFrame& t : GetActData(*attacker)->trans) {
        if (t.frame > hitStart) break;
        radius += t.speed[0];
    }
}

// Probes the ground from the start along the direction and turns the rise into a slope, returned
// as the tangent of the limited angle. A missing map, a distance of 0, which would divide by zero
// below, or a failed step all give 0.
int SSkill::CalcZAngleForMissle(int mapIndex, const SLogicVectorBase& from, int direction, int distance) {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || distance == 0) return 0;
    SLogicVector target(from);
    target.ExtendByAngle(direction, distance);
    SLogicVectorBase out = target;
    if (map->GetGeometry().StepPos(from, target, distance, out, nullptr, 0, kLineMode, nullptr, nullptr, 0,
                                   0) == 0)
        return 0;
    // The rise is a fraction of the distance scaled by 65536: 100 up over 400 gives 16384, about
    // 14.5 degrees. 300 up over 400 would be about 49 degrees and is held at 30; downward slopes
    // are limited likewise.
    const int32_t climb = int32_t((int64_t(out.z) - from.z) * 65536 / distance);
    const int32_t a = std::clamp(g_MathUtility.AngleASin(climb), -kMaxClimb, kMaxClimb);
    return g_MathUtility.AngeleTan(a);
}

// The time of the act in milliseconds at the caster's present pace.
int SSkill::CalcMincastInterval(int casterIndex) const {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr || !Row().IsValid()) return 0;
    // Without an action the interval is the largest int, whereas missing motion data further down
    // gives 0.
    if (GetActionId() == -1) return 2147483647;
    float ratio = 1.0f;
    CalcCastAct(caster, ratio);
    const SMotionData* data = GetActData(*caster);
    if (data == nullptr) return 0;
    // An act done at frame 20 takes 20 * 50 = 1000 ms, and 500 ms when CalcCastAct set the ratio
    // to 2.
    return int(float(data->doneFrame) * float(kStepMs) / ratio);
}

// ---- statuses

void SSkill::ApplyStatus(int launcherIndex, int targetIndex, int mode) {
    // Mode is a set of bits, 1 for the caster's side and 2 for the target's, and a slot takes part
    // when its own mode shares a bit with it.
    SNpc* launcher = SSkillValidNpc(launcherIndex);
    SNpc* target = SSkillValidNpc(targetIndex);
    const SSkillAttrQueryer row = Row();
    if (launcher == nullptr || target == nullptr || !row.IsValid()) return;
    const auto add = [&](int id) {
        target->GetStatusList().AddStatus(launcherIndex, uint32_t(id), m_Id, 0, 0, 0, nullptr, 0, 0, -2);
    };
    const auto hits = [](int prob) { return SLogicRandPercent(prob); };
    // Each of the three statuses of the first family on its own, with the extra status of the
    // side its mode names in place of its own.
    for (int j = 0; j < 3; ++j) {
        const int col = skill_attr_incostatus_0 + kSkillInCoStatusCols * j;
        if ((uint32_t(mode) & uint32_t(row.GetInt(col + kSkillInCoStatusMode))) == 0) continue;
        int id = row.GetInt(col + kSkillInCoStatusId);
        int prob = row.GetInt(col + kSkillInCoStatusProb);
        // The extra id replaces the slot's and the extra chance is added to it, so 20 percent with
        // 15 extra becomes 35. This is repeated for each matching slot, and if mode holds both
        // bits the self side wins.
        if ((mode & 1) != 0) {
            if (m_SelfStatusId != -1) id = m_SelfStatusId;
            if (m_SelfStatusProb != -1) prob += m_SelfStatusProb;
        } else if ((mode & 2) != 0) {
            if (m_TargetStatusId != -1) id = m_TargetStatusId;
            if (m_TargetStatusProb != -1) prob += m_TargetStatusProb;
        }
        // Each slot rolls for itself, so several statuses can land from one call.
        if (id > 0 && hits(prob)) add(id);
    }
    // The second family is one choice: the first two by chance, the third for sure.
    for (int j = 0; j < 3; ++j) {
        const int col = skill_attr_costatus_0 + kSkillCoStatusCols * j;
        const int id = row.GetInt(col + kSkillCoStatusId);
        if (id <= 0 || (uint32_t(mode) & uint32_t(row.GetInt(col + kSkillCoStatusMode))) == 0) continue;
        // With chances of 30 and 50 in the first two slots, the first lands in 30 percent of
        // calls, the second in 35 and the third in the remaining 35.
        if (j == 2 || hits(row.GetInt(col + kSkillCoStatusProb))) {
            add(id);
            // Leaving here is what keeps it to a single status.
            return;
        }
    }
}

void SSkill::DeppendStatus(int actorIndex) {
    SNpc* actor = SSkillValidNpc(actorIndex);
    const SSkillAttrQueryer row = Row();
    if (actor == nullptr || !row.IsValid()) return;
    for (int j = 0; j < 3; ++j) {
        // Both families are cleared in full, whatever mode or chance each slot has, since nothing
        // here records which of them landed.
        for (int col : {skill_attr_incostatus_0 + kSkillInCoStatusCols * j + kSkillInCoStatusId,
                        skill_attr_costatus_0 + kSkillCoStatusCols * j + kSkillCoStatusId}) {
            const int id = row.GetInt(col);
            if (id > 0) actor->GetStatusList().RmvStatusByTemplateID(uint32_t(id), 1);
        }
    }
    // Added after the loop, so the removal cannot take it off again even if its id is also in one
    // of the lists.
    const int detach = row.GetInt(skill_attr_passive_statusdettach);
    if (detach > 0)
        actor->GetStatusList().AddStatus(actorIndex, uint32_t(detach), m_Id, 0, 0, 0, nullptr, 0, 0, -2);
}
