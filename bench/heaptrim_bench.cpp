// The heap trim after a mass logout, stepped as the center runs it (one step a loop pass)
// against the whole trim in one call, the baseline: the pause a loop pass takes in the trim.
// Each round first lays out what a logout of players leaves behind (untimed): a pool of
// 300,000 elements of 200 bytes, every one touched and then freed but one in 64, and 200,000
// freed heap blocks of 100 to 1,000 bytes among survivors, so that both the pools' pages and
// the heap's go back. The stepped figure is the longest single step of the trim, the baseline
// the whole trim; both also give the pages of the pool released and the trim's steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_heaptrim.h"

namespace {

constexpr int32_t kElementSize = 200, kElements = 300000, kSurvivorEvery = 64;
constexpr int kHeapBlocks = 200000;

// What the logout left: the pool's survivors and the heap's, freed when the round ends.
struct SLeftovers {
    SMiniBlockSafeAlloc pool{kElementSize, kElements};
    std::vector<void*> heap;

    SLeftovers() {
        std::vector<int32_t> taken;
        for (int32_t k = 0; k < kElements; ++k) {
            const int32_t i = pool.AllocIdx();
            std::memset(pool.GetBlock(i), 1, kElementSize);
            taken.push_back(i);
        }
        for (int32_t i : taken)
            if (i % kSurvivorEvery != 0) pool.FreeIdx(i);
        std::vector<void*> blocks;
        for (int k = 0; k < kHeapBlocks; ++k) {
            void* p = std::malloc(size_t(100 + (k * 37) % 900));
            std::memset(p, 1, 100);
            blocks.push_back(p);
        }
        for (size_t k = 0; k < blocks.size(); ++k) {
            if (k % kSurvivorEvery == 0)
                heap.push_back(blocks[k]);
            else
                std::free(blocks[k]);
        }
    }
    ~SLeftovers() {
        for (void* p : heap) std::free(p);
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The trimmer as the center drives it: the count falls, then one step a loop pass.
void SteppedTrim(benchmark::State& state) {
    double pages = 0, steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        SHeapTrimmer trimmer;
        trimmer.Tick(1000, false);
        trimmer.Tick(0, false);
        state.ResumeTiming();
        double longest = 0;
        for (;;) {
            const auto t0 = std::chrono::steady_clock::now();
            if (!trimmer.Step()) break;
            longest = std::max(longest, Seconds(t0));
            pages += trimmer.LastReleased();
            ++steps;
        }
        state.SetIterationTime(longest);
    }
    state.counters["pages"] = pages / double(state.iterations());
    state.counters["steps"] = steps / double(state.iterations());
}

void WholeTrim(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        STrimHeap();
        state.SetIterationTime(Seconds(t0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    benchmark::RegisterBenchmark("trim_longest_step", SteppedTrim)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("trim_whole", WholeTrim)->UseManualTime()->Unit(benchmark::kMillisecond);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const SRatioReporter::SFigure* step = reporter.Find("trim_longest_step");
    const SRatioReporter::SFigure* whole = reporter.Find("trim_whole");
    if (step != nullptr && whole != nullptr && whole->time > 0)
        std::printf(
            "trim_longest_step vs baseline trim_whole: median %.3f vs %.3f ms a loop pass (spread %.1f%% / "
            "%.1f%%) = %.3fx the pause, over %.0f steps\n",
            step->time, whole->time, step->spread, whole->spread, step->time / whole->time,
            step->counters.count("steps") != 0 ? step->counters.at("steps") : 0.0);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
