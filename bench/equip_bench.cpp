// Wearing equipment against its baseline: swapping one worn, rolled charm (switched off and
// on again, its attributes taken from the body and given back through the attribute
// modifiers) against recomputing what all 31 worn items add (each item's attribute sheet
// summed into 118 values) and giving the body the difference from the last sums (goal at
// least 5x faster). The tables, the world core and the player with its body run in a private
// copy of the sample settings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "bench_charmworld.h"
#include "bench_ratio.h"
#include "item/zor_item.h"

namespace {

constexpr int32_t kSwapPart = 17;

SBenchCharmWorld* g_World = nullptr;

// Every worn charm switched on, its attributes given to the body.
bool SwitchOn(SPlayerItemList& list) {
    for (int32_t part = 0; part < itempart_num; ++part) {
        SItem* item = list.GetEquipment(part);
        if (item == nullptr) return false;
        item->Enable(1);
    }
    return true;
}

void BM_EquipSwap(benchmark::State& state) {
    SItem* item = g_World->List().GetEquipment(kSwapPart);
    for (auto _ : state) {
        item->Enable(0);
        item->Enable(1);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// What a good engineer would do without switching single items: sum the sheets of all worn
// items and move the body by the difference from its last sums.
void BM_RecomputeAllSlots(benchmark::State& state) {
    SPlayerItemList& list = g_World->List();
    SNpc& body = g_World->Body();
    int32_t given[item_append_attr_num] = {};
    for (auto _ : state) {
        int32_t sums[item_append_attr_num] = {};
        for (int32_t part = 0; part < itempart_num; ++part) {
            if (const SItem* item = list.GetEquipment(part)) item->GetEquipAttr(sums);
        }
        for (int type = 0; type < item_append_attr_num; ++type) {
            const int32_t delta = sums[type] - given[type];
            if (delta != 0) SNpcNumeric::m_Modifiers[size_t(type)](body, delta);
            given[type] = sums[type];
        }
        benchmark::DoNotOptimize(given);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

BENCHMARK(BM_EquipSwap);
BENCHMARK(BM_RecomputeAllSlots);

}  // namespace

int main(int argc, char** argv) {
    SBenchCharmWorld world("equip_bench");
    if (!world.Ready() || !SwitchOn(world.List())) {
        fprintf(stderr, "equip_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    return SRunWithRatios(argc, argv, {{"BM_EquipSwap", "BM_RecomputeAllSlots"}});  // goal at least 5x
}
