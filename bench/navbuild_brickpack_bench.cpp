// Packing the brick bitmaps of a mesh of 200,000 accurate triangles (a generated terrain
// of flags 1, 2 and 4 in bands, cubes of 512 units with 16 bricks of 32 per edge) against
// one pattern dictionary, against the pass that only reads every block's 64-bit pattern
// from the bitmaps, the least any packing must do. Before each pass the cube grid and its
// bitmaps are built again, untimed. Both count the blocks read; prints the ratio of the
// times (goal: at most 3x).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_ratio.h"
#include "navbuild/tests/zor_navbuildcubes.h"

namespace {

constexpr int kQuadsX = 400, kQuadsZ = 250;  // 200,000 triangles
constexpr float kQuad = 40;

int64_t g_Blocks = 0;
uint32_t g_Patterns = 0;

std::unique_ptr<SDTNavMesh> Mesh() {
    auto mesh =
        navbuildtest::CubeMesh(int32_t(kQuadsX * kQuad) + 1, 2048, int32_t(kQuadsZ * kQuad) + 1, 8192);
    if (!mesh) std::abort();
    auto height = [](float x, float z) {
        return 1000 + 600 * std::sin(x * 0.0011f) * std::cos(z * 0.0017f) +
               40 * std::sin(x * 0.013f + z * 0.007f);
    };
    for (int z = 0; z < kQuadsZ; ++z) {
        for (int x = 0; x < kQuadsX; ++x) {
            const float x0 = x * kQuad, x1 = x0 + kQuad, z0 = z * kQuad, z1 = z0 + kQuad;
            const float a[3] = {x0, height(x0, z0), z0}, b[3] = {x0, height(x0, z1), z1};
            const float c[3] = {x1, height(x1, z1), z1}, d[3] = {x1, height(x1, z0), z0};
            const uint32_t word = navbuildtest::FlagWord(1u << ((x / 37 + z / 23) % 3));
            navbuildtest::AddTri(*mesh, a, b, c, word);
            navbuildtest::AddTri(*mesh, a, c, d, word);
        }
    }
    return mesh;
}

SDTNavMesh& Prepared() {
    static std::unique_ptr<SDTNavMesh> mesh = Mesh();
    navbuildtest::BuildCubes(*mesh);
    return *mesh;
}

int64_t BitmapBlocks(const SDTNavMesh& mesh) {
    int64_t blocks = 0;
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i) {
        const SDTNavMeshCube& c = *mesh.GetCube(uint32_t(i));
        if (c.builderBricks == SNavBuilderBricks::kBitmap && c.brickData) blocks += 64 * c.layerCount;
    }
    return blocks;
}

void BM_PackBricks(benchmark::State& state) {
    int64_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SDTNavMesh& mesh = Prepared();
        blocks += BitmapBlocks(mesh);
        state.ResumeTiming();
        mesh.BuildBrickFormBefore();
        g_Patterns = mesh.GetPatternCount();
    }
    state.SetItemsProcessed(blocks);
}

// Every block pattern of every layer of every cube holding bitmaps, in the packing's order.
void BM_ReadPatterns(benchmark::State& state) {
    int64_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SDTNavMesh& mesh = Prepared();
        state.ResumeTiming();
        uint64_t sum = 0;
        for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i) {
            const SDTNavMeshCube& c = *mesh.GetCube(uint32_t(i));
            if (c.builderBricks != SNavBuilderBricks::kBitmap || !c.brickData || c.layerCount == 0) continue;
            for (uint32_t b = 0; b < 32; ++b) {
                if (!((c.layerMask >> b) & 1)) continue;
                for (uint32_t bx = 0; bx < 4; ++bx) {
                    for (uint32_t by = 0; by < 4; ++by) {
                        for (uint32_t bz = 0; bz < 4; ++bz) {
                            sum += c.GetBrickCube(bx, by, bz, 1u << b);
                            ++blocks;
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    g_Blocks = blocks / int64_t(state.iterations());
    state.SetItemsProcessed(blocks);
}

BENCHMARK(BM_PackBricks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPatterns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const SRatioReporter::SFigure* pack = reporter.Find("BM_PackBricks");
    const SRatioReporter::SFigure* read = reporter.Find("BM_ReadPatterns");
    reporter.PrintRatio("BM_PackBricks", "BM_ReadPatterns");
    if (pack && read && read->time > 0)
        std::printf(
            "%d triangles, %lld blocks, %u patterns: packing takes %.2fx the reading pass's time (goal: at "
            "most 3x)\n",
            kQuadsX * kQuadsZ * 2, static_cast<long long>(g_Blocks), g_Patterns, pack->time / read->time);
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
