// Rasterizing the tiles of a generated terrain of 30,000 triangles into solid heightfields
// (the tile grid, borders and cells of the default build parameters), against a dense
// rasterizer of our own that keeps each column's spans in a fixed array of its own:
// the same triangles per tile, the same clipping and cells (SRCTriangleSpans) and the
// same merge rule, only the span store differs. Both count triangles rasterized; prints
// the ratio of the times (goal: at most 1.5x) and how many spans the fixed arrays dropped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_ratio.h"
#include "navbuild/zor_navrccells.h"
#include "navbuild/zor_navrcheightfield.h"

namespace {

constexpr int kQuadsX = 150, kQuadsZ = 100;  // 30,000 triangles
constexpr float kQuad = 0.4f;
constexpr float kCellSize = 0.16f, kCellHeight = 0.16f;
constexpr int kTileSize = 128, kBorder = 6, kGrid = kTileSize + 2 * kBorder;
constexpr int kClimb = 2;
constexpr int kColumnSpans = 8;  // the dense store's spans per column

struct STerrain {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned int> flags;
    std::vector<unsigned char> areas;
    struct STile {
        float bmin[3], bmax[3];
        std::vector<int> tris;  // the triangles overlapping the widened tile, 3 indices each
        std::vector<unsigned char> areas;
    };
    std::vector<STile> tiles;
    int triangles = 0;  // over all tiles
};

float Height(float x, float z) {
    return 2.0f * std::sin(x * 0.3f) * std::cos(z * 0.2f) + 0.5f * std::sin(x * 1.7f + z);
}

const STerrain& Terrain() {
    static const STerrain t = [] {
        STerrain t;
        for (int z = 0; z <= kQuadsZ; ++z) {
            for (int x = 0; x <= kQuadsX; ++x) {
                const float fx = x * kQuad, fz = z * kQuad;
                t.verts.insert(t.verts.end(), {fx, Height(fx, fz), fz});
            }
        }
        auto at = [](int x, int z) { return x + z * (kQuadsX + 1); };
        for (int z = 0; z < kQuadsZ; ++z) {
            for (int x = 0; x < kQuadsX; ++x) {
                t.tris.insert(t.tris.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
                t.tris.insert(t.tris.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
            }
        }
        const int nt = static_cast<int>(t.tris.size() / 3);
        t.flags.assign(t.verts.size() / 3, 1);
        t.areas.assign(nt, 0);
        SRCMarkWalkableTriangles(45, t.verts.data(), static_cast<int>(t.verts.size() / 3), t.tris.data(), nt,
                                 t.areas.data());
        float gmin[3], gmax[3];
        SRCCalcBounds(t.verts.data(), static_cast<int>(t.verts.size() / 3), gmin, gmax);
        const float side = kTileSize * kCellSize, widen = kBorder * kCellSize;
        int gw = 0, gh = 0;
        SRCCalcGridSize(gmin, gmax, kCellSize, &gw, &gh);
        for (int ty = 0; ty < (gh + kTileSize - 1) / kTileSize; ++ty) {
            for (int tx = 0; tx < (gw + kTileSize - 1) / kTileSize; ++tx) {
                STerrain::STile tile;
                const float bmin[3] = {gmin[0] + tx * side - widen, gmin[1], gmin[2] + ty * side - widen};
                const float bmax[3] = {gmin[0] + (tx + 1) * side + widen, gmax[1],
                                       gmin[2] + (ty + 1) * side + widen};
                std::copy(bmin, bmin + 3, tile.bmin);
                std::copy(bmax, bmax + 3, tile.bmax);
                for (int i = 0; i < nt; ++i) {
                    float tri[9], tmin[3], tmax[3];
                    for (int k = 0; k < 3; ++k)
                        std::copy(&t.verts[t.tris[i * 3 + k] * 3], &t.verts[t.tris[i * 3 + k] * 3] + 3,
                                  tri + k * 3);
                    SRCCalcBounds(tri, 3, tmin, tmax);
                    if (tmax[0] < bmin[0] || tmin[0] > bmax[0] || tmax[2] < bmin[2] || tmin[2] > bmax[2])
                        continue;
                    tile.tris.insert(tile.tris.end(), &t.tris[i * 3], &t.tris[i * 3] + 3);
                    tile.areas.push_back(t.areas[i]);
                }
                t.triangles += static_cast<int>(tile.areas.size());
                t.tiles.push_back(std::move(tile));
            }
        }
        return t;
    }();
    return t;
}

void BM_Rasterize(benchmark::State& state) {
    const STerrain& t = Terrain();
    const int nv = static_cast<int>(t.verts.size() / 3);
    int64_t spans = 0;
    for (auto _ : state) {
        for (const STerrain::STile& tile : t.tiles) {
            SRCHeightfield hf;
            if (!SRCCreateHeightfield(hf, kGrid, kGrid, tile.bmin, tile.bmax, kCellSize, kCellHeight))
                state.SkipWithError("no heightfield");
            SRCRasterizeTriangles(t.verts.data(), nv, tile.tris.data(), tile.areas.data(),
                                  static_cast<int>(tile.areas.size()), hf, t.flags.data(), kClimb);
            benchmark::DoNotOptimize(hf.spans[kGrid * kGrid / 2]);
            spans += hf.spans[kGrid * kGrid / 2] != nullptr;
        }
    }
    benchmark::DoNotOptimize(spans);
    state.SetItemsProcessed(int64_t(state.iterations()) * t.triangles);
}

// The dense store: every column holds up to kColumnSpans spans, sorted and apart, in an
// array of its own; a span that touches others merges with them by the heightfield's rule
// (tops within the threshold OR their areas), and one more than the array holds is dropped.
class SDenseHeightfield {
public:
    struct SSpan {
        uint16_t smin, smax;
        uint8_t area;
    };
    SDenseHeightfield(int w, int h)
        : m_Counts(static_cast<size_t>(w) * h, 0),
          m_Spans(new SSpan[size_t(w) * h * kColumnSpans]),
          m_Width(w) {}

    void Add(int x, int z, int smin, int smax, uint8_t area, int mergeThr) {
        const size_t column = static_cast<size_t>(x) + static_cast<size_t>(z) * m_Width;
        SSpan* s = &m_Spans[column * kColumnSpans];
        uint8_t& n = m_Counts[column];
        int first = 0;
        while (first < n && s[first].smax < smin) ++first;
        int last = first;
        while (last < n && s[last].smin <= smax) {
            if (s[last].smin < smin) smin = s[last].smin;
            if (s[last].smax > smax) smax = s[last].smax;
            if (std::abs(smax - int{s[last].smax}) <= mergeThr) area |= s[last].area;
            ++last;
        }
        const int merged = last - first;
        if (merged == 0 && n == kColumnSpans) {
            ++m_Dropped;
            return;
        }
        // Close the gap of the merged spans (or open one slot) and put the new span there.
        const int shift = 1 - merged;
        if (shift > 0) {
            for (int i = n - 1; i >= last; --i) s[i + shift] = s[i];
        } else if (shift < 0) {
            for (int i = last; i < n; ++i) s[i + shift] = s[i];
        }
        n = static_cast<uint8_t>(n + shift);
        s[first] = SSpan{static_cast<uint16_t>(smin), static_cast<uint16_t>(smax), area};
    }
    int Count(size_t column) const { return m_Counts[column]; }
    int64_t Dropped() const { return m_Dropped; }

private:
    std::vector<uint8_t> m_Counts;
    std::unique_ptr<SSpan[]> m_Spans;
    int m_Width;
    int64_t m_Dropped = 0;
};

int64_t g_DenseDropped = 0;

void BM_DenseRasterize(benchmark::State& state) {
    const STerrain& t = Terrain();
    const float ics = 1.0f / kCellSize, ich = 1.0f / kCellHeight;
    int64_t spans = 0;
    for (auto _ : state) {
        for (const STerrain::STile& tile : t.tiles) {
            SDenseHeightfield hf(kGrid, kGrid);
            const int nt = static_cast<int>(tile.areas.size());
            for (int i = 0; i < nt; ++i) {
                const int* tri = &tile.tris[i * 3];
                if (t.flags[tri[0] / 3] != 1) continue;
                const uint8_t area = tile.areas[i];
                SRCTriangleSpans(
                    &t.verts[tri[0] * 3], &t.verts[tri[1] * 3], &t.verts[tri[2] * 3], kGrid, kGrid, tile.bmin,
                    tile.bmax, kCellSize, ics, ich,
                    [&](int x, int z, int bottom, int top) { hf.Add(x, z, bottom, top, area, kClimb); });
            }
            spans += hf.Count(kGrid * kGrid / 2);
            g_DenseDropped = hf.Dropped();
        }
    }
    benchmark::DoNotOptimize(spans);
    state.SetItemsProcessed(int64_t(state.iterations()) * t.triangles);
}

BENCHMARK(BM_Rasterize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseRasterize)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const STerrain& t = Terrain();
    std::printf("terrain: %zu triangles, %zu tiles, %d tile triangles\n", t.tris.size() / 3, t.tiles.size(),
                t.triangles);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Rasterize", "BM_DenseRasterize");
    const SRatioReporter::SFigure* ours = reporter.Find("BM_Rasterize");
    const SRatioReporter::SFigure* dense = reporter.Find("BM_DenseRasterize");
    if (ours && dense && dense->time > 0)
        std::printf(
            "rasterizing takes %.2fx the dense rasterizer's time (goal: at most 1.5x); dense spans dropped: "
            "%lld\n",
            ours->time / dense->time, static_cast<long long>(g_DenseDropped));
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
