// A tower layer raised as the tower raid raises it: 13 spawn groups of 20 wolves, each placed by
// SNpcSet::SchedulCreateNpcUseTemplate in formation at its revive point "SGD<g>" after its
// group of 20 rows in the map's spawn template (the lord's row found, the members' offsets
// rotated into the layer and placed on the ground), against SNpcSet::CreateNpcAtPos creating
// the same 260 actors at the same points, worked out beforehand (goal at most 1.5x). Both count
// the actors made; the tables and the world core run in a private copy of the sample settings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "bench_spawnmap.h"
#include "map/tests/zor_maptabletest.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapspawncfg.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr uint32_t kTemplate = 6;
constexpr uint32_t kWolf = 11;
constexpr int kGroups = 13;
constexpr int kPerGroup = 20;

// Group g's point: a grid over the map.
SLogicVectorBase GroupPoint(int g) {
    return {3000 + (g % 5) * 6000, 3000 + (g / 5) * 6000, 0};
}

// Row k of a group's formation, relative to its lord at (1000, 1000): rings of 8 round it.
SLogicVectorBase RowOffset(int k) {
    return {k == 0 ? 0 : (k % 8 - 4) * 150, k == 0 ? 0 : (k / 8 + 1) * 150 * (k % 2 ? 1 : -1), 0};
}

std::string ReviveTable() {
    std::string text = maptest::TableHead(SMapReviveCfgCreator().GetDecleration());
    for (int g = 0; g < kGroups; ++g) {
        const SLogicVectorBase p = GroupPoint(g);
        text += std::to_string(g + 1) + "\t" + std::to_string(p.x) + "\t" + std::to_string(p.y) +
                "\t0\t0\t0\t0\tSGD" + std::to_string(g + 1) + "\r\n";
    }
    return text;
}

std::string SpawnTable() {
    std::string text = maptest::TableHead(SMapSpawnCfgCreator().GetDecleration());
    int id = 0;
    for (int g = 0; g < kGroups; ++g) {
        for (int k = 0; k < kPerGroup; ++k) {
            const SLogicVectorBase o = RowOffset(k);
            char row[256];
            std::snprintf(row, sizeof row,
                          "%d\t0\t%u\t10\t%d\t%d\t0\t0\t0\t0\t0\t1\t-1\t-1\t0\tf%"
                          "d\t1\t0\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\r\n",
                          ++id, k == 0 ? kWolf : kWolf + 2, 1000 + o.x, 1000 + o.y, g + 1);
            text += row;
        }
    }
    return text;
}

// The sample settings with the layer's tables, one map of template 6 and the actor whose map
// the layer is raised on.
class SBenchWorld : public SBenchSpawnMap {
public:
    SBenchWorld()
        : SBenchSpawnMap("tower_bench", kTemplate, [] {
              zortest::WriteFile("./settings/map/revive/6.txt", ReviveTable());
              zortest::WriteFile("./settings/map/spawn/6.txt", SpawnTable());
              g_MathUtility.Init(65535, 65536, 65536);
          }) {
        m_Director = Ready() ? SGetNpcSet()->Create(kWolf, 10, 0, {500, 500, 0}, 0, 0, 0, 1, nullptr, 0, 0,
                                                    nullptr, "", 0, 0, 0, -1)
                             : -1;
    }
    bool HasDirector() const { return m_Director >= 0; }
    SNpc* Director() const { return g_NpcStore.GetNpc(m_Director); }
    // Destroys the layer's actors, keeping the director; the number destroyed.
    int64_t ClearLayer() { return Clear(m_Director); }

private:
    int32_t m_Director = -1;
};

SBenchWorld& World() {
    static SBenchWorld* world = new SBenchWorld;
    if (!world->Ready() || !world->HasDirector()) std::abort();
    return *world;
}

void BM_TowerLayerFormations(benchmark::State& state) {
    SBenchWorld& w = World();
    SNpcSet* set = SGetNpcSet();
    const SMapReviveCfg* revives = SGetMapReviveCfg(kTemplate);
    std::vector<uint32_t> points;
    char name[16];
    for (int g = 1; g <= kGroups; ++g) {
        std::snprintf(name, sizeof name, "SGD%d", g);
        points.push_back(revives->FindRevivePos(name));
    }
    int64_t created = 0;
    for (auto _ : state) {
        for (int g = 1; g <= kGroups; ++g) {
            const std::string group = "f" + std::to_string(g), number = std::to_string(g);
            set->SchedulCreateNpcUseTemplate(w.Director(), kWolf, 10, points[size_t(g - 1)], nullptr,
                                             number.c_str(), nullptr, 0, kPerGroup, int32_t(kTemplate),
                                             group.c_str(), int32_t(kWolf), 0, 0);
        }
        state.PauseTiming();
        created += w.ClearLayer();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(created);
}

// The same actors at the same points: the formation's places (no spread, the layer's direction
// 0 as the lord's), made one by one.
void BM_CreateNpcAtPos(benchmark::State& state) {
    SBenchWorld& w = World();
    SNpcSet* set = SGetNpcSet();
    std::vector<SLogicVectorBase> at;
    for (int g = 0; g < kGroups; ++g)
        for (int k = 0; k < kPerGroup; ++k) {
            const SLogicVectorBase p = GroupPoint(g), o = RowOffset(k);
            at.push_back({p.x + o.x, p.y + o.y, 0});
        }
    int64_t created = 0;
    for (auto _ : state) {
        for (const SLogicVectorBase& p : at)
            benchmark::DoNotOptimize(set->CreateNpcAtPos(w.Director(), kWolf, 10, p.x, p.y, p.z));
        state.PauseTiming();
        created += w.ClearLayer();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(created);
}

BENCHMARK(BM_TowerLayerFormations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateNpcAtPos)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_TowerLayerFormations", "BM_CreateNpcAtPos"}});
}
