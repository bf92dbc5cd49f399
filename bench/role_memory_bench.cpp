// Resident memory of the real server against the roles it has seen, a load run on a copy of the
// sample with the private database and 3,100 places. The baseline: the server's resident
// memory after a first round of 500 new roles, each created, entered into the world and logged
// out (what any run touches once). The figure: its resident memory after 3,000 more new roles,
// six rounds of 500 bots at once, once every one of them has logged out and been saved. A server
// that keeps something per role grows with them (it grew by about 40 KB per role); the ratio
// of the two is printed (1.00 when nothing stays per role).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench_ratio.h"
#include "bench_sampleserver.h"
#include "tools/bot/zor_botfleet.h"

namespace {

constexpr uint32_t kBots = 500;
constexpr uint32_t kRounds = 6;
constexpr uint32_t kSettleMs = 3000;

SBenchSampleServer& Server() {
    static SBenchSampleServer server("zorrolememory", kBots * kRounds + 100);
    return server;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// One round of new roles; false when a bot did not finish. Returns once the world has taken
// every one of them out (their kicks are logged) and the memory has stopped moving.
bool Round(uint32_t round, size_t& loggedOut) {
    bot::SFleetArgs args;
    args.port = Server().Port();
    args.count = kBots;
    args.major = 1;
    args.stepTimeoutMs = 120000;  // the gate admits 20 connections a second
    args.deadlineMs = 200000;
    const std::string tag = "rm" + std::to_string(getpid() % 1000) + "r" + std::to_string(round);
    args.account = tag + "a%d";
    std::string error;
    bot::ParseSteps("login;create " + tag + "n%d 0 1;wait 1000;quit", args.steps, error);
    bot::SFleet fleet;
    if (!fleet.Start(args)) return false;
    const bot::SFleetReport report = fleet.Run();
    fleet.Stop();
    loggedOut += kBots;
    for (int i = 0; i < 600 && Count(Server().File("svrrunnig.log"), " Kick reason:3 ") < loggedOut; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The final saves and the center's side follow the kick: wait until the memory is still.
    for (uint64_t last = 0, now = Server().ResidentKb(); now != last; now = Server().ResidentKb()) {
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
    }
    return report.failed == 0;
}

uint64_t g_BaselineKb = 0, g_AfterKb = 0;

void BM_ResidentAfter3000Roles(benchmark::State& state) {
    if (!Server().Up()) {
        state.SkipWithError("the server did not start");
        return;
    }
    size_t loggedOut = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!Round(0, loggedOut)) state.SkipWithError("a bot of the first round failed");
        g_BaselineKb = Server().ResidentKb();
        for (uint32_t r = 1; r <= kRounds; ++r) {
            if (!Round(r, loggedOut)) state.SkipWithError("a bot failed");
        }
        g_AfterKb = Server().ResidentKb();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["baseline_kb"] = double(g_BaselineKb);
    state.counters["after_kb"] = double(g_AfterKb);
    state.SetItemsProcessed(int64_t(kBots) * kRounds);
}

BENCHMARK(BM_ResidentAfter3000Roles)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_BaselineKb != 0) {
        std::printf(
            "resident memory after %u new roles logged out: %.1f MB; baseline after the first %u: %.1f MB; "
            "ratio %.2f\n",
            kBots * kRounds, double(g_AfterKb) / 1024, kBots, double(g_BaselineKb) / 1024,
            double(g_AfterKb) / double(g_BaselineKb));
    }
    return reporter.Failed() ? 1 : 0;
}
