// Items against their baselines: loading 36 generated template tables of 1,000 rows and
// 145 columns through the template tables' creator (read through the pak layer and parsed)
// against reading the same files and splitting them with strtol on every cell (goal at
// most 2x); and creating, drop-rolling and destroying 100,000 pooled items of a charm with
// random batches against copying a prepared item into as many pool slots (goal at most
// 10x); writing the item blob of a full item list (854 items, about 415 KB) and reading it
// back into an empty list against copying the blob's bytes (goals at most 10x and 50x).
// The tables, the world core and the list's player run in a private copy of the sample
// settings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_connection.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "item/zor_itemtranshelper.h"
#include "player/zor_player.h"

namespace {

constexpr int kTables = 36;
constexpr int kRows = 1000;
constexpr int kItems = 100000;
constexpr SItemTemplateId kCharm{0, 16, 1, 1};
constexpr int kListItems = int(SPlayerItemList::kMaxItems);

std::string TablePath(int t) {
    return "./bench_tables/table" + std::to_string(t) + ".txt";
}

// A private directory with the sample settings, the pak manager, the tables built and a
// world core on this thread; the generated template files beside them.
class SBenchWorld {
public:
    SBenchWorld()
        : m_Base("item_bench", [] {
              std::filesystem::create_directory("./bench_tables");
              WriteTables();
          }) {
        m_Ready = m_Base.Ready() && g_Items.Create(int32_t(sizeof(SItem)), kItems + 1000);
        g_Players.slots.assign(2, nullptr);
        for (int32_t i = 0; i < 2; ++i) {
            m_Players[i] = std::make_unique<SPlayer>(i, &m_Link, "bench");
            m_Players[i]->Init(uint32_t(i) + 1, "uuid", nullptr);
            g_Players.slots[size_t(i)] = m_Players[i].get();
        }
        m_Ready = m_Ready && FillList(m_Players[0]->GetItemList());
    }
    ~SBenchWorld() {
        for (auto& player : m_Players) player->Unit();
        g_Players.slots.clear();
        SReleaseItemPool();
    }
    bool Ready() const { return m_Ready; }
    SPlayerItemList& Full() { return m_Players[0]->GetItemList(); }
    SPlayerItemList& Empty() { return m_Players[1]->GetItemList(); }

private:
    // A list holding as many rolled charms as it may: every room cell, the mount bag grown
    // to its capacity, then the equipment slots.
    static bool FillList(SPlayerItemList& list) {
        list.ModRoomSize(room_ride_bag, 48);
        int placed = 0;
        auto put = [&](SItemPos place) {
            const int32_t index = SItemMgr::CreateItem(kCharm, 1, 0, "bench-uuid");
            if (SItem* item = SGetLiveItem(index)) item->DropRandGen();
            if (list.DoAdd(index, place, item_gain_type_init, nullptr, 0)) return ++placed < kListItems;
            SItemMgr::DestoryItem(index);
            return true;
        };
        for (int32_t pos = pos_room_itembox; pos <= pos_room_treasure_bag; ++pos) {
            const SInventory* room = list.GetRoom(SPlayerItemList::CorePos2coreRoom(pos));
            for (int32_t x = 0; room != nullptr && x < room->GetActiveSize(); ++x) {
                if (!put({pos, x, 0})) return true;
            }
        }
        for (int32_t part = 0; part < itempart_num; ++part) {
            if (!put({pos_equip, part, 0})) return true;
        }
        return false;
    }

    static void WriteTables() {
        SItemTemplateCreator creator;
        const auto& cols = creator.GetDecleration().cols;
        std::string text;
        for (size_t c = 0; c < cols.size(); ++c) text += (c ? "\t" : "") + cols[c].name;
        text += "\r\n";
        for (size_t c = 0; c < cols.size(); ++c) text += c ? "\t1" : "1";
        text += "\r\n";
        unsigned seed = 12345;
        for (int r = 0; r < kRows; ++r) {
            for (size_t c = 0; c < cols.size(); ++c) {
                seed = seed * 1103515245u + 12345u;
                if (c) text += '\t';
                text += cols[c].type == kCfgStr ? "text_" + std::to_string(seed % 9973)
                                                : std::to_string(seed % 10000);
            }
            text += "\r\n";
        }
        for (int t = 0; t < kTables; ++t) {
            FILE* f = fopen(TablePath(t).c_str(), "wb");
            if (f == nullptr) continue;
            fwrite(text.data(), 1, text.size(), f);
            fclose(f);
        }
    }

