// The heap trim in bounded steps against the whole trim in one call, the baseline: the pause a
// loop pass takes in the trim. Each round first lays out what a logout of players leaves
// behind (untimed): a pool of 300,000 elements of 200 bytes, every one touched and then freed
// but one in 64, and 200,000 freed heap blocks of 100 to 1,000 bytes among survivors, so that
// both the pools' pages and the heap's go back. The center's trim (after a mass logout) is the
// trimmer stepped once a loop pass; the world's (after closed maps) is the same trimmer over a
// world core's script state that holds 40 MB of garbage as well, its baseline the full
// collection and the trim in one call as a world ran it before. The stepped figure is the
// longest single step of a trim; its counters give the trim's steps and the pool pages
// released, the longest pool or collection step and the general heap's step (malloc_trim),
// and the most processor time a step took, in ms. The summary lines carry the machine's load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <lua.hpp>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_heaptrim.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int32_t kElementSize = 200, kElements = 300000, kSurvivorEvery = 64;
constexpr int kHeapBlocks = 200000;
// The world's script garbage: tables of 4 numbers, about 40 MB in all.
constexpr const char* kScriptGarbage = "local left = {} for i = 1, 400000 do left[i] = {i, i, i, i} end";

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

// A world core on the bench's thread with a script state of its own.
struct SWorld {
    zortest::STestWorldCore core;
    zortest::SOnCore on{&core};
    bool ready = core.UseCompressorAndScript("World1");
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The calling thread's processor time in seconds: a step's wall time less it is the step's
// wait for a processor on a loaded machine.
double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Steps a started trim to its end, one timed step a loop pass; the longest step, with the
// steps, pages, the longest of each kind of step and the most processor time of a step added
// to the sums.
struct SStepSums {
    double pages = 0, steps = 0, slice = 0, heap = 0, cpu = 0;
};
double StepToEnd(SHeapTrimmer& trimmer, SStepSums& sums) {
    double longest = 0, slice = 0, heap = 0, cpu = 0;
    for (;;) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpu();
        if (!trimmer.Step()) break;
        const double took = Seconds(t0);
        cpu = std::max(cpu, ThreadCpu() - c0);
        longest = std::max(longest, took);
        double& kind = trimmer.Trimming() ? slice : heap;  // the step that ends the trim is the heap's
        kind = std::max(kind, took);
        sums.pages += trimmer.LastReleased();
        ++sums.steps;
    }
    sums.slice += slice * 1e3;
    sums.heap += heap * 1e3;
    sums.cpu += cpu * 1e3;
    return longest;
}

void Counters(benchmark::State& state, const SStepSums& sums) {
    const double n = double(state.iterations());
    state.counters["pages"] = sums.pages / n;
    state.counters["steps"] = sums.steps / n;
    state.counters["slice_ms"] = sums.slice / n;
    state.counters["heap_ms"] = sums.heap / n;
    state.counters["cpu_ms"] = sums.cpu / n;
}

// The center's trimmer as it drives it: the count falls, then one step a loop pass.
void CenterSteppedTrim(benchmark::State& state) {
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        SHeapTrimmer trimmer;
        trimmer.Tick(1000, false);
        trimmer.Tick(0, false);
        state.ResumeTiming();
        state.SetIterationTime(StepToEnd(trimmer, sums));
    }
    Counters(state, sums);
}

// The trim without collection, all steps in one call.
void WholeTrim(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        SHeapTrim trim;
        trim.Start();
        uint32_t released = 0;
        while (trim.Step(released)) {
        }
        state.SetIterationTime(Seconds(t0));
    }
}

// The world's trimmer after closed maps: started at once, its script garbage collected slice
// by slice before the heap's steps.
void WorldSteppedTrim(benchmark::State& state) {
    SWorld world;
    if (!world.ready) {
        state.SkipWithError("no world script state");
        return;
    }
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        world.core.GetScriptEnv()->DoString(kScriptGarbage);
        SHeapTrimmer trimmer(SCollectCoreScriptStep);
        trimmer.Start();
        state.ResumeTiming();
        state.SetIterationTime(StepToEnd(trimmer, sums));
    }
    Counters(state, sums);
}

void WorldWholeTrim(benchmark::State& state) {
    SWorld world;
    if (!world.ready) {
        state.SkipWithError("no world script state");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left;
        world.core.GetScriptEnv()->DoString(kScriptGarbage);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        lua_gc(world.core.GetScriptEnv()->GetState(), LUA_GCCOLLECT, 0);
        SHeapTrim trim;
        trim.Start();
        uint32_t released = 0;
        while (trim.Step(released)) {
        }
        state.SetIterationTime(Seconds(t0));
    }
}

double Counter(const SRatioReporter::SFigure& f, const char* name) {
    return f.counters.count(name) != 0 ? f.counters.at(name) : 0.0;
}

void Summary(const SRatioReporter& reporter, const char* stepped, const char* whole) {
    const SRatioReporter::SFigure* step = reporter.Find(stepped);
    const SRatioReporter::SFigure* all = reporter.Find(whole);
    if (step == nullptr || all == nullptr || all->time <= 0) return;
    std::printf(
        "%s vs baseline %s: median %.3f vs %.3f ms a loop pass (spread %.1f%% / %.1f%%) = %.3fx the pause, "
        "over %.0f steps (longest slice %.3f ms, heap step %.3f ms; most processor time of a step %.3f ms, "
        "the rest of a step waits for a processor), %s\n",
        stepped, whole, step->time, all->time, step->spread, all->spread, step->time / all->time,
        Counter(*step, "steps"), Counter(*step, "slice_ms"), Counter(*step, "heap_ms"),
        Counter(*step, "cpu_ms"), SBenchLoad().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    benchmark::RegisterBenchmark("trim_longest_step", CenterSteppedTrim)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("trim_whole", WholeTrim)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("world_trim_longest_step", WorldSteppedTrim)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("world_trim_whole", WorldWholeTrim)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Summary(reporter, "trim_longest_step", "trim_whole");
    Summary(reporter, "world_trim_longest_step", "world_trim_whole");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
