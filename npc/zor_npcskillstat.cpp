/*
 * Screens casts by caster, map and kind, then counts the accepted ones on the calling core's
 * statistics module; a missing map or module drops the count silently.
 */
#include "npc/zor_npcskillstat.h"

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"

int32_t SSkillUseStatKind(int32_t pvp, int32_t mapType) {
    if (pvp == 0) return 1;
    return mapType == 2 || mapType == 3 || mapType == 6 ? 0 : kSkillStatNone;
}

void SCountSkillUse(const SNpc& caster, uint32_t skillId) {
    const SMap* map = caster.GetMap();
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (!caster.IsPlayerBody() || map == nullptr || stats == nullptr) return;
    const int32_t kind = SSkillUseStatKind(map->IsPVP(), map->GetMapType());
    // Map type 3 under PVP gives kind 0 and is counted with the level; type 1 gives kSkillStatNone
    // and is not.
    if (kind != kSkillStatNone) stats->SkillUseChg(skillId, kind, caster.GetLevel());
}

void SCountSkillAtk(const SNpc& caster, uint32_t skillId) {
    const SMap* map = caster.GetMap();
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (!caster.IsGamerType() || map == nullptr || stats == nullptr) return;
    stats->SkillAtkChg(skillId, SSkillAtkStatKind(map->IsPVP()));
}
