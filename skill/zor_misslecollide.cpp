// SMissle's collisions: the victims of one check in the zones around the step, the hit limits,
// the damage stack, hits on other missiles, and the sub-skills a missile casts.
#include <algorithm>
#include <optional>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_missle.h"
#include "skill/zor_misslebodycells.h"
#include "skill/zor_missleset.h"
#include "skill/zor_missletemplate.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

// Turns one movement step of a missile into hits. CheckCollision hands the step to
// ProcessCollision, which resolves the skills once, lists the zones in range and walks their
// actors with cheap place tests ahead of the tests on the actor itself. An accepted actor goes to
// CollideNpc for damage, sub-skills and an entry in the damage stack, which CheckCanDamage
// consults on later checks. m_HitsLeft and the damage stack live on the record from check to
// check, while the per-check hit limit and the cached body cells last for one call.
constexpr int kMaxCheckZones = 16;
constexpr int kMaxAroundZones = 9;  // a position's zone and its eight neighbours
// Widens only the zone search. The radius of a victim's body is not known at that point and joins
// the reach later, actor by actor.
constexpr int32_t kZoneReachAdd = 200;
constexpr int32_t kNearDiff = 16;
constexpr int32_t kMaxSubSkillId = 4000;
// Bits of missle_mcolide_flag. A value of 5 (1 + 4) lets a missile hit other missiles and actors,
// but other missiles pass it by because bit 2 is clear.
constexpr int32_t kCollideMissles = 1;
constexpr int32_t kCanBeHit = 2;
constexpr int32_t kHitsActors = 4;
constexpr int32_t kTellsPassiveCollide = 8;
constexpr int32_t kNoHitWhileWaiting = 64;
constexpr int kSubSkillStatus = 2;

bool ValidSubSkillId(int32_t id) {
    return id >= 1 && id <= kMaxSubSkillId;
}

// The launcher's learned skill of the same sub-skill, else the describing skill of the id.
SSkill* FindSkill(SNpc* owner, uint32_t id) {
    // An owner's own learned skill wins over the shared describing skill. A null owner goes
    // straight to the describing skill, and the result can be null, so callers test it.
    if (owner != nullptr)
        if (SSkill* s = owner->GetSkillList().FindSameSubSkill(id)) return s;
    SSkillMgr* mgr = SGetSkillMgr();
    return mgr != nullptr ? mgr->GetDescSkill(id) : nullptr;
}

int64_t Sq(int64_t v) {
    return v * v;
}

// What a check's first tests compare the place of an actor with: the missile's position, its
// step, reach and height window (both doubled: centre and half height).
struct SReach {
    SLogicVectorBase at;
    int32_t heading = 0;
    int64_t moveSq = 0;
    bool sweeping = false;
    int32_t r = 0;
    int64_t windowMid2 = 0;
    int64_t windowHalf2 = 0;
};

// The reach tests of one body: whether a place of it is out of reach or out of the height
// window (|z + h / 2 - window centre| >= h / 2 + window half height, doubled).
class SBodyReach {
public:
    // Doubling avoids halving odd heights. With a window of 20 to 148 (doubled centre 168, doubled
    // half height 128) and a body 100 high, a place at z 148 gives 296 + 100 - 168 = 228 against a
    // limit of 228 and is out; z 147 gives 226 and is in.
    SBodyReach(const SReach& k, const SMissleBodyCells::SBody& body)
        : m_K(k),
          m_Shaped(body.shaped),
          m_ReachSq(Sq(int64_t(body.r) + k.r)),
          m_ZOffset(int64_t(body.h) - k.windowMid2),
          m_ZLimit(int64_t(body.h) + k.windowHalf2) {}

