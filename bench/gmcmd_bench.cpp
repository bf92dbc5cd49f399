// A game-master command run for every player of a world of 1,000. The figure runs
// ExcGMCmdToAllPlayer: for each player of the set, the player stored into GM.pPlayer, the command
// text run as a chunk and the field set to nil again; the baseline sets the field by hand from the
// C API and runs the same chunk with DoString 1,000 times. Both run the same text, which reads the
// field, so the work per player is the same.
#include <benchmark/benchmark.h>
#include <lua.h>

#include <string>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "social/zor_worldgmcmd.h"
#include "tests/support/zor_testcore.h"

int tolua_zor_world_all_open(lua_State* L);

namespace {

constexpr int kPlayers = 1000;
constexpr const char* kCommand = "gmBenchSeen = (gmBenchSeen or 0) + (GM.pPlayer ~= nil and 1 or 0)";

struct SScene {
    SScene() : on(&core) {
        if (!core.UseCompressorAndScript("World1")) return;
        env = core.GetScriptEnv();
        if (tolua_zor_world_all_open(env->GetState()) != 1) return;
        gm = SGetWorldGMCmd();
        if (gm == nullptr || !env->PushVal(SSCRIPTOBJARG{gm, "SWorldGMCmd"}) || !env->SetGlobal("GM")) return;
        g_Players.slots.clear();
        if (!g_Players.Create(kPlayers + 1)) return;
        SPlayerSet* set = SGetPlayerSet();
        for (int i = 0; set != nullptr && i < kPlayers; ++i) {
            const std::string name = "p" + std::to_string(i);
            if (set->Create(uint32_t(i) + 1, name.c_str(), &link, "uuid", nullptr) != 1) return;
            players.push_back(set->FindPlayer(uint32_t(i) + 1));
        }
    }
    ~SScene() {
        for (SPlayer* p : players) p->Unit();
        g_Players.Clear();
    }
    bool Ready() const { return int(players.size()) == kPlayers; }

    zortest::STestWorldCore core;
    zortest::SOnCore on;
    SBenchConnection link;
    IScriptEnv* env = nullptr;
    SWorldGMCmd* gm = nullptr;
    std::vector<SPlayer*> players;
};

SScene& Scene() {
    static SScene scene;
    return scene;
}

void BM_GMCmdToAllPlayers(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no world");
    for (auto _ : state) scene.gm->ExcGMCmdToAllPlayer(kCommand);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

void BM_GMCmdDoStringByHand(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no world");
    lua_State* L = scene.env->GetState();
    for (auto _ : state) {
        for (SPlayer* p : scene.players) {
            lua_getfield(L, LUA_GLOBALSINDEX, "GM");
            scene.env->PushVal(SSCRIPTOBJARG{p, "SPlayer"});
            lua_setfield(L, -2, "pPlayer");
            scene.env->DoString(kCommand);
            lua_pushnil(L);
            lua_setfield(L, -2, "pPlayer");
            lua_pop(L, 1);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

BENCHMARK(BM_GMCmdToAllPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GMCmdDoStringByHand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_GMCmdToAllPlayers", "BM_GMCmdDoStringByHand");
    return reporter.Failed() ? 1 : 0;
}
