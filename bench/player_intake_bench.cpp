// The fixed cost of a world's client intake: one SPlayerSet::MsgRoutine over 2,000 players in
// the world whose connections are up and hold no packet (the common pass: most players sent
// nothing since the last one), with the idle kick on, against the least such a pass must do per
// player: ask the connection whether it is up and for its next packet. Prints players/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "assembly/zor_worldmodules.h"
#include "bench_connection.h"
#include "bench_ratio.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/zor_centershrdata.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int32_t kPlayers = 2000;
constexpr int32_t kShrIdleKick = 6734;

// The players of one world, registered with its player set and reading packets.
class SIntakeScene {
public:
    SIntakeScene() : m_On(&m_Core) {
        m_Saved = g_Players.slots;
        g_Players.slots.assign(kPlayers, nullptr);
        for (int32_t i = 0; i < kPlayers; ++i) {
            m_Players.push_back(std::make_unique<SPlayer>(i, &m_Links[size_t(i)], "bench"));
            m_Players.back()->Init(uint32_t(i + 1), "uuid", nullptr);
            g_Players.slots[size_t(i)] = m_Players.back().get();
            Set().Add(i);
            m_Players.back()->GetMessager().AttachWorld();
        }
        g_CShrData.ChgComData(kShrIdleKick, 1);
    }
    ~SIntakeScene() {
        g_CShrData.ChgComData(kShrIdleKick, 0);
        for (int32_t i = 0; i < kPlayers; ++i) Set().Remove(i);
        g_Players.slots = m_Saved;
    }
    SPlayerSet& Set() { return m_Core.GetModuleMgr().GetModuleSet().m_PlayerSet; }
    std::vector<SBenchConnection>& Links() { return m_Links; }

private:
    zortest::STestWorldCore m_Core;
    zortest::SOnCore m_On;
    std::vector<SBenchConnection> m_Links = std::vector<SBenchConnection>(kPlayers);
    std::vector<std::unique_ptr<SPlayer>> m_Players;
    std::vector<SPlayer*> m_Saved;
};

SIntakeScene& Scene() {
    static SIntakeScene scene;
    return scene;
}

void BM_IntakePass(benchmark::State& state) {
    SIntakeScene& scene = Scene();
    if (scene.Set().GetPlayerNum() != uint32_t(kPlayers)) state.SkipWithError("the players are not in place");
    for (auto _ : state) scene.Set().MsgRoutine();
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

void BM_ConnectionAsk(benchmark::State& state) {
    SIntakeScene& scene = Scene();
    std::vector<IConnection*> links;
    for (SBenchConnection& l : scene.Links()) links.push_back(&l);
    for (auto _ : state) {
        for (IConnection* l : links) {
            uint32_t len = 0;
            benchmark::DoNotOptimize(l->IsConnected());
            benchmark::DoNotOptimize(l->RecvPak(len));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

BENCHMARK(BM_IntakePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConnectionAsk)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_IntakePass", "BM_ConnectionAsk", "");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
