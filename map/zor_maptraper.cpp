/*
 * Tests a move against the trap table of the map's template, either at its end point or at samples
 * along its line. The first sample that hits decides, so the trap met earliest on the way wins.
 */
#include "map/zor_maptraper.h"

#include "map/zor_map.h"
#include "map/zor_maptrapcfg.h"
#include "runtime/zor_logicmath.h"

uint32_t SMapTraper::ChkTrap(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t sweep) const {
    const SMap* map = g_Maps.Get(m_MapIndex);
    const SMapTrapCfg* traps = map != nullptr ? SGetMapTrapCfg(map->GetTemplateId()) : nullptr;
    if (traps == nullptr) return 0;
    if (from.x < 0 || from.y < 0 || from.z < 0 || sweep == 0) return traps->FindTrap(to.x, to.y, to.z);
    const int64_t dx = int64_t(to.x) - from.x;
    const int64_t dy = int64_t(to.y) - from.y;
    const int64_t dz = int64_t(to.z) - from.z;
    const int32_t dist = g_MathUtility.Sqrt(dx * dx + dy * dy + dz * dz);
    if (dist <= kSweepStep) return traps->FindTrap(to.x, to.y, to.z);
    const SLogicVector dir{int32_t(dx), int32_t(dy), int32_t(dz)};
    // A move of 300 units tests 0, 100 and 200. Each sample is extended afresh from the start, so
    // rounding does not add up.
    for (int32_t k = 0; k < dist / kSweepStep; ++k) {
        SLogicVector p(from);
        p.Extend(dir, k * kSweepStep);
        if (const uint32_t trap = traps->FindTrap(p.x, p.y, p.z)) return trap;
    }
    return 0;
}
