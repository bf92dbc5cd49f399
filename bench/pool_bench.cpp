// The indexed pool against malloc/free with 8 threads at once: each thread takes a batch of
// 32 elements, touches each, and gives them back, at 64 and 1024-byte elements.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_ratio.h"
#include "runtime/zor_blocksafealloc.h"

namespace {

constexpr int kBatch = 32;
constexpr int kThreads = 8;

// One shared pool per element size, reserved for far more than the threads ever hold.
SMiniBlockSafeAlloc* PoolFor(int64_t size) {
    static SMiniBlockSafeAlloc small(64, 1 << 16), large(1024, 1 << 16);
    return size == 64 ? &small : &large;
}

void Pool(benchmark::State& state) {
    SMiniBlockSafeAlloc* pool = PoolFor(state.range(0));
    void* held[kBatch];
    for (auto _ : state) {
        for (void*& p : held) {
            p = pool->Alloc();
            *static_cast<volatile char*>(p) = 1;
        }
        for (int k = kBatch - 1; k >= 0; --k) pool->Free(held[k]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Malloc(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    void* held[kBatch];
    for (auto _ : state) {
        for (void*& p : held) {
            p = std::malloc(size);
            *static_cast<volatile char*>(p) = 1;
        }
        for (int k = kBatch - 1; k >= 0; --k) std::free(held[k]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    for (int size : {64, 1024}) {
        benchmark::RegisterBenchmark("pool", Pool)->Arg(size)->Threads(kThreads)->UseRealTime();
        benchmark::RegisterBenchmark("malloc", Malloc)->Arg(size)->Threads(kThreads)->UseRealTime();
    }
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"64", "1024"}) reporter.PrintRatio("pool", "malloc", size);
    benchmark::Shutdown();
    return 0;
}
