// The indexed pool against a per-thread cache with 8 threads at once: each thread takes a batch
// of 32 elements, touches each, and gives them back, at 64 and 1024-byte elements. The cache is
// what a thread-caching allocator keeps: a free list of its own per thread and element size,
// refilled with a block of 64 elements from malloc when it runs dry.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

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

// One thread's free elements of one size, linked through their first word.
class SThreadCache {
public:
    static constexpr int kRefill = 64;

    void* Alloc(size_t size) {
        if (m_Free == nullptr) {
            char* block = static_cast<char*>(std::malloc(size * kRefill));
            m_Blocks.push_back(block);
            for (int k = kRefill - 1; k >= 0; --k) Free(block + size_t(k) * size);
        }
        void* p = m_Free;
        m_Free = *static_cast<void**>(p);
        return p;
    }
    void Free(void* p) {
        *static_cast<void**>(p) = m_Free;
        m_Free = p;
    }
    ~SThreadCache() {
        for (char* block : m_Blocks) std::free(block);
    }

private:
    void* m_Free = nullptr;
    std::vector<char*> m_Blocks;
};

void ThreadCache(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    thread_local SThreadCache small, large;
    SThreadCache& cache = size == 64 ? small : large;
    void* held[kBatch];
    for (auto _ : state) {
        for (void*& p : held) {
            p = cache.Alloc(size);
            *static_cast<volatile char*>(p) = 1;
        }
        for (int k = kBatch - 1; k >= 0; --k) cache.Free(held[k]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    for (int size : {64, 1024}) {
        benchmark::RegisterBenchmark("pool", Pool)->Arg(size)->Threads(kThreads)->UseRealTime();
        benchmark::RegisterBenchmark("thread_cache", ThreadCache)
            ->Arg(size)
            ->Threads(kThreads)
            ->UseRealTime();
    }
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"64", "1024"}) reporter.PrintRatio("pool", "thread_cache", size);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
