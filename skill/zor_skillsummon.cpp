// The actor a skill's hit summons: from the hit key's summon (its own id 228 keeps the skill's)
// or the skill's, placed by the key's offset or at the cast radius, fitted to the map, made the
// caster's follower and, with the key's catch flag, held by the caster.
#include <cstdint>

#include "actor/zor_npc.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "npc/zor_motiondata.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillhitkey.h"

namespace {

using namespace skillhit;

// Mode 14 of a flight: take the reached x, y and z.
constexpr uint32_t kFitPos = 14;
// The actor template's special flag that makes a summon free of its summoner.
constexpr int32_t kSpecialUnmanaged = 1 << 13;
constexpr uint32_t kSummonCreatureFlags = 2;

}  // namespace

int SSkill::CastSummonSkill(int casterIndex, const SLogicVectorBase& position, int direction, int hitIndex) {
    SNpc* caster = SSkillValidNpc(casterIndex);
    if (!Row().IsValid() || caster == nullptr || caster->GetMap() == nullptr) return 0;
    uint32_t tmpl = GetSummonId();
    int level = Int(skill_attr_summon_lv);
    SLogicVector at(position);
    const SMotionSkillDmgKeyFrame* key = GetDmgData(*caster, hitIndex);
    if (key != nullptr) {
        at = SLogicVector(OffsetByCaster(*key, *caster, position));
        if (key->GetI32(kSummonId) != kOwnSummon) {
            tmpl = uint32_t(key->GetI32(kSummonId));
            level = key->GetI32(kSummonLevel);
        }
    } else {
        at.ExtendByAngle(direction, GetCastRadius());
    }
    if (level < 1 || int32_t(tmpl) < 1) return 0;
    SMap* map = caster->GetMap();
    SLogicVectorBase fitted = at;
    if (map->GetGeometry().HasNavigation())
        map->GetGeometry().FlyTo(position, at, kFitPos, &fitted, nullptr, nullptr, 0,
                                 map->GetBarrierChkFlag(), nullptr, nullptr);
    const SNpcTemplateQueryer actorTemplate(tmpl);
    if (!actorTemplate.IsValid()) return 0;
    const int32_t follow = (actorTemplate.GetInt(kNpcTaSpecialFlag) & kSpecialUnmanaged) != 0 ? 0 : 1;
    const int32_t index =
        caster->SummonFollower(tmpl, level, fitted, follow, uint32_t(Int(skill_attr_summon_lifetime)),
                               kSummonCreatureFlags, 0, 0, -1);
    SNpc* summoned = SSkillValidNpc(index);
    if (summoned == nullptr) return index;
    summoned->SetDir(uint32_t(direction));
    summoned->GetSkillList().ChgAllEnance(int(GetSummonEnhance()));
    summoned->GetAction().SetReviveWaitTime(0);
    summoned->ForceSyncAround();
    if (key != nullptr && skillhit::HasFlag(*key, kFlagCatchSummon)) {
        const int caughtAct = int(key->GetI32(kCatchedAct));
        summoned->ForceCatched(caster, caughtAct, 0);
        if (summoned->GetCatcher() == caster)
            caster->OnCatchSucess(index);
        else
            caster->OnCatchFailed();
    }
    return index;
}
