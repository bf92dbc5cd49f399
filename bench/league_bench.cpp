// The world league module's two hot paths. First, the center's unary attributes ([11][6], three
// records) to a league with 200 members present: the module finds the mirror, applies the
// records and sends the [134][2] made from them to every member; the baseline sends the same
// [134][2], made beforehand, to each of the 200 players of a plain array by SendMsgToClient.
// Both flush every member's batch after each message (1,000 messages per iteration). Second,
// eight threads counting grabs on one league's shared block: ModArmsGrabCnt (a compare-and-swap
// loop on the grab count and an atomic OR of its change bit) against std::atomic fetch_add on the
// count and fetch_or on the bits, the same two slots.
#include <benchmark/benchmark.h>

#include <atomic>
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

constexpr int kMembers = 200;
constexpr int kMessages = 1000;
constexpr int kThreads = 8;
constexpr const char* kLeague = "bench-league";

struct SBenchCore : zortest::STestWorldCore {
    SBenchCore() {
        m_Compressor = SCreateMiniLzoCompressor();
        m_ScriptEnv = SCreateScriptEnv("World1", 1);
    }
};

std::string Head(uint8_t sub) {
    std::string m(kBodyAt, '\0');
    m[0] = char(kCenterId);
    m[1] = char(sub);
    std::memcpy(&m[kLeagueAt], kLeague, std::strlen(kLeague));
    return m;
}

struct SScene {
    SScene() : on(&core) {
        g_Players.slots.clear();
        if (!g_Players.Create(kMembers + 1) || core.GetScriptEnv() == nullptr) return;
        tolua_zor_world_all_open(core.GetScriptEnv()->GetState());
        leagues = SGetLeagueMgr();
        SPlayerSet* set = SGetPlayerSet();
        if (leagues == nullptr || set == nullptr || !leagues->Init()) return;
        block.Init();
        std::string reg = Head(kC2WReg);
        const uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(&block));
        reg.append(reinterpret_cast<const char*>(&address), 8);
        leagues->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(reg.data()), int32_t(reg.size()));
        for (int i = 0; i < kMembers; ++i) {
            const std::string name = "m" + std::to_string(i);
            if (set->Create(uint32_t(i) + 1, name.c_str(), &link, "uuid", nullptr) != 1) return;
            SPlayer* player = set->FindPlayer(uint32_t(i) + 1);
            if (leagues->AttachWorld(player, kLeague) == nullptr) return;
            players.push_back(player);
        }
        message = Head(kC2WSyncInfoUnary);
        for (const auto& [index, value] : {std::pair<uint8_t, int32_t>{2, 5000}, {10, 70}, {11, 40}}) {
            message.push_back(char(index));
            message.append(reinterpret_cast<const char*>(&value), 4);
        }
        packet = {char(kClientFamily), char(kS2CInfoUnary)};
        packet += message.substr(kBodyAt);
    }
    ~SScene() {
        if (leagues != nullptr) leagues->Unit();
        for (SPlayer* p : players) p->Unit();
        g_Players.Clear();
    }
    bool Ready() const { return int(players.size()) == kMembers; }
    void Flush() {
        for (SPlayer* p : players) p->GetMessager().FlushNagleBuff();
    }

    SBenchCore core;
    zortest::SOnCore on;
    SBenchConnection link;
    SLeagueMgr* leagues = nullptr;
    SCWLeagueShrData block;
    std::vector<SPlayer*> players;
    std::string message;
    std::string packet;
};

SScene& Scene() {
    static SScene scene;
    return scene;
}

void BM_LeagueUnaryByModule(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no league world");
    const auto* data = reinterpret_cast<const uint8_t*>(scene.message.data());
    for (auto _ : state) {
        for (int m = 0; m < kMessages; ++m) {
            scene.leagues->ProcessCenterMsg(data, int32_t(scene.message.size()));
            scene.Flush();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages * kMembers);
}

void BM_LeagueUnaryPlainLoop(benchmark::State& state) {
    SScene& scene = Scene();
    if (!scene.Ready()) return state.SkipWithError("no league world");
    for (auto _ : state) {
        for (int m = 0; m < kMessages; ++m) {
            for (SPlayer* p : scene.players)
                p->SendMsgToClient(scene.packet.data(), uint32_t(scene.packet.size()), 0);
            scene.Flush();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kMessages * kMembers);
}

// The block the eight threads share, with one mirror per thread (each world holds its own).
struct SGrabScene {
    SGrabScene() {
        block.Init();
        for (SLeagueObj& mirror : mirrors) {
            mirror.Init(kLeague);
            mirror.SetShrData(&block);
        }
    }
    SCWLeagueShrData block;
    SLeagueObj mirrors[kThreads];
    alignas(64) std::atomic<int32_t> count{0};
    std::atomic<int32_t> bits{0};
};

SGrabScene& Grabs() {
    static SGrabScene scene;
    return scene;
}

void BM_GrabCntByMirror(benchmark::State& state) {
    SLeagueObj& mirror = Grabs().mirrors[state.thread_index()];
    for (auto _ : state) mirror.ModArmsGrabCnt(1);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_GrabCntAtomicAdd(benchmark::State& state) {
    SGrabScene& scene = Grabs();
    const int32_t bit = SLeagueShrChgBit(league_shrcw_arms_grab);
    for (auto _ : state) {
        scene.count.fetch_add(1, std::memory_order_relaxed);
        scene.bits.fetch_or(bit, std::memory_order_seq_cst);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_LeagueUnaryByModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeagueUnaryPlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrabCntByMirror)->Threads(kThreads)->UseRealTime();
BENCHMARK(BM_GrabCntAtomicAdd)->Threads(kThreads)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LeagueUnaryByModule", "BM_LeagueUnaryPlainLoop");
    reporter.PrintRatio("BM_GrabCntByMirror", "BM_GrabCntAtomicAdd");
    return reporter.Failed() ? 1 : 0;
}
