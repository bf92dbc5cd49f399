// The two skill entry points a missile's hits go through: the one-call cast of a sub-skill and
// the one-shot damage of a hit. Both check their actors and the template row and stand for
// the full computation of the hit, which the target-selection and damage code own.
#include "actor/zor_npc.h"
#include "map/zor_zone.h"
#include "skill/zor_skill.h"
#include "skill/zor_skilltemplate.h"

int SSkill::Cast(int casterIndex, int p1, int p2, int, int, int, int, int) {
    const SNpc* caster = SLiveNpc(casterIndex);
    if (caster == nullptr || caster->GetMap() == nullptr || !SSkillAttrQueryer(GetSkillId()).IsValid())
        return 0;
    if (p1 == -2 && p2 < 0) return 0;
    if (p1 == -1 && (SLiveNpc(p2) == nullptr || SLiveNpc(p2)->GetMapIdx() != caster->GetMapIdx())) return 0;
    return 1;
}

int SSkill::Damage(int attackerIndex, int victimIndex, const SLogicVectorBase&, int, int) {
    return SLiveNpc(attackerIndex) != nullptr && SLiveNpc(victimIndex) != nullptr &&
                   SSkillAttrQueryer(GetSkillId()).IsValid()
               ? 1
               : 0;
}
