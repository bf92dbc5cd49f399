// The global boss's shared counters and its ranking. ModLife from 8 threads, each hitting with its
// own registered player's body (all checks of a hit, then the damage and the life adds), against
// the same two fetch-and-adds per hit on plain atomics (each thread's damage, the shared life);
// and the center's Rerank of
// 3,000 participants with its publication against std::sort of the same 3,000 (participant,
// damage) pairs, highest damage first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_connection.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "login/zor_cplayer.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "task/zor_gboss.h"

namespace {

constexpr int kThreads = 8;
constexpr int kRanked = SGBoss::kMaxParticipants;

// Eight registered players with bodies in the player and actor pools, and a boss of the largest
// life, on the sample world of the benchmark's main thread.
class SBossWorld {
public:
    SBossWorld() : m_World("gboss") {
        m_Ready = m_World.Ready() && g_NpcStore.Init(kThreads);
        g_Players.slots.assign(kThreads, nullptr);
        SGetPlayerCfg()->SetInt(kPlayerGBoss, kGBossLifeP0, INT32_MAX / kRanked);
        SGBoss& boss = *SGetGBoss();
        boss.Prestart();
        for (int i = 0; i < kRanked; ++i) {
            SCPlayer& center = *m_Center.emplace_back(std::make_unique<SCPlayer>());
            m_Ready = m_Ready && center.Init(uint32_t(i + 1), nullptr, SAccountData{}, "uuid", "boss");
            boss.PushStartParam(&center);
        }
        boss.Start(1);
        for (int i = 0; i < kThreads && m_Ready; ++i) {
            m_Players.push_back(std::make_unique<SPlayer>(i, &m_Link, "bench"));
            m_Players.back()->Init(uint32_t(i + 1), "uuid", m_Center[size_t(i)]->GetShrData());
            g_Players.slots[size_t(i)] = m_Players.back().get();
            uint32_t id = 0;
            const int32_t index = g_NpcStore.Require(true, id);
            SNpc* npc = g_NpcStore.GetNpc(index);
            m_Ready = npc != nullptr && npc->Init(index, id, 1, 60, -1, 0, 0);
            if (!m_Ready) break;
            npc->SetType(npc_type_player);
            npc->SetOwnPlayerIdx(i);
            m_Players.back()->SetNpcIndex(index);
            m_Bodies.push_back(npc);
        }
    }
    ~SBossWorld() {
        SGetGBoss()->End();
        for (auto& p : m_Players) p->Unit();
        g_Players.slots.clear();
        for (SNpc* body : m_Bodies) {
            body->Unit();
            g_NpcStore.Abandon(true, body->GetIndex());
        }
        g_NpcStore.Unit();
    }
    bool Ready() const { return m_Ready; }
    SNpc* Body(int i) const { return m_Bodies[size_t(i)]; }
    // Damages of every participant, spread over 0..9999, dealt by the first body standing in
    // for each participant in turn.
    void Spread() {
        SCWPlayerShrData* shr = m_Center[0]->GetShrData();
        uint32_t seed = 12345;
        for (int i = 0; i < kRanked; ++i) {
            seed = seed * 1103515245u + 12345u;
            shr->ChgCenterShrIData(player_shrc_gboss_slot, i);
            SGetGBoss()->ModLife(m_Bodies[0], -int32_t(seed % 10000));
        }
        shr->ChgCenterShrIData(player_shrc_gboss_slot, 0);
    }

private:
    SBenchSampleWorld m_World;
    SBenchConnection m_Link;
    std::vector<std::unique_ptr<SCPlayer>> m_Center;
    std::vector<std::unique_ptr<SPlayer>> m_Players;
    std::vector<SNpc*> m_Bodies;
    bool m_Ready = false;
};

SBossWorld* g_World = nullptr;
// The baseline's counters: one life for all, one damage per thread on its own cache line.
std::atomic<int32_t> g_Life{INT32_MAX};
struct alignas(64) SDamage {
    std::atomic<int32_t> value{0};
};
SDamage g_Damage[kThreads];

void BM_ModLife(benchmark::State& state) {
    if (state.thread_index() == 0 && (g_World == nullptr || !g_World->Ready()))
        state.SkipWithError("no world");
    SNpc* body = g_World->Body(state.thread_index());
    SGBoss& boss = *SGetGBoss();
    int64_t hits = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(boss.ModLife(body, -1));
        ++hits;
    }
    state.SetItemsProcessed(hits);
}

void BM_TwoAtomicAdds(benchmark::State& state) {
    std::atomic<int32_t>& damage = g_Damage[state.thread_index()].value;
    int64_t hits = 0;
    for (auto _ : state) {
        damage.fetch_add(1, std::memory_order_relaxed);
        benchmark::DoNotOptimize(g_Life.fetch_add(-1, std::memory_order_acq_rel));
        ++hits;
    }
    state.SetItemsProcessed(hits);
}

void BM_RerankAndPublish(benchmark::State& state) {
    SGBoss& boss = *SGetGBoss();
    int64_t ranked = 0;
    for (auto _ : state) {
        boss.Rerank();
        boss.SwapRank(1);
        ranked += kRanked;
    }
    state.SetItemsProcessed(ranked);
}

void BM_PlainSort(benchmark::State& state) {
    std::vector<SGBossRankData> pairs(kRanked);
    SGBoss& boss = *SGetGBoss();
    int64_t ranked = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRanked; ++i) pairs[size_t(i)] = {uint32_t(i), boss.GetRuntimeDmg(i)};
        std::sort(pairs.begin(), pairs.end(),
                  [](const SGBossRankData& a, const SGBossRankData& b) { return a.damage > b.damage; });
        benchmark::DoNotOptimize(pairs.data());
        ranked += kRanked;
    }
    state.SetItemsProcessed(ranked);
}

BENCHMARK(BM_ModLife)->Threads(kThreads)->UseRealTime();
BENCHMARK(BM_TwoAtomicAdds)->Threads(kThreads)->UseRealTime();
BENCHMARK(BM_RerankAndPublish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSort)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SBossWorld world;
    g_World = &world;
    world.Spread();
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ModLife", "BM_TwoAtomicAdds");
    reporter.PrintRatio("BM_RerankAndPublish", "BM_PlainSort");
    g_World = nullptr;
    return reporter.Failed() ? 1 : 0;
}
