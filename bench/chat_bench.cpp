// A global chat line to the 5,000 players of a world. The figure hands the center's Global
// message to the world chat module, which reads it, packs the room chat packet once and walks
// the world's player set sending it to every player that can receive; the baseline sends the
// same packet, packed beforehand, to each player of a plain array by SendMsgToClient. Both
// flush every player's batch after the line. The counter allocs_per_line counts the heap
// allocations of one line (the module makes none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_compressor.h"
#include "social/zor_worldchatmgr.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int kPlayers = 5000;
uint64_t g_Allocs = 0;

struct SBenchCore : zortest::STestWorldCore {
    SBenchCore() { m_Compressor = SCreateMiniLzoCompressor(); }
};

struct SScene {
    SScene() : on(&core) {
        g_Players.slots.clear();
        if (!g_Players.Create(kPlayers + 1)) return;
        SPlayerSet* set = SGetPlayerSet();
        for (int i = 0; set != nullptr && i < kPlayers; ++i) {
            const std::string name = "p" + std::to_string(i);
            if (set->Create(uint32_t(i) + 1, name.c_str(), &link, "uuid", nullptr) != 1) return;
            players.push_back(set->FindPlayer(uint32_t(i) + 1));
        }
        // The center's Global: flags, sender name, a line of 60 characters.
        message = {5, 0, 0x10};
        std::string name = "speaker";
        name.resize(17, '\0');
        message.insert(message.end(), name.begin(), name.end());
        const std::string text(60, 'w');
        message.insert(message.end(), text.begin(), text.end());
        message.push_back(0);
    }
    ~SScene() {
        for (SPlayer* p : players) p->Unit();
        g_Players.Clear();
    }
    bool Ready() const { return int(players.size()) == kPlayers; }
    void Flush() {
        for (SPlayer* p : players) p->GetMessager().FlushNagleBuff();
    }

    SBenchCore core;
    zortest::SOnCore on;
    SBenchConnection link;
    std::vector<SPlayer*> players;
    std::vector<uint8_t> message;
};

SScene& Scene() {
    static SScene scene;
    return scene;
}

void BM_GlobalChatByModule(benchmark::State& state) {
    SScene& scene = Scene();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (!scene.Ready() || chat == nullptr) return state.SkipWithError("no world");
    uint64_t allocs = 0;
    for (auto _ : state) {
        const uint64_t before = g_Allocs;
        chat->ProcessCenterMsg(scene.message.data(), int32_t(scene.message.size()));
        allocs += g_Allocs - before;
        scene.Flush();
    }
    state.counters["allocs_per_line"] = double(allocs) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

void BM_GlobalChatPlainLoop(benchmark::State& state) {
    SScene& scene = Scene();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (!scene.Ready() || chat == nullptr) return state.SkipWithError("no world");
    const std::string text(60, 'w');
    const SChatPacket packed = chat->PackRoomMsg("speaker", 0x10, 2, 0, text.c_str());
    const std::vector<uint8_t> packet(packed.begin(), packed.end());
    for (auto _ : state) {
        for (SPlayer* p : scene.players) p->SendMsgToClient(packet.data(), uint32_t(packet.size()), 0);
        scene.Flush();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayers);
}

BENCHMARK(BM_GlobalChatByModule)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlobalChatPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

// The counting allocator; kept out of line so that the compiler pairs no inlined free with a
// new it sees.
[[gnu::noinline]] void* operator new(std::size_t n) {
    ++g_Allocs;
    if (void* p = std::malloc(n != 0 ? n : 1)) return p;
    std::abort();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_GlobalChatByModule", "BM_GlobalChatPlainLoop");
    return reporter.Failed() ? 1 : 0;
}
