// The center signup module's once-a-second tick over 100 queues of 50 players each, with the
// sample's center task script (its OnSignupTick), against the same Lua calls in a plain loop: for
// each queue, TaskEnv.OnSignupTick(project, queue) through the Lua C API with no lookup, timing or
// guard around it. One tick (100 calls) per iteration.
#include <benchmark/benchmark.h>
#include <tolua++.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "center/zor_centersignupmgr.h"
#include "login/zor_cplayer.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr uint32_t kQueues = 100, kPlayers = 50, kFirstProject = 100;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A center core on this thread over a copy of the sample settings, the sample's center task
// script loaded, and 100 queues of 50 center players each.
class SBenchCenter {
public:
    // m_Core is already constructed when its address is published here, because members are
    // initialized before the body runs. The global core pointer and m_On are set before the
    // configuration, bindings and script are loaded.
    SBenchCenter() : m_Dir("signup_tick") {
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        g_CenterCore = &m_Core;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        // The chain stops at the first step that fails, leaving m_Ready false. The bindings are
        // opened and the manager initialized before the task script runs.
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1 &&
                  m_Core.UseCompressorAndScript("Center") &&
                  tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) == 1 && Mgr().Init() &&
                  m_Core.GetScriptEnv()->DoString(
                      ReadAll(std::string(ZOR_SAMPLE_DIR) + "/scripts/task/preload_center.lua").c_str());
        for (uint32_t q = 0; q < kQueues && m_Ready; ++q) {
            const uint32_t project = kFirstProject + q;
            m_Ready = Mgr().CreateSignup(project);
            SSignupProj* queue = Mgr().FindSignup(project);
            for (uint32_t i = 0; i < kPlayers && m_Ready; ++i) {
                SCPlayer& p = *m_Players.emplace_back(std::make_unique<SCPlayer>());
                // Ids run on across the queues without repeats: queue 0 takes 1 to 50, queue 2
                // starts at 2 * 50 + 0 + 1 = 101, and the last player gets 5000.
                m_Ready = p.Init(q * kPlayers + i + 1, nullptr, SAccountData{}, "uuid", "bench");
                // The queue is given a plain pointer while m_Players owns the object. Holding each
                // player by unique_ptr keeps that address valid when the vector grows.
                queue->Add(&p);
            }
            m_Queues.push_back({project, queue});
        }
    }
    // Undoes the setup roughly backwards: the manager goes down while the players added to its
    // queues still exist, and the packs go last, after the global configuration. It also runs when
    // the setup stopped early, since the constructor reports failure through m_Ready.
    ~SBenchCenter() {
        Mgr().Unit();
        for (auto& p : m_Players) p->Unit();
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    bool Ready() const { return m_Ready; }
    static SCenterSignupMgr& Mgr() { return *SGetCenterSignupMgr(); }
    lua_State* State() const { return m_Core.GetScriptEnv()->GetState(); }

    // Keeps each queue's pointer beside its project number, so the plain loop can pass both
    // without asking the manager.
    struct SQueue {
        uint32_t project;
        SSignupProj* queue;
    };
    std::vector<SQueue> m_Queues;

private:
    // Declared first and therefore destroyed last, after the core and the players.
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{1};
    std::unique_ptr<zortest::SOnCore> m_On;
    std::vector<std::unique_ptr<SCPlayer>> m_Players;
    bool m_Ready = false;
};

// Set by main before the benchmarks run, as a benchmark function receives only its State.
SBenchCenter* g_Bench = nullptr;

void BM_SignupTick(benchmark::State& state) {
    SCenterSignupMgr& mgr = SBenchCenter::Mgr();
    // The tick is called directly, back to back, without waiting a second between calls. Items are
    // counted per queue, so one tick adds 100.
    for (auto _ : state) mgr.TimeTrigger1FPS();
    state.SetItemsProcessed(state.iterations() * kQueues);
}

void BM_PlainLuaCalls(benchmark::State& state) {
    lua_State* L = g_Bench->State();
    const int top = lua_gettop(L);
    for (auto _ : state) {
        for (const SBenchCenter::SQueue& q : g_Bench->m_Queues) {
            lua_getglobal(L, "TaskEnv");
            lua_getfield(L, -1, "OnSignupTick");
            lua_pushnumber(L, q.project);
            tolua_pushusertype(L, q.queue, "SSignupProj");
            if (lua_pcall(L, 2, LUA_MULTRET, 0) != 0) state.SkipWithError("the call failed");
            // LUA_MULTRET leaves as many results as the script returns, so the stack is cut back
            // to its saved height instead of popping a fixed number. This also removes the TaskEnv
            // table and any error message.
            lua_settop(L, top);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueues);
}

BENCHMARK(BM_SignupTick)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainLuaCalls)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Lives on main's stack until after the benchmarks have run, so g_Bench stays valid for all of
    // them; the early return below also runs its destructor.
    SBenchCenter bench;
    if (!bench.Ready()) {
        std::fprintf(stderr, "signup_tick_bench: the center did not start\n");
        return 1;
    }
    g_Bench = &bench;
    return SRunWithRatios(argc, argv, {{"BM_SignupTick", "BM_PlainLuaCalls"}});
}
