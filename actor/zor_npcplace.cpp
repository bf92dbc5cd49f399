// The placement of an actor in its map: its world position, jumps within the map, the fight
// state and the ministun line.
#include <algorithm>

#include "actor/zor_npc.h"
#include "map/zor_map.h"

SWorldPos SNpc::GetWorldPos() const {
    SWorldPos pos;
    const SMap* map = GetMap();
    if (map == nullptr) return pos;
    pos.mapTemplateId = map->GetTemplateId();
    pos.instanceId = map->GetInstanceId();
    pos.x = m_Pos.x;
    pos.y = m_Pos.y;
    pos.z = m_Pos.z;
    return pos;
}

bool SNpc::TransTo(const SLogicVectorBase& pos, int32_t, int32_t) {
    SMap* map = GetMap();
    int32_t zone = -1;
    if (map == nullptr || !map->MapCoordToZoneIdx(pos, zone)) return false;
    if (zone != m_ZoneIdx) {
        map->RemoveNpc(m_Index, m_ZoneIdx);
        map->AddNpc(m_Index, pos, zone);
        if (IsPlayerBody()) {
            map->RemovePlayer(m_OwnPlayerIdx, m_ZoneIdx);
            map->AddPlayer(m_OwnPlayerIdx, pos, zone);
        }
        m_ZoneIdx = zone;
    }
    m_Pos = pos;
    m_PosChanged = 1;
    return true;
}

void SNpc::SetFightState(int32_t on, int32_t) {
    SetBroadcastFlag(kNpcStateFight, on != 0);
}

void SNpc::ModMinistunLV(int32_t delta) {
    const int32_t limit = GetCompoundAttr(8, compound_current_idx);
    int64_t value = int64_t{m_Ministun[0]} + delta;
    value = std::max<int64_t>(value, 0);
    if (limit > 0) value = std::min<int64_t>(value, limit);
    m_Ministun[0] = int32_t(value);
}

void SNpc::SetMinistunLinePercent(int32_t percent) {
    const int32_t limit = GetCompoundAttr(8, compound_current_idx);
    if (limit > 0) m_Ministun[0] = int32_t(int64_t{limit} * std::clamp(percent, 0, 100) / 100);
}
