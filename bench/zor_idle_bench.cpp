// Idle cost of the sample server: CPU seconds per second of wall time, by thread kind (the
// main thread, the center runner, the world runners, the database channels' workers, the
// client listener's acceptor and workers, and any other), while the gate is open and no client
// is connected.
// The cores, channel workers and listener poll with short sleeps instead of blocking; this
// makes that cost visible. The baseline is what the same number of threads costs when each
// waits in the kernel with a 1 ms time-out (the resolution of the listener's own event wait),
// measured in the same run. Rounds alternate the two sides; medians and spreads are printed.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleserver.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr auto kWindow = std::chrono::seconds(1);
const char* const kKinds[] = {"main", "center", "worlds", "db channels", "listener", "other"};

// The kind of a server thread from its name (runners, channel workers and the listener's
// threads are named).
std::string KindOf(const std::string& name, bool main) {
    if (main) return "main";
    if (name == "zor-center") return "center";
    if (name.rfind("zor-world", 0) == 0) return "worlds";
    if (name == "zor-db") return "db channels";
    if (name == "zor-net") return "listener";
    return "other";
}

// Nanoseconds on the CPU of one thread: schedstat's first field, else utime + stime in ticks.
double ThreadCpuNs(const std::string& task) {
    std::istringstream sched(SBenchSampleServer::Read(task + "/schedstat"));
    double ns = 0;
    if (sched >> ns) return ns;
    std::string stat = SBenchSampleServer::Read(task + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = atof(field.c_str());
        if (i == 15) stime = atof(field.c_str());
    }
    return (utime + stime) * 1e9 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU nanoseconds of every thread of pid, summed by kind; count gets the thread count.
std::map<std::string, double> CpuByKind(pid_t pid, int& count) {
    std::map<std::string, double> sums;
    count = 0;
    std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(base.c_str());
    if (tasks == nullptr) return sums;
    while (dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        std::string task = base + "/" + e->d_name;
        std::string name = SBenchSampleServer::Read(task + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        sums[KindOf(name, atoi(e->d_name) == pid)] += ThreadCpuNs(task);
        ++count;
    }
    closedir(tasks);
    return sums;
}

// CPU seconds per second of the server's threads over one window, by kind.
std::map<std::string, double> ServerWindow(pid_t pid, int& threads) {
    std::map<std::string, double> before = CpuByKind(pid, threads);
    auto start = Clock::now();
    std::this_thread::sleep_for(kWindow);
    std::map<std::string, double> after = CpuByKind(pid, threads);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::map<std::string, double> rates;
    for (const char* kind : kKinds) rates[kind] = (after[kind] - before[kind]) / 1e9 / seconds;
    return rates;
}

// CPU seconds per second of threads threads, each waiting in poll with a 1 ms time-out.
double BaselineWindow(int threads) {
    std::atomic<bool> run{true};
    std::vector<double> cpu(static_cast<size_t>(threads), 0);
    std::vector<std::thread> pool;
    auto start = Clock::now();
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&run, &cpu, i] {
            while (run.load(std::memory_order_relaxed)) poll(nullptr, 0, 1);
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            cpu[static_cast<size_t>(i)] =
                static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        });
    }
    std::this_thread::sleep_for(kWindow);
    run = false;
    for (std::thread& t : pool) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double sum = 0;
    for (double c : cpu) sum += c;
    return sum / seconds;
}

struct SSpread {
    double median, low, high;
};

SSpread Spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

void BM_IdleServerCpuByThreadKind(benchmark::State& state) {
    // The idle server is measured without the payment platform stand-in.
    SBenchSampleServer server("zoridlebench", 0);
    if (!server.Up()) {
        state.SkipWithError(server.Why().c_str());
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up work settles
    std::map<std::string, std::vector<double>> byKind;
    std::vector<double> totals, baselines;
    int threads = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            std::map<std::string, double> rates = ServerWindow(server.Pid(), threads);
            double total = 0;
            for (const char* kind : kKinds) {
                byKind[kind].push_back(rates[kind]);
                total += rates[kind];
            }
            totals.push_back(total);
            baselines.push_back(BaselineWindow(threads));
        }
    }
    for (const char* kind : kKinds) {
        SSpread s = Spread(byKind[kind]);
        printf("idle %-12s %.3f CPU s/s (spread %.3f..%.3f)\n", kind, s.median, s.low, s.high);
        state.counters[std::string("cpu_") + kind] = s.median;
    }
    SSpread t = Spread(totals), b = Spread(baselines);
    printf(
        "idle server, %d threads: %.3f CPU s/s (spread %.3f..%.3f) vs baseline %d threads in 1 ms waits "
        "%.4f (spread %.4f..%.4f) = %.0fx\n",
        threads, t.median, t.low, t.high, threads, b.median, b.low, b.high,
        b.median > 0 ? t.median / b.median : 0.0);
    state.counters["cpu_total"] = t.median;
    state.counters["cpu_baseline"] = b.median;
}

BENCHMARK(BM_IdleServerCpuByThreadKind)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {});
}
