// The random task range's weighted pick: 100,000 picks of STaskRandRangeCfg::SelectId from a
// full range of 250 slots with uneven weights, each drawing below 10000 and finding its slot;
// against std::discrete_distribution over the same weights with a std::mt19937, the standard
// way to draw an index by weight. Both count picks per second (goal: at least 0.5 times the
// baseline's rate).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "task/zor_taskrandrangecfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kPicks = 100000;
constexpr int kSlots = 250;

struct SPickWorld {
    zortest::STempDir dir{zortest::STempDir::kEnter};
    std::unique_ptr<cfgtest::SGlobalPaks> paks = std::make_unique<cfgtest::SGlobalPaks>();
    std::unique_ptr<STaskRandRangeCfg> table;
    std::vector<double> weights;

    bool Init() {
        std::vector<std::string> names, flags, row{"1"};
        for (const STabConfigCol& col : STaskRandRangeCfg::m_Creator.GetDecleration().cols) {
            names.push_back(col.name);
            flags.push_back("1");
        }
        // Weights 1..50 over and over, as bounds out of 10000 that end at 10000.
        double total = 0;
        for (int k = 0; k < kSlots; ++k) total += 1 + k % 50;
        double sum = 0;
        for (int k = 0; k < kSlots; ++k) {
            const double w = 1 + k % 50;
            const int prev = int(sum / total * 10000);
            sum += w;
            const int bound = k + 1 == kSlots ? 10000 : int(sum / total * 10000);
            weights.push_back(bound - prev);
            row.push_back(std::to_string(100 + k));
            row.push_back(std::to_string(bound));
        }
        if (!paks->Ready() || !zortest::WriteFile("./range.txt", cfgtest::Tab({names, flags, row})))
            return false;
        STaskRandRangeCfgCreator creator("./range.txt");
        table.reset(static_cast<STaskRandRangeCfg*>(creator.Create()));
        table->Preload();
        return table->Reload(nullptr) && table->GetLineCount(1) == kSlots;
    }
};

SPickWorld* World() {
    static SPickWorld* world = [] {
        auto* w = new SPickWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SPickWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_RangeSelectId(benchmark::State& state) {
    SPickWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the range did not load");
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPicks; ++i) sum += w->table->SelectId(1, nullptr);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPicks);
}
BENCHMARK(BM_RangeSelectId)->Unit(benchmark::kMillisecond);

void BM_DiscreteDistribution(benchmark::State& state) {
    SPickWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the range did not load");
    std::mt19937 gen(12345);
    std::discrete_distribution<int> pick(w->weights.begin(), w->weights.end());
    uint64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPicks; ++i) sum += uint64_t(100 + pick(gen));
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPicks);
}
BENCHMARK(BM_DiscreteDistribution)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    World();
    return SRunWithRatios(argc, argv, {{"BM_RangeSelectId", "BM_DiscreteDistribution"}});
}
