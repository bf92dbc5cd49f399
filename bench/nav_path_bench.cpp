// Path queries per second on a 32 x 32-tile map (rows of missing tiles as walls with gaps)
// against the baseline of a grid A* over the same walkable area at the mesh's own
// resolution: one cell per tile (the mesh's two triangles per tile), eight neighbours
// without corner cutting, the octile distance as the estimate, a binary heap and stamped
// cells so a query touches only what it visits. A polygon query is what a navigation object
// does for a path: the nearest polygon at both ends, the polygon search with its own pool,
// and the straight path, with the portal table the mesh builds at load (its size and build
// time are printed). Both answer the same random point pairs; each prints paths per second
// and p50 and p99 per query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <queue>
#include <vector>

#include "bench_ratio.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "runtime/zor_logicmath.h"
#include "zor_navfilewriter.h"

namespace {

constexpr int32_t kTiles = 32;
constexpr int32_t kCell = 1024;  // one tile
constexpr int32_t kCellsPerTile = 1024 / kCell;
constexpr int32_t kGrid = kTiles * kCellsPerTile;
constexpr int kQueries = 256;

struct SQuery {
    int32_t from[3], to[3];
};

struct SScene {
    SNavMeshDesc desc = SNavGridScene(kTiles);
    SDTNavMesh mesh;
    std::deque<std::vector<uint8_t>> blocks;
    std::vector<SQuery> queries;
    double tableMs = 0;  // building the portal table

    SScene() {
        g_MathUtility.Init(65535, 65536, 65536);
        mesh.Init(&desc.params);
        for (const SNavTileDesc& t : desc.tiles) {
            blocks.push_back(SWriteTileBlock(t, desc.params.cellShift));
            mesh.AddTile(blocks.back().data(), int32_t(blocks.back().size()), 0, 0);
        }
        // What a load does once its tiles are in.
        const auto t0 = std::chrono::steady_clock::now();
        mesh.BuildPortalTable();
        tableMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        auto point = [&](int32_t* p) {
            for (;;) {
                const int32_t x = int32_t(next() % (kTiles * 1024)), z = int32_t(next() % (kTiles * 1024));
                if (!SNavGridHasTile(x / 1024, z / 1024)) continue;
                p[0] = desc.params.bmin[0] + x;
                p[1] = 0;
                p[2] = desc.params.bmin[2] + z;
                return;
            }
        };
        for (int i = 0; i < kQueries; ++i) {
            SQuery q;
            point(q.from);
            point(q.to);
            queries.push_back(q);
        }
    }
    bool Walkable(int32_t cx, int32_t cz) const {
        return cx >= 0 && cz >= 0 && cx < kGrid && cz < kGrid &&
               SNavGridHasTile(cx / kCellsPerTile, cz / kCellsPerTile);
    }
    int32_t CellOf(const int32_t* p, int axis) const { return (p[axis] - desc.params.bmin[axis]) / kCell; }
};

SScene& Scene() {
    static SScene scene;
    return scene;
}

// The polygon query of a navigation object, with its own pool.
class SPolygonPaths {
public:
    int32_t Run(const SQuery& q) {
        SDTNavMesh& mesh = Scene().mesh;
        const int32_t extents[3] = {200, 200, 200};
        int32_t a[3], b[3];
        const uint32_t from = mesh.FindNearestPoly(q.from, extents, 0, a);
        const uint32_t to = mesh.FindNearestPoly(q.to, extents, 0, b);
        if (!from || !to) return 0;
        const int32_t n = mesh.FindPath(from, to, a, b, 0, m_Path, 512, &m_Pool, &m_Queue, 0, 0);
        if (n == 0 || m_Path[n - 1] != to) return 0;
        return mesh.FindStraightPath(a, b, m_Path, n, m_Points, m_Flags, nullptr, 64);
    }

private:
    SDTNodePool m_Pool{16384, 4096};
    SDTNodeQueue m_Queue{16384};
    uint32_t m_Path[512];
    int32_t m_Points[3 * 64];
    uint8_t m_Flags[64];
};

// Grid A* over the walkable cells.
class SGridPaths {
public:
    SGridPaths() : m_Cost(kGrid * kGrid), m_Stamp(kGrid * kGrid, 0), m_Closed(kGrid * kGrid, 0) {}

