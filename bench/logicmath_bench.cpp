// SLogicMath::Sqrt (table guess and one Newton step) against std::sqrt with rounding, on
// squared distances as the game code passes them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_logicmath.h"

namespace {

const std::vector<int64_t>& SquaredDistances() {
    static const std::vector<int64_t> values = [] {
        std::vector<int64_t> v;
        uint64_t seed = 88172645463325252ull;
        for (int i = 0; i < 4096; ++i) {
            seed ^= seed << 13;
            seed ^= seed >> 7;
            seed ^= seed << 17;
            int64_t dx = static_cast<int64_t>(seed % 200000),
                    dy = static_cast<int64_t>((seed >> 20) % 200000);
            v.push_back(dx * dx + dy * dy);
        }
        return v;
    }();
    return values;
}

void BM_LogicMathSqrt(benchmark::State& state) {
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t v : SquaredDistances()) sum += g_MathUtility.Sqrt(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SquaredDistances().size()));
}
BENCHMARK(BM_LogicMathSqrt);

void BM_StdSqrtRounded(benchmark::State& state) {
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t v : SquaredDistances())
            sum += static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(v))));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(SquaredDistances().size()));
}
BENCHMARK(BM_StdSqrtRounded);

}  // namespace

int main(int argc, char** argv) {
    if (!g_MathUtility.Init(65535, 65536, 65536)) return 1;
    int rc = SRunWithRatios(argc, argv, {{"BM_LogicMathSqrt", "BM_StdSqrtRounded"}});
    g_MathUtility.UnInit();
    return rc;
}
