// Carrying out a computed hit: its summon and missiles, the caster's own statuses, each record on
// its target, the kill honors counted over the hit's victims, the missiles at its victims,
// catching the nearest caught-able victim, moving the damage helper to its next group, and
// attacks on missiles; Cast is the one-call form (compute, show, apply).
#include <cstdint>

#include "actor/zor_npc.h"
#include "npc/zor_motiondata.h"
#include "server/zor_logicrand.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_missleset.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillhitkey.h"
#include "skill/zor_skillmgr.h"

namespace {

using namespace skillhit;

// Kills in one hit above this count earn the multi-kill honor instead of the final kill.
constexpr int kFinalKillMax = 5;

// Null counts as off the map, so a result of SSkillValidNpc can be passed in unchecked.
bool OnCasterMap(const SNpc& caster, const SNpc* actor) {
    return actor != nullptr && actor->GetMapIdx() == caster.GetMapIdx();
}

}  // namespace

// Returns 1 once the hit has been carried out and 0 when it is refused before anything is
// computed. The value of p1 says how to read the rest: -1 makes p2 a target's index, which must be
// on the caster's map, and -2 makes p2 a direction, which must not be negative. Neither
// CanCastSkill nor Cost is called here, so this checks no cooldown and takes no payment.
int SSkill::Cast(int casterIndex, int p1, int p2, int p3, int missileIndex, int hitIndex, int castTime,
                 int pursuitDir) {
    const SNpc* caster = SSkillValidNpc(casterIndex);
    if (caster == nullptr || caster->GetMap() == nullptr || !Row().IsValid()) return 0;
    if (p1 == -2 && p2 < 0) return 0;
    if (p1 == -1 && !OnCasterMap(*caster, SSkillValidNpc(p2))) return 0;
    // Calc records into the group opened just before it, and the group is closed before it is
    // shown. SyncCurHit comes ahead of Apply, which changes the victims.
    SDamageHelper helper;
    helper.BeginDamageGroup(hitIndex);
    Calc(&helper, casterIndex, p1, p2, p3, 0, missileIndex, hitIndex, castTime);
    helper.EndDamageGroup();
    helper.SyncCurHit(casterIndex, this, missileIndex);
    Apply(&helper, casterIndex, p1, p2, p3, missileIndex, hitIndex, castTime, pursuitDir);
    return 1;
}