    int32_t Run(const SQuery& q) {
        const SScene& s = Scene();
        const int32_t sx = s.CellOf(q.from, 0), sz = s.CellOf(q.from, 2);
        const int32_t ex = s.CellOf(q.to, 0), ez = s.CellOf(q.to, 2);
        ++m_Round;
        using Item = std::pair<int32_t, int32_t>;  // estimate, cell
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        auto estimate = [&](int32_t x, int32_t z) {
            const int32_t dx = std::abs(x - ex), dz = std::abs(z - ez);
            return 10 * std::max(dx, dz) + 4 * std::min(dx, dz);
        };
        const int32_t start = sz * kGrid + sx, goal = ez * kGrid + ex;
        Touch(start);
        m_Cost[start] = 0;
        open.push({estimate(sx, sz), start});
        static const int32_t dx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        while (!open.empty()) {
            const int32_t cell = open.top().second;
            open.pop();
            if (m_Closed[cell] == m_Round) continue;
            m_Closed[cell] = m_Round;
            if (cell == goal) return m_Cost[cell];
            const int32_t x = cell % kGrid, z = cell / kGrid;
            for (int k = 0; k < 8; ++k) {
                const int32_t nx = x + dx[k], nz = z + dz[k];
                if (!s.Walkable(nx, nz)) continue;
                if (k >= 4 && (!s.Walkable(nx, z) || !s.Walkable(x, nz))) continue;  // no corner cutting
                const int32_t next = nz * kGrid + nx;
                const int32_t cost = m_Cost[cell] + (k < 4 ? 10 : 14);
                Touch(next);
                if (m_Closed[next] == m_Round || cost >= m_Cost[next]) continue;
                m_Cost[next] = cost;
                open.push({cost + estimate(nx, nz), next});
            }
        }
        return 0;
    }

private:
    void Touch(int32_t cell) {
        if (m_Stamp[cell] == m_Round) return;
        m_Stamp[cell] = m_Round;
        m_Cost[cell] = INT32_MAX;
    }
    std::vector<int32_t> m_Cost;
    std::vector<uint32_t> m_Stamp, m_Closed;
    uint32_t m_Round = 0;
};

struct SLatency {
    double p50 = 0, p99 = 0;
};
SLatency g_Latency[2];

template <typename Paths>
void RunPaths(benchmark::State& state, Paths& paths, SLatency& latency) {
    const std::vector<SQuery>& queries = Scene().queries;
    std::vector<double> us;
    us.reserve(queries.size() * 16);
    int64_t found = 0;
    for (auto _ : state) {
        for (const SQuery& q : queries) {
            const auto t0 = std::chrono::steady_clock::now();
            const int32_t r = paths.Run(q);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(r);
            found += r > 0;
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::sort(us.begin(), us.end());
    latency.p50 = us[us.size() / 2];
    latency.p99 = us[us.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations() * int64_t(queries.size()));
    state.counters["found"] = double(found) / double(state.iterations());
    state.counters["p50_us"] = latency.p50;
    state.counters["p99_us"] = latency.p99;
}

void BM_PolygonPaths(benchmark::State& state) {
    SPolygonPaths paths;
    RunPaths(state, paths, g_Latency[0]);
}
BENCHMARK(BM_PolygonPaths)->Unit(benchmark::kMillisecond);

void BM_GridAStarPaths(benchmark::State& state) {
    SGridPaths paths;
    RunPaths(state, paths, g_Latency[1]);
}
BENCHMARK(BM_GridAStarPaths)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_PolygonPaths", "BM_GridAStarPaths", "");
    std::printf("portal table at load: %zu bytes, built in %.3f ms\n", Scene().mesh.GetPortalTableMemory(),
                Scene().tableMs);
    if (g_Latency[0].p50 > 0 && g_Latency[0].p99 > 0) {
        std::printf("p50 per query: %.1f us polygon, %.1f us grid: grid / polygon = %.1fx\n",
                    g_Latency[0].p50, g_Latency[1].p50, g_Latency[1].p50 / g_Latency[0].p50);
        std::printf("p99 per query: %.1f us polygon, %.1f us grid: grid / polygon = %.1fx\n",
                    g_Latency[0].p99, g_Latency[1].p99, g_Latency[1].p99 / g_Latency[0].p99);
    }
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
