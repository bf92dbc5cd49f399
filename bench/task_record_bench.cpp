// The role record "TaskList" of a full task state (512 values, 1,000 done counters, 72 tasks in
// progress) read into a freshly bound task facet and written back, against the least any load
// of it must do: memcpy of the same bytes in and out plus the 72 script calls the load makes,
// through the bare script API with the function held by reference. The facet's read takes
// every value through its change operation, makes the 72 notes and their handles and asks the
// task scripts (TaskEnv.LoadTask) once per task, as a login does. The facet speaks for no
// player, so neither side sends client messages. Also measured: the 72 LoadTask calls alone
// through the server's call wrapper, the part of every load that the scripts decide. Prints
// the rates and ratios, taken from CPU time (goal 10x or less of the time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <lua.hpp>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "server/tests/zor_coretest.h"
#include "task/zor_playertask.h"
#include "task/zor_taskenv.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr uint32_t kCounters = 1000;
// Facets read in one round: their emptying between rounds, outside the time, pauses the clock
// once per round (a pause costs about a microsecond and a half of clock reads).
constexpr size_t kFacetsPerRound = 4;

struct SState {
    zortest::STestWorldCore core;
    SPlayerTask task;
    std::vector<uint8_t> record;
    std::vector<std::unique_ptr<SPlayerTask>> facets;

    SState() {
        if (!core.UseCompressorAndScript("taskbench")) std::abort();
        zortest::SOnCore on(&core);
        if (!core.GetScriptEnv()->DoString("TaskEnv = {LoadTask = function(p, t) return 1 end}"))
            std::abort();
        // The full state, built through the facet's own operations.
        task.Init(-1);
        task.ReadRecord(nullptr, 0);
        for (uint32_t id = 1; id <= kTaskValNum; ++id) task.ChgTaskVal(id, id * 7);
        for (uint32_t t = 1; t <= kCounters; ++t) task.ChgTaskDoneCnt(t, t % 255 + 1);
        for (uint32_t t = 1; t <= kMaxProcTasks; ++t) task.AddProcTask(2000 + t);
        record.resize(kTaskRecordMax);
        record.resize(task.WriteRecord(record.data()).length);
        for (size_t i = 0; i < kFacetsPerRound; ++i) facets.push_back(std::make_unique<SPlayerTask>());
    }
};

SState& State() {
    static SState* state = new SState;
    return *state;
}

void BM_TaskListWriteRead(benchmark::State& bench) {
    SState& s = State();
    zortest::SOnCore on(&s.core);
    std::vector<uint8_t> out(kTaskRecordMax);
    for (auto _ : bench) {
        for (auto& task : s.facets) {
            task->Init(-1);
            task->ReadRecord(s.record.data(), uint32_t(s.record.size()));
            benchmark::DoNotOptimize(task->WriteRecord(out.data()).length);
            benchmark::ClobberMemory();
        }
        // Emptied outside the time: a login reads into a facet that holds no tasks.
        bench.PauseTiming();
        for (auto& task : s.facets) task->Unit();
        bench.ResumeTiming();
    }
    bench.SetBytesProcessed(int64_t(bench.iterations() * kFacetsPerRound * s.record.size()));
}

// The read's script calls by themselves, as the read makes them.
void BM_TaskListLoadTaskCalls(benchmark::State& bench) {
    SState& s = State();
    zortest::SOnCore on(&s.core);
    for (auto _ : bench) {
        for (uint32_t t = 1; t <= kMaxProcTasks; ++t)
            benchmark::DoNotOptimize(STaskEnvCall("LoadTask").Player(nullptr).Arg(2000 + t).Answer());
    }
    bench.SetBytesProcessed(int64_t(bench.iterations() * s.record.size()));
}

// The baseline: the record copied in and out, and the same script function held by reference
// and called through the bare script API once per task in progress.
void BM_TaskListMemcpyAndBareCalls(benchmark::State& bench) {
    SState& s = State();
    std::vector<uint8_t> in(s.record.size()), out(kTaskRecordMax);
    lua_State* L = s.core.GetScriptEnv()->GetState();
    lua_getglobal(L, "TaskEnv");
    lua_getfield(L, -1, "LoadTask");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
    for (auto _ : bench) {
        std::memcpy(in.data(), s.record.data(), s.record.size());
        benchmark::ClobberMemory();
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::ClobberMemory();
        for (uint32_t t = 1; t <= kMaxProcTasks; ++t) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            lua_pushnil(L);
            lua_pushnumber(L, 2000 + t);
            if (lua_pcall(L, 2, 1, 0) != 0) return bench.SkipWithError("LoadTask failed");
            benchmark::DoNotOptimize(lua_tointeger(L, -1));
            lua_pop(L, 1);
        }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, function);
    bench.SetBytesProcessed(int64_t(bench.iterations() * s.record.size()));
}

BENCHMARK(BM_TaskListWriteRead);
BENCHMARK(BM_TaskListLoadTaskCalls);
BENCHMARK(BM_TaskListMemcpyAndBareCalls);

}  // namespace

int main(int argc, char** argv) {
    State();  // built before the rounds, so that no round counts the set-up
    return SRunWithRatios(argc, argv,
                          {{"BM_TaskListWriteRead", "BM_TaskListMemcpyAndBareCalls"},
                           {"BM_TaskListLoadTaskCalls", "BM_TaskListMemcpyAndBareCalls"}});
}
