// AI path moves on the sample map's navigation: a wolf's path finder builds the way points
// of 256 moves (half of them around the end of the sample wall, half across open floor) and
// walks each list point by point as the AI's auto-path does (the next point, then the
// current one), against the map geometry's own way-point query of the same points into a
// buffer, walked the same way (goal: at most 1.2x). The tables, the world core and the map
// run in a private copy of the sample settings with the navigation files the build wrote.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_mapworld.h"
#include "bench_ratio.h"
#include "npc/zor_pathfinder.h"
#include "tests/support/zor_samplenav.h"

namespace {

constexpr int kMoves = 256;
constexpr uint32_t kWolf = 11;
constexpr int32_t kEdge = 65536;

struct SMove {
    SLogicVector from, to;
};

uint32_t Next(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// The bench map world with one wolf on Greenvale, whose path finder the moves use.
class SBenchWorld {
public:
    SBenchWorld() : m_World("aipath_bench", false) {
        SNpc* wolf = m_World.Spawn(kWolf, 10, {20000, 40000, 0});
        m_Wolf = wolf != nullptr ? wolf->GetIndex() : -1;
        MakeMoves();
    }
    bool Ready() const { return m_World.Ready(); }
    int32_t Wolf() const { return m_Wolf; }
    const std::vector<SMove>& Moves() const { return m_Moves; }
    SMapGeometry& Geometry() { return m_World.Geometry(); }
    // The filter the path finder passes for a walker on this map.
    int32_t Filter() const { return 1 & m_World.Mask(); }

private:
    // Moves across the wall near its end (the way points go round it) and moves over open
    // floor east of the wall.
    void MakeMoves() {
        const SNavSampleWall wall = SNavSampleWallOf(kEdge, kEdge);
        uint32_t seed = 12345;
        for (int i = 0; i < kMoves; ++i) {
            if (i % 2 == 0) {
                const int32_t y = 29500 + int32_t(Next(seed) % 2000);
                const int32_t dx = 400 + int32_t(Next(seed) % 400);
                m_Moves.push_back({SLogicVector(wall.x - dx, y, 0), SLogicVector(wall.x + dx, y, 0)});
            } else {
                auto point = [&] {
                    return SLogicVector(wall.x + 1000 + int32_t(Next(seed) % 40000),
                                        2000 + int32_t(Next(seed) % 60000), 0);
                };
                const SLogicVector from = point();
                m_Moves.push_back({from, point()});
            }
        }
    }

    SBenchMapWorld m_World;
    int32_t m_Wolf = -1;
    std::vector<SMove> m_Moves;
};

SBenchWorld& World() {
    static SBenchWorld world;
    return world;
}

void BM_AIPathMoves(benchmark::State& state) {
    SBenchWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    SPathFinder finder;
    finder.Init(w.Wolf());
    int64_t points = 0;
    for (auto _ : state) {
        for (const SMove& m : w.Moves()) {
            if (finder.Build(m.from, m.to, 0) == 0) return state.SkipWithError("a move found no path");
            SLogicVectorBase next, current;
            while (finder.GetNextPos(next) == 1) {
                finder.GetCurrentPos(current);
                benchmark::DoNotOptimize(current);
                ++points;
            }
        }
    }
    state.counters["points"] = double(points) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void BM_GeometryQueries(benchmark::State& state) {
    SBenchWorld& w = World();
    if (!w.Ready()) return state.SkipWithError("the bench world did not start");
    SLogicVectorBase buffer[SPathFinder::kMaxWayPoints];
    const int32_t filter = w.Filter();
    int64_t points = 0;
    for (auto _ : state) {
        for (const SMove& m : w.Moves()) {
            const int32_t n = w.Geometry().QueryWayPoint(m.from, m.to, buffer, SPathFinder::kMaxWayPoints, 1,
                                                         nullptr, 0, filter);
            if (n == 0) return state.SkipWithError("a move found no path");
            for (int32_t i = 0; i < n; ++i) {
                const SLogicVectorBase current = i + 1 < n ? buffer[i + 1] : SLogicVectorBase{-1, -1, -1};
                benchmark::DoNotOptimize(current);
                ++points;
            }
        }
    }
    state.counters["points"] = double(points) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kMoves);
}

BENCHMARK(BM_AIPathMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeometryQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // goal: at most 1.2x
    return SRunWithRatios(argc, argv, {{"BM_AIPathMoves", "BM_GeometryQueries"}});
}
