// Instance clear reports through the center's instance ranking: 100,000 reports of 200 online
// players over 500 instance keys (map and level), each through ReqUpdate (the first kill held or
// refused, the best time kept when faster, the map sorted and cut when it passes 50 roles, a new
// record's notice to the player's world), and after every 100th report a list request of that key
// by a player without a cached list (the page and the own entry built and handed to the world
// channel). The baseline keeps the same best times in a std::map per key, updated when faster,
// and answers the same list requests by copying the key's entries, std::stable_sort-ing them by
// time and ranking the first 30. The module's state is cleared outside the timed part before every
// batch. Reports per second; the rounds alternate.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bench_centercore.h"
#include "bench_ratio.h"
#include "center/zor_instanceranking.h"
#include "tests/support/zor_recordingproc.h"

namespace {

constexpr uint32_t kFirstPlayer = 10;
constexpr int kPlayers = 200;
constexpr uint32_t kKeys = 500;
constexpr int kReports = 100000;
constexpr int kListEvery = 100;
// Maps without a template: no announcements, which the baseline does not make either.
constexpr uint32_t kFirstMap = 1000;

// One report of a batch: who, which key, how fast.
struct SReport {
    uint32_t player;
    uint32_t map;
    int32_t level;
    uint32_t time;
};

std::vector<SReport> MakeReports() {
    std::vector<SReport> out;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (int i = 0; i < kReports; ++i) {
        const uint32_t key = next() % kKeys;
        out.push_back({kFirstPlayer + next() % kPlayers, kFirstMap + key / 7, int32_t(key % 7), 100 + next() % 5000});
    }
    return out;
}

std::string RoleName(uint32_t id) {
    return "benchrole" + std::to_string(id);
}

// The bench center with the instance ranking and the players online on world 1.
class SRankCenter {
public:
    ~SRankCenter() {
        if (SInstanceRanking* rank = SGetInstanceRanking()) rank->Unit();
    }
    bool Init() {
        if (!m_Center.Init(kPlayers, &m_Db) || SGetInstanceRanking() == nullptr || !SGetInstanceRanking()->Init())
            return false;
        for (int i = 0; i < kPlayers; ++i) {
            const uint32_t id = kFirstPlayer + uint32_t(i);
            if (m_Center.AddPlayer(id, RoleName(id), id) == nullptr) return false;
        }
        return true;
    }
    // Clears the ranking and what reached the world; false when the last batch sent nothing.
    bool Reset() {
        SC2WMessager* world = m_Center.Core().GetCommunication().GetMessager(1);
        world->FlushMsgToWorld();
        const bool delivered = !m_Center.Runners().sent.empty() || m_First;
        m_First = false;
        m_Center.Runners().sent.clear();
        SGetInstanceRanking()->GMClearAllInstRank();
        world->FlushMsgToWorld();
        m_Center.Runners().sent.clear();
        m_Db.calls.clear();
        return delivered;
    }

private:
    zortest::SRecordingProc m_Db;  // outlives the center that calls it
    SBenchCenterCore m_Center;
    bool m_First = true;
};

SRankCenter* g_Center = nullptr;
const std::vector<SReport>* g_Reports = nullptr;

void BM_ClearReportsByModule(benchmark::State& state) {
    SInstanceRanking& rank = *SGetInstanceRanking();
    for (auto _ : state) {
        state.PauseTiming();
        const bool delivered = g_Center->Reset();
        state.ResumeTiming();
        if (!delivered) return state.SkipWithError("nothing reached the world");
        int32_t answered = 0;
        for (int i = 0; i < kReports; ++i) {
            const SReport& r = (*g_Reports)[size_t(i)];
            rank.ReqUpdate(r.player, r.map, r.level, r.time, uint32_t(i), "");
            if ((i + 1) % kListEvery == 0)
                answered += rank.ReqRkLs(r.player, 1, SInstanceRanking::Key(r.map, r.level), 0, 0, 1, 0);
        }
        benchmark::DoNotOptimize(answered);
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

// One list entry of the baseline.
struct SBest {
    std::string name;
    int64_t time;
    uint16_t rank;
};

void BM_ClearReportsByStdMap(benchmark::State& state) {
    std::vector<std::string> names;
    for (int i = 0; i < kPlayers; ++i) names.push_back(RoleName(kFirstPlayer + uint32_t(i)));
    for (auto _ : state) {
        std::map<uint32_t, std::map<std::string, int64_t>> keys;
        size_t listed = 0;
        for (int i = 0; i < kReports; ++i) {
            const SReport& r = (*g_Reports)[size_t(i)];
            auto& roles = keys[SInstanceRanking::Key(r.map, r.level)];
            auto [it, added] = roles.try_emplace(names[r.player - kFirstPlayer], r.time);
            if (!added && int64_t(r.time) < it->second) it->second = r.time;
            if ((i + 1) % kListEvery != 0) continue;
            std::vector<SBest> list;
            list.reserve(roles.size());
            for (const auto& [name, time] : roles) list.push_back({name, time, 0});
            std::stable_sort(list.begin(), list.end(), [](const SBest& a, const SBest& b) { return a.time < b.time; });
            uint16_t place = 0;
            for (size_t p = 0; p < list.size() && p < 30; ++p) {
                if (p == 0 || list[p].time != list[p - 1].time) ++place;
                list[p].rank = place;
            }
            listed += std::min<size_t>(list.size(), 30);
        }
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(state.iterations() * kReports);
}

BENCHMARK(BM_ClearReportsByModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearReportsByStdMap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SRankCenter center;
    if (!center.Init()) {
        std::fprintf(stderr, "rank_clear_bench: the center did not start\n");
        return 1;
    }
    const std::vector<SReport> reports = MakeReports();
    g_Center = &center;
    g_Reports = &reports;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ClearReportsByModule", "BM_ClearReportsByStdMap");
    return reporter.Failed() ? 1 : 0;
}
