// Finding the trap at a point: SMapTrapCfg::FindTrap through its grid index against testing
// each of the table's traps in turn with the same point test, over 1,000 traps (spheres and
// turned boxes of 100 to 1,500 units spread over the whole grid) and the same random points;
// prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "map/zor_maptrapcfg.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kTraps = 1000;
constexpr int kPoints = 4096;
constexpr int kExtent = 131072;

struct SScene {
    zortest::STempDir dir;
    SMapTrapCfgCreator creator;
    std::unique_ptr<SMapTrapCfg> traps;
    std::vector<SLogicVectorBase> points;
};

const SScene& Scene() {
    static SScene* scene = [] {
        g_MathUtility.Init(65535, 65536, 65536);
        auto* s = new SScene;
        unsigned seed = 2024;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % unsigned(n));
        };
        std::string text;
        for (const STabConfigCol& col : s->creator.GetDecleration().cols)
            text += (text.empty() ? "" : "\t") + col.name;
        text += "\r\n1";
        for (size_t c = 1; c < s->creator.GetDecleration().cols.size(); ++c) text += "\t1";
        text += "\r\n";
        for (int n = 1; n <= kTraps; ++n) {
            const int shape = n % 4 == 0 ? 1 : 0;
            const int size = 100 + next(1400);
            char row[256];
            std::snprintf(row, sizeof row,
                          "%d\t%d\t%d\t%d\t0\t%d\t0\t0\t%d\tt%d\t0\t0\t0\t0\t0\t0\t0\t%d\t%d\t%d\t0\r\n", n,
                          shape, next(kExtent), next(kExtent), next(65536), size, n, size, size / 2,
                          size / 2);
            text += row;
        }
        const std::string path = s->dir.Path("traps.txt");
        zortest::WriteFile(path, text);
        s->creator.SetPath(path.c_str());
        s->traps.reset(static_cast<SMapTrapCfg*>(s->creator.Create()));
        s->traps->Preload();
        if (!s->traps->Reload(nullptr)) std::fprintf(stderr, "the trap table did not load\n");
        for (int i = 0; i < kPoints; ++i)
            s->points.push_back(SLogicVectorBase{next(kExtent), next(kExtent), 0});
        return s;
    }();
    return *scene;
}

void BM_FindTrap(benchmark::State& state) {
    const SScene& s = Scene();
    uint64_t found = 0;
    for (auto _ : state) {
        for (const SLogicVectorBase& p : s.points) found += s.traps->FindTrap(p.x, p.y, p.z) != 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

// The same answer without the index: every trap tested in row order until one holds the point.
void BM_EachTrapInTurn(benchmark::State& state) {
    const SScene& s = Scene();
    const unsigned int rows = unsigned(s.traps->GetRowNum());
    uint64_t found = 0;
    for (auto _ : state) {
        for (const SLogicVectorBase& p : s.points) {
            unsigned int hit = 0;
            for (unsigned int n = 1; n <= rows && hit == 0; ++n)
                hit = s.traps->IsInTrap(n, p.x, p.y, p.z) ? n : 0;
            found += hit != 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

BENCHMARK(BM_FindTrap);
BENCHMARK(BM_EachTrapInTurn);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_FindTrap", "BM_EachTrapInTurn"}});
}
