// The treasure draw against its baseline: 50 draws from one pool of 300 treasures of
// differing weights (the table's index built at load, the draws sorted and walked once
// through the pool's running sums) against 50 draws of std::discrete_distribution over the
// same weights, built once, with std::mt19937 (goal at least 0.5x). Both copy each drawn
// entry out. The table and the world core run in a private copy of the sample settings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "item/zor_treasurecfg.h"

namespace {

constexpr int kEntries = 300;
constexpr int kDraws = kTreasureDrawMax;

// Weights 1..200 in a scattered order; their sum passes the 15 bits of one SLogicRand.
int32_t WeightOf(int i) {
    return 1 + (i * 37) % 200;
}

// The treasure table of the copy: every entry in area 1 for profession 0 and level band 0.
void WriteTreasures() {
    std::ofstream out("./settings/item/treasurecfg.txt", std::ios::binary);
    std::string names, flags;
    for (const STabConfigCol& c : STreasureCfg::m_Creator.GetDecleration().cols) {
        names += (names.empty() ? "" : "\t") + c.name;
        flags += flags.empty() ? "1" : "\t1";
    }
    out << names << "\r\n" << flags << "\r\n";
    for (int i = 1; i <= kEntries; ++i)
        out << i << "\tt" << i << "\t1,1,1," << i << "\t" << WeightOf(i) << "\t1\t1\t1\t0\t0\t0\t1\r\n";
}

void BM_TreasureDraw(benchmark::State& state) {
    const STreasureCfg* cfg = SGetTreasureCfg();
    STreasureInfo out[kDraws];
    int64_t drawn = 0;
    for (auto _ : state) {
        drawn += cfg->RandomTreasure(0, 0, 0, out, kDraws, kDraws);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(drawn);
}

// What a good engineer would use instead: the standard library's weighted draw over the
// same entries, its table built once as the pool is.
void BM_DiscreteDistribution(benchmark::State& state) {
    std::vector<STreasureInfo> entries(kEntries);
    std::vector<int32_t> weights(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        entries[size_t(i)] = {i + 1, {1, 1, 1, i + 1}, WeightOf(i + 1)};
        weights[size_t(i)] = WeightOf(i + 1);
    }
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    std::mt19937 gen(214013);
    STreasureInfo out[kDraws];
    int64_t drawn = 0;
    for (auto _ : state) {
        for (STreasureInfo& o : out) o = entries[size_t(pick(gen))];
        drawn += kDraws;
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(drawn);
}

BENCHMARK(BM_TreasureDraw);
BENCHMARK(BM_DiscreteDistribution);

}  // namespace

int main(int argc, char** argv) {
    SBenchSampleWorld world("treasure_bench", WriteTreasures);
    STreasureInfo probe[kDraws];
    if (!world.Ready() || SGetTreasureCfg() == nullptr ||
        SGetTreasureCfg()->RandomTreasure(0, 0, 0, probe, kDraws, kDraws) != kDraws) {
        fprintf(stderr, "treasure_bench: the sample world or its treasure pool did not load\n");
        return 1;
    }
    return SRunWithRatios(argc, argv,
                          {{"BM_TreasureDraw", "BM_DiscreteDistribution"}});  // goal at least 0.5x
}
