// The map's services to actors and scripts: spawn groups, actor look-ups and flag trackers.
#include <algorithm>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "map/zor_mapflagtracker.h"

int SMap::CanSpawn() const {
    return !IsGamingInstance() || m_GameState != 2 ? 1 : 0;
}

int SMap::CalcSpawnCnt(const char* group, uint32_t excludeSceneObjects) const {
    if (group == nullptr || group[0] == '\0') return 0;
    int count = 0;
    for (int32_t z = 0; z < m_CurTotalZone; ++z)
        count += m_Zones[z]->CalcSpawnCnt(group, excludeSceneObjects);
    return count;
}

void SMap::FetchSpawns(const char* group, std::vector<int32_t>& out) const {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) m_Zones[z]->FetchSpawns(group, out);
}

void SMap::DecSpawnByP(const char* group, int32_t percent) {
    if (percent < 0) return;
    std::vector<int32_t> actors;
    FetchSpawns(group, actors);
    const size_t kills = actors.size() * size_t(std::min(percent, 100)) / 100;
    for (size_t i = 0; i < kills; ++i) {
        if (SNpc* npc = SLiveNpc(actors[i])) npc->KillSelf(nullptr);
    }
}

SNpc* SMap::FindNpcBySpawnId(uint32_t id) {
    RestartIterNpc();
    for (SNpc* npc = IterNpc(""); npc != nullptr; npc = IterNpc("")) {
        if (uint32_t(npc->GetUnaryAttr(npc_unary_spawnid) + 1) == id) return npc;
    }
    return nullptr;
}

SNpc* SMap::FindNpcByTemplateId(uint32_t templateId, const char* name) const {
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        if (SNpc* npc = SLiveNpc(m_Zones[z]->FindNpcByTemplateID(templateId, name != nullptr ? name : "")))
            return npc;
    }
    return nullptr;
}

SMapFlagTracker* SMap::CreateFlag() {
    SMapFlagTrackerPool& pool = SGetMapFlagTrackerPool();
    SMapFlagTracker* tracker = pool.Take();
    if (tracker == nullptr) return nullptr;
    m_FlagIdGen = m_FlagIdGen == UINT32_MAX ? 1 : m_FlagIdGen + 1;
    if (m_Flags.count(m_FlagIdGen) != 0) {
        pool.Give(tracker);
        return nullptr;
    }
    tracker->Reinit(m_Index, m_FlagIdGen);
    m_Flags[m_FlagIdGen] = tracker;
    return tracker;
}

void SMap::DestroyFlag(SMapFlagTracker* tracker) {
    if (tracker == nullptr) return;
    m_Flags.erase(tracker->GetFlagId());
    tracker->Unit();
    SGetMapFlagTrackerPool().Give(tracker);
}

void SMap::SyncFlagsTo(int32_t playerIndex) const {
    for (const auto& [id, tracker] : m_Flags) tracker->Sync(playerIndex);
}

void SMap::ActiveFlags() {
    for (const auto& [id, tracker] : m_Flags) tracker->Active();
}

void SMap::DestroyAllFlags() {
    while (!m_Flags.empty()) DestroyFlag(m_Flags.begin()->second);
}
