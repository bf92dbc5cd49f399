// Qualify matching among 10,000 waiting sign-ups: the center's sign-up table and its rule (the
// closest score, else the closest win count within 10), for a sign-up that finds no partner so
// that both passes scan every other sign-up, against the same two scans over a flat array of the
// same wins and losses in role UUID order. Counts completed matchings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "center/zor_battleracesigns.h"

namespace {

constexpr int kSignups = 10000;
constexpr uint32_t kMaxMate = 2;
constexpr int32_t kWinMate = 10;
constexpr int32_t kSelfWins = 200, kSelfLosses = 100;  // far from every other sign-up

struct SScore {
    int32_t wins;
    int32_t losses;
};

SBattleRaceSignTable g_Table;
std::vector<SScore> g_Flat;  // the same sign-ups in the table's order, self included
size_t g_Self = 0;
char g_SelfId[kBRRoleIdSize];

void Build() {
    std::mt19937 rng(7);
    for (int i = 0; i < kSignups; ++i) {
        char id[kBRRoleIdSize];
        std::snprintf(id, sizeof id, "%08x-0000-0000-0000-%012x", unsigned(rng()), unsigned(i));
        const int32_t wins = int32_t(rng() % 10), losses = int32_t(rng() % 10);
        g_Table.Set(id, SBattleRaceSignData{1, wins, losses, 0});
    }
    std::snprintf(g_SelfId, sizeof g_SelfId, "%s", "80000000-0000-0000-0000-000000000000");
    g_Table.Set(g_SelfId, SBattleRaceSignData{1, kSelfWins, kSelfLosses, 0});
    for (size_t i = 0; i < g_Table.Size(); ++i) {
        g_Flat.push_back({g_Table.DataAt(i).wins, g_Table.DataAt(i).losses});
        if (g_Table.DataAt(i).wins == kSelfWins) g_Self = i;
    }
}

// The rule over the flat array: the first strictly closest score, stopping at 0; when that is
// above the mate limit, the first strictly closest win count within 10.
size_t FlatMatch(const std::vector<SScore>& flat, size_t self) {
    const int32_t score = flat[self].wins - flat[self].losses;
    size_t chosen = SIZE_MAX;
    uint32_t best = UINT32_MAX;
    for (size_t i = 0; i < flat.size(); ++i) {
        if (i == self) continue;
        const int32_t d = score - (flat[i].wins - flat[i].losses);
        const uint32_t a = uint32_t(d < 0 ? -d : d);
        if (chosen == SIZE_MAX || a < best) {
            chosen = i;
            best = a;
            if (a == 0) break;
        }
    }
    if (chosen == SIZE_MAX || best <= kMaxMate) return chosen;
    chosen = SIZE_MAX;
    best = UINT32_MAX;
    for (size_t i = 0; i < flat.size(); ++i) {
        if (i == self) continue;
        const int32_t d = flat[self].wins - flat[i].wins;
        const uint32_t a = uint32_t(d < 0 ? -d : d);
        if (chosen == SIZE_MAX || a < best) {
            chosen = i;
            best = a;
            if (a == 0) break;
        }
    }
    return best <= uint32_t(kWinMate) ? chosen : SIZE_MAX;
}

void BM_SignTableMatch(benchmark::State& state) {
    int64_t matchings = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_Table.Match(g_SelfId, kMaxMate));
        ++matchings;
    }
    state.SetItemsProcessed(matchings);
}

void BM_FlatArrayMatch(benchmark::State& state) {
    int64_t matchings = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FlatMatch(g_Flat, g_Self));
        ++matchings;
    }
    state.SetItemsProcessed(matchings);
}

BENCHMARK(BM_SignTableMatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatArrayMatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Build();
    if (g_Table.Match(g_SelfId, kMaxMate) != SBattleRaceSignTable::kNone ||
        FlatMatch(g_Flat, g_Self) != SIZE_MAX) {
        std::fprintf(stderr, "battlerace_match_bench: the far sign-up found a partner\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SignTableMatch", "BM_FlatArrayMatch");
    return reporter.Failed() ? 1 : 0;
}
