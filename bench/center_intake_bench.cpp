// Center intake of 64-byte world messages between two runner threads: batched through the
// world's channel cache (records, LZO when smaller) and unpacked by the center, against the
// baseline of sending each message as its own ring packet (one SendMsgTo per message, taken
// one RecvMsgFrom each). One run of 2^20 messages per round, the rounds alternating.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <random>

#include "bench_ratio.h"
#include "server/zor_runnermgr.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcenter.h"

namespace {

constexpr uint32_t kMsg = 64;
constexpr uint32_t kToCenter = 31457280, kLargest = 16384;
constexpr int64_t kPerRun = 1 << 20;

// Module-message-like bytes: a kind, a counter, a few small fields and a name.
void Fill(uint8_t* msg, uint32_t n, std::mt19937& rng) {
    std::memset(msg, 0, kMsg);
    msg[0] = 3;
    std::memcpy(msg + 1, &n, 4);
    for (int i = 5; i < 21; ++i) msg[i] = static_cast<uint8_t>(rng() % 8);
    std::memcpy(msg + 24, "player-name", 11);
}

// A core whose life is a function; it owns an LZO compressor like every core.
class SBenchCore : public SServerCore {
public:
    explicit SBenchCore(std::function<void()> body) : SServerCore(ZOR_CORE_CENTER), m_Body(std::move(body)) {
        m_Compressor = SCreateMiniLzoCompressor();
    }
    ~SBenchCore() override { m_Compressor->Release(); }
    void CoreProc(const std::atomic<uint32_t>*) override { m_Body(); }

protected:
    void DispatchDbRet(IProcResult*) override {}

private:
    std::function<void()> m_Body;
};

// Runs world (runner 1) and center (runner 0) once on a fresh pair of connected runners;
// only the run itself is timed, not building the channels.
void RunPair(benchmark::State& state, std::function<void()> world, std::function<void()> center) {
    state.PauseTiming();
    IRunnerMgr* mgr = SCreateRunnerMgr(2);
    mgr->ConnectRunner(0, 1, kToCenter, kLargest, 8388608, kLargest);
    SBenchCore c(std::move(center)), w(std::move(world));
    mgr->GetRunner(0)->SetCore(&c);
    mgr->GetRunner(1)->SetCore(&w);
    g_RunnerMgr = mgr;
    state.ResumeTiming();
    mgr->StartupAll();
    mgr->WaitForAll();
    state.PauseTiming();
    g_RunnerMgr = nullptr;
    mgr->Release();
    state.ResumeTiming();
}

void BM_Batched(benchmark::State& state) {
    for (auto _ : state) {
        RunPair(
            state,
            [] {
                std::mt19937 rng(1);
                SChannelCache cache;
                cache.Init(0, kWorldToCenter);
                uint8_t msg[kMsg];
                for (uint32_t i = 0; i < kPerRun; ++i) {
                    Fill(msg, i, rng);
                    while (!cache.CacheOneMsg(msg, kMsg)) cache.Flush();
                }
                while (!cache.Flush()) {
                }
            },
            [] {
                int64_t got = 0;
                ICompressor* lzo = SGetCompressor();
                while (got < kPerRun) {
                    uint32_t len = 0;
                    uint8_t* p = g_RunnerMgr->RecvMsgFrom(1, len);
                    if (p == nullptr) continue;
                    SUnpackBatch<kCenterUnpackRoom>(lzo, p, len,
                                                    [&](const uint8_t* m, uint32_t) { got += m[0] == 3; });
                }
            });
    }
    state.SetItemsProcessed(state.iterations() * kPerRun);
}

void BM_OnePacketPerMessage(benchmark::State& state) {
    for (auto _ : state) {
        RunPair(
            state,
            [] {
                std::mt19937 rng(1);
                uint8_t msg[kMsg];
                for (uint32_t i = 0; i < kPerRun; ++i) {
                    Fill(msg, i, rng);
                    while (!g_RunnerMgr->SendMsgTo(0, msg, kMsg)) {
                    }
                }
            },
            [] {
                int64_t got = 0;
                while (got < kPerRun) {
                    uint32_t len = 0;
                    uint8_t* p = g_RunnerMgr->RecvMsgFrom(1, len);
                    if (p != nullptr) got += p[0] == 3;
                }
            });
    }
    state.SetItemsProcessed(state.iterations() * kPerRun);
}

BENCHMARK(BM_Batched)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OnePacketPerMessage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_Batched", "BM_OnePacketPerMessage"}});
}
