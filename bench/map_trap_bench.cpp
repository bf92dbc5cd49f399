// Finding the trap at a point: SMapTrapCfg::FindTrap through its grid index against a flat
// bucket grid built here (64 x 64 cells of 2048 units in one array, each cell a fixed-size
// bucket of the rows whose bounding square touches it, in row order) with the same point
// test, over 1,000 traps (spheres and turned boxes of 100 to 1,500 units spread over the
// whole grid) and the same random points. Both must find the same trap at every point;
// prints both rates and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
// Equal to kCells * kCellSize (64 * 2048), so a coordinate drawn from 0 to 131071 always falls in
// cells 0 to 63.
constexpr int kExtent = 131072;

// The baseline index: every cell a bucket of capacity slots in one array, with its count.
struct SBucketGrid {
    static constexpr int kCells = 64, kCellSize = 2048;
    uint32_t capacity = 0;
    // Used twice by Build: first to tally the rows per cell, then as the next free slot while the
    // buckets are filled. Afterwards it bounds the scan in Find.
    std::vector<uint32_t> count = std::vector<uint32_t>(kCells * kCells, 0);
    // Cell c owns the slots from c * capacity on, of which the first count[c] hold row numbers;
    // with a capacity of 5, cell 3 starts at slot 15.
    std::vector<uint32_t> rows;

    // The cells [first, last) along one axis that the square of radius r around c touches.
    static void Span(int64_t c, int64_t r, int& first, int& last) {
        // The end is rounded up because it is exclusive, and both ends are clamped to the grid.
        // For c = 3000 and r = 500 this gives 2500 / 2048 = 1 and 5547 / 2048 = 2, so only cell 1.
        first = int(std::max<int64_t>(0, (c - r) / kCellSize));
        last = int(std::min<int64_t>(kCells, (c + r + kCellSize - 1) / kCellSize));
    }
    // Works in two passes over the same spans, since the bucket size must be known before the
    // array can be laid out. Table rows count from 1, so element 0 of the span vectors stays
    // unused.
    void Build(const SMapTrapCfg& traps) {
        const unsigned int n = unsigned(traps.GetRowNum());
        std::vector<int> x0(n + 1), x1(n + 1), y0(n + 1), y1(n + 1);
        for (unsigned int row = 1; row <= n; ++row) {
            const int64_t hx = traps.GetIntAttr(row, map_trap_cube_half_x),
                          hy = traps.GetIntAttr(row, map_trap_cube_half_y),
                          hz = traps.GetIntAttr(row, map_trap_cube_half_z);
            // A box may be turned, so its half diagonal is taken as the radius, which encloses it
            // at any angle. Half edges of 1000, 500 and 500 give 1224.7, rounded up to 1225.
            const int64_t r = traps.GetIntAttr(row, map_trap_shape) == SMapTrapCfg::kShapeSphere
                                  ? traps.GetIntAttr(row, map_trap_traprange)
                                  : int64_t(std::ceil(std::sqrt(double(hx * hx + hy * hy + hz * hz))));
            Span(traps.GetIntAttr(row, map_trap_x), r, x0[row], x1[row]);
            Span(traps.GetIntAttr(row, map_trap_y), r, y0[row], y1[row]);
            for (int cy = y0[row]; cy < y1[row]; ++cy)
                for (int cx = x0[row]; cx < x1[row]; ++cx)
                    capacity = std::max(capacity, ++count[size_t(cy * kCells + cx)]);
        }
        // The counts restart at zero as write positions; left as they are, the second pass would
        // write behind each cell's own entries.
        std::fill(count.begin(), count.end(), 0);
        rows.assign(size_t(kCells * kCells) * capacity, 0);
        // Rows are added in ascending order, so each bucket is sorted and Find meets the lowest
        // row number first.
        for (unsigned int row = 1; row <= n; ++row)
            for (int cy = y0[row]; cy < y1[row]; ++cy)
                for (int cx = x0[row]; cx < x1[row]; ++cx) {
                    const size_t cell = size_t(cy * kCells + cx);
                    rows[cell * capacity + count[cell]++] = row;
                }
    }
    // Returns the row of the first trap in the cell that holds the point, or 0 for none, which no
    // row uses.
    unsigned int Find(const SMapTrapCfg& traps, int x, int y, int z) const {
        const int cx = x / kCellSize, cy = y / kCellSize;
        if (cx < 0 || cx >= kCells || cy < 0 || cy >= kCells) return 0;
        const size_t cell = size_t(cy * kCells + cx);
        const uint32_t* bucket = rows.data() + cell * capacity;
        // Sharing a cell only makes a row a candidate; the exact test on the table decides.
        for (uint32_t i = 0; i < count[cell]; ++i)
            if (traps.IsInTrap(bucket[i], x, y, z)) return bucket[i];
        return 0;
    }
};

struct SScene {
    zortest::STempDir dir;
    SMapTrapCfgCreator creator;
    std::unique_ptr<SMapTrapCfg> traps;
    SBucketGrid grid;
    std::vector<SLogicVectorBase> points;
};

// Built on the first call and shared from then on, so both lookups work on the same table and
// points.
const SScene& Scene() {
    static SScene* scene = [] {
        g_MathUtility.Init(65535, 65536, 65536);
        auto* s = new SScene;
        unsigned seed = 2024;
        // A fixed seed repeats the number sequence on each run. The low 8 bits are dropped because
        // they cycle quickly in a generator of this kind; the result lies in 0 to n - 1.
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
            // Rows 4, 8, 12 and so on get shape 1, which makes 250 of the 1,000.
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
        // Must follow the load, as the grid is computed from the table's rows.
        s->grid.Build(*s->traps);
        return s;
    }();
    return *scene;
}

void BM_FindTrap(benchmark::State& state) {
    const SScene& s = Scene();
    uint64_t found = 0;
    for (auto _ : state) {
        for (const SLogicVectorBase& p : s.points) found += s.traps->FindTrap(p.x, p.y, p.z) != 0;
        // Keeps the compiler from discarding the lookups, whose results are otherwise unused.
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

void BM_BucketGrid(benchmark::State& state) {
    const SScene& s = Scene();
    uint64_t found = 0;
    for (auto _ : state) {
        for (const SLogicVectorBase& p : s.points) found += s.grid.Find(*s.traps, p.x, p.y, p.z) != 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPoints);
}

BENCHMARK(BM_FindTrap);
BENCHMARK(BM_BucketGrid);

}  // namespace

int main(int argc, char** argv) {
    // Builds the scene before the benchmarks start, which keeps its cost out of the timed loops.
    const SScene& s = Scene();
    int found = 0;
    for (const SLogicVectorBase& p : s.points) {
        const unsigned int trap = s.traps->FindTrap(p.x, p.y, p.z);
        // Compares row numbers, not just hit or miss, so where traps overlap both must pick the
        // same one. The first difference ends the program before anything is timed.
        if (trap != s.grid.Find(*s.traps, p.x, p.y, p.z)) {
            std::fprintf(stderr, "the index and the bucket grid differ at %d,%d\n", p.x, p.y);
            return 1;
        }
        found += trap != 0;
    }
    std::printf("%d of %d points in a trap; bucket capacity %u\n", found, kPoints, s.grid.capacity);
    return SRunWithRatios(argc, argv, {{"BM_FindTrap", "BM_BucketGrid"}});
}
