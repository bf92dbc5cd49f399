// The action machine's 20 Hz pass: 10,000 actors on the sample map's navigation mesh, half of
// them running across the floor and half standing, each stepped by its action machine
// (requests, motion, the doing's step, the ground check, the change check) against the
// ground steps through the same geometry that the runners' moves make alone (goal: at most
// 2x). The tables, the world core and the map run in a private copy of the sample settings
// with the navigation files the build wrote.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_ratio.h"
#include "config/tests/zor_cfgtestutil.h"
#include "map/zor_map.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navinit.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"
#include "server/tests/zor_testcore.h"
#include "server/zor_corecfglist.h"
#include "server/zor_servertables.h"

namespace {

constexpr int kActors = 10000;
constexpr uint32_t kWolf = 11;
constexpr uint32_t kGreenvale = 1;
// Runners go from y 2000 up the floor east of the sample's wall (x 16384..16640, y 4096..32768).
constexpr int32_t kRunFromY = 2000, kRunToY = 63000;
// A step of 10 units (raw units: 1/1024): runs last thousands of passes.
constexpr int32_t kStepRaw = 10 * 1024;

// A private directory with the sample settings and navigation, the tables built, a world core
// on this thread, the actor pool and the channel map with 10,000 wolves on it.
class SBenchWorld {
public:
    SBenchWorld() {
        char pattern[] = "/tmp/zor_action_bench_XXXXXX";
        m_Dir = mkdtemp(pattern);
        std::filesystem::copy(std::string(ZOR_SAMPLE_DIR) + "/settings", m_Dir + "/settings",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(ZOR_SAMPLE_NAV_DIR) + "/map", m_Dir + "/map",
                              std::filesystem::copy_options::recursive);
        m_Saved = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir);
        g_MathUtility.Init(65535, 65536, 65536);
        m_Ready = SNavInit(64) == 1;
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        m_Ready = m_Ready && SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        m_Core.SetWorldId(1);
        m_Ready = m_Ready && SInitGeometrySets(1) && g_NpcStore.Init(1) && g_ZoneStore.Init(1);
        g_Maps.slots.assign(1, nullptr);
        m_Ready = m_Ready && m_Map.Init(0, kGreenvale, -1, 0) == 1;
        g_Maps.slots[0] = &m_Map;
        for (int i = 0; m_Ready && i < kActors; ++i) m_Ready = Spawn(i);
    }
    ~SBenchWorld() {
        for (int32_t index : m_Npcs) {
            SNpc* npc = g_NpcStore.GetNpc(index);
            m_Map.RemoveNpc(index, npc->GetZoneIdx());
            npc->Unit();
            g_NpcStore.Abandon(false, index);
        }
        g_Maps.slots.clear();
        m_Map.Unit();
        g_ZoneStore.Unit();
        g_NpcStore.Unit();
        SUnitGeometrySets();
        m_On.reset();
        m_Core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_Paks.reset();
        SNavUnInit();
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Dir);
    }
    bool Ready() const { return m_Ready; }
    SNpc* Npc(int i) const { return g_NpcStore.GetNpc(m_Npcs[size_t(i)]); }
    static bool Runs(int i) { return i % 2 == 0; }
    static SLogicVectorBase Start(int i) {
        const int32_t x = 17000 + (i / 2) % 100 * 450;
        return Runs(i) ? SLogicVectorBase{x, kRunFromY + (i / 200) * 20, 0}
                       : SLogicVectorBase{x, 40000 + (i / 200) * 400, 0};
    }
    static SLogicVectorBase Goal(int i) { return {Start(i).x, kRunToY, 0}; }
    SMapGeometry& Geometry() { return m_Map.GetGeometry(); }
    int32_t Mask() const { return m_Map.GetBarrierChkFlag(); }

private:
    bool Spawn(int i) {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(false, id);
        SNpc* npc = g_NpcStore.GetNpc(index);
        if (index < 0 || !npc->Init(index, id, kWolf, 10, -1, 0, 0)) return false;
        m_Npcs.push_back(index);
        const SLogicVectorBase pos = Start(i);
        int32_t zone = -1;
        npc->SetPos(pos);
        if (!m_Map.MapCoordToZoneIdx(pos, zone) || m_Map.AddNpc(index, zone) != 1) return false;
        npc->SetMapZone(m_Map.GetIndex(), zone);
        const int32_t base = npc->GetCompoundAttr(2, compound_base_idx);
        const int32_t extra = npc->GetCompoundAttr(2, compound_current_idx) - base;
        const int32_t figure = npc->GetRunDistDir(0, 0, 1) * 100 / (base + extra);
        npc->SetCompoundAttr(2, compound_base_idx, kStepRaw * 100 / figure - extra);
        if (!Runs(i)) return true;
        const SLogicVectorBase goal = Goal(i);
        return npc->GetAction().ForceRun(goal.x, goal.y, 0, 0) == 1 && npc->GetAction().IsRunning();
    }

    std::string m_Dir;
    std::filesystem::path m_Saved;
    bool m_Ready = false;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    SMap m_Map;
    std::vector<int32_t> m_Npcs;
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
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_ActionPass", "BM_GeometrySteps");  // goal: at most 2x
    return 0;
}
