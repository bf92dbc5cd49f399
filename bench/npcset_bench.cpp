// Actor set: the 40 Hz pass over 10,000 registered actors (the walk of the id registry with
// the parity test, each actor of the pass's parity taking its 20 Hz step) against the same
// steps over a plain array of the actors' pool indices, the cheapest walk that could replace
// the registry. Each reports actors walked per second and its share of the 25 ms period of
// the pass ("budget_pct", the mean pass time as a percentage of 25 ms); the rounds alternate
// and the median and spread are printed beside the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "map/zor_map.h"

namespace {

constexpr int kActors = 10000;
constexpr double kBudgetSeconds = 0.025;

struct SWorld {
    SMap map;
    SNpcSet set;
    std::vector<int32_t> indices;
    uint32_t steps = 0;

    bool Init() {
        if (!g_ZoneStore.Init(1000) || map.InitArea(0, 1, 10 * kZoneEdge, 10 * kZoneEdge, -1, 0) == 0)
            return false;
        g_Maps.slots.assign(1, &map);
        if (!g_NpcStore.Init(1000)) return false;
        for (int i = 0; i < kActors; ++i) {
            uint32_t id = 0;
            const int32_t index = g_NpcStore.Require(false, id);
            if (index < 0) return false;
            g_NpcStore.GetNpc(index)->Init(index, id);
            const SLogicVectorBase pos{100 + (i % 100) * 400, 100 + (i / 100) * 400, 0};
            if (!set.Add(index, 0, pos)) return false;
            indices.push_back(index);
        }
        return true;
    }
};

SWorld& World() {
    static SWorld w;
    static const bool ok = w.Init();
    if (!ok) std::abort();
    return w;
}

template <class Pass>
void PassLoop(benchmark::State& state, Pass pass) {
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pass();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(state.iterations() * kActors);
    state.counters["budget_pct"] = 100.0 * seconds / double(state.iterations()) / kBudgetSeconds;
}

void BM_NpcSetPass40Hz(benchmark::State& state) {
    SWorld& w = World();
    PassLoop(state, [&] { w.set.TimeTrigger40FPS(); });
}
BENCHMARK(BM_NpcSetPass40Hz);

void BM_IndexArrayPass40Hz(benchmark::State& state) {
    SWorld& w = World();
    PassLoop(state, [&] {
        ++w.steps;
        for (int32_t index : w.indices) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            if (npc == nullptr || !npc->IsValid() || (npc->GetId() & 1) != (w.steps & 1)) continue;
            npc->TimeTrigger20FPS();
            benchmark::DoNotOptimize(npc->IsDestroyPending());
        }
    });
}
BENCHMARK(BM_IndexArrayPass40Hz);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_NpcSetPass40Hz", "BM_IndexArrayPass40Hz"}});
}
