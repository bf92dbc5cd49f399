// Line checks through the brick grid per second: SDTNavMesh::LineCheck (static bricks,
// point mover) over a mesh of 64 x 32 x 64 bricks, about 1.5% of them solid, against a
// naive floating-point 3D DDA over a dense bitset of the same bricks. Both walk the same
// random segments and stop at the first solid brick. Prints the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "nav/zor_navmesh.h"
#include "nav/zor_navquery.h"
#include "runtime/zor_logicmath.h"
#include "zor_navfilewriter.h"

namespace {

constexpr int kX = 64, kY = 32, kZ = 64;  // bricks
constexpr int32_t kBrick = 32;
constexpr int kSegments = 4096;

// The low bits of a generator that wraps at 2^32 repeat after short periods, so the lowest eight
// are dropped; results range from 0 to 2^24 - 1.
uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// The bitset and the mesh must describe the same bricks, or the two timings would compare
// different work. The mesh is held by a plain pointer and stays alive until the process ends.
struct SScene {
    std::vector<uint64_t> bits;  // dense bitset, index (x * kY + y) * kZ + z
    SDTNavMesh* mesh = nullptr;
    std::vector<std::array<int32_t, 6>> segments;

    // Bricks outside the box count as empty. Brick (1, 2, 3) has index (1 * 32 + 2) * 64 + 3 =
    // 2179, which is bit 3 of word 34.
    bool Solid(int x, int y, int z) const {
        if (x < 0 || y < 0 || z < 0 || x >= kX || y >= kY || z >= kZ) return false;
        const size_t i = (size_t(x) * kY + y) * kZ + z;
        return (bits[i >> 6] >> (i & 63)) & 1;
    }
};

// Built on the first call and shared by both benchmarks, which fetch it before their timed loops,
// so the build is not measured.
const SScene& Scene() {
    static const SScene scene = [] {
        SScene s;
        s.bits.assign(size_t(kX) * kY * kZ / 64 + 1, 0);
        SNavMeshDesc d;
        d.params = SNavSampleParams();
        for (int k = 0; k < 3; ++k) d.params.bmin[k] = 0;
        d.params.bmax[0] = kX * kBrick;
        d.params.bmax[1] = kY * kBrick;
        d.params.bmax[2] = kZ * kBrick;
        std::map<std::array<uint16_t, 3>, SNavCubeDesc> cubes;
        uint32_t seed = 11;
        for (int x = 0; x < kX; ++x)
            for (int y = 0; y < kY; ++y)
                for (int z = 0; z < kZ; ++z) {
                    // One number is drawn per brick, solid or not, and the segments below continue
                    // from the same seed. Changing the draws here therefore changes the segments
                    // too.
                    if (Next(seed) % 1000 >= 15) continue;
                    const size_t i = (size_t(x) * kY + y) * kZ + z;
                    s.bits[i >> 6] |= uint64_t{1} << (i & 63);
                    // The map gathers the bricks of one cube, 16 per edge, and creates only cubes
                    // with a solid brick. Brick 37 along an axis is brick 5 of cube 2.
                    SNavCubeDesc& c = cubes[{uint16_t(x >> 4), uint16_t(y >> 4), uint16_t(z >> 4)}];
                    c.x = uint16_t(x >> 4);
                    c.y = uint16_t(y >> 4);
                    c.z = uint16_t(z >> 4);
                    c.bricks[{uint8_t(x & 15), uint8_t(y & 15), uint8_t(z & 15)}] = 1;
                }
        for (auto& entry : cubes) d.cubes.push_back(entry.second);
        // mkdtemp writes the final name into this buffer, so it must be a writable array.
        char dir[] = "/tmp/zor_navlc_XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        const std::string path = std::string(dir) + "/bench.SNav";
        if (!SWriteBytes(path, SWriteNavFile(d))) std::abort();
        s.mesh = new SDTNavMesh;
        if (!s.mesh->Load(path.c_str(), nullptr)) std::abort();
        // The file goes first, because rmdir removes only an empty directory.
        std::remove(path.c_str());
        rmdir(dir);
        for (int i = 0; i < kSegments; ++i) {
            std::array<int32_t, 6> seg;
            // Elements 1 and 4 are heights below 1024, the others lie below 2048. kX also bounds
            // z, which holds while kX equals kZ. Both ends thus lie inside the box.
            for (int k = 0; k < 6; ++k)
                seg[k] = int32_t(Next(seed) % uint32_t((k % 3 == 1 ? kY : kX) * kBrick));
            s.segments.push_back(seg);
        }
        return s;
    }();
    return scene;
}

// The plain walk: floating-point voxel traversal over the bitset, first solid brick stops.
bool NaiveDda(const SScene& s, const int32_t* a, const int32_t* b) {
    double p[3], d[3], tMax[3], tDelta[3];
    int cell[3], last[3], step[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = a[k] / double(kBrick);
        d[k] = (b[k] - a[k]) / double(kBrick);
        cell[k] = int(std::floor(p[k]));
        last[k] = int(std::floor(b[k] / double(kBrick)));
        step[k] = d[k] < 0 ? -1 : 1;
        // From x = 48 to 176, p is 1.5 and d is 4, so the next boundary is 0.5 bricks away: tDelta
        // is 0.25 and tMax 0.125. An axis without movement gets 1e30, so a moving axis is stepped
        // before it.
        const double next = step[k] > 0 ? cell[k] + 1 - p[k] : p[k] - cell[k];
        tDelta[k] = d[k] != 0 ? std::fabs(1.0 / d[k]) : 1e30;
        tMax[k] = d[k] != 0 ? next * tDelta[k] : 1e30;
    }
    for (;;) {
        // Testing before stepping makes a segment that starts in a solid brick a hit, and includes
        // the last brick.
        if (s.Solid(cell[0], cell[1], cell[2])) return true;
        if (cell[0] == last[0] && cell[1] == last[1] && cell[2] == last[2]) return false;
        // On equal times the higher axis steps first, so a walk through an edge or corner visits a
        // neighbouring brick instead of jumping diagonally.
        const int k = tMax[0] < tMax[1] ? (tMax[0] < tMax[2] ? 0 : 2) : (tMax[1] < tMax[2] ? 1 : 2);
        // Ends the walk at b even if rounding keeps it from landing exactly on the last brick.
        if (tMax[k] > 1.0) return false;
        cell[k] += step[k];
        tMax[k] += tDelta[k];
    }
}

void BM_LineCheck(benchmark::State& state) {
    const SScene& s = Scene();
    SDCollisionPar par;
    SCollisionOutPar out;
    uint32_t hits = 0;
    for (auto _ : state) {
        for (const auto& seg : s.segments)
            hits += s.mesh->LineCheck(seg.data(), seg.data() + 3, par, out, ~0u, kNavCheckStatic, nullptr);
    }
    benchmark::DoNotOptimize(hits);
    // The share of segments that hit; comparing it with the other benchmark's shows whether both
    // walks find about the same bricks.
    state.counters["hit_share"] = double(hits) / double(state.iterations() * s.segments.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

void BM_NaiveDda(benchmark::State& state) {
    const SScene& s = Scene();
    uint32_t hits = 0;
    for (auto _ : state) {
        for (const auto& seg : s.segments) hits += NaiveDda(s, seg.data(), seg.data() + 3);
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hit_share"] = double(hits) / double(state.iterations() * s.segments.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * kSegments);
}

BENCHMARK(BM_LineCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaiveDda)->Unit(benchmark::kMicrosecond);

}  // namespace

// The math tables are set up before any benchmark runs, since the first one loads the mesh. The
// ratio is looked up by benchmark name after the run, so these strings must match the registered
// functions.
int main(int argc, char** argv) {
    g_MathUtility.Init(65535, 65536, 65536);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LineCheck", "BM_NaiveDda", "");
    return reporter.Failed() ? 1 : 0;
}
