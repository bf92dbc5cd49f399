// Logging in with a league, against the real server on a copy of the sample with the private
// database: 1,000 bots whose roles are members of 50 usable leagues (20 each, the first the
// leader) log in at once and select their role, against 1,000 bots of roles in no league doing
// the same. The figure is the time from selecting the role to the world's first message (time
// to enter, median over the bots); printed beside it, the server's CPU per bot and, for the
// league bots, how long after entering their league position ([134][21]) arrived. The roles
// are made once beforehand; the leagues are written into the database as rows. Each round
// waits for the sessions to end (no role of the run online); the leagues stay loaded between rounds (they unload 180 s
// after their last member), as on a live server most members find their league loaded.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_dbsocket.h"
#include "bench_plainsql.h"
#include "bench_ratio.h"
#include "bench_sampleserver.h"
#include "tools/bot/zor_botfleet.h"

namespace {

constexpr uint32_t kBots = 1000, kLeagues = 50, kPerLeague = kBots / kLeagues;
constexpr uint8_t kLeagueFamily = 134, kPositionSub = 21;

SBenchSampleServer& Server() {
    static SBenchSampleServer server("zorlgloginbench", 2 * kBots + 100);
    return server;
}

// The run's tag: accounts "<tag>a<n>", roles "<tag>r<n>"; bots 0..999 in leagues, 1000..1999 not.
const std::string& Tag() {
    static const std::string tag = "lq" + std::to_string(getpid() % 100000);
    return tag;
}

bot::SFleetArgs FleetArgs(uint32_t first, const std::string& steps) {
    bot::SFleetArgs args;
    args.port = Server().Port();
    args.count = kBots;
    args.firstNumber = first;
    args.major = 1;
    args.stepTimeoutMs = 150000;  // the gate admits 20 connections a second
    args.deadlineMs = 180000;
    args.account = Tag() + "a%d";
    std::string error;
    bot::ParseSteps(steps, args.steps, error);
    return args;
}

// Waits (up to 120 s) until no role of the run is online: the sessions of the last round ended.
bool SessionsEnded() {
    MYSQL* db = SBenchConnect("league_login_bench", false);
    if (db == nullptr) return false;
    std::string online;
    for (int tries = 0; tries < 240; ++tries) {
        online.clear();
        if (!SBenchExec(db, "SELECT COUNT(*) FROM role_online WHERE role_name LIKE '" + Tag() + "r%'", &online))
            break;
        if (online == "0") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    mysql_close(db);
    return online == "0";
}

// Makes the 2,000 roles, then the 50 leagues with the first 1,000 as members; false when a
// role or a row is missing.
bool MakeRolesAndLeagues() {
    bot::SFleetArgs args = FleetArgs(0, "login;create " + Tag() + "r%d 0 0");
    args.count = 2 * kBots;
    bot::SFleet fleet;
    if (!fleet.Start(args)) return false;
    const bot::SFleetReport made = fleet.Run();
    fleet.Stop();
    if (made.done != 2 * kBots) {
        std::fprintf(stderr, "league_login_bench: %u of %u roles made: %s\n", made.done, 2 * kBots,
                     made.errors.empty() ? "" : made.errors[0].c_str());
        return false;
    }
    MYSQL* db = SBenchConnect("league_login_bench", false);
    if (db == nullptr) return false;
    const std::string now = std::to_string(time(nullptr));
    std::string sql;
    for (uint32_t k = 0; k < kLeagues; ++k) {
        const std::string id = Tag() + "-league-" + std::to_string(k), leader = Tag() + "r" + std::to_string(k * kPerLeague);
        sql += "INSERT INTO society (society_id, name, level, state, leader_id, leader_name, mem_count, "
               "max_mem_count, gold, coffers_lv, shop_lv, house_lv, store_lv, college_lv, recycle_time, unreg_time, prosperity, "
               "popularity, resource, create_time) SELECT '" + id + "', '" + Tag() + "L" + std::to_string(k) +
               "', 1, 1, role_uuid, role_name, " + std::to_string(kPerLeague) + ", 100, 50000, 1, 1, 1, 1, 1, 0, " + now + ", "
               "1000, 1000, 1000, " + now + " FROM role_base WHERE role_name = '" + leader + "';";
        sql += "INSERT INTO society_member (society_id, role_id, role_name, position, join_time) SELECT '" + id +
               "', role_uuid, role_name, IF(role_name = '" + leader + "', 0, 4), " + now +
               " FROM role_base WHERE role_name IN (";
        for (uint32_t n = k * kPerLeague; n < (k + 1) * kPerLeague; ++n)
            sql += (n == k * kPerLeague ? "'" : ",'") + Tag() + "r" + std::to_string(n) + "'";
        sql += ");";
    }
    std::string members;
    const bool ok = SBenchExec(db, sql) &&
                    SBenchExec(db, "SELECT COUNT(*) FROM society_member WHERE society_id LIKE '" + Tag() + "-league-%'",
                               &members);
    mysql_close(db);
    if (!ok || members != std::to_string(kBots)) {
        std::fprintf(stderr, "league_login_bench: the league rows were not written (%s members)\n", members.c_str());
        return false;
    }
    return SessionsEnded();
}

bool Ready() {
    static const bool ready = Server().Up() && MakeRolesAndLeagues();
    return ready;
}

// One round per iteration: the 1,000 bots from first log in and select their roles at once.
void Enter(benchmark::State& state, uint32_t first) {
    if (!Ready()) return state.SkipWithError(Server().Up() ? "the roles or leagues were not made" : "no server");
    uint64_t completed = 0;
    double cpu = 0;
    std::vector<uint32_t> enter, positionAfter;
    for (auto _ : state) {
        bot::SFleet fleet;
        if (!fleet.Start(FleetArgs(first, "login;select " + Tag() + "r%d"))) {
            state.SkipWithError("the client pool did not start");
            break;
        }
        // When each bot got its first world message and its league position, in microseconds.
        std::vector<uint64_t> entered(kBots, 0), positioned(kBots, 0);
        for (uint32_t i = 0; i < kBots; ++i) {
            fleet.Bots()[i]->OnMessage([&, i](const bot::SServerMsg& m) {
                if (m.kind != bot::SMsgKind::kWorld) return;
                if (entered[i] == 0) entered[i] = bot::NowUs();
                if (positioned[i] == 0 && m.body.size() >= 2 && m.body[0] == kLeagueFamily &&
                    m.body[1] == kPositionSub)
                    positioned[i] = bot::NowUs();
            });
        }
        const double cpuBefore = Server().CpuSeconds();
        const bot::SFleetReport report = fleet.Run();
        // The league position may follow the entry's end by a moment.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(first == 0 ? 10 : 0);
        while (first == 0 && std::chrono::steady_clock::now() < until) {
            size_t waiting = 0;
            for (uint32_t i = 0; i < kBots; ++i) waiting += entered[i] != 0 && positioned[i] == 0;
            if (waiting == 0) break;
            fleet.PollOnce(5);
        }
        cpu += Server().CpuSeconds() - cpuBefore;
        state.SetIterationTime(double(report.elapsedUs) / 1e6);
        for (auto& b : fleet.Bots()) completed += b->Done();
        enter.insert(enter.end(), report.total.enterMs.begin(), report.total.enterMs.end());
        for (uint32_t i = 0; i < kBots; ++i)
            if (entered[i] != 0 && positioned[i] != 0) positionAfter.push_back(uint32_t((positioned[i] - entered[i]) / 1000));
        if (first == 0 && positionAfter.size() < kBots * 95 / 100) {
            state.SkipWithError("fewer than 95% of the league bots were told their position");
            break;
        }
        fleet.Stop();
        if (!SessionsEnded()) {
            state.SkipWithError("the sessions of the round did not end");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(completed));
    state.counters["server_cpu_ms_per_bot"] = completed == 0 ? 0 : cpu * 1e3 / double(completed);
    state.counters["enter_p50_ms"] = bot::SFleetReport::Quantile(enter, 0.5);
    state.counters["enter_p99_ms"] = bot::SFleetReport::Quantile(enter, 0.99);
    if (first == 0) state.counters["position_after_p50_ms"] = bot::SFleetReport::Quantile(positionAfter, 0.5);
}

void BM_EnterWithLeague(benchmark::State& state) {
    Enter(state, 0);
}
void BM_EnterWithoutLeague(benchmark::State& state) {
    Enter(state, kBots);
}

BENCHMARK(BM_EnterWithLeague)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterWithoutLeague)->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

double Counter(const SRatioReporter::SFigure& f, const char* name) {
    const auto it = f.counters.find(name);
    return it == f.counters.end() ? 0 : it->second;
}

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("league_login_bench")) return 1;
    return SRunWithRatios(argc, argv, {}, [](const SRatioReporter& r) {
        const SRatioReporter::SFigure* f = r.Find("BM_EnterWithLeague");
        const SRatioReporter::SFigure* b = r.Find("BM_EnterWithoutLeague");
        if (f == nullptr || b == nullptr) return;
        const double with = Counter(*f, "enter_p50_ms"), without = Counter(*b, "enter_p50_ms");
        std::printf("time to enter, 1,000 bots in 50 leagues vs 1,000 in none: median p50 %.0f ms vs %.0f ms "
                    "(p99 %.0f vs %.0f) = %.2fx the time\n",
                    with, without, Counter(*f, "enter_p99_ms"), Counter(*b, "enter_p99_ms"),
                    without > 0 ? with / without : 0.0);
        std::printf("server CPU per bot %.3f ms vs %.3f ms; league position %.0f ms (p50) after entering\n",
                    Counter(*f, "server_cpu_ms_per_bot"), Counter(*b, "server_cpu_ms_per_bot"),
                    Counter(*f, "position_after_p50_ms"));
    });
}
