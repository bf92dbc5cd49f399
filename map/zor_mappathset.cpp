/*
 * Turns the point numbers of a path into positions and directions through the revive table of the
 * path's map. The path row holds only revive row ids: PointRevive checks the point and finds the
 * table, then GetPointPos and GetPointDir read from it. FindNearestPointIdx runs GetPointPos over
 * the used points.
 */
#include "map/zor_mappathset.h"

#include <climits>

#include "map/zor_maprevivecfg.h"

SMapPathSetCreator SMapPathSet::m_Creator("./settings/map/pathset.txt");

SMapPathSetQueryer::SMapPathSetQueryer(uint32_t pathId) : SMapPathSetQueryer(SGetMapPathSet(), pathId) {}

SMapPathSetQueryer::SMapPathSetQueryer(const SMapPathSet* set, uint32_t pathId) {
    // Id 0 is refused first, as pathId - 1 would wrap around.
    if (set != nullptr && pathId >= 1) set->GetRowQueryer(*this, int(pathId - 1));
}

uint32_t SMapPathSetQueryer::PointRevive(int32_t k, const SMapReviveCfg*& table) const {
    table = nullptr;
    if (!IsValid() || k < 0 || k >= GetInt(path_point_num) || k >= SMapPathSet::kMaxPoints) return 0;
    const int32_t mapId = GetInt(path_map_id);
    table = mapId > 0 ? SGetMapReviveCfg(uint32_t(mapId)) : nullptr;
    const int32_t revive = GetInt(path_pointid_0 + SMapPathSet::kPointCols * k);
    // Revive ids start at 1, which leaves 0 free to mean failure; table may be set even then.
    if (table == nullptr || revive < 1 || revive > table->GetRowNum()) return 0;
    return uint32_t(revive);
}

bool SMapPathSetQueryer::GetPointPos(int32_t k, SLogicVectorBase& out) const {
    out = SLogicVectorBase{0, 0, 0};
    const SMapReviveCfg* table = nullptr;
    const uint32_t revive = PointRevive(k, table);
    return revive != 0 && table->GetPos(revive, out);
}

int32_t SMapPathSetQueryer::GetPointDir(int32_t k) const {
    const SMapReviveCfg* table = nullptr;
    const uint32_t revive = PointRevive(k, table);
    return revive != 0 ? table->GetDir(revive) : 0;
}

int32_t SMapPathSetQueryer::FindNearestPointIdx(const SLogicVectorBase& pos) const {
    if (!IsValid() || GetInt(path_point_num) < 1) return -1;
    // Starting at INT_MAX means a point more than 46340 units away is never chosen.
    int64_t best = INT_MAX;
    int32_t result = -1;
    for (int32_t k = 0; k < GetInt(path_point_num) && k < SMapPathSet::kMaxPoints; ++k) {
        SLogicVectorBase at;
        if (!GetPointPos(k, at) || at.x < 0 || at.y < 0 || at.z < 0) continue;
        const int64_t dx = int32_t(uint32_t(at.x) - uint32_t(pos.x));
        const int64_t dy = int32_t(uint32_t(at.y) - uint32_t(pos.y));
        const int64_t dz = int32_t(uint32_t(at.z) - uint32_t(pos.z));
        const int64_t d = dx * dx + dy * dy + dz * dz;
        // The strict comparison keeps the lowest index among equally near points.
        if (d < best) {
            best = d;
            result = k;
        }
    }
    return result;
}
