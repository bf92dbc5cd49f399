// A script call through SScriptCallHelper against a raw lua_pcall of the same function,
// and the script allocator against Lua's default allocator on a script that makes many
// small tables. Prints each figure's time over its baseline's (goal for the call: 1.2).
#include <benchmark/benchmark.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>

#include "bench_ratio.h"
#include "script/zor_scriptalloc.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptenv.h"

namespace {

// Add is the smallest function a call can reach; Score does a little work, as rules do.
const char* kFunctions = R"(
    Rules = { Weights = { 3, 1, 4, 1, 5, 9, 2, 6 } }
    function Rules.Add(a, b) return a + b end
    function Rules.Score(a, b)
        local total = 0
        for i, w in ipairs(Rules.Weights) do total = total + w * a - b end
        return total
    end
)";
// Slot i % 512 + 1 runs from 1 to 512, so i = 1 and i = 513 both write slot 2. A table becomes
// garbage 512 steps after it was made, and the collector hands blocks back while the loop still
// asks for new ones.
const char* kTables = R"(
    local keep = {}
    for i = 1, 20000 do
        local t = { i, i + 1, name = "n" }
        keep[i % 512 + 1] = t
    end
)";

// Built by the lambda on the first call and shared by the call benchmarks, raw and helper alike,
// so both sides run the same loaded functions. It is not released here and lasts until the process
// ends.
IScriptEnv* Env() {
    static IScriptEnv* env = [] {
        IScriptEnv* e = SCreateScriptEnv("Bench", 1);
        e->DoString(kFunctions);
        return e;
    }();
    return env;
}

// Both name lookups are repeated in each iteration and so are part of the baseline's time. With
// the arguments 2 and 3, Add gives 5 and Score gives 31 * 2 - 8 * 3 = 38.
void CallRaw(benchmark::State& state, const char* function) {
    lua_State* L = Env()->GetState();
    double sum = 0;
    for (auto _ : state) {
        lua_getglobal(L, "Rules");
        lua_getfield(L, -1, function);
        lua_pushnumber(L, 2);
        lua_pushnumber(L, 3);
        if (lua_pcall(L, 2, 1, 0) == 0) sum += lua_tonumber(L, -1);
        // Drops the Rules table and the result, or the error message after a failed call;
        // otherwise the shared state's stack would grow by two slots per iteration.
        lua_settop(L, 0);
    }
    benchmark::DoNotOptimize(sum);
}

void CallHelper(benchmark::State& state, const char* function) {
    IScriptEnv* env = Env();
    int sum = 0;
    for (auto _ : state) {
        // The helper is built before the arguments are pushed and destroyed at the end of the
        // iteration, so its setup and cleanup are timed with the call.
        SScriptCallHelper call(env, SSDataPath("Rules", function), 0);
        env->PushVal(2);
        env->PushVal(3);
        int v = 0;
        if (call.DoCall()) env->ToVal(call.ResultIdx2StackIdx(0), v);
        sum += v;
    }
    benchmark::DoNotOptimize(sum);
}

void BM_CallRaw(benchmark::State& state) {
    CallRaw(state, "Add");
}
void BM_CallHelper(benchmark::State& state) {
    CallHelper(state, "Add");
}
void BM_ScoreRaw(benchmark::State& state) {
    CallRaw(state, "Score");
}
void BM_ScoreHelper(benchmark::State& state) {
    CallHelper(state, "Score");
}

// Differs from CallHelper only in giving the function as one dotted string instead of an
// SSDataPath, so the gap between the two figures is the cost of that form.
void BM_CallHelperByName(benchmark::State& state) {
    IScriptEnv* env = Env();
    int sum = 0;
    for (auto _ : state) {
        SScriptCallHelper call(env, "Rules.Add", 0);
        env->PushVal(2);
        env->PushVal(3);
        int v = 0;
        if (call.DoCall()) env->ToVal(call.ResultIdx2StackIdx(0), v);
        sum += v;
    }
    benchmark::DoNotOptimize(sum);
}

// Runs the table script in a fresh state with the base library, allocated by alloc/ud.
void RunTables(benchmark::State& state, lua_Alloc alloc, void* ud) {
    lua_State* L = lua_newstate(alloc, ud);
    luaL_openlibs(L);
    luaL_loadstring(L, kTables);
    // luaL_ref pops the compiled chunk and keeps it in the registry, so compiling stays outside
    // the timed loop and each iteration only fetches and runs it.
    int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        lua_pcall(L, 0, 0, 0);
    }
    // Closing the state frees its remaining blocks through alloc, so whatever ud points to must
    // still exist here.
    lua_close(L);
}

void* DefaultAlloc(void*, void* block, size_t, size_t newSize) {
    // Lua asks for a free by passing a new size of 0 and expects null back; realloc with size 0
    // does not promise that. A null block needs no case of its own, since realloc then allocates.
    if (newSize == 0) {
        free(block);
        return nullptr;
    }
    return realloc(block, newSize);
}

void BM_TablesDefaultAlloc(benchmark::State& state) {
    RunTables(state, DefaultAlloc, nullptr);
}

void BM_TablesScriptAlloc(benchmark::State& state) {
    SScriptAlloc alloc;
    RunTables(state, SLuaAlloc, &alloc);
}

BENCHMARK(BM_CallRaw);
BENCHMARK(BM_CallHelper);
BENCHMARK(BM_CallHelperByName);
BENCHMARK(BM_ScoreRaw);
BENCHMARK(BM_ScoreHelper);
BENCHMARK(BM_TablesDefaultAlloc);
BENCHMARK(BM_TablesScriptAlloc);

}  // namespace

int main(int argc, char** argv) {
    // In each pair the measured benchmark comes first and its baseline second; BM_CallRaw serves
    // as the baseline for both forms of the helper.
    return SRunWithRatios(argc, argv,
                          {{"BM_CallHelper", "BM_CallRaw"},
                           {"BM_CallHelperByName", "BM_CallRaw"},
                           {"BM_ScoreHelper", "BM_ScoreRaw"},
                           {"BM_TablesScriptAlloc", "BM_TablesDefaultAlloc"}});
}