    // For a shaped body the radius means nothing, so only the height window can reject it here.
    bool Away(const SZoneNpc& place) const {
        return (!m_Shaped && !(m_K.sweeping ? SweepReaches(place) : Reaches(place))) || OutOfWindow(place);
    }
    // The next place of the zone's walk that is of the key's body and not away, or of another
    // body; the tests chosen once for the scan.
    const SZoneNpc* Next(SZone& zone, const SMissleBodyCells::SBodyKey& key) const {
        // The predicate returns true for places to pass over. A place of another body makes it
        // false, which stops the walk so that the caller can load that body's cells.
        if (m_Shaped)
            return zone.MissleIterNpc([&](const SZoneNpc& p) { return key.Holds(p) && OutOfWindow(p); });
        if (m_K.sweeping)
            return zone.MissleIterNpc(
                [&](const SZoneNpc& p) { return key.Holds(p) && (!SweepReaches(p) || OutOfWindow(p)); });
        return zone.MissleIterNpc(
            [&](const SZoneNpc& p) { return key.Holds(p) && (!Reaches(p) || OutOfWindow(p)); });
    }

private:
    // Widened to 64 bits before subtracting, so that distant coordinates do not overflow. A
    // distance exactly equal to the reach still counts.
    bool Reaches(const SZoneNpc& place) const {
        return Sq(int64_t(place.pos.x) - m_K.at.x) + Sq(int64_t(place.pos.y) - m_K.at.y) <= m_ReachSq;
    }
    bool SweepReaches(const SZoneNpc& place) const {
        return SMissle::ChkInCollisionXY(m_K.at, m_K.heading, m_K.moveSq, place.pos, m_ReachSq);
    }
    bool OutOfWindow(const SZoneNpc& place) const {
        return std::abs(2 * int64_t(place.pos.z) + m_ZOffset) >= m_ZLimit;
    }

    const SReach& m_K;
    bool m_Shaped;
    int64_t m_ReachSq;
    int64_t m_ZOffset;
    int64_t m_ZLimit;
};

// The next actor of the zone's missile walk whose place is within reach, its cells taken;
// null at the end. Apart from the check and not inlined into it, so that the scan over the
// places, which rejects most, keeps its few values in registers.
[[gnu::noinline]] const SZoneNpc* NextInReach(SZone& zone, const SReach& reach, SMissleBodyCells& cells) {
    const SReach k = reach;
    for (;;) {
        // On the first turn the key is not taken and matches no place, so the walk stops at once
        // and Take loads the first body.
        const SMissleBodyCells::SBodyKey key = cells.Key();
        const SZoneNpc* place = SBodyReach(k, cells.Body()).Next(zone, key);
        // A place whose cells are already held has passed the tests inside Next. One of another
        // body has not, so it is tested below after Take; if it is away, the walk resumes behind
        // it with the new key.
        if (place == nullptr || cells.Holds(*place)) return place;
        cells.Take(*place);
        if (!SBodyReach(k, cells.Body()).Away(*place)) return place;
    }
}

}  // namespace

bool SMissle::CheckRepeatDamage(int32_t npc) const {
    return std::find(std::begin(m_DamageStack), std::end(m_DamageStack), npc) != std::end(m_DamageStack);
}

// The stack is a ring: the position moves on before the write and goes from 24 back to 0, so the
// oldest entry is overwritten once all slots are used. An actor already listed keeps its slot and
// does not become newer.
void SMissle::PushNpcInDamageStack(int32_t npc) {
    if (CheckRepeatDamage(npc)) return;
    m_DamageStackPos = (m_DamageStackPos + 1) % kDamageStackSize;
    m_DamageStack[m_DamageStackPos] = npc;
}

// The stack limits only moving missiles whose template forbids repeated damage; a missile of kind
// none may hit the same actor again on each check.
bool SMissle::CheckCanDamage(int32_t npc) const {
    return CanRepeatDamage() || m_MoveKind == missle_move_none || !CheckRepeatDamage(npc);
}

// Zero is where a spent count ends, but counted() in ProcessCollision also reads it as no limit.
// It calls this right after a decrement to 0, where the meaning is spent.
bool SMissle::IsCollideVanish() const {
    return Tpl(missle_colide_vanlish) != 0 && m_HitsLeft == 0;
}

bool SMissle::CanBeCollide() const {
    return (Tpl(missle_mcolide_flag) & kCanBeHit) != 0;
}

