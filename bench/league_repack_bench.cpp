// The player league facet's repack of the center's reply messages 28..39 at their largest record
// counts (each the most that fits the 4096-byte client packet): the league module finds the
// player by id and the facet copies the header and records behind [134][sub] and sends them;
// the baseline copies the same bytes behind the same two bytes with memcpy and sends them the
// same way. Both flush the player's batch after each message (12 messages per round, 1,000
// rounds per iteration).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "league/zor_leaguemgr.h"
#include "league/zor_leagueproto.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_compressor.h"
#include "script/zor_scriptenv.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace leagueproto;

constexpr int kRounds = 1000;
constexpr uint32_t kPlayerId = 7;

struct SBenchCore : zortest::STestWorldCore {
    SBenchCore() {
        m_Compressor = SCreateMiniLzoCompressor();
        m_ScriptEnv = SCreateScriptEnv("World1", 1);
    }
};

struct SScene {
    SScene() : on(&core) {
        g_Players.slots.clear();
        if (!g_Players.Create(2) || core.GetScriptEnv() == nullptr) return;
        tolua_zor_world_all_open(core.GetScriptEnv()->GetState());
        leagues = SGetLeagueMgr();
        SPlayerSet* set = SGetPlayerSet();
        if (leagues == nullptr || set == nullptr || !leagues->Init()) return;
        if (set->Create(kPlayerId, "m", &link, "uuid", nullptr) != 1) return;
        player = set->FindPlayer(kPlayerId);
        for (uint8_t sub = 28; sub < kC2WSubNum; ++sub) {
            const SPlayerReplyLayout& layout = kPlayerReplies[sub - kC2WSyncPlayerLeave];
            const size_t count = (layout.limit - 2 - layout.head) / layout.record;
            std::string m(kPlayerReplyAt + layout.head + count * layout.record, 'r');
            m[0] = char(kCenterId);
            m[1] = char(sub);
            std::memcpy(&m[kPlayerAt], &kPlayerId, 4);
            m[kPlayerReplyAt + layout.head - 1] = char(count);
            messages.push_back(m);
            clientSubs.push_back(layout.clientSub);
        }
    }
    ~SScene() {
        if (leagues != nullptr) leagues->Unit();
        if (player != nullptr) player->Unit();
        g_Players.Clear();
    }
    bool Ready() const { return player != nullptr && messages.size() == 12; }

    SBenchCore core;
    zortest::SOnCore on;
    SBenchConnection link;
    SLeagueMgr* leagues = nullptr;
    SPlayer* player = nullptr;
    std::vector<std::string> messages;
    std::vector<uint8_t> clientSubs;
};

SScene& Scene() {
    static SScene scene;
    return scene;
}

void BM_RepackByFacet(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no league world");
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            for (const std::string& m : scene.messages) {
                scene.leagues->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(m.data()), int32_t(m.size()));
                scene.player->GetMessager().FlushNagleBuff();
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRounds * int64_t(scene.messages.size()));
}

void BM_RepackByMemcpy(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no league world");
    uint8_t packet[kClientMax];
    packet[0] = kClientFamily;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            for (size_t i = 0; i < scene.messages.size(); ++i) {
                const std::string& m = scene.messages[i];
                packet[1] = scene.clientSubs[i];
                std::memcpy(packet + 2, m.data() + kPlayerReplyAt, m.size() - kPlayerReplyAt);
                benchmark::DoNotOptimize(packet);
                scene.player->SendMsgToClient(packet, uint32_t(m.size() - kPlayerReplyAt + 2), 0);
                scene.player->GetMessager().FlushNagleBuff();
            }
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRounds * int64_t(scene.messages.size()));
}

BENCHMARK(BM_RepackByFacet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepackByMemcpy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_RepackByFacet", "BM_RepackByMemcpy");
    return reporter.Failed() ? 1 : 0;
}
