// The placement of an actor in its map: its world position.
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
