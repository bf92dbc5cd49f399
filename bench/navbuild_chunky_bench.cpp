// The chunk queries of the tiled build over a generated terrain of 500,000 triangles: for
// every tile of the default build parameters (128 cells of 0.16 plus a border of 6 cells),
// the chunky index (256 triangles per chunk) lists the leaves that overlap the tile's
// rectangle, against scanning every leaf of the index with the same overlap test. Both
// count tile queries and must find the same leaves; prints the ratio (goal: at least 10x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_ratio.h"
#include "navbuild/zor_navchunkytrimesh.h"

namespace {

constexpr int kQuadsX = 500, kQuadsZ = 500;  // 500,000 triangles
constexpr float kQuad = 0.8f;
constexpr float kTileSide = 128 * 0.16f, kTileBorder = 6 * 0.16f;
constexpr int kTrisPerChunk = 256, kMaxChunks = 512;

struct STerrain {
    std::vector<float> verts;
    std::vector<int> tris;
    SRCChunkyTriMesh chunks;
    std::vector<int> leaves;                // node positions of the leaves
    std::vector<std::vector<float>> rects;  // x0, z0, x1, z1 per tile
};

void Build(STerrain* t) {
    for (int z = 0; z <= kQuadsZ; ++z) {
        for (int x = 0; x <= kQuadsX; ++x) {
            const float fx = x * kQuad, fz = z * kQuad;
            t->verts.insert(t->verts.end(), {fx, 3 * std::sin(fx * 0.05f) * std::cos(fz * 0.07f), fz});
        }
    }
    auto at = [](int x, int z) { return x + z * (kQuadsX + 1); };
    for (int z = 0; z < kQuadsZ; ++z) {
        for (int x = 0; x < kQuadsX; ++x) {
            t->tris.insert(t->tris.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            t->tris.insert(t->tris.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    if (!SRCCreateChunkyTriMesh(t->verts.data(), t->tris.data(), static_cast<int>(t->tris.size() / 3),
                                kTrisPerChunk, &t->chunks))
        std::abort();
    for (int i = 0; i < t->chunks.nnodes; ++i)
        if (t->chunks.nodes[i].i >= 0) t->leaves.push_back(i);
    const float side = kQuadsX * kQuad;
    const int tiles = static_cast<int>(std::ceil(side / kTileSide));
    for (int ty = 0; ty < tiles; ++ty) {
        for (int tx = 0; tx < tiles; ++tx)
            t->rects.push_back({tx * kTileSide - kTileBorder, ty * kTileSide - kTileBorder,
                                (tx + 1) * kTileSide + kTileBorder, (ty + 1) * kTileSide + kTileBorder});
    }
}

const STerrain& Terrain() {
    static STerrain t;
    static const bool built = (Build(&t), true);
    (void)built;
    return t;
}

int64_t g_ChunkLeaves = 0, g_ScanLeaves = 0;

void BM_ChunkQuery(benchmark::State& state) {
    const STerrain& t = Terrain();
    int ids[kMaxChunks];
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::vector<float>& r : t.rects) {
            const float bmin[2] = {r[0], r[1]}, bmax[2] = {r[2], r[3]};
            found += SRCGetChunksInRect(&t.chunks, bmin, bmax, ids, kMaxChunks);
            benchmark::DoNotOptimize(ids[0]);
        }
    }
    g_ChunkLeaves = found;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.rects.size()));
}

// The scan: every leaf's rectangle against the tile's, in node order, up to kMaxChunks.
void BM_ScanLeaves(benchmark::State& state) {
    const STerrain& t = Terrain();
    int ids[kMaxChunks];
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::vector<float>& r : t.rects) {
            int n = 0;
            for (int leaf : t.leaves) {
                const SRCChunkyTriMeshNode& node = t.chunks.nodes[leaf];
                if (r[0] <= node.bmax[0] && r[2] >= node.bmin[0] && r[1] <= node.bmax[1] &&
                    r[3] >= node.bmin[1] && n < kMaxChunks)
                    ids[n++] = leaf;
            }
            found += n;
            benchmark::DoNotOptimize(ids[0]);
        }
    }
    g_ScanLeaves = found;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(t.rects.size()));
}

BENCHMARK(BM_ChunkQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanLeaves)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    const STerrain& t = Terrain();
    std::printf("terrain: %zu triangles, %zu leaves of up to %d, %zu tile queries\n", t.tris.size() / 3,
                t.leaves.size(), t.chunks.maxTrisPerChunk, t.rects.size());
    SRunWithRatios(argc, argv, {{"BM_ChunkQuery", "BM_ScanLeaves"}});
    std::printf("leaves found per pass: chunk queries %lld, scan %lld\n",
                static_cast<long long>(g_ChunkLeaves), static_cast<long long>(g_ScanLeaves));
    return g_ChunkLeaves == g_ScanLeaves ? 0 : 1;
}
