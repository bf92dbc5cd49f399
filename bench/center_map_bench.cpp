// Copy lifecycles of the center map manager over four worlds: each creation orders its world,
// announces the copy to all four, and ends with the hosting world's two notices and every
// world's answer, carried through a world-to-center ring; the center's messages go through its
// channel caches into one ring per world, which the bench drains. The baseline sends the same
// messages bare, one ring packet each, and drains them the same way. 10,000 lifecycles per round.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "map/zor_centermapmgr.h"
#include "map/zor_instanceproto.h"
#include "map/zor_mapblocks.h"
#include "runtime/zor_ringbuffer.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_worldcenter.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int32_t kWorlds = 4;
constexpr int64_t kLifecycles = 10000;
constexpr uint32_t kTemplate = 1;
constexpr uint32_t kRingBytes = 1 << 22, kLargest = 16384;
constexpr size_t kBlockChunk = 500;
// Lifecycles whose messages one center pass carries: it flushes its world caches once a pass.
constexpr int64_t kPerPass = 16;

// One ring per target: 0 the center, 1..4 the worlds.
class SRingRunners : public zortest::STestRunnerMgr {
public:
    SRingRunners() {
        for (int i = 0; i <= kWorlds; ++i) {
            m_Areas[i].resize(kRingBytes);
            rings[i].Init(m_Areas[i].data(), kRingBytes, kLargest);
        }
    }
    bool SendMsgTo(uint32_t to, const void* data, uint32_t length) override {
        return to <= uint32_t(kWorlds) && rings[to].SendPak(data, length);
    }
    SRingBuffer rings[kWorlds + 1];

private:
    std::vector<uint8_t> m_Areas[kWorlds + 1];
};

// A private directory with the sample settings and one instance template, the tables built,
// and a center core of four worlds on this thread with its map manager running.
class SBenchCenter {
public:
    SBenchCenter() : m_Dir("map_bench") {
        std::ofstream("./settings/map/maptemplate.txt", std::ios::binary)
            << "map_id\tmap_name\tmap_type\tmap_isinstance\tmap_ef_playercount\tmap_spawn_ef\r\n"
               "0\t0\t0\t0\t0\t0\r\n1\tRuin\t0\t1\t70\t50\r\n";
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        g_CenterCore = &m_Core;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &runners);
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1 &&
                  m_Core.UseCompressorAndScript("Center") &&
                  tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) == 1 &&
                  m_Core.GetCommunication().Init() && SCreateMapBlocks(1024) && Mgr().Init();
        for (uint32_t w = 1; w <= uint32_t(kWorlds); ++w) Mgr().OnWorldConnect(w);
    }
    ~SBenchCenter() {
        Mgr().Unit();
        SReleaseMapBlocks();
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    bool Ready() const { return m_Ready; }
    static SCenterMapMgr& Mgr() { return *SGetCenterMapMgr(); }
    void Flush() {
        for (uint32_t w = 1; w <= uint32_t(kWorlds); ++w)
            m_Core.GetCommunication().GetMessager(w)->FlushMsgToWorld();
    }
    ICompressor* Compressor() const { return m_Core.GetCompressor(); }

    SRingRunners runners;

private:
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{kWorlds};
    std::unique_ptr<zortest::SOnCore> m_On;
    bool m_Ready = false;
};

SBenchCenter* g_Bench = nullptr;

// Takes every packet of a ring; a world batch is unpacked. The number of messages taken.
int64_t Drain(SRingBuffer& ring, bool batches, ICompressor* lzo) {
    int64_t got = 0;
    uint32_t len = 0;
    while (uint8_t* p = ring.RecvPak(&len)) {
        if (!batches) {
            ++got;
            continue;
        }
        SUnpackBatch<kWorldUnpackRoom>(lzo, p, len, [&](const uint8_t*, uint32_t) { ++got; });
    }
    return got;
}

