// SBenchSpawnMap: the world of the spawning benchmarks: a private copy of the sample settings
// (with the files a prepare step writes before anything loads), the tables built, a world core
// current on this thread with its actor set, and one map of a template over 8 x 8 zones without
// navigation. Clear destroys the actors on the map but one kept; the world undoes its work in
// reverse on destruction. Used on the benchmark program's main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "bench_sampleworld.h"
#include "map/zor_map.h"

class SBenchSpawnMap {
public:
    static constexpr int kZones = 8;

    SBenchSpawnMap(const std::string& name, uint32_t templateId, const std::function<void()>& prepare)
        : m_Base(name, prepare) {
        m_Ready = m_Base.Ready() && g_NpcStore.Init(16) && g_ZoneStore.Init(16) &&
                  m_Map.InitArea(0, templateId, kZones * kZoneEdge, kZones * kZoneEdge, 0, 0) == 1;
        g_Maps.slots.assign(1, &m_Map);
        m_Ready = m_Ready && SGetNpcSet() != nullptr;
    }
    ~SBenchSpawnMap() {
        Clear();
        m_Map.Unit();
        g_Maps.slots.clear();
        g_ZoneStore.Unit();
        g_NpcStore.Unit();
    }
    SBenchSpawnMap(const SBenchSpawnMap&) = delete;
    SBenchSpawnMap& operator=(const SBenchSpawnMap&) = delete;
    bool Ready() const { return m_Ready; }
    SMap& Map() { return m_Map; }
    // Destroys every actor on the map but the one at pool index keep; the number destroyed.
    int64_t Clear(int32_t keep = -1) {
        std::vector<int32_t> actors;
        for (int32_t z = 0; z < m_Map.GetTotalZone(); ++z)
            for (int32_t index : m_Map.GetZone(z)->GetNpcs())
                if (index != keep) actors.push_back(index);
        for (int32_t index : actors) SGetNpcSet()->Destroy(index);
        return int64_t(actors.size());
    }

private:
    SBenchSampleWorld m_Base;
    SMap m_Map;
    bool m_Ready = false;
};