bool SMissle::CanBeCollideByWait() const {
    // A flag value of 0 passes the bit test, so the row's validity has to be checked separately.
    return SMissleAttrQueryer(m_TemplateId).IsValid() && (Tpl(missle_mcolide_flag) & kNoHitWhileWaiting) == 0;
}

// Stands in for the launcher's own target test when the missile has no live launcher. The map's
// director decides if there is one; otherwise only actors of gamer type can be hit.
bool SMissle::CanNoLancherAtk(int32_t npc, uint32_t filterType) const {
    const SNpc* actor = SLiveNpc(npc);
    const SMap* map = GetMap();
    if (actor == nullptr || map == nullptr) return false;
    if (const SNpc* director = map->GetDirector()) return director->IsAttackTarget(npc, filterType);
    return actor->IsGamerType();
}

void SMissle::OnAtking() {
    // A latch: one missile reports at most one attack, however many calls follow. It is set only
    // once a player-bodied launcher is found, so earlier calls without one do not use it up.
    if (m_Attacked != 0) return;
    const SNpc* launcher = Launcher();
    if (launcher == nullptr || !launcher->IsPlayerBody()) return;
    m_Attacked = 1;
    const SMap* map = GetMap();
    if (SWorldStatisticMgr* stats = SGetWorldStatistic())
        stats->SkillAtkChg(m_SkillId, map != nullptr && map->IsPVP() != 0 ? 0 : 1);
}

// With reach 80 and a move of 60, anything nearer than 80 hits at once, and a squared distance
// above 6400 + 3600 = 10000 misses. Between the two, the sideways distance from the path decides:
// at distance 100 and 45 degrees off the heading its square is about 5000, below 6400, so it hits.
bool SMissle::ChkInCollisionXY(const SLogicVectorBase& pos, int32_t heading, int64_t moveSq,
                               const SLogicVectorBase& other, int64_t reachSq) {
    const int64_t dx = int64_t(other.x) - pos.x;
    const int64_t dy = int64_t(other.y) - pos.y;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 < reachSq) return true;
    if (d2 > reachSq + moveSq) return false;
    int32_t angle = g_MathUtility.RotByZAxis(int32_t(dx), int32_t(dy)) - heading;
    if (angle < 0) angle = -angle;
    // Folds the difference to the shorter way round: 60000 becomes 5536. More than a quarter turn
    // (16384) then means the point lies behind the start.
    if (angle > 32768) angle = 65536 - angle;
    if (angle > 16384) return false;
    const int64_t s = g_MathUtility.AngleSin(angle);
    // The sine is scaled by 65536, so each of the two shifts takes one factor out again and leaves
    // the squared sideways distance.
    return ((s * s >> 16) * d2 >> 16) < reachSq;
}

int SMissle::SearchAtkZone(SZone** zones, int capacity, const SLogicVectorBase& from, const SLogicVectorBase& to,
                           int32_t range) const {
    const SMap* map = GetMap();
    if (map == nullptr || capacity <= 0) return 0;
    int count = map->SearchAroundZone(from, zones, capacity, range);
    // A step's end may reach further zones; a check that does not move has them all.
    if (to.x == from.x && to.y == from.y && to.z == from.z) return count;
    SZone* more[kMaxAroundZones];
    const int extra = map->SearchAroundZone(to, more, kMaxAroundZones, range);
    // A zone listed twice would be walked twice, and a missile allowed to repeat damage would hit
    // its actors twice in one check.
    for (int i = 0; i < extra && count < capacity; ++i)
        if (std::find(zones, zones + count, more[i]) == zones + count) zones[count++] = more[i];
    return count;
}

int32_t SMissle::CheckCollision(int32_t dx, int32_t dy, int32_t dz) {
    if (GetMap() == nullptr || m_ZoneIdx < 0) return missle_step_ended;
    return ProcessCollision(dx, dy, dz) > 0 ? missle_step_collided : missle_step_moved;
}