// Works on the helper's current group. The summon, the skill's own missiles and the caster's
// statuses come first; the steps after the record loop depend on what it collected: kills,
// attacked victims and the catch candidate.
void SSkill::Apply(SDamageHelper* helper, int casterIndex, int p1, int p2, int p3, int missileIndex,
                   int hitIndex, int castTime, int pursuitDir) {
    if (helper == nullptr) return;
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (!helper->IsCurGroupNeedApply() || caster == nullptr || caster->GetMap() == nullptr ||
        !Row().IsValid()) {
        // With nothing to carry out, the helper must still move on, or the next hit would find
        // this group current.
        helper->Apply();
        return;
    }
    // Copied before anything takes effect, so the summon and the closing attack on missiles share
    // one origin even if the caster moves meanwhile. A live carrier missile replaces both the
    // place and the heading.
    SLogicVectorBase position = caster->GetPos();
    int direction = int(caster->GetDir());
    if (const SMissle* carrier = SSkillLiveMissle(missileIndex)) {
        position = carrier->GetPos();
        direction = carrier->GetHeading();
    }
    // The hit key of the caster's act decides the catch; the skill's own values stand in when
    // there is no key.
    const SMotionSkillDmgKeyFrame* key = GetDmgData(*caster, hitIndex);
    const int catchEffect = key != nullptr ? int(key->GetI32(kCatchEffect)) : GetCatchEF();
    const int caughtAct = key != nullptr ? int(key->GetI32(kCatchedAct)) : GetCatchedActId();
    if (NeedTarget() && (p1 != -1 || !OnCasterMap(*caster, SSkillValidNpc(p2)))) return;
    const int scaled = ScaleCastTime(castTime);
    CastSummonSkill(casterIndex, position, direction, hitIndex);
    SMissleSet* missles = SGetMissleSet();
    // One seed serves the launches of this hit and goes out with each SyncMissleApply.
    const uint32_t seed = missles != nullptr ? missles->GenMissleSeed() : 0;
    if (CastMissle(kSkillLaunchOwn, seed, casterIndex, p1, p2, p3, missileIndex, hitIndex, scaled,
                   pursuitDir))
        SyncMissleApply(casterIndex, p1, p2, p3, missileIndex, hitIndex, scaled, pursuitDir, seed,
                        kSkillLaunchOwn);
    ApplyKeyStatus(*caster, *caster, key, hitIndex, 1);

    SSkillMgr* mgr = SGetSkillMgr();
    if (mgr != nullptr) mgr->BeginCalcAttacked();
    const int group = helper->GetApplyIdx();
    int kills = 0;
    bool instantKill = false;
    SNpc* candidate = nullptr;
    int64_t candidateDist2 = 0;
    // A caster who already holds someone catches nobody else.
    const bool wantsCatch = catchEffect == 1 && caster->GetCatched() == nullptr;
    // The attacked victims with the direction each was hit from, for the missiles at them.
    struct SAttacked {
        int victim;
        int hitDir;
    };
    // One entry per record, so this relies on a group holding at most kRecordNum records.
    SAttacked attacked[SDamageHelper::kRecordNum];
    int attackedNum = 0;
    for (int i = 0; i < helper->GetGroupRecordNum(group); ++i) {
        const SDamageRecord* r = helper->GetRecord(group, i);
        // The victim was recorded earlier and may have gone or changed maps since.
        if (!r->victim.IsValidInMap(caster->GetMapIdx())) continue;
        SNpc* victim = SSkillValidNpc(r->victim.GetIndex());
        // Both values must be read before ApplyTarget, which can take the life and turn the victim
        // dead.
        const bool wasDead = victim->IsDead();
        const int lifeBefore = victim->GetLife();
        ApplyTarget(*r, casterIndex, victim->GetIndex(), hitIndex);
        if (mgr != nullptr) mgr->AddAttacked(victim->GetIndex(), i);
        attacked[attackedNum++] = {victim->GetIndex(), r->hitDir};
        // Only the step from alive to dead counts, so a corpse hit again adds no kill.
        if (victim->IsHitContriable() != 0 && !wasDead && victim->IsDead()) {
            ++kills;
            // One record covered all the life that was left: 300 life against 450 damage counts,
            // 300 against 200 does not.
            if (lifeBefore <= r->lifeDamage) instantKill = true;
        }
        if (wantsCatch && victim->CanbeCatchedBy(caster)) {
            // The differences are widened to 64 bits because squares of large map distances would
            // overflow 32. On equal distances the earlier record keeps its place.
            const int64_t dx = int64_t(victim->GetPosX()) - caster->GetPosX();
            const int64_t dy = int64_t(victim->GetPosY()) - caster->GetPosY();
            const int64_t dz = int64_t(victim->GetPosZ()) - caster->GetPosZ();
            const int64_t d2 = dx * dx + dy * dy + dz * dz;
            if (candidate == nullptr || d2 < candidateDist2) candidate = victim, candidateDist2 = d2;
        }
    }
    if (kills > kFinalKillMax)
        OnHonorMultikill(casterIndex, helper, kills);
    else if (kills >= 1)
        OnHonorFinalKill(casterIndex, helper);
    // Independent of the kill count, so it can come on top of either honor above.
    if (instantKill) OnHonorImekill(casterIndex, helper);
    // A missile at a victim: its hit direction is the missile's heading.
    const auto launchAt = [&](int kind, const SAttacked& a) {
        // The shift packs the direction into the high half of p3 with pitch 0, the layout
        // FetchExtraDir unpacks when p1 is -1. Direction 16384 becomes 0x40000000.
        if (CastMissle(kind, seed, casterIndex, -1, a.victim, a.hitDir << 16, missileIndex, hitIndex,
                       castTime, a.hitDir))
            SyncMissleApply(casterIndex, -1, a.victim, a.hitDir << 16, missileIndex, hitIndex, castTime,
                            a.hitDir, seed, kind);
    };
    for (int i = 0; i < attackedNum; ++i) launchAt(kSkillLaunchEach, attacked[i]);
    // The guard keeps SLogicRand from being asked for a pick out of zero.
    if (attackedNum > 0) launchAt(kSkillLaunchRandom, attacked[SLogicRand(attackedNum)]);
    if (wantsCatch) {
        if (candidate != nullptr) {
            candidate->ForceCatched(caster, caughtAct, 0);
            // The catch can be refused, so its outcome is read back from the victim's catcher.
            if (candidate->GetCatcher() == caster)
                caster->OnCatchSucess(candidate->GetIndex());
            else
                caster->OnCatchFailed();
        } else {
            caster->OnCatchFailed();
        }
    }
    if (mgr != nullptr) mgr->EndCalcAttacked();
    // The honors are sent while this group is still the current one; Apply then moves on.
    helper->SyncHonor(casterIndex, 0, m_Id);
    helper->Apply();
    if (CanAtkMissle())
        AtkMultiMissle(casterIndex, caster->GetMapIdx(), caster->GetZoneIdx(), position, direction, hitIndex);
}

