// Mounts once a second: the mount lists' Active over 3,000 lists of 10 mounts each, 1% of the
// mounts with one changed attribute per second, against a flat loop over the same dirty bytes
// that builds and sends the same 'P' messages, the least a server must do for the same changes.
// Both count mounts per second; the rounds alternate and the median and spread are printed
// beside the ratio (goal: at most 1.5 times the flat loop's time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_rideproto.h"
#include "pet/zor_ridestore.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int kLists = 3000;
constexpr int kRidesEach = 10;
constexpr int kRides = kLists * kRidesEach;
constexpr int kChangedEvery = 100;  // 1% of the mounts change per second

struct SRideWorld {
    SBenchSampleWorld world{"rideactive"};
    SBenchBodyPlayer owner{100};
    std::vector<std::unique_ptr<SRideList>> lists;
    std::vector<SRide*> rides;
    // The flat side: per mount its id, 34 dirty bytes and 34 values.
    struct SFlat {
        uint32_t id = 0;
        uint8_t dirty[ride_ua_num] = {};
        int32_t value[ride_ua_num] = {};
    };
    std::vector<SFlat> flat;
    uint32_t tick = 0;

    bool Init() {
        if (!world.Ready() || !owner.Ready() || !g_RideStore.Init(kRides / SRideStore::kPerPlayer + 1))
            return false;
        for (int l = 0; l < kLists; ++l) {
            lists.push_back(std::make_unique<SRideList>());
            SRideList& list = *lists.back();
            list.Init(0);
            for (int r = 0; r < kRidesEach; ++r) {
                SRide* ride = list.CreateOnly(1 + uint32_t(r % 2), 5);
                if (ride == nullptr || list.Add(ride) == 0) return false;
                rides.push_back(ride);
            }
            list.Active();  // what the adds marked goes out once
        }
        flat.resize(rides.size());
        for (size_t i = 0; i < rides.size(); ++i) flat[i].id = rides[i]->GetId();
        return true;
    }
    ~SRideWorld() {
        for (auto& list : lists) list->Unit();
        g_RideStore.Unit();
    }
    // This second's changes: the life of every hundredth mount, from a moving start.
    void Change(bool real) {
        ++tick;
        for (size_t i = tick % kChangedEvery; i < rides.size(); i += kChangedEvery) {
            const int32_t life = int32_t(500 + (tick & 1));
            if (real) {
                rides[i]->SetUnaryAttr(ride_ua_life, life, 1);
            } else {
                flat[i].value[ride_ua_life] = life;
                flat[i].dirty[ride_ua_life] = 1;
            }
        }
    }
    void FlatPass() {
        uint8_t msg[kRideMsgHeadSize + kRideMsgUnaryEntry * ride_ua_num];
        for (SFlat& ride : flat) {
            SByteWriter out(msg, sizeof msg);
            out.U8(ride_msg_unary).U32(ride.id);
            int n = 0;
            for (int32_t a = 0; a < ride_ua_num; ++a) {
                if (ride.dirty[a] == 0) continue;
                ride.dirty[a] = 0;
                out.U8(uint8_t(a)).I32(ride.value[a]);
                ++n;
            }
            if (n != 0) SSendMsgToPlayer(0, msg, uint32_t(out.Pos()), 0);
        }
    }
};

SRideWorld* World() {
    static SRideWorld* world = [] {
        auto* w = new SRideWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SRideWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_RideListsActive(benchmark::State& state) {
    SRideWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the mount world did not start");
    for (auto _ : state) {
        w->Change(true);
        for (auto& list : w->lists) list->Active();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRides);
}
BENCHMARK(BM_RideListsActive)->Unit(benchmark::kMillisecond);

void BM_FlatDirtyLoop(benchmark::State& state) {
    SRideWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the mount world did not start");
    for (auto _ : state) {
        w->Change(false);
        w->FlatPass();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRides);
}
BENCHMARK(BM_FlatDirtyLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (World() == nullptr) {
        fprintf(stderr, "ride_active_bench: the mount world did not start\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_RideListsActive", "BM_FlatDirtyLoop");  // goal at most 1.5x
    return reporter.Failed() ? 1 : 0;
}