    SBenchSampleWorld m_Base;
    SBenchConnection m_Link;
    std::unique_ptr<SPlayer> m_Players[2];
    bool m_Ready = false;
};

SBenchWorld* g_World = nullptr;

void BM_LoadTemplateTables(benchmark::State& state) {
    SItemTemplateCreator creators[kTables];
    for (int t = 0; t < kTables; ++t) creators[t].SetPath(TablePath(t).c_str());
    for (auto _ : state) {
        for (SItemTemplateCreator& creator : creators) {
            ILogicCfg* table = creator.Create();
            table->Preload();
            benchmark::DoNotOptimize(table->Reload(nullptr));
            table->Release();
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTables * kRows);
}

// The same files read whole, cut at tabs and line ends, every cell of an integer column
// turned by strtol and every text cell copied.
void BM_SplitStrtol(benchmark::State& state) {
    SItemTemplateCreator creator;
    const auto& cols = creator.GetDecleration().cols;
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t) {
            FILE* f = fopen(TablePath(t).c_str(), "rb");
            if (f == nullptr) continue;
            std::string text;
            char buf[65536];
            for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
            fclose(f);
            std::vector<int> ints;
            std::vector<std::string> texts;
            ints.reserve(size_t(kRows) * cols.size());
            const char* p = text.c_str();
            for (int skip = 0; skip < 2; ++skip) p = strchr(p, '\n') + 1;
            size_t c = 0;
            while (*p != '\0') {
                const char* end = p + strcspn(p, "\t\r\n");
                if (cols[c].type == kCfgStr) {
                    texts.emplace_back(p, end);
                } else {
                    ints.push_back(int(strtol(p, nullptr, 10)));
                }
                c = *end == '\t' ? c + 1 : 0;
                p = end + strspn(end, *end == '\t' ? "\t" : "\r\n");
            }
            benchmark::DoNotOptimize(ints.data());
            benchmark::DoNotOptimize(texts.size());
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTables * kRows);
}

void BM_CreateRollDestroy(benchmark::State& state) {
    std::vector<int32_t> made(kItems);
    for (auto _ : state) {
        for (int32_t& index : made) {
            index = SItemMgr::CreateItem(kCharm, 1, 0, "bench-uuid");
            if (SItem* item = SGetLiveItem(index)) item->DropRandGen();
        }
        for (int32_t index : made) SItemMgr::DestoryItem(index);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

// The baseline: a rolled item copied into as many pool slots, which are then given back, so
// both sides take and return the same slots in the same order.
void BM_CopyPreparedItem(benchmark::State& state) {
    SItem prepared;
    prepared.Init(-1, 1, kCharm, 1, "bench-uuid");
    prepared.DropRandGen();
    std::vector<int32_t> made(kItems);
    for (auto _ : state) {
        for (int32_t& index : made) {
            index = g_Items.AllocIdx();
            if (index >= 0) new (g_Items.GetBlock(index)) SItem(prepared);
        }
        for (int32_t index : made) {
            if (index < 0) continue;
            static_cast<SItem*>(g_Items.GetBlock(index))->~SItem();
            g_Items.FreeIdx(index);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

void BM_SaveAllItemData(benchmark::State& state) {
    std::vector<uint8_t> blob(kItemBlobSize);
    uint32_t length = 0;
    for (auto _ : state) {
        length = SItemTransHelper().SaveAllItemData(g_World->Full(), blob.data(), uint32_t(blob.size()));
        benchmark::DoNotOptimize(blob.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
}

// Each round reads the blob into the empty list; destroying what it placed is not timed.
void BM_LoadAllItemData(benchmark::State& state) {
    std::vector<uint8_t> blob(kItemBlobSize);
    blob.resize(SItemTransHelper().SaveAllItemData(g_World->Full(), blob.data(), uint32_t(blob.size())));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            SItemTransHelper().LoadAllItemData(g_World->Empty(), blob.data(), uint32_t(blob.size())));
        state.PauseTiming();
        g_World->Empty().ClearItems();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(blob.size()));
}

// The baseline of both: the blob's bytes copied into a buffer of the same size.
void BM_MemcpyBlob(benchmark::State& state) {
    std::vector<uint8_t> blob(kItemBlobSize);
    blob.resize(SItemTransHelper().SaveAllItemData(g_World->Full(), blob.data(), uint32_t(blob.size())));
    std::vector<uint8_t> copy(blob.size());
    for (auto _ : state) {
        memcpy(copy.data(), blob.data(), blob.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(blob.size()));
}

BENCHMARK(BM_LoadTemplateTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitStrtol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateRollDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPreparedItem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAllItemData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAllItemData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyBlob)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchWorld world;
    if (!world.Ready()) {
        fprintf(stderr, "item_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_LoadTemplateTables", "BM_SplitStrtol");      // goal at most 2x
    reporter.PrintRatio("BM_CreateRollDestroy", "BM_CopyPreparedItem");  // goal at most 10x
    reporter.PrintRatio("BM_SaveAllItemData", "BM_MemcpyBlob");          // goal at most 10x
    reporter.PrintRatio("BM_LoadAllItemData", "BM_MemcpyBlob");          // goal at most 50x
    return reporter.Failed() ? 1 : 0;
}
