// The heap trim in bounded steps against the whole trim in one call, the baseline: the pause a
// loop pass takes in the trim. Each round first lays out what players or maps leave behind
// (untimed): a pool of 300,000 elements of 200 bytes, every one touched and then freed but one
// in 64, and 200,000 freed heap blocks of 100 to 1,000 bytes among survivors, so that both the
// pools' pages and the heap's go back. The center's trim (after a mass logout) is the trimmer
// stepped once a loop pass, the logout's heap freed half on the center and half on a world
// core; the world's (after closed maps) is the same trimmer over a world core's script state
// that holds 40 MB of garbage as well, the heap all freed on the world, its baseline the full
// collection, the script allocator's pool trim and the heap trim in one call as a world ran
// them before. The stepped figure is the longest single step of a trim, each step timed by
// itself; its counters give, in ms, the longest of each kind of step (a collection slice, a
// step of the script allocator's pools, a pool step, the hand-off of the general
// heap to the trim thread, a look at whether that trim has ended), the trim thread's trim
// from hand-off to the look that saw it end, and the most processor time a step took; with
// the trim's steps and the pool pages released. While the trim thread trims, the trimming
// core goes on with pass-like runs of allocations in its own arena, between its looks; another
// core, a thread of its own arena, runs them throughout: their longest runs beside the heap's
// trim, and the other core's away from it, are counters too, against the other core's beside
// the baseline's trim on the core (malloc_trim in the loop pass, as before), which the core's
// own pass waits out whole; and the script allocator's pool pages left once the trim has
// ended, against the baseline's. The summary lines carry the machine's load.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <lua.hpp>
#include <thread>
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

// Heap blocks of 100 to 1,000 bytes, written, then freed but one in 64, on the calling
// thread's arena; the survivors freed when it goes.
struct SHeapLeft {
    std::vector<void*> kept;

    explicit SHeapLeft(int blocks) {
        std::vector<void*> taken;
        for (int k = 0; k < blocks; ++k) {
            void* p = std::malloc(size_t(100 + (k * 37) % 900));
            std::memset(p, 1, 100);
            taken.push_back(p);
        }
        for (size_t k = 0; k < taken.size(); ++k) {
            if (k % kSurvivorEvery == 0)
                kept.push_back(taken[k]);
            else
                std::free(taken[k]);
        }
    }
    ~SHeapLeft() {
        for (void* p : kept) std::free(p);
    }
};

// What the logout left: the pool's survivors and the heap's (heapBlocks of them on this
// thread), freed when the round ends.
struct SLeftovers {
    SMiniBlockSafeAlloc pool{kElementSize, kElements};
    SHeapLeft heap;

