// The actor set's choice of a free place for a new actor on a map.
#include "actor/zor_npcset.h"
#include "map/zor_map.h"

bool SNpcSet::FindBestPlaceToPut(uint32_t, int32_t mapIndex, const SLogicVectorBase& base,
                                 const SLogicVectorBase& pos, SLogicVectorBase& out) const {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || !map->IsValid()) return false;
    for (const SLogicVectorBase& at : {pos, base}) {
        int32_t zone = -1;
        if (!map->MapCoordToZoneIdx(at, zone)) continue;
        if (!map->GetGeometry().HasNavigation()) {
            out = at;
            return true;
        }
        SLogicVectorBase ground;
        if (map->ChkBarrier(at, ground, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 0) {
            out = ground;
            return true;
        }
    }
    return false;
}
