// Voxelising a dynamic collision shape of 10,000 triangles (a rolling surface of 50 x 100
// quads over 6,000 x 6,000 units) into bricks of 32 units, with the editor's voxeliser,
// against testing every brick of each triangle's bounding box with the exact
// triangle-box test and setting its bit. Both count triangles and report the bricks they
// mark; prints the ratio (goal: at least 1x).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench_ratio.h"
#include "nav/zor_dcollision.h"
#include "nav/zor_navgeom.h"
#include "navbuild/zor_navdcollisionmesh.h"
#include "runtime/zor_logicmath.h"

namespace {

// Generates a triangle surface, voxelises it with the editor's code and, for comparison, with a
// brute-force loop that fills its own bitmap. The brute-force side takes its origin and dimensions
// from one untimed voxeliser run, so both mark bricks on the same grid. Each side counts its set
// bits inside the timed loop and leaves the count in a global, which main prints once the
// benchmarks have run. The shape is a static that main creates before any timing starts.
constexpr int kQuadsX = 50, kQuadsZ = 100;
constexpr float kSide = 6000.0f;
// Used by the brute-force side only. It has to equal the brick size behind the voxeliser's boxMin
// and dim, otherwise the two bitmaps describe different cells.
constexpr int32_t kBrick = 32;

// Emits unindexed triangles, nine floats each: 50 * 100 quads with two triangles make 10,000
// triangles and 90,000 floats. A quad measures 120 x 60 units, and heights stay between 200 and
// 1400.
SNavDCollisonMesh MakeShape() {
    std::vector<float> verts;
    auto at = [](int x, int z) {
        const float fx = kSide * x / kQuadsX, fz = kSide * z / kQuadsZ;
        return std::vector<float>{fx, 800.0f + 600.0f * std::sin(fx * 0.001f) * std::cos(fz * 0.0013f), fz};
    };
    for (int z = 0; z < kQuadsZ; ++z) {
        for (int x = 0; x < kQuadsX; ++x) {
            for (const auto& corner :
                 {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)})
                verts.insert(verts.end(), corner.begin(), corner.end());
        }
    }
    SNavDCollisonMesh m;
    // One zero per triangle, hence the division by nine floats.
    m.InitData("terrain", verts, std::vector<uint32_t>(verts.size() / 9, 0), 0);
    return m;
}

const SNavDCollisonMesh& Shape() {
    static const SNavDCollisonMesh m = MakeShape();
    return m;
}

uint64_t CountBits(const uint32_t* words, uint64_t n) {
    uint64_t c = 0;
    for (uint64_t i = 0; i < n; ++i) c += static_cast<uint64_t>(__builtin_popcount(words[i]));
    return c;
}

// Overwritten on every pass, so they hold the last pass's count, or 0 if that benchmark did not
// run.
uint64_t g_Ours = 0, g_Exact = 0;

void BM_Voxelise(benchmark::State& state) {
    const SNavDCollisonMesh& m = Shape();
    for (auto _ : state) {
        // A fresh object per pass, so its construction and destruction are part of the measured
        // time.
        SDCollision o;
        if (!m.BuildDCollision(&o)) state.SkipWithError("not voxelised");
        g_Ours = CountBits(o.bitmap, SDCollision::BitmapWords(o.layerCount, o.brickCount));
        benchmark::DoNotOptimize(o.bitmap);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.verts.size() / 9));
}

// Every brick of each triangle's box through the exact overlap test, on the same grid.
void BM_ExactBoxTests(benchmark::State& state) {
    const SNavDCollisonMesh& m = Shape();
    SDCollision grid;
    m.BuildDCollision(&grid);  // only for the box and the counts
    const int32_t* lo = grid.boxMin;
    const int32_t* dim = grid.dim;
    // Rounds up to whole 32-bit words: 33 bricks need 2 words.
    std::vector<uint32_t> bits((static_cast<size_t>(grid.brickCount) + 31) / 32);
    const float half[3] = {kBrick / 2.0f, kBrick / 2.0f, kBrick / 2.0f};
    for (auto _ : state) {
        std::fill(bits.begin(), bits.end(), 0u);
        for (size_t t = 0; t + 9 <= m.verts.size(); t += 9) {
            float tri[3][3];
            int32_t bmin[3], bmax[3];
            for (int a = 0; a < 3; ++a) {
                for (int k = 0; k < 3; ++k) tri[k][a] = static_cast<float>(m.verts[t + k * 3 + a]);
                const int32_t vmin = std::min({m.verts[t + a], m.verts[t + 3 + a], m.verts[t + 6 + a]});
                const int32_t vmax = std::max({m.verts[t + a], m.verts[t + 3 + a], m.verts[t + 6 + a]});
                // Turns the triangle's extent into brick indices and clamps them to the grid. With
                // lo at 0, an extent of 100 to 220 covers bricks 3 to 6. A vertex at 6016 on an
                // axis of 188 bricks divides to 188 and is clamped to 187.
                bmin[a] = std::max(0, (vmin - lo[a]) / kBrick);
                bmax[a] = std::min(dim[a] - 1, (vmax - lo[a]) / kBrick);
            }
            for (int32_t x = bmin[0]; x <= bmax[0]; ++x)
                for (int32_t y = bmin[1]; y <= bmax[1]; ++y)
                    for (int32_t z = bmin[2]; z <= bmax[2]; ++z) {
                        const float centre[3] = {float(lo[0] + x * kBrick) + half[0],
                                                 float(lo[1] + y * kBrick) + half[1],
                                                 float(lo[2] + z * kBrick) + half[2]};
                        if (!STriBoxOverlap(centre, half, tri)) continue;
                        // z varies fastest, then y, then x. With dim[1] = 10 and dim[2] = 20,
                        // brick (2, 3, 4) gets index (2 * 10 + 3) * 20 + 4 = 464, which is bit 16
                        // of word 14. The 64-bit casts keep the product from overflowing on large
                        // grids.
                        const uint64_t i = (uint64_t(x) * dim[1] + uint64_t(y)) * dim[2] + uint64_t(z);
                        // The OR lets triangles share a brick while it still counts once.
                        bits[i >> 5] |= 1u << (i & 31);
                    }
        }
        g_Exact = CountBits(bits.data(), bits.size());
        benchmark::DoNotOptimize(bits.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(m.verts.size() / 9));
}

BENCHMARK(BM_Voxelise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactBoxTests)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!g_MathUtility.Init(65535, 65536, 65536)) return 1;
    std::printf("shape: %zu triangles\n", Shape().verts.size() / 9);
    SRunWithRatios(argc, argv, {{"BM_Voxelise", "BM_ExactBoxTests"}});
    // Printed after the run because the benchmarks fill both counts.
    std::printf("bricks marked: voxeliser %llu, exact tests %llu\n", static_cast<unsigned long long>(g_Ours),
                static_cast<unsigned long long>(g_Exact));
    return 0;
}