    explicit SLeftovers(int heapBlocks) : heap(heapBlocks) {
        std::vector<int32_t> taken;
        for (int32_t k = 0; k < kElements; ++k) {
            const int32_t i = pool.AllocIdx();
            std::memset(pool.GetBlock(i), 1, kElementSize);
            taken.push_back(i);
        }
        for (int32_t i : taken)
            if (i % kSurvivorEvery != 0) pool.FreeIdx(i);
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

// What a loop pass allocates: more blocks of 16 to 2,000 bytes than a thread's cache of free
// blocks holds, written, held to the pass's end and freed. Its wall time in seconds.
constexpr int kPassBlocks = 1000;
double PassLike() {
    const auto t0 = std::chrono::steady_clock::now();
    void* held[kPassBlocks];
    for (int k = 0; k < kPassBlocks; ++k) {
        held[k] = std::malloc(size_t(16 + (k * 53) % 1985));
        std::memset(held[k], 2, 16);
    }
    for (void* p : held) std::free(p);
    return Seconds(t0);
}

// Another core: a thread, with its own heap arena, that first leaves heapBlocks freed there
// (its part of a logout) and then runs pass-like allocations while the round lasts; its
// longest run while the general heap is trimmed and away from it, in s.
class SOtherCore {
public:
    explicit SOtherCore(int heapBlocks)
        : m_Thread([this, heapBlocks] {
              SHeapLeft left(heapBlocks);
              m_Ready.store(true);
              while (!m_Stop.load()) {
                  const uint32_t before = m_Marks.load();
                  const double took = PassLike();
                  // Beside the trim when it ran during any part of the run.
                  double& longest = before % 2 == 1 || m_Marks.load() != before ? m_Beside : m_Away;
                  longest = std::max(longest, took);
              }
          }) {
        while (!m_Ready.load()) std::this_thread::yield();
    }
    ~SOtherCore() { Stop(); }
    // The general heap's trim begins or ends.
    void Trimming() { m_Marks.fetch_add(1); }
    void Stop() {
        m_Stop.store(true);
        if (m_Thread.joinable()) m_Thread.join();
    }
    // After Stop.
    double Beside() const { return m_Beside; }
    double Away() const { return m_Away; }

private:
    std::atomic<bool> m_Stop{false}, m_Ready{false};
    std::atomic<uint32_t> m_Marks{0};  // the trim's beginnings and ends: odd while it runs
    double m_Beside = 0, m_Away = 0;   // written by the thread, read after it ended
    std::thread m_Thread;
};

// The longest of each kind of step and of the runs beside the heap's trim, in ms, summed over
// the rounds; with the steps and pages.
struct SStepSums {
    double pages = 0, steps = 0, slice = 0, scriptPools = 0, pools = 0, handoff = 0, wait = 0, trim = 0,
           cpu = 0;
    double corePass = 0, otherPass = 0, otherAway = 0;
    double scriptPoolKb = 0;  // the script allocator's pool pages once the trim has ended

    void Other(SOtherCore& other) {
        other.Stop();
        otherPass += other.Beside() * 1e3;
        otherAway += other.Away() * 1e3;
    }
};

// Steps a started trim to its end, one timed step a loop pass, the core running a pass-like
// run between two looks at the trim thread; the longest step, with the sums added to.
double StepToEnd(SHeapTrimmer& trimmer, SOtherCore& other, SStepSums& sums) {
    double longest = 0, slice = 0, scriptPools = 0, pools = 0, handoff = 0, wait = 0, cpu = 0, corePass = 0;
    std::chrono::steady_clock::time_point handedOff{};
    for (;;) {
        const bool collecting = trimmer.Collecting();
        const bool ownPools = trimmer.TrimmingOwnPools();
        const SHeapTrim::Phase phase = trimmer.NextHeapPhase();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpu();
        if (!trimmer.Step()) break;
        const double took = Seconds(t0);
        cpu = std::max(cpu, ThreadCpu() - c0);
        longest = std::max(longest, took);
        double& kind = collecting                          ? slice
                       : ownPools                          ? scriptPools
                       : phase == SHeapTrim::Phase::kPools ? pools
                       : phase == SHeapTrim::Phase::kHeap  ? handoff
                                                           : wait;
        kind = std::max(kind, took);
        sums.pages += trimmer.LastReleased();
        ++sums.steps;
        if (phase == SHeapTrim::Phase::kHeap) {
            handedOff = t0;
            other.Trimming();
        }
        if (phase != SHeapTrim::Phase::kHeap && phase != SHeapTrim::Phase::kHeapWait) continue;
        if (trimmer.Trimming()) {
            corePass = std::max(corePass, PassLike());
            continue;
        }
        other.Trimming();
        if (phase == SHeapTrim::Phase::kHeapWait) sums.trim += Seconds(handedOff) * 1e3;
    }
    sums.slice += slice * 1e3;
    sums.scriptPools += scriptPools * 1e3;
    sums.pools += pools * 1e3;
    sums.handoff += handoff * 1e3;
    sums.wait += wait * 1e3;
    sums.cpu += cpu * 1e3;
    sums.corePass += corePass * 1e3;
    return longest;
}

// The whole trim in one call, as a loop pass ran it before: the pools' steps, then the general
// heap's trim on the caller; the heap's trim in ms added to trimMs.
void WholeHeapTrim(SOtherCore& other, double& trimMs) {
    SHeapTrim trim;
    trim.Start();
    uint32_t released = 0;
    while (trim.NextPhase() == SHeapTrim::Phase::kPools) trim.Step(released);
    other.Trimming();
    const auto t0 = std::chrono::steady_clock::now();
    malloc_trim(0);
    trimMs += Seconds(t0) * 1e3;
    other.Trimming();
}

void Counters(benchmark::State& state, const SStepSums& sums) {
    const double n = double(state.iterations());
    state.counters["pages"] = sums.pages / n;
    state.counters["steps"] = sums.steps / n;
    state.counters["slice_ms"] = sums.slice / n;
    state.counters["script_pools_ms"] = sums.scriptPools / n;
    state.counters["pools_ms"] = sums.pools / n;
    state.counters["handoff_ms"] = sums.handoff / n;
    state.counters["wait_ms"] = sums.wait / n;
    state.counters["trim_ms"] = sums.trim / n;
    state.counters["cpu_ms"] = sums.cpu / n;
    state.counters["core_pass_ms"] = sums.corePass / n;
    state.counters["other_pass_ms"] = sums.otherPass / n;
    state.counters["other_away_ms"] = sums.otherAway / n;
    state.counters["script_pool_kb"] = sums.scriptPoolKb / n;
}

// The center's trimmer as it drives it: the count falls, then one step a loop pass. The
// logout's heap was freed half on the center, half on a world core.
void CenterSteppedTrim(benchmark::State& state) {
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left(kHeapBlocks / 2);
        SOtherCore other(kHeapBlocks / 2);
        SHeapTrimmer trimmer;
        trimmer.Tick(1000, false);
        trimmer.Tick(0, false);
        state.ResumeTiming();
        state.SetIterationTime(StepToEnd(trimmer, other, sums));
        sums.Other(other);
    }
    Counters(state, sums);
}

// The trim without collection, all steps in one call.
void WholeTrim(benchmark::State& state) {
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left(kHeapBlocks / 2);
        SOtherCore other(kHeapBlocks / 2);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        WholeHeapTrim(other, sums.trim);
        state.SetIterationTime(Seconds(t0));
        sums.Other(other);
    }
    Counters(state, sums);
}