int32_t SMissle::ProcessCollision(int32_t dx, int32_t dy, int32_t dz) {
    if (m_CollideEnabled == 0) return 0;
    SMap* map = GetMap();
    if (map == nullptr) return 0;
    // The tick's row when a tick runs the check.
    std::optional<SMissleAttrQueryer> own;
    // Outside Activate there is no tick row, so one is built in own, which must outlive the
    // reference taken here.
    const SMissleAttrQueryer& row = m_TickRow != nullptr ? *m_TickRow : own.emplace(m_TemplateId);
    if (!row.IsValid()) return 0;
    // A purely vertical step does not sweep: it is tested as a standing circle, and dz only
    // stretches the height window.
    const bool sweeping = dx != 0 || dy != 0;
    const int32_t heading = sweeping ? g_MathUtility.RotByZAxis(dx, dy) : m_Heading;
    const int64_t moveSq = Sq(dx) + Sq(dy);

    SNpc* launcher = SLiveNpc(m_Launcher);
    SSkill* source = FindSkill(launcher, m_SkillId);
    SSkill* subs[2] = {nullptr, nullptr};
    SSkill* temp = nullptr;
    const int32_t subId = row.GetInt(missle_subskill_id);
    if (ValidSubSkillId(subId)) {
        subs[0] = FindSkill(launcher, uint32_t(subId));
        // A valid first sub-skill id that resolves to no skill cancels the whole check, so no
        // damage is dealt either.
        if (subs[0] == nullptr) return 0;
    }
    const int32_t subEx = row.GetInt(missle_subskill_id_ex);
    if (ValidSubSkillId(subEx)) {
        if (launcher != nullptr) subs[1] = launcher->GetSkillList().FindSameSubSkill(uint32_t(subEx));
        // A skill created here belongs to this call and is released at the end. A return added
        // between the two would leak it; a skill from the launcher's list must not be released.
        if (subs[1] == nullptr) subs[1] = temp = SSkillMgr::CreateSkill(uint32_t(subEx), kSubSkillStatus);
    }
    SNpc* target = TargetNpc();
    SSkill* follower = nullptr;
    if (row.GetInt(missle_collide_followerskill) != 0 && target != nullptr && SGetSkillMgr() != nullptr)
        follower = SGetSkillMgr()->GetDescSkill(uint32_t(target->GetPassiveSkill()));

    int32_t r = m_Radius < 1 ? kDefaultRadius : m_Radius;
    int32_t h = GetH();
    if (row.GetInt(missle_mcolideflloweref) != 0 && target != nullptr) {
        r += target->GetCollideR();
        h += target->GetCollideH();
    }
    // The window reaches down by the radius and up by the height, then stretches along the step.
    // Position 100, radius 80 and height 48 give 20 to 148; a dz of -30 lowers the bottom to -10.
    int32_t bottom = m_Pos.z - r;
    int32_t top = m_Pos.z + h;
    if (dz < 0) bottom += dz;
    if (dz > 0) top += dz;
    const int64_t windowMid2 = int64_t(bottom) + top;  // twice the window centre
    const int64_t windowHalf2 = int64_t(top) - bottom;

    SZone* zones[kMaxCheckZones];
    const int count =
        SearchAtkZone(zones, kMaxCheckZones, m_Pos, {m_Pos.x + dx, m_Pos.y + dy, m_Pos.z + dz}, r + kZoneReachAdd);

    const uint32_t filter =
        uint32_t(row.GetInt(missle_damage_filter_self) != 0 ? row.GetInt(missle_damage_filter_type)
                                                            : int32_t(m_SkillAtkType));
    // Zero, or a negative cell raised to zero, means no limit per check.
    int32_t perCheck = std::max(row.GetInt(missle_max_hitcount_pertime), 0);
    // When only one hit can count, the actors of a zone are compared first and the closest is
    // taken, instead of hitting whichever the walk meets first.
    const bool nearest = r <= 0 || m_HitsLeft == 1 || perCheck == 1;
    const int32_t flags = row.GetInt(missle_mcolide_flag);
    int32_t hits = 0;
    bool done = false;
    SMissleBodyCells cells;
    // One counted hit and its limits; false ends the check.
    auto counted = [&]() {
        ++hits;
        if (m_HitsLeft != 0 && --m_HitsLeft == 0) {
            if (IsCollideVanish()) DoVanish(0);
            return false;
        }
        if (perCheck != 0 && --perCheck == 0) return false;
        return r > 0;
    };

    SReach reach{m_Pos, heading, moveSq, sweeping, r, windowMid2, windowHalf2};

    for (int z = 0; z < count && !done && m_Vanished == 0; ++z) {
        SZone* zone = zones[z];
        int32_t best = -1;
        int64_t bestD = 0;
        zone->MissleRestartIterNpc();
        // The skips are plain tests of the actor; the place tests, which most actors of a zone
        // fail, come first and read only the zone's copy of the place.
        for (;;) {
            // Read again on each turn, so the scan follows m_Pos if handling the previous hit
            // changed it.
            reach.at = m_Pos;
            const SZoneNpc* place = NextInReach(*zone, reach, cells);
            if (place == nullptr) break;
            const SLogicVectorBase& p = place->pos;
            SNpc* npc = place->npc;
            if (!npc->IsValid()) continue;
            const int32_t idx = npc->GetIndex();
            if (npc->IsDestroyPending()) continue;
            // The missile passes through the actor it is aimed at unless the template allows
            // hitting it.
            if (idx == m_Target && row.GetInt(missle_atkfollower) == 0) continue;
            // Scene objects can be hit without the flag bit; other actors need it.
            if (npc->GetType() != npc_type_sceneobj && (flags & kHitsActors) == 0) continue;
            if (!CheckCanDamage(idx)) continue;
            if (launcher != nullptr ? !launcher->IsAttackTarget(idx, filter) : !CanNoLancherAtk(idx, filter))
                continue;
            if (!nearest) {
                CollideNpc(idx, source, subs, follower);
                if (!counted()) {
                    done = true;
                    break;
                }
                continue;
            }
            const int64_t d =
                Sq(int64_t(p.x) - m_Pos.x) + Sq(int64_t(p.y) - m_Pos.y) + Sq(int64_t(p.z) - m_Pos.z);
            // Strictly closer, so on a tie the actor met first stays.
            if (best < 0 || d < bestD) {
                best = idx;
                bestD = d;
            }
        }
        // CollideNpc does nothing for a dead actor, so the test here keeps such a miss from using
        // up a hit.
        if (!done && nearest && best >= 0 && SLiveNpc(best) != nullptr) {
            CollideNpc(best, source, subs, follower);
            done = !counted();
        }
        if (done || (flags & kCollideMissles) == 0) continue;
        const int64_t reachSq = Sq(r) + Sq(GetRadius());
        zone->RestartIterMissle();
        while (SMissle* m = zone->IterMissle()) {
            // Missiles of the same launcher ignore each other. Those without a launcher share the
            // index -1 and so ignore each other too.
            if (m == this || m->IsVanished() || !m->CanBeCollide() || m->m_Launcher == m_Launcher) continue;
            const SLogicVectorBase& p = m->GetPos();
            if (sweeping ? !ChkInCollisionXY(m_Pos, heading, moveSq, p, reachSq)
                         : Sq(int64_t(p.x) - m_Pos.x) + Sq(int64_t(p.y) - m_Pos.y) > reachSq)
                continue;
            // The other missile runs its own collision; for this one it is just a counted hit,
            // with no damage or sub-skill.
            m->DoCollision();
            if (!counted()) {
                done = true;
                break;
            }
        }
    }
    if (temp != nullptr) SSkillMgr::DestorySkill(temp);
    return hits;
}

