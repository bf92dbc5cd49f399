// Drawing a 100-tile navigation mesh (10 x 10 tiles of 8 x 8 square polygons, two detail
// triangles each, their edges marked) into the editor's collector, as the editor's drawing
// pass does (the lists emptied, then the tiles with their edges and vertices), against
// pushing as many vertices into a vector reserved for them. Prints the time ratio (goal: at
// most 3x the time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <vector>

#include "bench_ratio.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "runtime/zor_logicmath.h"
#include "zor_navfilewriter.h"

namespace {

constexpr int kTiles = 10;
constexpr int kCells = 8;  // polygons per tile edge

SNavTileDesc GridTile(const SDTNavMeshParams& p, int32_t tx, int32_t ty) {
    SNavTileDesc t;
    t.x = tx;
    t.y = ty;
    const int32_t x0 = p.bmin[0] + tx * p.tileWidth, z0 = p.bmin[2] + ty * p.tileHeight;
    const int32_t step = p.tileWidth / kCells;
    t.bmin = {x0, -100, z0};
    t.bmax = {x0 + p.tileWidth, 100, z0 + p.tileHeight};
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x) t.verts.push_back({x0 + x * step, (x * z) % 7, z0 + z * step});
    auto at = [](int x, int z) { return static_cast<uint16_t>(x + z * (kCells + 1)); };
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
            t.polys.push_back(SNavPolyDesc{{at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z)}, 1, 0});
    return t;
}

struct SScene {
    SDTNavMeshParams params;
    std::deque<std::vector<uint8_t>> blocks;
    SDTNavMesh mesh;
    size_t vertices = 0;  // what one pass draws
};

SScene& Scene() {
    static SScene* s = [] {
        auto* scene = new SScene;
        scene->params = SNavSampleParams();
        scene->params.bmax[0] = scene->params.bmin[0] + kTiles * scene->params.tileWidth;
        scene->params.bmax[2] = scene->params.bmin[2] + kTiles * scene->params.tileHeight;
        scene->params.maxTiles = kTiles * kTiles;
        scene->params.maxPolys = kCells * kCells;
        if (!scene->mesh.Init(&scene->params)) std::abort();
        for (int y = 0; y < kTiles; ++y) {
            for (int x = 0; x < kTiles; ++x) {
                scene->blocks.push_back(
                    SWriteTileBlock(GridTile(scene->params, x, y), scene->params.cellShift));
                std::vector<uint8_t>& b = scene->blocks.back();
                if (!scene->mesh.AddTile(b.data(), static_cast<int32_t>(b.size()), 0, 0)) std::abort();
            }
        }
        for (int32_t i = 0; i < scene->mesh.GetMaxTiles(); ++i) {
            SDTMeshTile* t = scene->mesh.GetTile(i);
            for (int32_t k = 0; t->header && k < t->header->detailTriCount; ++k)
                t->detailTris[k * 4 + 3] = 0x15;
        }
        return scene;
    }();
    return *s;
}

const float kCentre[3] = {4096, 0, 4096};
constexpr float kRange = 1e6f;

void BM_DrawMesh(benchmark::State& state) {
    SScene& s = Scene();
    SDUDebugDraw dd;
    size_t drawn = 0;
    for (auto _ : state) {
        dd.Clear();
        SDUDebugDrawNavMesh(&dd, &s.mesh, kNavDrawOffMeshCons, kNavDrawTiles, 0, kCentre, kRange);
        drawn = dd.GetPoints().size() + dd.GetLines().size();
        for (const auto& c : dd.GetTriChunks()) drawn += c.size();
        benchmark::DoNotOptimize(drawn);
    }
    s.vertices = drawn;
}

// The same number of vertices pushed into a vector reserved for them.
void BM_PushVertices(benchmark::State& state) {
    SScene& s = Scene();
    const size_t n = s.vertices;
    std::vector<SNavDBVertex> out;
    out.reserve(n);
    for (auto _ : state) {
        out.clear();
        for (size_t i = 0; i < n; ++i) {
            const float f = static_cast<float>(i);
            out.push_back(SNavDBVertex{f, f * 0.5f, f * 2.0f, static_cast<uint32_t>(i)});
        }
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_DrawMesh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PushVertices)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!g_MathUtility.Init(65535, 65536, 65536)) return 1;
    // One pass first, so the baseline knows how many vertices a pass draws.
    SScene& s = Scene();
    SDUDebugDraw dd;
    SDUDebugDrawNavMesh(&dd, &s.mesh, kNavDrawOffMeshCons, kNavDrawTiles, 0, kCentre, kRange);
    s.vertices = dd.GetPoints().size() + dd.GetLines().size();
    for (const auto& c : dd.GetTriChunks()) s.vertices += c.size();
    std::printf("mesh: %d tiles, %d polygons each; one pass draws %zu vertices (%zu points, %zu line ends)\n",
                kTiles * kTiles, kCells * kCells, s.vertices, dd.GetPoints().size(), dd.GetLines().size());
    return SRunWithRatios(argc, argv, {{"BM_DrawMesh", "BM_PushVertices"}});
}