// The world's trimmer after closed maps: started at once, its script garbage collected slice
// by slice before the heap's steps. The closed maps' heap was freed on the world's own
// thread.
void WorldSteppedTrim(benchmark::State& state) {
    SWorld world;
    if (!world.ready) {
        state.SkipWithError("no world script state");
        return;
    }
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left(kHeapBlocks);
        world.core.GetScriptEnv()->DoString(kScriptGarbage);
        SHeapTrimmer trimmer(SCollectCoreScriptStep, STrimCoreScriptPoolStep);
        trimmer.Start();
        SOtherCore other(0);
        state.ResumeTiming();
        state.SetIterationTime(StepToEnd(trimmer, other, sums));
        sums.Other(other);
        sums.scriptPoolKb += world.core.GetScriptEnv()->GetCurMemUsed() / 1024.0;
    }
    Counters(state, sums);
}

void WorldWholeTrim(benchmark::State& state) {
    SWorld world;
    if (!world.ready) {
        state.SkipWithError("no world script state");
        return;
    }
    SStepSums sums;
    for (auto _ : state) {
        state.PauseTiming();
        SLeftovers left(kHeapBlocks);
        world.core.GetScriptEnv()->DoString(kScriptGarbage);
        SOtherCore other(0);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        lua_gc(world.core.GetScriptEnv()->GetState(), LUA_GCCOLLECT, 0);
        uint32_t released = 0;
        while (STrimCoreScriptPoolStep(UINT32_MAX, released)) {
        }
        WholeHeapTrim(other, sums.trim);
        state.SetIterationTime(Seconds(t0));
        sums.Other(other);
        sums.scriptPoolKb += world.core.GetScriptEnv()->GetCurMemUsed() / 1024.0;
    }
    Counters(state, sums);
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
        "over %.0f steps; longest step of each kind: collection slice %.3f, script pools %.3f, pools %.3f, "
        "heap hand-off %.3f, "
        "look at the trim thread %.3f ms; most processor time of a step %.3f ms (the rest of a step waits "
        "for a "
        "processor); the heap's trim %.3f ms on the trim thread vs %.3f ms on the core; beside it the "
        "longest "
        "pass-like run of the trimming core %.3f ms and of another core %.3f ms (%.3f ms beside the core's "
        "own "
        "trim; %.3f ms away from a trim); the script pool %.0f vs %.0f KB after the trim, %s\n",
        stepped, whole, step->time, all->time, step->spread, all->spread, step->time / all->time,
        Counter(*step, "steps"), Counter(*step, "slice_ms"), Counter(*step, "script_pools_ms"),
        Counter(*step, "pools_ms"), Counter(*step, "handoff_ms"), Counter(*step, "wait_ms"),
        Counter(*step, "cpu_ms"), Counter(*step, "trim_ms"), Counter(*all, "trim_ms"),
        Counter(*step, "core_pass_ms"), Counter(*step, "other_pass_ms"), Counter(*all, "other_pass_ms"),
        Counter(*step, "other_away_ms"), Counter(*step, "script_pool_kb"), Counter(*all, "script_pool_kb"),
        SBenchLoad().c_str());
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