// The worlds' notices of the end of a copy, through the world-to-center ring.
void SendAnswers(SRingBuffer& toCenter, uint32_t id) {
    uint8_t msg[kInstKeyMsgLen];
    toCenter.SendPak(msg, uint32_t(SInstKeyMsg{kInstW2CDestroyed, kTemplate, id}.Write(msg)));
    SInstKeyMsg{kInstW2CUnreged, kTemplate, id}.Write(msg);
    toCenter.SendPak(msg, kInstKeyMsgLen);
    for (int32_t w = 1; w <= kWorlds; ++w) toCenter.SendPak(msg, kInstKeyMsgLen);
}

void BM_CopyLifecycles(benchmark::State& state) {
    SBenchCenter& bench = *g_Bench;
    SCenterMapMgr& mgr = SBenchCenter::Mgr();
    SRingBuffer& toCenter = bench.runners.rings[0];
    int64_t messages = 0;
    std::vector<int32_t> blocks;
    blocks.reserve(kBlockChunk);
    for (auto _ : state) {
        for (int64_t i = 0; i < kLifecycles; ++i) {
            const uint32_t id = mgr.CreateInstance(kTemplate, 0, 0);
            const uint32_t host = mgr.FindInstReg(kTemplate, id)->worldId;
            blocks.push_back(mgr.FindInstReg(kTemplate, id)->mapIndex);
            SendAnswers(toCenter, id);
            // The notices come from the host, then one answer from each world.
            const uint32_t from[kWorlds + 2] = {host, host, 1, 2, 3, 4};
            uint32_t len = 0;
            for (uint32_t k = 0; uint8_t* p = toCenter.RecvPak(&len); ++k)
                mgr.ProcessWorldMsg(from[k], p, int32_t(len));
            if ((i + 1) % kPerPass == 0) {
                bench.Flush();
                for (int32_t w = 1; w <= kWorlds; ++w)
                    messages += Drain(bench.runners.rings[w], true, bench.Compressor());
            }
            if (blocks.size() < kBlockChunk) continue;
            // The hosting worlds destroy their maps: world work, not timed here.
            state.PauseTiming();
            for (int32_t index : blocks) SReleaseMapBlock(index);
            blocks.clear();
            state.ResumeTiming();
        }
    }
    for (int32_t index : blocks) SReleaseMapBlock(index);
    state.SetItemsProcessed(state.iterations() * kLifecycles);
    state.counters["messages"] = double(messages) / double(state.iterations());
}

void BM_BareRingMessages(benchmark::State& state) {
    SBenchCenter& bench = *g_Bench;
    SRingBuffer& toCenter = bench.runners.rings[0];
    int64_t messages = 0;
    uint32_t id = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < kLifecycles; ++i) {
            ++id;
            const uint32_t host = 1 + id % kWorlds;
            uint8_t msg[kInstMsgMax] = {};
            SInstCreateMsg order;
            order.instanceId = id;
            order.templateId = kTemplate;
            bench.runners.rings[host].SendPak(msg, uint32_t(order.Write(msg)));
            const SInstRegMsg notice{id, kTemplate, 0};
            for (int32_t w = 1; w <= kWorlds; ++w)
                bench.runners.rings[w].SendPak(msg, uint32_t(notice.Write(msg)));
            SendAnswers(toCenter, id);
            Drain(toCenter, false, nullptr);
            const SInstKeyMsg unreg{kInstC2WUnreg, kTemplate, id};
            for (int32_t w = 1; w <= kWorlds; ++w)
                bench.runners.rings[w].SendPak(msg, uint32_t(unreg.Write(msg)));
            for (int32_t w = 1; w <= kWorlds; ++w) messages += Drain(bench.runners.rings[w], false, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLifecycles);
    state.counters["messages"] = double(messages) / double(state.iterations());
}

BENCHMARK(BM_CopyLifecycles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareRingMessages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    SBenchCenter bench;
    if (!bench.Ready()) {
        std::fprintf(stderr, "center_map_bench: the center did not start\n");
        return 1;
    }
    g_Bench = &bench;
    return SRunWithRatios(argc, argv, {{"BM_CopyLifecycles", "BM_BareRingMessages"}});
}
