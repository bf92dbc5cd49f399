// The NPC shop's server-wide stock under contention: 8 threads take one unit at a time from the
// same limited row (SGlobalBuysellMgr::ChkBuy, a compare-and-swap that takes only a stock that
// holds the count) against 8 threads doing fetch_sub on one shared counter, the hardware's
// plain atomic decrement of the same cache line. Prints both rates and their ratio (goal: the
// stock at least 0.5x the counter's rate).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

#include "bench_ratio.h"
#include "itemlist/zor_globalbuysellmgr.h"

namespace {

constexpr int kShop = 100;
constexpr int kRow = 1000;
constexpr int32_t kStock = 2000000000;
std::atomic<int32_t> g_Counter{kStock};

void BM_ShopStockTake(benchmark::State& state) {
    if (state.thread_index() == 0) g_GBuysellMgr.ModifyLimit(kShop, kRow, kStock);
    int64_t taken = 0;
    for (auto _ : state) taken += g_GBuysellMgr.ChkBuy(kShop, kRow, 1) ? 1 : 0;
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(taken);
}

void BM_CounterFetchSub(benchmark::State& state) {
    if (state.thread_index() == 0) g_Counter.store(kStock);
    int64_t taken = 0;
    for (auto _ : state) taken += g_Counter.fetch_sub(1, std::memory_order_acq_rel) > 0 ? 1 : 0;
    benchmark::DoNotOptimize(taken);
    state.SetItemsProcessed(taken);
}

BENCHMARK(BM_ShopStockTake)->Threads(8)->UseRealTime();
BENCHMARK(BM_CounterFetchSub)->Threads(8)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_ShopStockTake", "BM_CounterFetchSub"}});
}
