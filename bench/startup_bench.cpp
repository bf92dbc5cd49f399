// Start-up of the real server on a copy of the sample: time from the start of the process to
// the open login gate ("Server Start ready ..."), and resident memory once it idles, with
// the sample's small MaxCon and with MaxCon=5000 (WorldNum=2 both). The baseline is the
// start of a trivial program and its resident memory, its rounds alternating with the server's.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "bench_ratio.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The private database (in $ZOR_DB_DIR, as `make bench` starts it, else the build tree's),
// started for the run when it is not up.
struct Database {
    Database() {
        const std::string db = std::string(ZOR_SOURCE_DIR) + "/tools/db.sh";
        ok = system((db + " start >/dev/null").c_str()) == 0;
        const char* dir = std::getenv("ZOR_DB_DIR");
        fs::path home =
            dir != nullptr && *dir != '\0' ? fs::path(dir) : fs::path(ZOR_SOURCE_DIR) / "build/mariadb";
        port = atoi(Read(home / "port").c_str());
    }
    bool ok = false;
    int port = 0;
};

Database& Db() {
    static Database db;
    return db;
}

long RssKb(pid_t pid) {
    std::string status = Read("/proc/" + std::to_string(pid) + "/status");
    size_t at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : atol(status.c_str() + at + 6);
}

struct Result {
    double seconds = 0;
    long rssKb = 0;
};

// Starts program in dir with its output in dir/out.txt; waits for ready in that output (none:
// for the program to end), samples its memory after a short idle, then stops it.
bool RunOnce(const fs::path& dir, const char* program, const char* ready, Result& r) {
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        freopen("out.txt", "w", stdout);
        freopen("/dev/null", "r", stdin);
        execl(program, program, ready == nullptr ? "0.3" : static_cast<char*>(nullptr),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    bool up = false;
    while (Clock::now() - start < std::chrono::seconds(120)) {
        if (ready == nullptr ? RssKb(pid) > 0 : Read(dir / "out.txt").find(ready) != std::string::npos) {
            up = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    r.rssKb = RssKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return up;
}

// Every line of the ini that begins with key gets value after the key's "=".
void SetValues(std::string& ini, const std::string& key, const std::string& value) {
    for (size_t at = ini.find(key); at != std::string::npos; at = ini.find(key, at + 1)) {
        size_t eq = ini.find('=', at) + 1, end = ini.find('\r', eq);
        ini.replace(eq, end - eq, value);
    }
}

fs::path Prepare(int maxCon) {
    std::string name = "zorstartbench";
    name.append(std::to_string(getpid())).append("_").append(std::to_string(maxCon));
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::copy(ZOR_SAMPLE_DIR, dir, fs::copy_options::recursive);
    fs::copy(ZOR_SAMPLE_NAV_DIR "/map", dir / "map", fs::copy_options::recursive);
    std::string ini = Read(dir / "svrstartup.ini");
    SetValues(ini, "Port=13306", std::to_string(Db().port));
    SetValues(ini, "MaxCon=", std::to_string(maxCon));
    // The start-up is measured without the payment platform stand-in.
    SetValues(ini, "[Payment]\r\nOn=", "0");
    std::ofstream(dir / "svrstartup.ini", std::ios::binary) << ini;
    return dir;
}

void BM_TrivialProcessStart(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path();
    Result r;
    for (auto _ : state) {
        if (!RunOnce(dir, "/bin/sleep", nullptr, r)) state.SkipWithError("sleep did not start");
        state.SetIterationTime(r.seconds);
    }
    state.counters["rss_kb"] = static_cast<double>(r.rssKb);
}

// One start per round; the rounds of both MaxCon values and the baseline alternate.
void BM_ServerStartToGateOpen(benchmark::State& state) {
    if (!Db().ok) {
        state.SkipWithError("the private database did not start");
        return;
    }
    fs::path dir = Prepare(static_cast<int>(state.range(0)));
    Result r;
    for (auto _ : state) {
        if (!RunOnce(dir, ZOR_SERVER_BIN, "Server Start ready ...", r)) {
            state.SkipWithError(
                ("the server did not open its gate: " + Read(dir / "svrstartup.log")).c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    fs::remove_all(dir);
    state.counters["rss_kb"] = static_cast<double>(r.rssKb);
}

BENCHMARK(BM_TrivialProcessStart)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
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
    const SRatioReporter::SFigure* base = reporter.Find("BM_TrivialProcessStart");
    for (const char* maxCon : {"MaxCon:64", "MaxCon:5000"}) {
        const SRatioReporter::SFigure* f = reporter.Find("BM_ServerStartToGateOpen", maxCon);
        if (base == nullptr || f == nullptr) continue;
        const double rss = f->counters.at("rss_kb"), baseRss = base->counters.at("rss_kb");
        printf(
            "%s: start to gate open median %.3f s (spread %.1f%%) vs baseline trivial process start %.4f s "
            "(spread %.1f%%) = %.0fx (goal under 0.3 s); idle RSS median %.0f kB vs %.0f kB\n",
            maxCon, f->time / 1e3, f->spread, base->time / 1e3, base->spread, f->time / base->time, rss,
            baseRss);
    }
    const SRatioReporter::SFigure* small = reporter.Find("BM_ServerStartToGateOpen", "MaxCon:64");
    const SRatioReporter::SFigure* large = reporter.Find("BM_ServerStartToGateOpen", "MaxCon:5000");
    if (small != nullptr && large != nullptr) {
        printf("idle RSS at MaxCon=5000 minus MaxCon=64: %.0f kB (goal: under 100 MB idle, within 30 MB)\n",
               large->counters.at("rss_kb") - small->counters.at("rss_kb"));
    }
    return 0;
}
