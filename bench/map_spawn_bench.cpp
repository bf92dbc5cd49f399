// The map spawner and the reward draw against their baselines. A spawn pass over 300 rows of
// 10 wolves each (3,000 actors created, placed, turned and marked with their spawn record)
// against creating the same 3,000 actors at the same positions with SNpcSet::Create directly
// (goal at most 1.3x); and the twelve-slot draw of a reward table (weights of 12 rows summed,
// a uniform draw, a walk of the running sum) against std::discrete_distribution drawing over
// the same twelve weights, built once (goal at least 1x). The tables and the world core run in a
// private copy of the sample settings.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "bench_spawnmap.h"
#include "map/tests/zor_maptabletest.h"
#include "map/zor_instreward.h"
#include "map/zor_map.h"
#include "map/zor_mapspawncfg.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr uint32_t kTemplate = 3;
constexpr uint32_t kWolf = 11;
constexpr int kRows = 300;
constexpr int kPerRow = 10;

SLogicVectorBase RowPos(int row) {
    return {1000 + (row % 20) * 1500, 1000 + (row / 20) * 1500, 0};
}

std::string SpawnTable() {
    std::string text = maptest::TableHead(SMapSpawnCfgCreator().GetDecleration());
    for (int r = 0; r < kRows; ++r) {
        const SLogicVectorBase p = RowPos(r);
        char row[256];
        std::snprintf(row, sizeof row,
                      "%d\t0\t%u\t10\t%d\t%d\t0\t0\t0\t0\t400\t%d\t-1\t-1\t0\tpack%"
                      "d\t0\t1\t0\t0\t\t0\t0\t0\t0\t0\t0\t0\t0\r\n",
                      r + 1, kWolf, p.x, p.y, kPerRow, r % 7);
        text += row;
    }
    return text;
}

// The sample settings with the spawn table and one map of template 3.
class SBenchWorld : public SBenchSpawnMap {
public:
    SBenchWorld()
        : SBenchSpawnMap("spawn_bench", kTemplate, [] {
              zortest::WriteFile("./settings/map/spawn/3.txt", SpawnTable());
              g_MathUtility.Init(65535, 65536, 65536);
          }) {}
};

SBenchWorld& World() {
    static SBenchWorld* world = new SBenchWorld;
    if (!world->Ready()) std::abort();
    return *world;
}

void BM_SpawnPass(benchmark::State& state) {
    SBenchWorld& w = World();
    int64_t created = 0;
    for (auto _ : state) {
        w.Map().GetSpawner().Init(0, kTemplate);
        w.Map().GetSpawner().Active();
        state.PauseTiming();
        created += w.Map().CalcSpawnCnt("pack0") + w.Map().CalcSpawnCnt("pack1") +
                   w.Map().CalcSpawnCnt("pack2") + w.Map().CalcSpawnCnt("pack3") +
                   w.Map().CalcSpawnCnt("pack4") + w.Map().CalcSpawnCnt("pack5") +
                   w.Map().CalcSpawnCnt("pack6");
        w.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(created);
}

// The same actors at the same places, made by the actor set alone.
void BM_NpcSetCreate(benchmark::State& state) {
    SBenchWorld& w = World();
    SNpcSet* set = SGetNpcSet();
    int64_t created = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRows; ++r) {
            for (int k = 0; k < kPerRow; ++k)
                created += set->Create(kWolf, 10, 0, RowPos(r), 0, 0, 1, 1, nullptr, 0, 0, nullptr, "", 0, 0,
                                       0, -1) >= 0;
        }
        state.PauseTiming();
        w.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(created);
}

constexpr int kDraws = 4096;
const int kWeights[12] = {5, 1, 9, 1, 3, 7, 2, 8, 1, 4, 6, 2};

std::unique_ptr<SInstRwdCfg> RewardTable() {
    static zortest::STempDir dir;
    static SInstRwdCreator creator;
    std::string rows;
    for (int w : kWeights) rows += "0\t\t0\t0\t0\t0\t" + std::to_string(w) + "\t0\n";
    std::unique_ptr<SInstRwdCfg> table = maptest::LoadTable<SInstRwdCfg>(creator, dir, rows);
    if (table == nullptr) std::abort();
    return table;
}

void BM_TwelveSlotDraw(benchmark::State& state) {
    World();
    static const std::unique_ptr<SInstRwdCfg> table = RewardTable();
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) {
            SInstRwdDraw draw;
            table->Draw(0, draw);
            sum += draw.slot;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDraws);
}

void BM_DiscreteDistribution(benchmark::State& state) {
    std::minstd_rand engine(7);
    std::discrete_distribution<int> dist(std::begin(kWeights), std::end(kWeights));
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i) sum += dist(engine);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDraws);
}

BENCHMARK(BM_SpawnPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NpcSetCreate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwelveSlotDraw);
BENCHMARK(BM_DiscreteDistribution);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(
        argc, argv, {{"BM_SpawnPass", "BM_NpcSetCreate"}, {"BM_TwelveSlotDraw", "BM_DiscreteDistribution"}});
}
