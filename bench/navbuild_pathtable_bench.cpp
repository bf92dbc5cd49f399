// Building the path table of a 3 x 3 tile mesh (a floor with pillars, one seed point)
// against the same searches and straight paths run bare: every pair of polygons of each
// tile searched and straightened, each polygon's ground probed, and every pair of border
// polygons of neighbouring tiles searched. Prints the time ratio (goal: at most 1.3x).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_navscene.h"
#include "bench_ratio.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navnodepool.h"
#include "nav/zor_navquery.h"
#include "runtime/zor_logicmath.h"

namespace {

// Times one table-building call against a hand-written loop of the same kind of queries on a
// single editor-built mesh. The mesh sits behind a static built on first use, and main touches it
// before the benchmarks run, after initialising the maths utility, so the scene build stays out of
// the timings. The loop goes tile by tile: polygon centres set to ground height, then pairs inside
// the tile, then border pairs into other tiles. Return values are added into one sum so that the
// work has a visible use.
constexpr uint32_t kFlag = 4;
constexpr int32_t kPathMax = 64;

// Built on the first call and kept until the process ends. A failed step aborts, so no benchmark
// runs on a half-built mesh.
INavMeshEditor* Editor() {
    static INavMeshEditor* e = [] {
        INavMeshEditor* ed = SCreatNavMeshEditor();
        if (!ed || !ed->Init()) std::abort();
        SBenchPillarScene(ed, 61.0f);
        if (!ed->BuildNavmesh()) std::abort();
        return ed;
    }();
    return e;
}

SDTNavMesh& Mesh() {
    return *SGetNavEditorEngine(Editor())->GetNavMesh();
}

void BM_BuildPathTable(benchmark::State& state) {
    SDTNavMesh& mesh = Mesh();
    const int32_t seed[3] = {100, 0, 100};
    for (auto _ : state) benchmark::DoNotOptimize(mesh.BuildPathTable(seed, 1, kFlag));
}

void BM_BareSearches(benchmark::State& state) {
    const SDTNavMesh& mesh = Mesh();
    // Made outside the timed loop and handed to every search, so their construction is not
    // measured.
    SDTNodePool pool(16384, 4096);
    SDTNodeQueue queue(16384);
    uint32_t path[kPathMax];
    // Room for kPathMax points of three coordinates, 64 * 3 = 192 values, matching the limit
    // passed to FindStraightPath.
    int32_t straight[kPathMax * 3];
    for (auto _ : state) {
        int32_t found = 0;
        for (int32_t t = 0; t < mesh.GetMaxTiles(); ++t) {
            const SDTMeshTile* tile = mesh.GetTile(t);
            if (!tile->header) continue;
            // Polygon references are formed as base | index, which relies on the index bits of
            // base being clear.
            const uint32_t base = mesh.GetTilePolyRefBase(tile);
            const uint32_t n = static_cast<uint32_t>(tile->header->polyCount);
            std::vector<std::array<int32_t, 3>> centre(n);
            for (uint32_t i = 0; i < n; ++i) {
                int32_t h = 0;
                mesh.GetPolyCenterPoint(tile, i, centre[i].data());
                mesh.GetPolyHeight(base | i, centre[i].data(), &h);
                centre[i][1] = h;
            }
            for (uint32_t i = 0; i < n; ++i) {
                const int32_t* ci = centre[i].data();
                // A vertical segment of 256 units centred on the ground: a height of 40 gives 168
                // down to -88.
                const int32_t above[3] = {ci[0], ci[1] + 128, ci[2]}, below[3] = {ci[0], ci[1] - 128, ci[2]};
                SDCollisionPar par;
                SCollisionOutPar out;
                found += static_cast<int32_t>(
                    mesh.LineCheck(above, below, par, out, kFlag | 1, kNavCheckStatic, nullptr));
                // j < i takes each unordered pair once, in one direction: 4 polygons give 6
                // searches.
                for (uint32_t j = 0; j < i; ++j) {
                    const int32_t np = mesh.FindPathForTable(base | i, base | j, ci, centre[j].data(), kFlag,
                                                             path, kPathMax, &pool, &queue);
                    int32_t from[3], to[3];
                    mesh.ClosestPointOnPoly(base | i, ci, from);
                    mesh.ClosestPointOnPoly(base | j, centre[j].data(), to);
                    found += mesh.FindStraightPath(from, to, path, np, straight, nullptr, nullptr, kPathMax);
                }
            }
            // Border polygons into every other tile within two tiles.
            for (int32_t o = 0; o < mesh.GetMaxTiles(); ++o) {
                const SDTMeshTile* other = mesh.GetTile(o);
                if (o == t || !other->header) continue;
                // The distance is taken per axis. On a grid three tiles wide the largest
                // difference is 2, so no tile drops out there. Unlike the pairs inside a tile,
                // tile pairs are visited from both sides.
                if (std::abs(other->header->x - tile->header->x) > 2 ||
                    std::abs(other->header->y - tile->header->y) > 2)
                    continue;
                const uint32_t ob = mesh.GetTilePolyRefBase(other);
                for (uint32_t i = 0; i < n; ++i) {
                    if (!mesh.IsSidePoly(base | i)) continue;
                    int32_t ci[3];
                    mesh.GetPolyCenterPoint(tile, i, ci);
                    for (int32_t j = 0; j < other->header->polyCount; ++j) {
                        if (!mesh.IsSidePoly(ob | static_cast<uint32_t>(j))) continue;
                        int32_t cj[3];
                        // These centres are used as returned, without the ground height, and the
                        // path is not straightened.
                        mesh.GetPolyCenterPoint(other, static_cast<uint32_t>(j), cj);
                        found += mesh.FindPathForTable(base | i, ob | static_cast<uint32_t>(j), ci, cj, kFlag,
                                                       path, kPathMax, &pool, &queue);
                    }
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_BuildPathTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSearches)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!g_MathUtility.Init(65535, 65536, 65536)) return 1;
    const SDTNavMesh& mesh = Mesh();
    int tiles = 0, polys = 0;
    // GetMaxTiles counts slots, and a slot without a header holds no tile.
    for (int32_t t = 0; t < mesh.GetMaxTiles(); ++t) {
        if (!mesh.GetTile(t)->header) continue;
        ++tiles;
        polys += mesh.GetTile(t)->header->polyCount;
    }
    std::printf("mesh: %d tiles, %d polygons\n", tiles, polys);
    return SRunWithRatios(argc, argv, {{"BM_BuildPathTable", "BM_BareSearches"}});
}
