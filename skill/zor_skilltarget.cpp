// The targets of a hit: which actors a skill's hit touches, by the caster's hit key or the
// template's shape, with the caps on target counts, and one damage record per touched actor in
// the damage helper's current group; also the nearest attackable actor along a direction.
#include <cstdint>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "nav/zor_navflight.h"
#include "nav/zor_navquery.h"
#include "npc/zor_motiondata.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missleset.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillhitkey.h"
#include "skill/zor_skilltargetfilter.h"

namespace {

using namespace skillhit;

// Actors visited per zone at most.
constexpr int kZoneVisitMax = 1001;
// Margin added to the hit radius when choosing zones.
constexpr int kZoneMargin = 160;
// A nearest-target search skips actors whose height differs more.
constexpr int kDirAtkHeightMax = 500;
// The layer flags of a barrier's weak points carry the point's number from this bit up.
constexpr uint32_t kWeakpointShift = 21;
// The shape check of a hit on a barrier: a touched cell counts when no wall stands between it
// and the hit's centre at the cell's height (mode 0).
constexpr uint32_t kWeakpointCheck = 3;
constexpr uint32_t kWeakpointMode = 0;

// A negative map index means being on no map, so two actors that are both off the maps do not
// count as being together.
bool SameMap(const SNpc& a, const SNpc& b) {
    return a.GetMapIdx() >= 0 && a.GetMapIdx() == b.GetMapIdx();
}

// The record points the opposite way to the hit: half the 16-bit range is added and the cast wraps
// it, so 40000 becomes 7232.
SDamageRecord PauseRecordFor(const SNpc& victim, int direction) {
    SDamageRecord r;
    r.victim = SNpcValidater(victim.GetId(), victim.GetIndex());
    r.hitDir = uint16_t(direction + 32768);
    return r;
}

}  // namespace

// A vanished missile is treated like a missing one, so callers need only a null test.
const SMissle* SSkillLiveMissle(int index) {
    SMissleSet* set = index >= 0 ? SGetMissleSet() : nullptr;
    const SMissle* missile = set != nullptr ? set->GetMissle(index) : nullptr;
    return missile != nullptr && !missile->IsVanished() ? missile : nullptr;
}

// The product is formed in 64 bits before the division. With an extra scale of -20, a cast time of
// 1500 becomes 1500 * 80 / 100 = 1200.
int32_t SSkill::ScaleCastTime(int castTime) const {
    return int32_t(int64_t(castTime) * (100 + m_ExtraCastTimeScale) / 100);
}

