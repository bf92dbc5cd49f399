// The honors of a hit: notable moments marked on the damage group being filled or applied and
// reported to the instance facet of the player who earned them.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "skill/zor_damagehelper.h"
#include "skill/zor_skill.h"

namespace {

// Passed as the exclusive set by MarkHurtHonor: once one of these three is on the current group,
// the other two neither mark nor report.
constexpr int kHurtHonors = kSkillHonorMinistun | kSkillHonorSky | kSkillHonorLand;

// The player who earns the actor's honors: its own for a body, its owner's for a pet of a
// player; null for anyone else.
SPlayer* HonorPlayer(const SNpc* actor) {
    if (actor == nullptr || !actor->IsGamerType()) return nullptr;
    if (SPlayer* player = actor->GetPlayer()) return player;
    // The owner is followed one step only: an owner that is itself no player body gives null.
    const SNpc* owner = actor->GetOwner();
    return owner != nullptr ? owner->GetPlayer() : nullptr;
}

bool InInstance(const SPlayer& player) {
    const SMap* map = player.GetMap();
    return map != nullptr && map->IsGamingInstance();
}

// Asks the actor's own map, while InInstance asks the player's. For a pet the player is its owner,
// so the two can look at different maps.
bool MapInInstance(const SNpc& actor) {
    const SMap* map = actor.GetMap();
    return map != nullptr && map->IsGamingInstance();
}

// Marks bit on the group being filled unless one of the exclusive bits is already marked; false
// when nothing was marked.
bool MarkOnce(SDamageHelper& helper, int bit, int exclusive) {
    // The bit itself is not tested here: a repeat is refused only if the caller includes it in
    // exclusive.
    if ((helper.GetCurGroupHonor() & exclusive) != 0) return false;
    helper.MarkCurGroupHonor(bit);
    return true;
}

// The same on the group being applied, where the kill honors of a hit belong.
bool MarkAppliedOnce(SDamageHelper& helper, int bit) {
    // Here the bit excludes only itself, so different kill honors can stand together on one
    // applied group.
    if ((helper.GetApplyGroupHonor() & bit) != 0) return false;
    helper.MarkApplyGroupHonor(bit);
    return true;
}

}  // namespace

// An index without a valid body ends as null, which the handlers below take as nothing to do.
SPlayer* SSkill::GetHonorPlayer(int actorIndex) {
    return HonorPlayer(SSkillValidNpc(actorIndex));
}

void SSkill::MarkHurtHonor(int casterIndex, SDamageHelper* helper, int bit) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    // The mark comes before the map test: outside an instance the group still carries the honor
    // and only the facet call is left out.
    if (MarkOnce(*helper, bit, kHurtHonors) && InInstance(*player)) player->GetInstanceAgent().OnHurtAtk();
}

void SSkill::OnHonorMinistun(int casterIndex, SDamageHelper* helper) {
    MarkHurtHonor(casterIndex, helper, kSkillHonorMinistun);
}

void SSkill::OnHonorSky(int casterIndex, SDamageHelper* helper) {
    MarkHurtHonor(casterIndex, helper, kSkillHonorSky);
}

void SSkill::OnHonorLand(int casterIndex, SDamageHelper* helper) {
    MarkHurtHonor(casterIndex, helper, kSkillHonorLand);
}

void SSkill::OnHonorRecover(int casterIndex, SDamageHelper* helper, int ratio) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    // Marked without a MarkOnce test, so a repeated recovery on the same group still reports its
    // own ratio.
    helper->MarkCurGroupHonor(kSkillHonorRecover);
    if (InInstance(*player)) player->GetInstanceAgent().OnHel(ratio);
}

void SSkill::OnHonorBreak(int casterIndex, int targetIndex, SDamageHelper* helper, SDamageRecord* record) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr || record == nullptr) return;
    // Taken from the earning player's map and used for both reports below; the target player's map
    // is not asked.
    const bool inInstance = InInstance(*player);
    if (MarkOnce(*helper, kSkillHonorBreak, kSkillHonorFinalKill) && inInstance)
        player->GetInstanceAgent().OnBreak();
    const SNpc* target = SSkillValidNpc(targetIndex);
    if (target == nullptr || !target->IsGamerType()) return;
    // The record is marked even when MarkOnce refused the honor or the target has no player behind
    // it; only the facet call needs that player.
    record->hitMarks |= kSkillRecordBreak;
    SPlayer* targetPlayer = HonorPlayer(target);
    if (targetPlayer != nullptr && inInstance) targetPlayer->GetInstanceAgent().OnBreaked();
}

void SSkill::OnHonorExplode(int casterIndex, SDamageHelper* helper, bool harming) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    const int bit = harming ? kSkillHonorExplodeHarm : kSkillHonorExplodeHeal;
    // Both bits are in the exclusive set: after a harming explosion, a healing one on the same
    // group neither marks nor reports.
    if (MarkOnce(*helper, bit, kSkillHonorExplodeHarm | kSkillHonorExplodeHeal) &&
        MapInInstance(*SSkillValidNpc(casterIndex)))
        player->GetInstanceAgent().OnExplode();
}

// Credits the side that was hit. No damage group is involved, so nothing holds back a repeat: each
// call with a record and a player marks, and reports inside an instance.
void SSkill::OnHonorKeep(int targetIndex, SDamageRecord* record) {
    SPlayer* player = GetHonorPlayer(targetIndex);
    if (record == nullptr || player == nullptr) return;
    record->hitMarks |= kSkillRecordKeep;
    if (InInstance(*player)) player->GetInstanceAgent().OnProtKeep();
}

void SSkill::OnHonorFinalKill(int casterIndex, SDamageHelper* helper) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    if (MarkAppliedOnce(*helper, kSkillHonorFinalKill) && MapInInstance(*SSkillValidNpc(casterIndex)))
        player->GetInstanceAgent().OnFinalKill();
}

void SSkill::OnHonorMultikill(int casterIndex, SDamageHelper* helper, int kills) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    // The mark lets one report through per applied group, so the player's facet gets the kills of
    // the first call and later numbers are dropped.
    if (MarkAppliedOnce(*helper, kSkillHonorMultikill) && InInstance(*player))
        player->GetInstanceAgent().OnMultiKill(kills);
}

void SSkill::OnHonorImekill(int casterIndex, SDamageHelper* helper) {
    SPlayer* player = GetHonorPlayer(casterIndex);
    if (helper == nullptr || player == nullptr) return;
    if (MarkAppliedOnce(*helper, kSkillHonorImekill) && MapInInstance(*SSkillValidNpc(casterIndex)))
        player->GetInstanceAgent().OnImeKill();
}

void SSkill::OnHonorRollback(int actorIndex) {
    const SNpc* actor = SSkillValidNpc(actorIndex);
    if (actor == nullptr) return;
    SPlayer* player = HonorPlayer(actor);
    if (player == nullptr) return;
    if (InInstance(*player)) player->GetInstanceAgent().OnRolback();
    // The caller hands over no helper, so a local one carries the honor. The mark has to fall
    // between begin and end, since it goes on the group being filled, and the sync follows once
    // the group is closed. This part also runs outside an instance.
    SDamageHelper helper;
    helper.BeginDamageGroup(-1);
    helper.MarkCurGroupHonor(kSkillHonorRollback);
    helper.EndDamageGroup();
    helper.SyncHonor(actorIndex, 0, m_Id);
}
