// The login road under load. In process: one pass of the login manager over 5,000 queued
// sessions (the baseline: the same 5,000 sessions admitted and waiting for their role
// lists). Against the real server on a copy of the sample with the private database: 1,000
// bots logging in at once and creating a role that enters a world, with their logins per
// second and times to the world's first message (the baseline: the same 1,000 bots only
// connecting and getting one answer from the gate, the refusal of their version). The server's
// CPU per bot is printed as it is and above the idle server's own cost, measured after each
// round: the gate admits 20 connections a second, so a round lasts about 50 s of polling cores.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "bench_ratio.h"
#include "bench_sampleserver.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_cplayersession.h"
#include "login/zor_loginsettings.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_logingate.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "tests/support/zor_testcore.h"
#include "tools/bot/zor_botfleet.h"

namespace {

constexpr uint32_t kQueued = 5000;
constexpr uint32_t kBots = 1000;

// ---- The session pass in process ----

// A center core on the calling thread with kQueued sessions past their login: queued when
// admitted is false, else admitted and waiting for their role lists.
class SSessionScene {
public:
    explicit SSessionScene(bool admitted) : m_Saved(g_CenterCore) {
        g_CenterCore = &m_Core;
        m_Core.SetDBProcs(&m_Db, &m_Db);
        g_MaxPlayerCount = int32_t(kQueued);
        g_Version.major = 1;
        SLoginSettings s;
        s.maxQueue = int32_t(kQueued);
        SSetLoginSettings(s);
        m_Login = SGetCenterLoginMgr();
        m_Login->Init();
        SSetGateSettings(logintest::LoopbackGate(1));
        m_Login->OpenGate();
        m_Login->ChgLgLine(admitted ? kQueued : 0);
        for (uint32_t i = 0; i < kQueued; ++i) {
            logintest::SFakeConn& conn = m_Conns.emplace_back();
            logintest::Bytes pak(kLoginPacketLen, 0);
            pak[0] = 2;
            std::snprintf(reinterpret_cast<char*>(&pak[2]), 32, "q%u", i);
            pak[38] = 'p';
            pak[294] = 1;
            conn.in.push_back(pak);
            m_Login->Admit(&conn);
        }
        m_Login->ProcessSessions();
        m_Db.calls.clear();
    }
    ~SSessionScene() {
        m_Login->Unit();
        g_CenterCore = m_Saved;
    }
    SCenterLoginMgr* Login() { return m_Login; }

private:
    SCenterCore* m_Saved;
    zortest::STestCenterCore m_Core{2};
    zortest::SOnCore m_On{&m_Core};
    zortest::SRecordingProc m_Db;
    std::deque<logintest::SFakeConn> m_Conns;
    SCenterLoginMgr* m_Login = nullptr;
};

void SessionPass(benchmark::State& state, bool admitted) {
    SSessionScene scene(admitted);
    if (scene.Login()->GetQueueCnt() != (admitted ? 0 : kQueued))
        state.SkipWithError("the sessions are not in place");
    for (auto _ : state) scene.Login()->ProcessSessions();
    state.SetItemsProcessed(int64_t(state.iterations()) * kQueued);
}

void BM_SessionPassQueued(benchmark::State& state) {
    SessionPass(state, false);
}
void BM_SessionPassAdmitted(benchmark::State& state) {
    SessionPass(state, true);
}

// ---- The real server ----

SBenchSampleServer& Server() {
    static SBenchSampleServer server("zorloginbench", kBots + 100);
    return server;
}

// One round: kBots bots with the steps, all at once; the completed ones are counted.
void Fleet(benchmark::State& state, const std::string& steps, uint32_t minor, const char* expectedError) {
    if (!Server().Up()) {
        state.SkipWithError("the server did not start");
        return;
    }
    static uint32_t round = 0;
    uint64_t completed = 0;
    double cpu = 0, aboveIdle = 0;
    std::vector<uint32_t> enter;
    for (auto _ : state) {
        bot::SFleetArgs args;
        args.port = Server().Port();
        args.count = kBots;
        args.minor = minor;
        args.major = 1;
        args.stepTimeoutMs = 120000;  // the gate admits 20 connections a second
        args.deadlineMs = 150000;
        args.account = "lb" + std::to_string(getpid() % 1000) + "r" + std::to_string(++round) + "n%d";
        std::string text = steps, error;
        const std::string tag = std::to_string(getpid() % 1000) + "r" + std::to_string(round);
        for (size_t at; (at = text.find("{R}")) != std::string::npos;) text.replace(at, 3, tag);
        bot::ParseSteps(text, args.steps, error);
        bot::SFleet fleet;
        const double cpuBefore = Server().CpuSeconds();
        if (!fleet.Start(args)) {
            state.SkipWithError("the client pool did not start");
            break;
        }
        const bot::SFleetReport report = fleet.Run();
        const double roundCpu = Server().CpuSeconds() - cpuBefore;
        cpu += roundCpu;
        state.SetIterationTime(double(report.elapsedUs) / 1e6);
        for (auto& b : fleet.Bots()) {
            if (expectedError == nullptr ? b->Done() : b->Error().rfind(expectedError, 0) == 0) ++completed;
        }
        enter.insert(enter.end(), report.total.enterMs.begin(), report.total.enterMs.end());
        fleet.Stop();
        // The sessions end before the next round; the second half of the pause measures what the
        // idle server costs a second (its cores poll), taken from the round's own CPU time.
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double idleBefore = Server().CpuSeconds();
        const auto idleStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(6));
        const double idleRate =
            (Server().CpuSeconds() - idleBefore) /
            std::chrono::duration<double>(std::chrono::steady_clock::now() - idleStart).count();
        aboveIdle += roundCpu - idleRate * double(report.elapsedUs) / 1e6;
    }
    state.SetItemsProcessed(int64_t(completed));
    state.counters["server_cpu_ms_per_bot"] = completed == 0 ? 0 : cpu * 1e3 / double(completed);
    state.counters["above_idle_ms_per_bot"] = completed == 0 ? 0 : aboveIdle * 1e3 / double(completed);
    state.counters["enter_p50_ms"] = bot::SFleetReport::Quantile(enter, 0.5);
    state.counters["enter_p99_ms"] = bot::SFleetReport::Quantile(enter, 0.99);
}