// Entry point of one hit: it settles whether the hit applies, where it starts and which way it
// points, then hands over to the single or multi target path. The meaning of p1 to p3 depends on
// the style: p1 = -1 makes p2 an actor index, p1 = -2 makes p2 a direction, and style 3 reads the
// three as a map point.
void SSkill::Calc(SDamageHelper* helper, int casterIndex, int p1, int p2, int p3, int framesAhead,
                  int missileIndex, int hitIndex, int castTime) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (helper == nullptr || caster == nullptr || (p1 < 0 && p2 < 0) || !Row().IsValid()) return;
    // A skill that needs a target accepts only the actor form of the parameters, with the target
    // alive in the tables and on the caster's map.
    if (NeedTarget()) {
        const SNpc* target = SSkillValidNpc(p2);
        if (p1 != -1 || target == nullptr || !SameMap(*caster, *target)) return;
    }
    const int scaled = ScaleCastTime(castTime);
    const SMotionSkillDmgKeyFrame* key = GetDmgData(*caster, hitIndex);
    if (key != nullptr) {
        // Both limits are inclusive and compared with the scaled cast time; a limit below 1 means
        // none. Outside them the damage group is switched off rather than left merely empty.
        const int minCast = key->GetI32(kMinCastTime), maxCast = key->GetI32(kMaxCastTime);
        if ((minCast >= 1 && scaled < minCast) || (maxCast >= 1 && scaled > maxCast) ||
            skillhit::HasFlag(*key, kFlagNoApply)) {
            helper->EnableGroupApply(0);
            return;
        }
    }
    // Each of the first 32 hits has a bit in m_TriggerFlags, and a cleared bit switches its group
    // off. The range test also keeps the shift within the width of the type; a hit index outside
    // 0..31 is not filtered here.
    if (hitIndex >= 0 && hitIndex < 32 && (m_TriggerFlags & (1u << hitIndex)) == 0) {
        helper->EnableGroupApply(0);
        return;
    }
    SSkillCalcEnv env;
    SLogicVectorBase centre;
    caster->GetCurHuntingPos(framesAhead, centre);
    int direction = int(caster->GetDir());
    // A live missile replaces the caster's position and facing and brings its own damage
    // percentage. Otherwise the index is reset to -1, so the later steps treat the hit as the
    // caster's own.
    if (const SMissle* missile = SSkillLiveMissle(missileIndex)) {
        centre = missile->GetPos();
        direction = g_MathUtility.RotByZAxis(missile->GetDir());
        env.damageRate = missile->GetDamagePercent();
    } else {
        missileIndex = -1;
    }
    // With this flag the hit goes to the actor the caster is holding and the style is ignored. If
    // nobody is held, no record is made.
    if (key != nullptr && skillhit::HasFlag(*key, kFlagCatchTarget)) {
        const SNpc* caught = caster->GetCatched();
        if (caught != nullptr)
            CalcSingleTarget(helper, casterIndex, caught->GetIndex(), centre, direction, framesAhead,
                             hitIndex, env, missileIndex, scaled);
        return;
    }
    // Styles 0 and 1 hit one actor, the given one or the caster itself; styles 2 and 3 search an
    // area. Parameters in the wrong form for the style end the hit without a record.
    switch (GetStyle()) {
        case 1:
            CalcSingleTarget(helper, casterIndex, casterIndex, centre, direction, framesAhead, hitIndex, env,
                             missileIndex, scaled);
            break;
        case 2:
            // The area starts at the caster or missile, but its direction is p2, not the facing
            // worked out above.
            if (p1 == -2)
                CalcMultiTarget(helper, casterIndex, caster->GetMapIdx(), caster->GetZoneIdx(), centre, p2,
                                framesAhead, hitIndex, env, missileIndex, scaled);
            break;
        // The area lies around the given map point, so the centre found above is not used, though
        // its direction is. A point outside the map's zones hits nothing.
        case 3: {
            const SMap* map = caster->GetMap();
            const SLogicVectorBase point{p1, p2, p3};
            int32_t zone = -1;
            if (map != nullptr && map->MapCoordToZoneIdx(point, zone) && map->GetZone(zone) != nullptr)
                CalcMultiTarget(helper, casterIndex, caster->GetMapIdx(), zone, point, direction, framesAhead,
                                hitIndex, env, missileIndex, scaled);
            break;
        }
        case 0:
            if (p1 == -1)
                CalcSingleTarget(helper, casterIndex, p2, centre, direction, framesAhead, hitIndex, env,
                                 missileIndex, scaled);
            break;
        default:
            break;
    }
}

// Range, shape and IsAttackTarget are not tested on this path; the choice of actor is up to the
// caller. The pause record goes in after the ordinary one and only if the damage calculation set a
// pause above 0.
void SSkill::CalcSingleTarget(SDamageHelper* helper, int casterIndex, int targetIndex,
                              const SLogicVectorBase& centre, int direction, int framesAhead, int hitIndex,
                              const SSkillCalcEnv& env, int missileIndex, int scaledCastTime) {
    const SNpc* target = SSkillValidNpc(targetIndex);
    if (helper == nullptr || target == nullptr) return;
    int pause = 0;
    SDamageRecord pauseRecord = PauseRecordFor(*target, direction);
    CalcTarget(helper, casterIndex, targetIndex, centre, direction, framesAhead, &pause, &pauseRecord,
               hitIndex, env, missileIndex, scaledCastTime, false);
    if (pause > 0) helper->PushDamageRecord(pauseRecord);
}

