// The whole equipment view 0x73 (all six sections: basic facts, appearance, battle and element
// values, pet and mount, 31 worn items) against the view of its equipment section alone, the
// part every view of equipment writes (goal: the whole view at most 1.2x its time, 0.83x its
// rate). The tables, the world core and one player wearing a rolled charm in every part run in
// a private copy of the sample settings; the view is built and handed to the player set, which
// finds no viewer, so only the building is timed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_charmworld.h"
#include "bench_ratio.h"
#include "itemlist/zor_itemlistproto.h"
#include "server/zor_centercomm.h"

namespace {

constexpr int32_t kAllSections = 63;
constexpr uint32_t kNoViewer = 7777;

SBenchCharmWorld* g_World = nullptr;

void View(benchmark::State& state, int32_t mask) {
    SPlayerItemList& list = g_World->List();
    for (auto _ : state) list.SendEquipViewTo(kNoViewer, SGetSvrId(), mask, 0, 0);
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_WholeView(benchmark::State& state) {
    View(state, kAllSections);
}

void BM_EquipmentSection(benchmark::State& state) {
    View(state, int32_t(kViewEquip));
}

BENCHMARK(BM_WholeView);
BENCHMARK(BM_EquipmentSection);

}  // namespace

int main(int argc, char** argv) {
    SBenchCharmWorld world("equip_view_bench");
    if (!world.Ready()) {
        fprintf(stderr, "equip_view_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    return SRunWithRatios(argc, argv, {{"BM_WholeView", "BM_EquipmentSection"}});  // goal 0.83x or more (1.2x the time)
}
