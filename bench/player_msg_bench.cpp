// Client packet intake of one world: SProcessPlayerMsg on 13-byte packets of a module
// family (checked against the family and size table, handed to a module that does
// nothing), against the raw ring rate of the same packets (SendPak and RecvPak on one
// thread, as a player's connection ring hands them out). Prints intake / ring in packets/s.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "player/zor_player.h"
#include "runtime/zor_ringbuffer.h"
#include "server/zor_playermsg.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int32_t kPacket = 13;  // family 3
constexpr int kBatch = 256;

struct SIdleModule : IWorldLogicModule {
    void ProcessClientMsg(int32_t, const uint8_t*, int32_t) override {}
};

void Intake(benchmark::State& state) {
    auto core = std::make_unique<zortest::STestWorldCore>();
    SIdleModule idle;
    core->GetModuleMgr().RegModule(&idle, 3, 3, kModuleIdNone, kModuleIdNone);
    zortest::SOnCore on(core.get());
    SBenchConnection link;
    SPlayer player(0, &link, "bench");
    player.Init(1, "uuid", nullptr);
    std::vector<SPlayer*> saved = g_Players.slots;
    g_Players.slots = {&player};
    uint8_t packet[kPacket] = {3};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            packet[1] = static_cast<uint8_t>(i);
            benchmark::DoNotOptimize(SProcessPlayerMsg(0, packet, kPacket));
        }
    }
    g_Players.slots = saved;
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void Ring(benchmark::State& state) {
    std::vector<uint8_t> area(1 << 16);
    SRingBuffer ring;
    ring.Init(area.data(), static_cast<uint32_t>(area.size()), 8192);
    uint8_t packet[kPacket] = {3};
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            packet[1] = static_cast<uint8_t>(i);
            ring.SendPak(packet, kPacket);
        }
        for (int i = 0; i < kBatch; ++i) {
            uint32_t len = 0;
            benchmark::DoNotOptimize(ring.RecvPak(&len));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    benchmark::RegisterBenchmark("intake", Intake);
    benchmark::RegisterBenchmark("ring", Ring);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("intake", "ring", "");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
