// Bound functions of the world package called from Lua (the generated bindings: tolua++'s
// argument checks, the conversions of the conventions) against the raw lua_CFunction a
// careful engineer writes for the same work with the Lua auxiliary library (luaL_check*),
// called from the same loop. A root function with three numbers and a method on an object
// (found through the same class table). The two sides alternate in rounds; each prints its
// median and spread in ns per call and the ratio of the medians (goal: at most 1.3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <lua.hpp>
#include <vector>

#include "player/zor_player.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"

namespace {

constexpr int kCalls = 200000;
constexpr int kRounds = 15;

int RawChgedValBit(lua_State* L) {
    int32_t value = static_cast<int32_t>(luaL_checkinteger(L, 1));
    int32_t bit = static_cast<int32_t>(luaL_checkinteger(L, 2));
    int32_t set = static_cast<int32_t>(luaL_checkinteger(L, 3));
    lua_pushinteger(L, SGetChgedValBit(value, bit, set));
    return 1;
}

int RawGetIndex(lua_State* L) {
    // tolua++ keeps the class's metatable in the registry under the class name.
    auto* player = *static_cast<SPlayer**>(luaL_checkudata(L, 1, "SPlayer"));
    lua_pushinteger(L, player->GetIndex());
    return 1;
}

struct Side {
    const char* name;
    int chunk;  // registry reference of the loop
    std::vector<double> nsPerCall;
};

// ns per call of one run of the loop.
double RunOnce(lua_State* L, int chunk) {
    auto start = std::chrono::steady_clock::now();
    lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
    if (lua_pcall(L, 0, 1, 0) != 0) std::printf("error: %s\n", lua_tostring(L, -1));
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / kCalls;
}

int Loop(lua_State* L, const char* body) {
    char text[256];
    std::snprintf(text, sizeof text, "local s = 0 for i = 1, %d do s = s + %s end return s", kCalls, body);
    if (luaL_loadstring(L, text) != 0) return LUA_NOREF;
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void Report(Side& side) {
    std::vector<double>& v = side.nsPerCall;
    std::sort(v.begin(), v.end());
    std::printf("%-34s median %6.2f ns/call, spread %6.2f .. %6.2f\n", side.name, v[v.size() / 2], v.front(),
                v.back());
}

void Compare(lua_State* L, Side bound, Side raw) {
    for (int round = 0; round < kRounds; ++round) {
        // Alternate which side goes first so that neither always runs warm.
        Side& first = round % 2 == 0 ? bound : raw;
        Side& second = round % 2 == 0 ? raw : bound;
        first.nsPerCall.push_back(RunOnce(L, first.chunk));
        second.nsPerCall.push_back(RunOnce(L, second.chunk));
    }
    Report(bound);
    Report(raw);
    std::printf("ratio %s / %s = %.3f (goal: at most 1.3)\n\n", bound.name, raw.name,
                bound.nsPerCall[kRounds / 2] / raw.nsPerCall[kRounds / 2]);
}

}  // namespace

int main() {
    IScriptEnv* env = SCreateScriptEnv("Bench", 1);
    if (env == nullptr) return 1;
    lua_State* L = env->GetState();
    tolua_zor_world_all_open(L);
    static SPlayer player{3, nullptr, "Bench"};
    SScriptSetGlobalObj(L, "P", &player, "SPlayer");
    lua_register(L, "RawChgedValBit", RawChgedValBit);
    // The raw method sits in the same class table, so finding it costs the same.
    lua_getglobal(L, "SPlayer");
    lua_pushcfunction(L, RawGetIndex);
    lua_setfield(L, -2, "RawGetIndex");
    lua_pop(L, 1);

    std::printf("baseline: a raw lua_CFunction with luaL_checkinteger/luaL_checkudata and lua_pushinteger\n");
    Compare(L, {"bound SGetChgedValBit(i, 3, 1)", Loop(L, "SGetChgedValBit(i, 3, 1)"), {}},
            {"raw RawChgedValBit(i, 3, 1)", Loop(L, "RawChgedValBit(i, 3, 1)"), {}});
    Compare(L, {"bound P:GetIndex()", Loop(L, "P:GetIndex()"), {}},
            {"raw P:RawGetIndex()", Loop(L, "P:RawGetIndex()"), {}});
    env->Release();
    return 0;
}
