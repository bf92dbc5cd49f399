// The action machine's 20 Hz pass: 10,000 actors on the sample map's navigation mesh, half of
// them running across the floor and half standing, each stepped by its action machine
// (requests, motion, the doing's step, the ground check, the change check) against the
// ground steps through the same geometry that the runners' moves make alone (goal: at most
// 2x). The tables, the world core and the map run in a private copy of the sample settings
// with the navigation files the build wrote.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_mapworld.h"
#include "bench_ratio.h"

namespace {

constexpr int kActors = 10000;
constexpr uint32_t kWolf = 11;
// Runners go from y 2000 up the floor east of the sample's wall (x 16384..16640, y 4096..32768).
constexpr int32_t kRunFromY = 2000, kRunToY = 63000;
// A step of 10 units (raw units: 1/1024): runs last thousands of passes.
constexpr int32_t kStepRaw = 10 * 1024;

// The bench map world with 10,000 wolves on Greenvale, half of them running.
class SBenchWorld {
public:
    SBenchWorld() : m_World("action_bench", false) {
        for (int i = 0; m_World.Ready() && i < kActors; ++i) m_Runs = Spawn(i) && m_Runs;
    }
    bool Ready() const { return m_World.Ready() && m_Runs; }
    SNpc* Npc(int i) const { return m_World.Npc(i); }
    static bool Runs(int i) { return i % 2 == 0; }
    static SLogicVectorBase Start(int i) {
        const int32_t x = 17000 + (i / 2) % 100 * 450;
        return Runs(i) ? SLogicVectorBase{x, kRunFromY + (i / 200) * 20, 0}
                       : SLogicVectorBase{x, 40000 + (i / 200) * 400, 0};
    }
    static SLogicVectorBase Goal(int i) { return {Start(i).x, kRunToY, 0}; }
    SMapGeometry& Geometry() { return m_World.Geometry(); }
    int32_t Mask() const { return m_World.Mask(); }

private:
    bool Spawn(int i) {
        SNpc* npc = m_World.Spawn(kWolf, 10, Start(i));
        if (npc == nullptr) return false;
        const int32_t base = npc->GetCompoundAttr(2, compound_base_idx);
        const int32_t extra = npc->GetCompoundAttr(2, compound_current_idx) - base;
        const int32_t figure = npc->GetRunDistDir(0, 0, 1) * 100 / (base + extra);
        npc->SetCompoundAttr(2, compound_base_idx, kStepRaw * 100 / figure - extra);
        if (!Runs(i)) return true;
        const SLogicVectorBase goal = Goal(i);
        return npc->GetAction().ForceRun(goal.x, goal.y, 0, 0) == 1 && npc->GetAction().IsRunning();
    }

    SBenchMapWorld m_World;
    bool m_Runs = true;
};

SBenchWorld& World() {
    static SBenchWorld world;
    return world;
}

void BM_ActionPass(benchmark::State& state) {
    SBenchWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    for (auto _ : state) {
        for (int i = 0; i < kActors; ++i) w.Npc(i)->GetAction().Active(50);
    }
    int running = 0;
    for (int i = 0; i < kActors; ++i) running += w.Npc(i)->GetAction().IsRunning() ? 1 : 0;
    if (running < kActors / 2) state.SkipWithError("runs ended during the bench");
    state.SetItemsProcessed(state.iterations() * kActors);
}

// The runners' ground steps alone: a run of stride 2 moves every second pass by two steps, so
// each pass half of the runners step twice the step distance toward their goals.
void BM_GeometrySteps(benchmark::State& state) {
    SBenchWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    std::vector<SLogicVectorBase> pos(kActors);
    for (int i = 0; i < kActors; ++i) pos[size_t(i)] = SBenchWorld::Start(i);
    const int32_t step = 2 * kStepRaw / 1024;
    uint32_t pass = 0;
    for (auto _ : state) {
        for (int i = 0; i < kActors; i += 2) {
            if ((uint32_t(i / 2) + pass) % 2 != 0) continue;
            SLogicVectorBase out;
            w.Geometry().StepPos(pos[size_t(i)], SBenchWorld::Goal(i), step, out, nullptr, 0, w.Mask(),
                                 nullptr, nullptr, 0, 1);
            pos[size_t(i)] = out;
        }
        ++pass;
    }
    state.SetItemsProcessed(state.iterations() * kActors);
}

BENCHMARK(BM_ActionPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeometrySteps)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // goal: at most 2x
    return SRunWithRatios(argc, argv, {{"BM_ActionPass", "BM_GeometrySteps"}});
}
