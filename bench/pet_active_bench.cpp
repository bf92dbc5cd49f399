// Pets once a second: the pet lists' Active1FPS over 3,000 lists of 20 pets each, 1% of the pets
// with one changed attribute per second, against a flat loop over the same dirty flags that
// builds and sends the same [136][1] messages, the least a server must do for the same changes.
// Beside them the step without the lists' next-timer index, every pet's Active in list order,
// shows what the index saves. All count pets per second; the rounds alternate and the median
// and spread are printed beside the ratios (goal: at most 1.5 times the flat loop's time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturestore.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int kLists = 3000;
constexpr int kPetsEach = 20;
constexpr int kPets = kLists * kPetsEach;
constexpr int kChangedEvery = 100;  // 1% of the pets change per second

struct SPetWorld {
    SBenchSampleWorld world{"petactive"};
    SBenchBodyPlayer owner{100};
    std::vector<std::unique_ptr<SCreatureList>> lists;
    std::vector<SCreature*> pets;
    // The flat side: per pet its id, 13 dirty bytes and 13 values.
    struct SFlat {
        uint32_t id = 0;
        uint8_t dirty[creature_ua_num] = {};
        int32_t value[creature_ua_num] = {};
    };
    std::vector<SFlat> flat;
    uint32_t tick = 0;

    bool Init() {
        if (!world.Ready() || !owner.Ready() || !g_CreatureStore.Init(kPets / SCreatureStore::kPerPlayer + 1))
            return false;
        for (int l = 0; l < kLists; ++l) {
            lists.push_back(std::make_unique<SCreatureList>());
            SCreatureList& list = *lists.back();
            if (!list.Init(0)) return false;
            for (int p = 0; p < kPetsEach; ++p) {
                SCreature* pet = SCreatureMgr::CreateCreature(1 + uint32_t(p % 3), 0);
                if (pet == nullptr || list.AddKept(pet) == 0) return false;
                pets.push_back(pet);
            }
            list.Active1FPS();  // what the adds marked goes out once
        }
        flat.resize(pets.size());
        for (size_t i = 0; i < pets.size(); ++i) flat[i].id = pets[i]->GetId();
        return true;
    }
    ~SPetWorld() {
        for (auto& list : lists) list->Unit();
        g_CreatureStore.Unit();
    }
    // This second's changes: the bound flag of every hundredth pet, from a moving start.
    void Change(bool real) {
        ++tick;
        for (size_t i = tick % kChangedEvery; i < pets.size(); i += kChangedEvery) {
            const int32_t bind = int32_t(tick & 1);
            if (real) {
                pets[i]->ChgBind(bind);
            } else {
                flat[i].value[creature_ua_bind] = bind;
                flat[i].dirty[creature_ua_bind] = 1;
            }
        }
    }
    void FlatPass() {
        uint8_t msg[kCrtMsgHeadSize + kCrtMsgUnaryEntry * creature_ua_num];
        for (SFlat& pet : flat) {
            SByteWriter out(msg, sizeof msg);
            out.U8(kCrtFamily).U8(creature_msg_unary).U32(pet.id);
            int n = 0;
            for (int32_t a = 0; a < creature_ua_num; ++a) {
                if (pet.dirty[a] == 0) continue;
                pet.dirty[a] = 0;
                out.U8(uint8_t(a)).I32(pet.value[a]);
                ++n;
            }
            if (n != 0) SSendMsgToPlayer(0, msg, uint32_t(out.Pos()), 0);
        }
    }
};

SPetWorld* World() {
    static SPetWorld* world = [] {
        auto* w = new SPetWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SPetWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_PetListsActive1FPS(benchmark::State& state) {
    SPetWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the pet world did not start");
    for (auto _ : state) {
        w->Change(true);
        for (auto& list : w->lists) list->Active1FPS();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPets);
}
BENCHMARK(BM_PetListsActive1FPS)->Unit(benchmark::kMillisecond);

// The same second without the index: every pet of every list runs its step.
void BM_PetListsEveryPetActive(benchmark::State& state) {
    SPetWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the pet world did not start");
    for (auto _ : state) {
        w->Change(true);
        for (auto& list : w->lists) {
            for (int32_t i = 0; i < list->GetCreatureCnt(); ++i) list->GetCreatureByIdx(i)->Active();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPets);
}
BENCHMARK(BM_PetListsEveryPetActive)->Unit(benchmark::kMillisecond);

void BM_FlatDirtyLoop(benchmark::State& state) {
    SPetWorld* w = World();
    if (w == nullptr) return state.SkipWithError("the pet world did not start");
    for (auto _ : state) {
        w->Change(false);
        w->FlatPass();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPets);
}
BENCHMARK(BM_FlatDirtyLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (World() == nullptr) {
        fprintf(stderr, "pet_active_bench: the pet world did not start\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_PetListsActive1FPS", "BM_FlatDirtyLoop");  // goal at most 1.5x
    reporter.PrintRatio("BM_PetListsEveryPetActive", "BM_FlatDirtyLoop");
    return reporter.Failed() ? 1 : 0;
}
