// Items against their baselines: loading 36 generated template tables of 1,000 rows and
// 145 columns through the template tables' creator (read through the pak layer and parsed)
// against reading the same files and splitting them with strtol on every cell (goal at
// most 2x); and creating, drop-rolling and destroying 100,000 pooled items of a charm with
// random batches against copying a prepared item into as many pool slots (goal at most
// 10x). The tables and the world core run in a private copy of the sample settings.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "config/tests/zor_cfgtestutil.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "server/tests/zor_testcore.h"
#include "server/zor_corecfglist.h"
#include "server/zor_servertables.h"

namespace {

constexpr int kTables = 36;
constexpr int kRows = 1000;
constexpr int kItems = 100000;
constexpr SItemTemplateId kCharm{0, 16, 1, 1};

std::string TablePath(int t) {
    return "./bench_tables/table" + std::to_string(t) + ".txt";
}

// A private directory with the sample settings, the pak manager, the tables built and a
// world core on this thread; the generated template files beside them.
class SBenchWorld {
public:
    SBenchWorld() {
        char pattern[] = "/tmp/zor_item_bench_XXXXXX";
        m_Dir = mkdtemp(pattern);
        std::filesystem::copy(std::string(ZOR_SAMPLE_DIR) + "/settings", m_Dir + "/settings",
                              std::filesystem::copy_options::recursive);
        m_Saved = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir);
        std::filesystem::create_directory("./bench_tables");
        WriteTables();
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1 &&
                  g_Items.Create(int32_t(sizeof(SItem)), kItems + 1000);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
    }
    ~SBenchWorld() {
        m_On.reset();
        SReleaseItemPool();
        m_Core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_Paks.reset();
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Dir);
    }
    bool Ready() const { return m_Ready; }

private:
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

    std::string m_Dir;
    std::filesystem::path m_Saved;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    bool m_Ready = false;
};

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

BENCHMARK(BM_LoadTemplateTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitStrtol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateRollDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPreparedItem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchWorld world;
    if (!world.Ready()) {
        fprintf(stderr, "item_bench: the sample world did not load\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_LoadTemplateTables", "BM_SplitStrtol");      // goal at most 2x
    reporter.PrintRatio("BM_CreateRollDestroy", "BM_CopyPreparedItem");  // goal at most 10x
    return 0;
}
