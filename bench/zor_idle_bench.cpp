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
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr auto kWindow = std::chrono::seconds(1);
const char* const kKinds[] = {"main", "center", "worlds", "db channels", "listener", "other"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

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
    std::istringstream sched(ReadText(task + "/schedstat"));
    double ns = 0;
    if (sched >> ns) return ns;
    std::string stat = ReadText(task + "/stat");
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
        std::string name = ReadText(task + "/comm");
        if (!name.empty() && name.back() == '\n') name.pop_back();
        sums[KindOf(name, atoi(e->d_name) == pid)] += ThreadCpuNs(task);
        ++count;
    }
    closedir(tasks);
    return sums;
}

// The sample server started in a private copy with a free client port and the private
// database's port; stopped in order at the end.
class SIdleServer {
public:
    bool Start(std::string& why) {
        std::string db = std::string(ZOR_SOURCE_DIR) + "/tools/db.sh";
        if (system((db + " start >/dev/null").c_str()) != 0) {
            why = "the private database did not start";
            return false;
        }
        std::string dbPort = ReadText(fs::path(ZOR_SOURCE_DIR) / "build/mariadb/port");
        while (!dbPort.empty() && dbPort.back() == '\n') dbPort.pop_back();
        m_Dir = fs::temp_directory_path() / ("zoridlebench" + std::to_string(getpid()));
        fs::remove_all(m_Dir);
        fs::copy(ZOR_SAMPLE_DIR, m_Dir, fs::copy_options::recursive);
        fs::copy(ZOR_SAMPLE_NAV_DIR "/map", m_Dir / "map", fs::copy_options::recursive);
        std::string ini = ReadText(m_Dir / "svrstartup.ini");
        Replace(ini, "Port=13306", "Port=" + dbPort);
        Replace(ini, "Port=17000", "Port=" + std::to_string(17000 + getpid() % 20000));
        // The idle server is measured without the payment platform stand-in.
        Replace(ini, "[Payment]\r\nOn=1", "[Payment]\r\nOn=0");
        std::ofstream(m_Dir / "svrstartup.ini", std::ios::binary) << ini;
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(m_Dir.c_str()) != 0) _exit(127);
            if (freopen("out.txt", "w", stdout) == nullptr || freopen("/dev/null", "r", stdin) == nullptr)
                _exit(127);
            execl(ZOR_SERVER_BIN, ZOR_SERVER_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        auto end = Clock::now() + std::chrono::seconds(120);
        while (ReadText(m_Dir / "out.txt").find("Server Start ready ...") == std::string::npos) {
            if (Clock::now() > end || waitpid(m_Pid, nullptr, WNOHANG) == m_Pid) {
                why = "the server did not open its gate: " + ReadText(m_Dir / "svrstartup.log");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up work settles
        return true;
    }
    ~SIdleServer() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        if (!m_Dir.empty()) fs::remove_all(m_Dir);
    }
    pid_t Pid() const { return m_Pid; }

private:
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }

    fs::path m_Dir;
    pid_t m_Pid = 0;
};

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
    SIdleServer server;
    std::string why;
    if (!server.Start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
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

BENCHMARK(BM_IdleServerCpuByThreadKind)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