// Walks the zones around the centre and lets CalcTargetInZone add a record per touched actor. The
// pause is shared by the whole hit: the actor with the longest one supplies a single extra record.
void SSkill::CalcMultiTarget(SDamageHelper* helper, int casterIndex, int mapIndex, int /*zoneIndex*/,
                             const SLogicVectorBase& centre, int direction, int framesAhead, int hitIndex,
                             const SSkillCalcEnv& env, int missileIndex, int scaledCastTime) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    SMap* map = g_Maps.Get(mapIndex);
    if (helper == nullptr || caster == nullptr || map == nullptr || !Row().IsValid()) return;
    const int cap = Int(skill_attr_mostattack);
    const int total = cap + m_ExtraMaxTargets;
    if (total <= 0 && total != -1) return;
    SZone* zones[9] = {};
    // The margin widens the search to actors whose zone lies just beyond the hit radius: a radius
    // of 500 searches with 660. This only picks zones, at most nine; the exact range test comes
    // per actor.
    const int n = map->SearchAroundZone(centre, zones, 9, CalcAtkRadius(caster, hitIndex) + kZoneMargin);
    int bestPause = 0;
    SDamageRecord bestRecord;
    for (int i = 0; i < n; ++i) {
        // The helper's group count is used, so records carry over from one zone to the next. A
        // negative cap sets no limit.
        if (cap >= 0 && helper->GetCurGroupRecordNum() >= cap) break;
        CalcTargetInZone(cap, helper, casterIndex, zones[i], centre, direction, framesAhead, &bestPause,
                         &bestRecord, hitIndex, env, missileIndex, scaledCastTime);
    }
    // Pushed after the zones are done, so the pause record does not use up a place under the cap
    // during the search.
    if (bestPause > 0) helper->PushDamageRecord(bestRecord);
}

// Refines the plain range test for the area styles 2 and 3; other styles pass at once. A kind
// without a registered filter also passes, leaving the range test as the only limit.
bool SSkill::IsShapeHit(int kind, int style, const SDirSkillFilterParam& shape,
                        const SLogicVectorBase& centre, const SLogicVectorBase& point, int radius,
                        int height) const {
    if (style != 2 && style != 3) return true;
    // Kind 3 has a hollow middle: param2 is its inner radius, and an actor found within it is not
    // hit.
    if (kind == 3 && IsInShootRange(centre, point, radius, height, shape.param2, height, false)) return false;
    SSkillTargetFilter::SFilter filter = SSkillTargetFilter::Get(kind);
    // The filter takes a parameter block it may write to, so it gets a copy and each actor starts
    // from the same values.
    SDirSkillFilterParam param = shape;
    return filter == nullptr || filter(centre, point, radius, param);
}

// Tests run from simple state checks to the travel check, and an actor must pass them all before
// CalcTarget is called. bestPause and bestRecord are carried in from earlier zones, so the
// comparison spans the whole hit.
void SSkill::CalcTargetInZone(int maxTargets, SDamageHelper* helper, int casterIndex, SZone* zone,
                              const SLogicVectorBase& centreIn, int direction, int framesAhead,
                              int* bestPause, SDamageRecord* bestRecord, int hitIndex,
                              const SSkillCalcEnv& env, int missileIndex, int scaledCastTime) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (helper == nullptr || caster == nullptr || zone == nullptr || !Row().IsValid()) return;
    const int attackType = GetAttackType(), style = GetStyle(), landRule = Int(skill_attr_hurtland);
    SDirSkillFilterParam param;
    int range = 0, height = 0;
    // FetchFilterParams moves the centre by the hit key's offset. Working on a copy keeps the
    // caller's centre unshifted, or the offset would add up from zone to zone.
    SLogicVectorBase centre = centreIn;
    const int kind = FetchFilterParams(casterIndex, hitIndex, direction, &param, &range, &height, centre);
    // A key of shape kind 0 sets the range to 0 and so ends here: such a hit touches nobody.
    if (range < 1) return;
    const bool full3d = kind == 0;
    const SMap* map = caster->GetMap();
    // On a map with an AI limit, a caster that is not of gamer type looks through the players
    // only. The matching iterator must be restarted before the loop, since the loop continues from
    // the zone's own position.
    const bool playersOnly = !caster->IsGamerType() && map != nullptr && map->AILimit() != 0;
    if (playersOnly)
        zone->RestartSkillIterPlayer();
    else
        zone->SkillRestartIterNpc();
    for (int visited = 0; visited < kZoneVisitMax; ++visited) {
        SNpc* actor = nullptr;
        if (playersOnly) {
            SPlayer* player = zone->SkillIterPlayer();
            if (player == nullptr) break;
            actor = player->GetNpc();
            if (actor == nullptr) continue;
        } else {
            actor = zone->SkillIterNpc();
            if (actor == nullptr) break;
        }
        // Tested again before each actor, because one zone alone can fill the group. Here -1
        // stands for no cap.
        if (maxTargets != -1 && helper->GetCurGroupRecordNum() >= maxTargets) break;
        if (actor->IsDestroyPending()) continue;
        // Rule 0 leaves out actors that are landing, rule 2 accepts only those, and other values
        // accept both.
        if ((landRule == 0 && actor->IsLanding()) || (landRule == 2 && !actor->IsLanding())) continue;
        SLogicVectorBase point;
        // The position framesAhead is used for range and shape, matching the way Calc obtains the
        // caster's centre.
        actor->GetCurHuntingPos(framesAhead, point);
        if (!IsInShootRange(centre, point, actor->GetCollideR(), actor->GetCollideH(), range, height, full3d)) continue;
        if (!caster->IsAttackTarget(actor->GetIndex(), uint32_t(attackType))) continue;
        if (!IsShapeHit(kind, style, param, centre, point, actor->GetCollideR(), height)) continue;
        // Style 2 needs a free way to the actor unless bit 2 of the special flag waives it. The
        // line runs between mid-heights: with heights 180 and 100 it starts 90 above the centre
        // and ends 50 above the actor's position.
        if (style == 2 && (uint32_t(GetSpecialFlag()) & 2) == 0) {
            const SLogicVectorBase from{centre.x, centre.y, centre.z + caster->GetCollideH() / 2};
            const SLogicVectorBase to{actor->GetPosX(), actor->GetPosY(),
                                      actor->GetPosZ() + actor->GetCollideH() / 2};
            if (!CanTravTo(actor->GetMapIdx(), from, to)) continue;
        }
        int pause = 0;
        SDamageRecord pauseRecord = PauseRecordFor(*actor, direction);
        CalcTarget(helper, casterIndex, actor->GetIndex(), centre, direction, framesAhead, &pause,
                   &pauseRecord, hitIndex, env, missileIndex, scaledCastTime, false);
        // A strict comparison keeps the first of several actors with equal pauses.
        if (bestPause != nullptr && pause > *bestPause) {
            *bestPause = pause;
            if (bestRecord != nullptr) *bestRecord = pauseRecord;
        }
    }
}