void SMissle::CollideNpc(int32_t npc, SSkill* source, SSkill* const subs[2], SSkill* follower) {
    if (SLiveNpc(npc) == nullptr) return;
    // Without a launcher the victim stands in as its own attacker.
    const int32_t attacker = m_Launcher >= 0 ? m_Launcher : npc;
    if (SLiveNpc(attacker) != nullptr && source != nullptr && Tpl(missle_skilldamage_enable) != 0)
        source->Damage(attacker, npc, m_Pos, m_Heading, m_PoolIdx);
    // Cast time 0 means on hit. CastSubSkillsAt serves whichever cast time its caller names.
    if (subs[0] != nullptr && Tpl(missle_subskill_casttime) == 0) CastSubSkill(subs[0], npc);
    if (subs[1] != nullptr && Tpl(missle_subskill_casttime_ex) == 0) CastSubSkill(subs[1], npc);
    if (follower != nullptr) CastSubSkill(follower, npc);
    if ((Tpl(missle_mcolide_flag) & kTellsPassiveCollide) != 0)
        if (SNpc* victim = SLiveNpc(npc)) victim->OnPassiveCollide();
    PushNpcInDamageStack(npc);
}

void SMissle::CastSubSkill(SSkill* skill, int32_t target) {
    if (skill == nullptr) return;
    // The caster falls back from launcher to target to the map's director.
    int32_t caster = m_Launcher >= 0 ? m_Launcher : target;
    if (caster < 0)
        if (const SMap* map = GetMap(); map != nullptr && map->GetDirector() != nullptr)
            caster = map->GetDirector()->GetIndex();
    const SNpc* victim = SLiveNpc(target);
    m_CastPos = m_Pos;
    m_CastDir = m_Heading;
    if (victim != nullptr) {
        const SLogicVectorBase& t = victim->GetPos();
        const int32_t dx = t.x - m_Pos.x;
        const int32_t dy = t.y - m_Pos.y;
        int32_t dir = g_MathUtility.RotByZAxis(dx, dy);
        // This close, the direction to the victim is unsteady, so it is turned halfway toward the
        // heading. Heading 1000 and direction 60000 differ by -59000, wrapped to 6536; half of
        // that gives 63268, midway across the zero point.
        if (std::abs(dx) < kNearDiff && std::abs(dy) < kNearDiff) {
            int32_t diff = m_Heading - dir;
            if (diff > 32768) diff -= 65536;
            if (diff < -32768) diff += 65536;
            dir = (dir + diff / 2 + 65536) % 65536;
        }
        m_CastPos = t;
        m_CastDir = dir;
    }
    // The cast position and direction are already stored by now, so they change even when no live
    // caster is found.
    if (SLiveNpc(caster) == nullptr) return;
    // The second argument selects the form: -2 is followed by a direction, -1 by a target index,
    // and otherwise a position is passed. A skill that needs a target but has no live victim is
    // cast at the missile's position.
    if (skill->NeedDir())
        skill->Cast(caster, -2, m_Heading, 0, m_PoolIdx, -1, 0, -1);
    else if (skill->NeedTarget() && victim != nullptr)
        skill->Cast(caster, -1, target, 0, m_PoolIdx, -1, 0, -1);
    else {
        const SLogicVectorBase& at = victim != nullptr ? victim->GetPos() : m_Pos;
        skill->Cast(caster, at.x, at.y, at.z, m_PoolIdx, -1, 0, -1);
    }
}

void SMissle::CastSubSkillsAt(int32_t castTime, int32_t target) {
    const SMissleAttrQueryer row(m_TemplateId);
    if (!row.IsValid()) return;
    const int pairs[2][2] = {{missle_subskill_id, missle_subskill_casttime},
                             {missle_subskill_id_ex, missle_subskill_casttime_ex}};
    for (const auto& p : pairs) {
        const int32_t id = row.GetInt(p[0]);
        if (!ValidSubSkillId(id) || row.GetInt(p[1]) != castTime) continue;
        // This owner only serves to find the skill; CastSubSkill picks the caster itself. If the
        // launcher check fails, the map's director is asked, and without one the describing skill
        // is used.
        SNpc* owner = ChkLauncher() ? Launcher() : nullptr;
        if (owner == nullptr)
            if (const SMap* map = GetMap()) owner = map->GetDirector();
        CastSubSkill(FindSkill(owner, uint32_t(id)), target);
    }
}
