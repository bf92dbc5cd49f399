// The server AI in the actor's 20 Hz step: 5,000 of the sample's stalkers spread over
// Greenvale running their sample script (a look-around timer every half second, a patrol on
// their path) against the same actors with AI type 0 (goal: at most 2x). The tables, the
// world core with the sample scripts and the map run in a private copy of the sample.
#include <benchmark/benchmark.h>

#include "bench_mapworld.h"
#include "bench_ratio.h"
#include "npc/zor_npcai.h"

namespace {

constexpr int kActors = 5000;
constexpr uint32_t kStalker = 13;
constexpr uint32_t kStalkerAI = 1;

// The bench map world with the sample scripts and 5,000 stalkers east of the sample's wall,
// each thinking from its revive on.
class SAIWorld {
public:
    SAIWorld() : m_World("npcai_bench", true) {
        IScriptEnv* env = SGetScriptEnv();
        m_Ready = m_World.Ready() && env != nullptr && env->DoFile("./scripts/npc/preload.lua") &&
                  env->DoFile("./scripts/npc/ai/1.lua");
        for (int i = 0; m_Ready && i < kActors; ++i) {
            SNpc* npc = m_World.Spawn(kStalker, 3, {17200 + i % 100 * 450, 2000 + i / 100 * 1200, 0});
            m_Ready = npc != nullptr && npc->GetAICtrl().GetAIType() == kStalkerAI;
            if (m_Ready) npc->GetAICtrl().OnRevive();
        }
    }
    bool Ready() const { return m_Ready; }
    void SetAIType(uint32_t type) {
        for (int i = 0; i < kActors; ++i) m_World.Npc(i)->GetAICtrl().SetAIType(type);
    }
    void Pass() {
        for (int i = 0; i < kActors; ++i) m_World.Npc(i)->TimeTrigger20FPS();
    }

private:
    SBenchMapWorld m_World;
    bool m_Ready = false;
};

SAIWorld& World() {
    static SAIWorld world;
    return world;
}

void BM_AIPass(benchmark::State& state) {
    SAIWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    w.SetAIType(kStalkerAI);
    for (auto _ : state) w.Pass();
    state.SetItemsProcessed(state.iterations() * kActors);
}

void BM_NoAIPass(benchmark::State& state) {
    SAIWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    w.SetAIType(0);
    for (auto _ : state) w.Pass();
    state.SetItemsProcessed(state.iterations() * kActors);
}

BENCHMARK(BM_AIPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoAIPass)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // goal: at most 2x
    return SRunWithRatios(argc, argv, {{"BM_AIPass", "BM_NoAIPass"}});
}