// Describes the hit as one navigation shape for CalcWeakpointAtk. A live missile is a sphere of
// its own radius and needs no filter parameters; otherwise the parameters the target search uses
// are translated. False means that the hit has no extent.
bool SSkill::FetchHitShape(int casterIndex, int hitIndex, int direction, const SLogicVectorBase& position,
                           int missileIndex, SNavBaseShape& out) const {
    out = SNavBaseShape();
    out.pos = position;
    if (const SMissle* missile = SSkillLiveMissle(missileIndex)) {
        out.kind = NAV_SHAPE_SPHERE;
        out.a = missile->GetRadius();
        return true;
    }
    SDirSkillFilterParam param;
    int range = 0, height = 0;
    // out.pos is passed as the centre, so the key's offset is applied directly to the shape's
    // position.
    const int kind = FetchFilterParams(casterIndex, hitIndex, direction, &param, &range, &height, out.pos);
    if (range < 1) return false;
    out.angleZ = param.dir + param.dirOffset;
    switch (kind) {
        case 1:  // the rectangle ahead of the centre, standing on it
            out.kind = NAV_SHAPE_BOX;
            // The box takes half sizes and its position is its middle in height. Range 300, width
            // 100 and height 200 give 150, 50 and 100, with the position raised by 100 so that the
            // bottom stays at the centre's height.
            out.a = range / 2, out.b = param.param1 / 2, out.c = height / 2, out.d = 1;
            out.pos.z += height / 2;
            break;
        case 2:
        case 3:
            out.kind = NAV_SHAPE_SECTOR;
            // Only kind 3 has an inner radius; for kind 2 it is 0, so the sector reaches down to
            // its centre.
            out.a = kind == 3 ? param.param2 : 0, out.b = range, out.c = height, out.d = param.param1;
            break;
        default:
            out.kind = NAV_SHAPE_SPHERE;
            out.a = range;
            break;
    }
    return true;
}

// Checks the hit's shape against the target's barrier alone and returns the number of the weak
// point touched. 0 stands for no weak point as well as for a missing actor, map or shape.
int SSkill::CalcWeakpointAtk(int casterIndex, int targetIndex, int hitIndex, int direction,
                             const SLogicVectorBase& position, int missileIndex) const {
    SNpc* target = SSkillValidNpc(targetIndex);
    SMap* map = target != nullptr ? target->GetMap() : nullptr;
    SNavBaseShape shape;
    if (map == nullptr || SSkillValidNpc(casterIndex) == nullptr ||
        !FetchHitShape(casterIndex, hitIndex, direction, position, missileIndex, shape))
        return 0;
    SDCollisionPar par;
    par.shapes[0] = &target->GetBarrier();
    par.count = 1;
    uint32_t flags = 0;
    SCollisionShapeOutPar res;
    res.flags = &flags;
    map->GetGeometry().ShapeCheck(shape, par, res, kWeakpointCheck, kWeakpointCheck, kWeakpointMode);
    // Shifting drops the 21 lower layer bits and leaves the number: flags of 6291456, which is 3
    // << 21, give 3.
    return int(flags >> kWeakpointShift);
}

