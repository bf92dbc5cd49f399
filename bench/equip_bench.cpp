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
#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "player/zor_player.h"

namespace {

constexpr SItemTemplateId kCharm{0, 16, 1, 1};
constexpr int32_t kSwapPart = 17;

// A private directory with the sample settings, the tables built, a world core on this
// thread and one player whose body wears a rolled charm in every part.
class SEquipWorld {
public:
    SEquipWorld() : m_Base("equip_bench"), m_Who(100) { m_Ready = m_Base.Ready() && m_Who.Ready() && Wear(); }
    bool Ready() const { return m_Ready; }
    SPlayerItemList& List() { return m_Who.Player().GetItemList(); }
    SNpc& Body() { return m_Who.Body(); }

private:
    // A rolled charm in every part, each switched on.
    bool Wear() {
        SPlayerItemList& list = List();
        list.Init(0);
        for (int32_t part = 0; part < itempart_num; ++part) {
            const int32_t index = SItemMgr::CreateItem(kCharm, 1, 0, "bench-uuid");
            SItem* item = SGetLiveItem(index);
            if (item == nullptr) return false;
            item->DropRandGen();
            if (!list.DoAdd(index, {pos_equip, part, 0}, item_gain_type_init, nullptr, 0)) return false;
            item->Enable(1);
        }
        return list.GetEquipment(kSwapPart) != nullptr;
    }

    SBenchSampleWorld m_Base;
    SBenchBodyPlayer m_Who;
    bool m_Ready = false;
};

SEquipWorld* g_World = nullptr;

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
    SEquipWorld world;
    if (!world.Ready()) {
        fprintf(stderr, "equip_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_EquipSwap", "BM_RecomputeAllSlots");  // goal at least 5x
    return 0;
}
