// Start-up of the real server on a copy of the sample: time from the start of the process to
// the open login gate ("Server Start ready ..."), and resident memory once it idles, with
// the sample's small MaxCon and with MaxCon=5000 (WorldNum=2 both). The figure is the
// absolute time, set against the goal of 0.3 s; each round starts the server once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "bench_ratio.h"
#include "bench_sampleserver.h"

namespace {

// One copy of the sample per MaxCon value, each started once per round.
SBenchSampleServer& Server(int maxCon) {
    static SBenchSampleServer sample("zorstartbench", 0, false), large("zorstartbench", 5000, false);
    return maxCon == 5000 ? large : sample;
}

// One start per round; the rounds of both MaxCon values alternate. The resident memory is
// sampled after a short idle with the gate open.
void BM_ServerStartToGateOpen(benchmark::State& state) {
    SBenchSampleServer& server = Server(static_cast<int>(state.range(0)));
    uint64_t rssKb = 0;
    for (auto _ : state) {
        if (!server.Start()) {
            state.SkipWithError(server.Why().c_str());
            break;
        }
        state.SetIterationTime(server.StartSeconds());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        rssKb = server.ResidentKb();
        server.Stop();
    }
    state.counters["rss_kb"] = static_cast<double>(rssKb);
}

BENCHMARK(BM_ServerStartToGateOpen)
    ->ArgName("MaxCon")
    ->Arg(64)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    constexpr double kGoalSeconds = 0.3;
    for (const char* maxCon : {"MaxCon:64", "MaxCon:5000"}) {
        const SRatioReporter::SFigure* f = reporter.Find("BM_ServerStartToGateOpen", maxCon);
        if (f == nullptr || f->counters.count("rss_kb") == 0) continue;
        printf(
            "%s: start to gate open median %.3f s (spread %.1f%%) vs goal %.1f s = %.2fx the goal; "
            "idle RSS median %.0f kB\n",
            maxCon, f->time / 1e3, f->spread, kGoalSeconds, f->time / 1e3 / kGoalSeconds,
            f->counters.at("rss_kb"));
    }
    const SRatioReporter::SFigure* small = reporter.Find("BM_ServerStartToGateOpen", "MaxCon:64");
    const SRatioReporter::SFigure* large = reporter.Find("BM_ServerStartToGateOpen", "MaxCon:5000");
    if (small != nullptr && large != nullptr && small->counters.count("rss_kb") &&
        large->counters.count("rss_kb")) {
        printf("idle RSS at MaxCon=5000 minus MaxCon=64: %.0f kB (goal: under 100 MB idle, within 30 MB)\n",
               large->counters.at("rss_kb") - small->counters.at("rss_kb"));
    }
    return reporter.Failed() ? 1 : 0;
}