// Returns the filter kind, 0 round, 1 rectangle, 2 sector, 3 sector with a hollow middle, and
// fills in its measures. Template values are set first and the hit key then overrides what its
// shape defines. The early return leaves range and height untouched, so callers must start them at
// 0 to have their range < 1 test catch it.
int SSkill::FetchFilterParams(int casterIndex, int hitIndex, int direction, SDirSkillFilterParam* out,
                              int* range, int* height, SLogicVectorBase& centre) const {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    if (out == nullptr || range == nullptr || height == nullptr || !Row().IsValid()) return 0;
    out->dirOffset = 0;
    *height = GetAttackH() >= 1 ? GetAttackH() : (caster != nullptr ? caster->GetCollideH() : 0);
    *range = GetAttackRadius();
    out->dir = direction;
    out->param1 = Int(skill_attr_filter_param1);
    out->param2 = Int(skill_attr_filter_param2);
    const int extraRadius = m_Sync[skill_sync_extra_atk_radius];
    const SMotionSkillDmgKeyFrame* key = caster != nullptr ? GetDmgData(*caster, hitIndex) : nullptr;
    int kind = 0;
    // Without a key the template's own kind is used and the extra radius is added to its range.
    // With a key the kind comes from the key's shape.
    if (key == nullptr) {
        kind = Int(skill_attr_filter_type);
        *range += extraRadius;
    } else {
        const int a = key->GetI32(kShapeA), b = key->GetI32(kShapeB), c = key->GetI32(kShapeC),
                  d = key->GetI32(kShapeD);
        // The four key values change meaning with the shape. For case 1 with a = 300, b = 200, c =
        // 8192 and 50 extra radius, the height is 200, the angle 8192, the range 350 and the kind
        // 2.
        switch (key->GetI32(kShapeKind)) {
            case 0:
                *range = 0;
                break;
            case 1:
                *height = b, out->param1 = c, *range = a + extraRadius, kind = 2;
                break;
            // The rectangle puts its length in the range and its width in param1, and each has its
            // own extra from the sync values.
            case 2:
                *height = a, out->param1 = b + m_Sync[skill_sync_extra_atk_width], *range = c + extraRadius,
                kind = 1;
                break;
            // Only the range is replaced, so the height stays that of the template or the caster
            // and the kind stays 0.
            case 3:
                *range = a + extraRadius;
                break;
            case 4:
                *height = c, out->param1 = d, out->param2 = a, *range = b + extraRadius, kind = 2;
                break;
            default:
                break;
        }
        // The centre is both input and output: each call with a key moves it again, so callers
        // hand in a position that has not been shifted yet.
        centre = OffsetByCaster(*key, *caster, centre);
        out->dirOffset = key->GetI32(kRotOffset);
    }
    // Placed after both branches so that sectors from the template and from a key gain the extra
    // angle alike. For kind 1 param1 is a width and must not get it.
    if (kind == 2) out->param1 += m_Sync[skill_sync_extra_atk_angle];
    return kind;
}