void BM_LoginAndEnterWorld(benchmark::State& state) {
    Fleet(state, "login;create l{R}n%d 0 0", 0, nullptr);
}
void BM_ConnectAndGateAnswer(benchmark::State& state) {
    Fleet(state, "login", 1, "result 4:");
}

BENCHMARK(BM_SessionPassQueued)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionPassAdmitted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoginAndEnterWorld)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectAndGateAnswer)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_SessionPassQueued", "BM_SessionPassAdmitted");
    const SRatioReporter::SFigure* f = reporter.Find("BM_LoginAndEnterWorld");
    const SRatioReporter::SFigure* b = reporter.Find("BM_ConnectAndGateAnswer");
    // One counter of both fleets, per bot, with its spread over the rounds.
    const auto perBot = [&](const char* counter, const char* what) {
        if (f == nullptr || b == nullptr || f->counters.count(counter) == 0 ||
            b->counters.count(counter) == 0)
            return;
        const auto spread = [&](const SRatioReporter::SFigure* x) {
            return x->counterSpread.count(counter) ? x->counterSpread.at(counter) : 0.0;
        };
        const double login = f->counters.at(counter), gate = b->counters.at(counter);
        printf(
            "%s per login and world entry %.3f ms (spread %.1f%%) vs baseline per gate answer %.3f ms "
            "(spread %.1f%%)",
            what, login, spread(f), gate, spread(b));
        // A figure at or below 0 is within the idle cost's own swing: no ratio.
        if (gate > 0 && login > 0)
            printf(" = %.2fx\n", login / gate);
        else
            printf(", within the idle cost's swing\n");
    };
    perBot("server_cpu_ms_per_bot", "server CPU");
    perBot("above_idle_ms_per_bot", "server CPU above its idle cost");
    if (f != nullptr && f->counters.count("enter_p50_ms") != 0) {
        printf(
            "1,000 bots at once: %.0f logins/s, time to the world's first message p50 %.0f ms p99 %.0f ms\n",
            f->items, f->counters.at("enter_p50_ms"), f->counters.at("enter_p99_ms"));
    }
    return reporter.Failed() ? 1 : 0;
}
