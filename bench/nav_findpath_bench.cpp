// FindPath of the navigation object on the four-tile test map (floor, wall, pillar, raised
// tile, void) for 1,000 random start and end points, with every leg walked on the brick
// grid and repaired through the cube grid where it is blocked; baseline: a plain A* over
// the same map's 64 x 64 brick columns (8 neighbours, octile distance) whose cost grid and
// heap live across queries (a query marks the costs it writes instead of clearing 4,096).
// Prints p50 and p99 per query of both and their ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_logicmath.h"
#include "zor_navtestmap.h"

namespace {

constexpr int kQueries = 1000;
constexpr int kColumns = kMapEdge / 32;

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Which columns a walker may stand in, from the bricks of the map description.
struct SColumns {
    std::vector<uint8_t> free = std::vector<uint8_t>(kColumns * kColumns, 0);
    explicit SColumns(const SNavMeshDesc& d) {
        std::vector<int> top(kColumns * kColumns, -1), above(kColumns * kColumns, 0);
        for (const SNavCubeDesc& c : d.cubes) {
            for (const auto& [b, flags] : c.bricks) {
                const int x = c.x * 16 + b[0], y = c.y * 16 + b[1], z = c.z * 16 + b[2];
                if (!flags || x >= kColumns || z >= kColumns) continue;
                int& t = top[z * kColumns + x];
                if (y <= 1) t = std::max(t, y);
                if (y >= 1) above[z * kColumns + x] += 1;
            }
        }
        for (int i = 0; i < kColumns * kColumns; ++i) {
            // Ground at level 0 with nothing above, or the raised level 1 alone.
            free[i] = top[i] == 0 ? above[i] == 0 : top[i] == 1 && above[i] == 1;
        }
    }
    bool Free(int x, int z) const {
        return x >= 0 && z >= 0 && x < kColumns && z < kColumns && free[z * kColumns + x];
    }
};

// Length of the shortest 8-neighbour path between two columns; -1 when there is none. The
// costs live across queries, each marked with the query that wrote it, so a query starts
// without clearing them.
double GridAStar(const SColumns& g, int sx, int sz, int ex, int ez) {
    static std::vector<double> cost(kColumns * kColumns);
    static std::vector<uint32_t> stamp(kColumns * kColumns, 0);
    static uint32_t query = 0;
    ++query;
    auto costOf = [&](int j) { return stamp[j] == query ? cost[j] : 1e18; };
    using Item = std::pair<double, int>;
    static std::vector<Item> open;  // a min-heap by estimate, its storage kept across queries
    open.clear();
    auto push = [&](Item item) {
        open.push_back(item);
        std::push_heap(open.begin(), open.end(), std::greater<Item>());
    };
    auto h = [&](int x, int z) {
        const int dx = std::abs(x - ex), dz = std::abs(z - ez);
        return std::max(dx, dz) + (std::sqrt(2.0) - 1) * std::min(dx, dz);
    };
    const int s = sz * kColumns + sx;
    cost[s] = 0;
    stamp[s] = query;
    push({h(sx, sz), s});
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<Item>());
        const auto [f, i] = open.back();
        open.pop_back();
        const int x = i % kColumns, z = i / kColumns;
        if (x == ex && z == ez) return cost[i];
        if (f - h(x, z) > cost[i] + 1e-9) continue;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((!dx && !dz) || !g.Free(x + dx, z + dz) ||
                    (dx && dz && (!g.Free(x + dx, z) || !g.Free(x, z + dz))))
                    continue;
                const int j = (z + dz) * kColumns + x + dx;
                const double c = cost[i] + (dx && dz ? std::sqrt(2.0) : 1.0);
                if (c < costOf(j)) {
                    cost[j] = c;
                    stamp[j] = query;
                    push({c + h(x + dx, z + dz), j});
                }
            }
        }
    }
    return -1;
}

struct SPair {
    int sx, sz, ex, ez;
};

struct SWorld {
    SNavMeshDesc desc = SNavTestMap();
    SColumns columns{desc};
    std::vector<SPair> pairs;
    std::string dir;
    SNavigation* nav = nullptr;

    SWorld() {
        g_MathUtility.Init(65535, 65536, 65536);
        SNavInit(64);
        char tmpl[] = "/tmp/zor_navbench_XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
        nav = SOpenTestMap(dir, "benchmap");
        uint32_t seed = 12345;
        auto pick = [&](int& x, int& z) {
            do {
                x = static_cast<int>(Next(seed) % kColumns);
                z = static_cast<int>(Next(seed) % kColumns);
            } while (!columns.Free(x, z));
        };
        pairs.resize(kQueries);
        for (SPair& p : pairs) {
            pick(p.sx, p.sz);
            pick(p.ex, p.ez);
        }
    }
    ~SWorld() {
        if (nav) nav->Release();
        if (!dir.empty()) SDirDelete(dir.c_str());
    }
};

SWorld& World() {
    static SWorld w;
    return w;
}

struct SPercentiles {
    double p50 = 0, p99 = 0;
};
SPercentiles g_FindPath, g_AStar;

template <class Query>
void Measure(benchmark::State& state, SPercentiles& into, Query&& query) {
    std::vector<double> ns;
    ns.reserve(kQueries * 8);
    int64_t done = 0;
    for (auto _ : state) {
        for (const SPair& p : World().pairs) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(query(p));
            ns.push_back(
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
        }
        done += kQueries;
    }
    std::sort(ns.begin(), ns.end());
    into.p50 = ns[ns.size() / 2];
    into.p99 = ns[ns.size() * 99 / 100];
    state.counters["p50_us"] = into.p50 / 1000;
    state.counters["p99_us"] = into.p99 / 1000;
    state.SetItemsProcessed(done);
}

void BM_FindPath(benchmark::State& state) {
    SNavigation* nav = World().nav;
    if (!nav) {
        state.SkipWithError("map not loaded");
        return;
    }
    int64_t found = 0;
    Measure(state, g_FindPath, [&](const SPair& p) {
        SLogicVectorBase points[64];
        uint32_t count = 0;
        SDCollisionPar par;
        const SLogicVectorBase a = SMapAt(p.sx, p.sz, p.sx >= 32 && p.sz >= 32 ? 48 : 16);
        const SLogicVectorBase b = SMapAt(p.ex, p.ez, p.ex >= 32 && p.ez >= 32 ? 48 : 16);
        const bool ok = nav->FindPath(a, b, 64, points, count, nullptr, par, 0, 1, 0, 3);
        found += ok;
        return count;
    });
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}

void BM_GridAStar(benchmark::State& state) {
    const SColumns& g = World().columns;
    int64_t found = 0;
    Measure(state, g_AStar, [&](const SPair& p) {
        const double d = GridAStar(g, p.sx, p.sz, p.ex, p.ez);
        found += d >= 0;
        return d;
    });
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}

BENCHMARK(BM_FindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridAStar)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_FindPath", "BM_GridAStar", "");
    std::printf("FindPath p50 %.1f us, p99 %.1f us; grid A* p50 %.1f us, p99 %.1f us\n",
                g_FindPath.p50 / 1000, g_FindPath.p99 / 1000, g_AStar.p50 / 1000, g_AStar.p99 / 1000);
    if (g_AStar.p50 > 0 && g_AStar.p99 > 0) {
        std::printf("ratio FindPath / grid A*: p50 %.2f, p99 %.2f\n", g_FindPath.p50 / g_AStar.p50,
                    g_FindPath.p99 / g_AStar.p99);
    }
    return reporter.Failed() ? 1 : 0;
}