// Makes the one ordinary record of a touched actor. Single and area hits both come through here,
// so the notices to AI, status list, player and missile are given in one place.
void SSkill::CalcTarget(SDamageHelper* helper, int casterIndex, int targetIndex,
                        const SLogicVectorBase& centre, int direction, int framesAhead, int* pause,
                        SDamageRecord* pauseRecord, int hitIndex, const SSkillCalcEnv& env, int missileIndex,
                        int scaledCastTime, bool noStatus) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    SNpc* target = SSkillValidNpc(targetIndex);
    if (helper == nullptr || caster == nullptr || target == nullptr || !Row().IsValid()) return;
    SDamageRecord record;
    record.victim = SNpcValidater(target->GetId(), target->GetIndex());
    record.hitDir = uint16_t(direction);
    // The target's AI hears of the skill before the status list decides, so it learns of a hit
    // that turns into a miss as well. Using a skill on oneself gives no notice.
    if (target != caster && target->GetAICtrl().GetAIType() != 0)
        target->GetAICtrl().OnBeUsedSkill(casterIndex, this);
    // The target's status list can refuse the skill by answering 0; the damage calculation is then
    // skipped and the record is marked as a miss.
    if (target->GetStatusList().OnSkillIn(casterIndex, this) != 0) {
        CalcDamage(record, casterIndex, centre, direction, targetIndex, hitIndex, framesAhead, pause,
                   pauseRecord, env, missileIndex, scaledCastTime, noStatus, helper);
        helper->PushDamageRecord(record);
        // The player is told only of damage from another actor that actually took life.
        if (target != caster && record.lifeDamage > 0)
            if (SPlayer* player = target->GetPlayer()) player->OnDamaged();
        SMissleSet* set = SGetMissleSet();
        // The missile is looked up again after the damage calculation. A live one gets the attack
        // notice, and with no missile the caster's action gets it. One that is present but
        // vanished leaves both without.
        SMissle* missile = set != nullptr ? set->GetMissle(missileIndex) : nullptr;
        if (caster->IsPlayerBody() && missile != nullptr && !missile->IsVanished())
            missile->OnAtking();
        else if (caster->IsPlayerBody() && missile == nullptr)
            caster->GetAction().OnAtking();
    } else {
        record.miss = 1;
        helper->PushDamageRecord(record);
    }
}

// Searches the caster's zone and then the eight around it with one running best, so the result is
// the nearest across zones and not just the first found. The answer is an actor index, or -1 when
// none qualifies.
int SSkill::FindDirAtkable(int casterIndex, int direction) const {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr || caster->GetZone() == nullptr) return -1;
    const SMap* map = caster->GetMap();
    SDirAtkWeight best;
    FindDirAtkableInZone(casterIndex, direction, caster->GetZone(), &best);
    // A direction without a neighbouring zone may give null, which FindDirAtkableInZone passes
    // over.
    for (int d = 0; d < 8; ++d)
        FindDirAtkableInZone(casterIndex, direction, map->GetConnectedZone(caster->GetZoneIdx(), SZoneDir(d)),
                             &best);
    return best.index;
}

void SSkill::FindDirAtkableInZone(int casterIndex, int direction, SZone* zone, SDirAtkWeight* best) const {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr || zone == nullptr || best == nullptr) return;
    // The reach is twice the skill's radius. Squares are kept in 64 bits: a radius of 30000 gives
    // a reach of 60000 and a square of 3600000000, too large for a signed 32-bit value.
    const int64_t maxDist = 2 * int64_t(GetDoSkillRadius());
    const int64_t maxDist2 = maxDist * maxDist;
    const SLogicVectorBase& from = caster->GetPos();
    zone->SkillRestartIterNpc();
    while (SNpc* actor = zone->SkillIterNpc()) {
        if (actor->IsDestroyPending()) continue;
        const SLogicVectorBase& at = actor->GetPos();
        // Height has a limit of its own, tested apart from the distance: an actor 501 higher is
        // skipped even if it is well within reach.
        if (std::abs(int64_t(at.z) - from.z) > kDirAtkHeightMax) continue;
        if (!caster->IsAttackTarget(actor->GetIndex(), uint32_t(GetAttackType()))) continue;
        const int64_t dx = int64_t(at.x) - from.x, dy = int64_t(at.y) - from.y, dz = int64_t(at.z) - from.z;
        const int64_t dist2 = dx * dx + dy * dy + dz * dz;
        // Squared distances are compared, which spares a root and keeps the order the same. An
        // actor exactly at the limit still counts.
        if (dist2 > maxDist2) continue;
        SDirSkillFilterParam param;
        param.dir = direction;
        // The spread is fixed here and does not come from the skill's own filter parameters. The
        // block is built anew for each actor, because InSpread may write its output into it.
        param.param1 = 16384;
        if (!SSkillTargetFilter::InSpread(from, at, actor->GetCollideR(), param)) continue;
        // Index -1 marks that nothing has been found yet, so the first match is taken whatever its
        // distance. After that only a strictly nearer actor replaces it, and at equal distance the
        // earlier one stays.
        if (best->index == -1 || dist2 < best->distance2) {
            best->index = actor->GetIndex();
            best->output = param.output;
            best->distance2 = dist2;
        }
    }
}