// Mode 1 reads the key's self columns, other modes its target columns. A hitIndex of -1 bypasses
// the key and uses the skill's own status lists through ApplyStatus.
void SSkill::ApplyKeyStatus(SNpc& caster, SNpc& target, const SMotionSkillDmgKeyFrame* key, int hitIndex,
                            int mode) {
    if (hitIndex == -1) {
        ApplyStatus(caster.GetIndex(), target.GetIndex(), mode);
        return;
    }
    if (key == nullptr) return;
    const bool self = mode == 1;
    int id = key->GetI32(self ? kSelfStatus : kTargetStatus);
    // On the target side 0 ends here, while on the self side the extra status below can still
    // replace it.
    if (!self && id == 0) return;
    if (id == kOwnStatus) {
        ApplyStatus(caster.GetIndex(), target.GetIndex(), mode);
        return;
    }
    int prob = key->GetU8(self ? kSelfStatusProb : kTargetStatusProb);
    const int extraId = self ? m_SelfStatusId : m_TargetStatusId;
    const int extraProb = self ? m_SelfStatusProb : m_TargetStatusProb;
    // For the extras -1 means none. The id replaces the key's, but the chance is added: a key with
    // status 120 at 30 percent and extras 500 and 20 gives status 500 at 50 percent.
    if (extraId != -1) id = extraId;
    if (extraProb != -1) prob += extraProb;
    if (id > 0 && SLogicRandPercent(prob)) caster.AddStatusTo(&target, uint32_t(id), 0, 0, -2, 0, 0);
}

void SSkill::ApplyTarget(const SDamageRecord& record, int casterIndex, int targetIndex, int hitIndex) {
    // A miss skips the damage and the pause alike.
    if (record.miss != 0 || !Row().IsValid()) return;
    SNpc* target = SSkillValidNpc(targetIndex);
    if (target == nullptr) return;
    // Immunity to damage holds back the damage alone; the pause below still happens.
    if (target->GetNoDamage() <= 0) ApplyDamage(record, casterIndex, targetIndex, hitIndex);
    // The pause falls on the caster, not on the victim.
    if (record.hurtType == damage_hurt_pause)
        if (SNpc* caster = SSkillValidNpc(casterIndex))
            caster->GetAction().Pause(uint32_t(record.hurtParam[0]));
}
