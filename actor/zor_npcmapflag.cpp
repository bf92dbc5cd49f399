// The actor's flag on its map: a tracker of the map's flag trackers, found by id, so that a
// map released before the actor leaves no tracker behind in the actor.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapflagtracker.h"

void SNpc::BindMapFlag(uint32_t image) {
    SMap* map = GetMap();
    if (map == nullptr) return;
    SMapFlagTracker* tracker = map->FindFlag(m_MapFlagId);
    if (tracker == nullptr) {
        tracker = map->CreateFlag();
        if (tracker == nullptr) return;
        m_MapFlagId = tracker->GetFlagId();
        tracker->UpdatePos(m_Pos);
    }
    tracker->UpdateImage(image);
}

void SNpc::UnbindMapFlag() {
    const uint32_t id = m_MapFlagId;
    m_MapFlagId = 0;
    SMap* map = GetMap();
    if (id != 0 && map != nullptr) map->DestroyFlag(map->FindFlag(id));
}

void SNpc::MoveMapFlag() {
    SMap* map = GetMap();
    if (SMapFlagTracker* tracker = map != nullptr ? map->FindFlag(m_MapFlagId) : nullptr)
        tracker->UpdatePos(m_Pos);
}
