// Sorting and paging the 200 members of a league for every sort key (-1..17) in both directions,
// as the league module's member query does (collect from the member cache, sort with the key's
// comparison, drop the first 20, keep 20), against a plain loop doing the same with std::sort
// and an inline comparator of the same field. Both sort pointers into the same member cache.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleaguesort.h"

namespace {

constexpr int kMembers = 200, kBegin = 20, kCount = 20;

std::map<std::string, SLeagueMemInfo> MakeMembers() {
    std::map<std::string, SLeagueMemInfo> out;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < kMembers; ++i) {
        SLeagueMemInfo m;
        std::snprintf(m.name, sizeof m.name, "M%05u", next() % 100000);
        m.position = uint8_t(next() % 5);
        m.level = uint16_t(next() % 100);
        m.profession = uint8_t(next() % 6);
        m.curContribute = int32_t(next() % 10000);
        m.offlineTime = next() % 3 == 0 ? 0 : next() % 100000;
        for (auto& kind : m.statistic)
            for (int32_t& v : kind) v = int32_t(next() % 1000);
        m.landId = uint8_t(next() % 50);
        m.landArea = uint8_t(next() % 3);
        out[m.name] = m;
    }
    return out;
}

const std::map<std::string, SLeagueMemInfo> g_Members = MakeMembers();

// The field each key compares, for the plain comparator: greater-first keys return the value
// negated so one ascending lambda serves every key.
int64_t PlainKey(const SLeagueMemInfo* m, int32_t key) {
    switch (key) {
        case kLgSortLevel:
            return -int64_t(m->level);
        case kLgSortProf:
            return m->profession;
        case kLgSortPosition:
            return m->position;
        case kLgSortContribute:
            return -int64_t(m->curContribute);
        case kLgSortOffline:
            return m->offlineTime == 0 ? -(int64_t(1) << 40) : -int64_t(m->offlineTime);
        case kLgSortPosLevel:  // descending only: lower position first, then the higher level
            return -int64_t(m->position) * 1000 + m->level;
        case kLgSortLandPos:
            return int64_t(m->landArea) * 256 + m->landId;
        default:
            if (key >= kLgSortBuildCnt && key <= kLgSortRaceCnt) return -int64_t(m->statistic[key - kLgSortBuildCnt][0]);
            return int64_t(m->offlineTime == 0 ? 0 : 1) * 16 + m->position;  // normal and name
    }
}

void BM_MemberPagesByManager(benchmark::State& state) {
    SCLeagueMgr mgr;
    int64_t pages = 0;
    for (auto _ : state) {
        for (int32_t key = kLgSortNormal; key <= kLgSortLandPos; ++key) {
            for (int32_t direction = 0; direction < 2; ++direction) {
                int32_t total = 0;
                const auto& page = mgr.GetMemSortResult(g_Members, 0, kCount, kBegin, key, direction, total, 0);
                benchmark::DoNotOptimize(page.data());
                ++pages;
            }
        }
    }
    state.SetItemsProcessed(pages);
}

void BM_MemberPagesPlainSort(benchmark::State& state) {
    std::vector<const SLeagueMemInfo*> buffer;
    buffer.reserve(kMembers);
    int64_t pages = 0;
    for (auto _ : state) {
        for (int32_t key = kLgSortNormal; key <= kLgSortLandPos; ++key) {
            for (int32_t direction = 0; direction < 2; ++direction) {
                buffer.clear();
                for (const auto& [name, m] : g_Members) buffer.push_back(&m);
                // The keys the league sorts: 6..10 and ascending 16 keep the stored order.
                const bool sorted = !(key >= kLgSortApplyInTime && key <= kLgSortQuitReason) &&
                                    !(key == kLgSortPosLevel && direction == 0);
                if (sorted) {
                    const int32_t sign = direction == 0 ? 1 : -1;
                    std::sort(buffer.begin(), buffer.end(), [key, sign](const SLeagueMemInfo* a, const SLeagueMemInfo* b) {
                        return sign * PlainKey(a, key) < sign * PlainKey(b, key);
                    });
                }
                buffer.erase(buffer.begin(), buffer.begin() + std::min<size_t>(kBegin, buffer.size()));
                if (buffer.size() > size_t(kCount)) buffer.resize(kCount);
                benchmark::DoNotOptimize(buffer.data());
                ++pages;
            }
        }
    }
    state.SetItemsProcessed(pages);
}

BENCHMARK(BM_MemberPagesByManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemberPagesPlainSort)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_MemberPagesByManager", "BM_MemberPagesPlainSort");
    return 0;
}
