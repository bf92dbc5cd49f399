// The actor's hooks around a cast of its action machine: the begin hook that may refuse or
// substitute the skill and tells those who wait on the caster, and the end hook that enters
// the fight state (held open: it does not end by itself) and starts the skill's cooldowns, the
// player's pet cooldown for a pet skill; a body's views of its player's pet cooldown and talents.
#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "player/zor_player.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skilltemplate.h"

namespace {

constexpr int kAiTriggerNum = 6;
constexpr int32_t kUseNoFight1 = 2;
constexpr int32_t kUseNoFight2 = 15;
constexpr int32_t kCdOwnSkill = 0;
constexpr int32_t kCdPetSkill = 2;
constexpr int32_t kMsPerSecond = 1000;

SNpc* LivePlayerBody(int32_t index) {
    SNpc* npc = g_NpcStore.GetNpc(index);
    return npc != nullptr && npc->IsValid() && npc->IsPlayerBody() && npc->IsAlive() ? npc : nullptr;
}

}  // namespace

uint32_t SNpc::OnSkillBeginOut(int32_t target, uint32_t skillId) {
    const SSkillAttrQueryer row(skillId);
    if (!CanSkill() || !row.IsValid()) return 0;
    if (IsPlayerBody() && row.GetInt(skill_attr_act_style) == 0) {
        if (SPlayer* player = GetPlayer()) player->GetActionDelayer().OnEvent(kDelayedEventSkill, nullptr);
    } else if (!IsGamerType()) {
        SNpc* victim = LivePlayerBody(target);
        if (victim == nullptr) victim = LivePlayerBody(GetTargetIdx());
        if (victim == nullptr && m_SkillTarget.IsValid()) victim = LivePlayerBody(m_SkillTarget.GetIndex());
        if (victim != nullptr)
            for (int i = 0; i < kAiTriggerNum; ++i)
                victim->ModAiTriggerVal(i, row.GetInt(skill_attr_aitrigger_val_0 + i));
    }
    return m_StatusList.OnSkillOut(target, skillId);
}

int32_t SNpc::CanBeCDCreatureSkill() const {
    SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr;
    return player != nullptr && player->GetCreatureList().CanBeCoolDownSkill() ? 1 : 0;
}

int32_t SNpc::GetCurTalentP(uint32_t talent) const {
    SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr;
    return player != nullptr ? int32_t(player->GetTalent().GetCurTalentP(talent)) : 0;
}

void SNpc::OnSkillEndOut(uint32_t skillId) {
    const SSkillAttrQueryer row(skillId);
    if (!row.IsValid()) return;
    const int32_t use = row.GetInt(skill_attr_def_use_type);
    if (IsFightStateAutoChg() && use != kUseNoFight1 && use != kUseNoFight2) SetFightState(1, 1);
    if (m_AI.GetAIType() != 0) m_AI.OnUseSkill(m_SkillList.FindSkill(skillId));
    const int32_t cd = row.GetInt(skill_attr_usercd);
    if (cd == kCdPetSkill) {
        if (SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr)
            player->GetCreatureList().BeginCoolDownSkill(row.GetInt(skill_attr_cooldown) / kMsPerSecond);
        return;
    }
    if (cd != kCdOwnSkill) return;
    m_SkillList.CoolDown(skillId, -1);
    const int32_t extra = row.GetInt(skill_extra_cd_skill_id);
    if (extra != 0) m_SkillList.CoolDown(uint32_t(extra), -1);
}
