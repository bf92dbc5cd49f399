// The world pass under load: the real server on a copy of the sample (two worlds) with the private
// database, and fleets of bots (one per 2,000, each on a thread of its own) that join in waves of
// 100, every bot running between two points near the spawn point and pinging twice a second. At
// 1,000, 2,000 and 4,000 bots in the world the fleets hold until each world has logged a whole
// minute of its pass timing; then it prints, per world, the pass period and duration p50/p99/max
// of that minute, the bots' ping round trips in it, the server's resident memory and how much of
// a core the busiest fleet used. At the end every bot leaves and the server's resident memory
// once they are all saved and out is set against what it was before the first wave. The goals:
// 4,000 bots with period p99 <= 100 ms and ping p50 <= 50 ms, 2,000 with period p99 <= 50 ms,
// memory back within 10%, no fleet needing more than a core. The load average is printed with
// every figure.
//   load_bench [--bots=1000,2000,4000]
// The run skips, with the reason, when the open-file limit cannot carry the bots or the
// server or database does not start.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_sampleserver.h"
#include "tools/bot/zor_botfleet.h"

namespace {

constexpr uint32_t kWave = 100;
constexpr uint32_t kPerFleet = 2000;   // the bots one fleet thread drives
constexpr uint32_t kWaveGapMs = 5000;  // the gate admits 20 connections a second
constexpr uint32_t kEnterMs = 120000;  // a target's last wave is in the world within this
constexpr uint32_t kHoldMs = 150000;   // the longest a hold waits for its worlds' whole minutes
constexpr uint32_t kLeaveMs = 180000;  // every bot out and saved within this
constexpr uint32_t kSettleMs = 3000;
constexpr uint32_t kSpareFiles = 200;  // the program's own files besides the bots' sockets
constexpr int32_t kSpawnX = 6000, kSpawnY = 6000, kStride = 200;

std::string Load() {
    double avg[3] = {};
    if (getloadavg(avg, 3) != 3) return "load ?";
    char text[64];
    std::snprintf(text, sizeof text, "load %.1f %.1f %.1f", avg[0], avg[1], avg[2]);
    return text;
}

// One fleet on a thread of its own, which polls it until the fleet is stopped; the bench's
// thread looks at the bots or grows the fleet only under its lock.
class SFleetThread {
public:
    bool Start(const bot::SFleetArgs& args) {
        if (!m_Fleet.Start(args)) return false;
        m_Thread = std::thread([this] {
            while (m_Running) {
                // The bench's thread waiting for the lock gets it before the next poll.
                if (m_Wanted.load() != 0) {
                    std::this_thread::yield();
                    continue;
                }
                std::lock_guard<std::mutex> hold(m_Lock);
                m_Fleet.PollOnce(bot::SFleet::kTimerMs);
            }
        });
        return true;
    }
    ~SFleetThread() { Stop(); }

    template <class Fn>
    void With(Fn fn) {
        m_Wanted.fetch_add(1);
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Wanted.fetch_sub(1);
        fn(m_Fleet);
    }
    // The processor time the thread has used, in seconds.
    double CpuSeconds() {
        clockid_t clock;
        timespec ts{};
        if (!m_Thread.joinable() || pthread_getcpuclockid(m_Thread.native_handle(), &clock) != 0 ||
            clock_gettime(clock, &ts) != 0)
            return 0;
        return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
    }
    void Stop() {
        m_Running = false;
        if (m_Thread.joinable()) m_Thread.join();
        m_Fleet.Stop();
    }

private:
    bot::SFleet m_Fleet;
    std::mutex m_Lock;
    std::atomic<bool> m_Running{true};
    std::atomic<int> m_Wanted{0};  // bench calls waiting for the lock
    std::thread m_Thread;
};

// One pass timing line of a world core.
struct SPassLine {
    std::string world;
    double seconds = 0;
    double period[3] = {}, duration[3] = {};  // p50, p99, max, ms
    uint32_t players = 0;
};

const std::regex& PassLineRe() {
    static const std::regex re(
        R"((World\d+) passes over (\d+\.\d) s: \d+ passes, period p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, )"
        R"(duration p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, players (\d+))");
    return re;
}

std::vector<SPassLine> PassLines(const std::string& log) {
    std::vector<SPassLine> lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), PassLineRe()); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        SPassLine l;
        l.world = m[1];
        l.seconds = std::stod(m[2]);
        for (int i = 0; i < 3; ++i) l.period[i] = std::stod(m[3 + i]), l.duration[i] = std::stod(m[6 + i]);
        l.players = uint32_t(std::stoul(m[9]));
        lines.push_back(l);
    }
    return lines;
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

uint32_t Quantile(std::vector<uint32_t> v, double q) {
    return bot::SFleetReport::Quantile(std::move(v), q);
}

class SLoadRun {
public:
    explicit SLoadRun(SBenchSampleServer& server) : m_Server(server) {
        m_Args.port = server.Port();
        m_Args.major = 1;
        m_Args.count = 0;
        m_Args.stepTimeoutMs = kEnterMs;  // the login waits its turn at the gate
        m_Args.keepAliveMs = 0;           // the bots ping on their own
        const std::string tag = "ld" + std::to_string(getpid() % 10000);
        m_Args.account = tag + "a%d";
        // Two half-second legs between two points near the spawn point, each with a ping, for
        // far longer than the run lasts; the run ends the bots.
        const std::string a = std::to_string(kSpawnX + kStride) + " " + std::to_string(kSpawnY);
        const std::string b = std::to_string(kSpawnX) + " " + std::to_string(kSpawnY + kStride);
        std::string error;
        bot::ParseSteps("login;create " + tag + "n%d 0 0;run " + a + ";ping;wait 450;run " + b +
                            ";ping;wait 450;again 6 1000000",
                        m_Args.steps, error);
    }

    // The first fleet; false when its epoll set could not be made.
    bool Start() { return AddFleet(); }

    // Adds waves until target bots are in the fleets (a new fleet for every 2,000) and lets them
    // run until all are in the world; false when that does not happen in time.
    bool GrowTo(uint32_t target) {
        while (m_Bots < target) {
            if (m_Bots == kPerFleet * m_Fleets.size() && !AddFleet()) return false;
            const uint32_t room = kPerFleet * uint32_t(m_Fleets.size()) - m_Bots;
            const uint32_t wave = std::min({kWave, target - m_Bots, room});
            m_Fleets.back()->With([&](bot::SFleet& f) { f.Grow(wave); });
            m_Bots += wave;
            Wait(kWaveGapMs, [] { return false; });
        }
        return Wait(kEnterMs, [&] { return InWorld() >= target; });
    }

    // Holds the fleet until every world that logs has logged a minute that began after the hold
    // did (its second line from now), then prints the figures of that minute.
    void Hold(uint32_t target) {
        const size_t from = m_Server.File("svrrunnig.log").size();
        std::vector<size_t> rttFrom;
        EachBot([&](const bot::SBot& b) { rttFrom.push_back(b.Stats().rttUs.size()); });
        std::vector<double> cpu0;
        for (auto& f : m_Fleets) cpu0.push_back(f->CpuSeconds());
        const auto t0 = std::chrono::steady_clock::now();
        std::map<std::string, std::vector<SPassLine>> byWorld;
        Wait(kHoldMs, [&] {
            byWorld.clear();
            for (const SPassLine& l : PassLines(m_Server.File("svrrunnig.log").substr(from))) byWorld[l.world].push_back(l);
            if (byWorld.empty()) return false;
            for (const auto& [world, lines] : byWorld)
                if (lines.size() < 2) return false;
            return true;
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        double most = 0;  // of a core, the busiest fleet's share
        for (size_t i = 0; i < m_Fleets.size(); ++i)
            most = std::max(most, (m_Fleets[i]->CpuSeconds() - cpu0[i]) / wall);
        std::vector<uint32_t> rtt;
        size_t i = 0;
        EachBot([&](const bot::SBot& b) {
            const auto& s = b.Stats().rttUs;
            rtt.insert(rtt.end(), s.begin() + long(std::min(rttFrom[i++], s.size())), s.end());
        });
        std::printf("== %u bots in the world (%s)\n", target, Load().c_str());
        if (byWorld.empty()) std::printf("  no world logged its pass timing within %u s\n", kHoldMs / 1000);
        for (const auto& [world, lines] : byWorld) {
            const SPassLine& l = lines.size() >= 2 ? lines[1] : lines.back();
            std::printf("  %s over %.1f s, players %u: period p50 %.1f p99 %.1f max %.1f ms; duration p50 %.1f "
                        "p99 %.1f max %.1f ms%s\n",
                        world.c_str(), l.seconds, l.players, l.period[0], l.period[1], l.period[2], l.duration[0],
                        l.duration[1], l.duration[2], lines.size() >= 2 ? "" : " (not a whole minute of the hold)");
            m_WorstP99[target] = std::max(m_WorstP99[target], l.period[1]);
        }
        const double p50 = Quantile(rtt, 0.5) / 1e3, p99 = Quantile(rtt, 0.99) / 1e3;
        m_RttP50[target] = p50;
        std::printf("  ping round trip p50 %.1f ms p99 %.1f ms (%zu pings in %.0f s, %.2f per bot a second)\n", p50,
                    p99, rtt.size(), wall, double(rtt.size()) / wall / double(target));
        std::printf(
            "  server resident %.1f MB; %zu fleets of up to %u bots, the busiest used %.2f of a core\n",
            double(m_Server.ResidentKb()) / 1024, m_Fleets.size(), kPerFleet, most);
        std::printf("  bots failed %u, disconnects %u\n", Failed(), Disconnects());
        std::fflush(stdout);
    }

    // Every bot leaves; true once the world has kicked each one that entered and the memory
    // has stopped moving.
    bool Leave() {
        const size_t kicked = Count(m_Server.File("svrrunnig.log"), " Kick reason:3 ");
        const size_t entered = Entered();
        for (auto& f : m_Fleets) f->Stop();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeaveMs);
        bool out = false;
        while (!(out = Count(m_Server.File("svrrunnig.log"), " Kick reason:3 ") >= kicked + entered) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The final saves follow the kicks: wait until the memory is still (within 1 MB), 60 s at most.
        uint64_t last = 0;
        for (int i = 0; i < 20; ++i) {
            const uint64_t now = m_Server.ResidentKb();
            if (now + 1024 > last && now < last + 1024) break;
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        }
        return out;
    }

    const std::map<uint32_t, double>& WorstP99() const { return m_WorstP99; }
    const std::map<uint32_t, double>& RttP50() const { return m_RttP50; }

private:
    bool AddFleet() {
        bot::SFleetArgs args = m_Args;
        args.firstNumber = kPerFleet * uint32_t(m_Fleets.size());
        m_Fleets.push_back(std::make_unique<SFleetThread>());
        return m_Fleets.back()->Start(args);
    }
    // Checks done once a second while the fleets run on, for ms at most.
    template <class Done>
    bool Wait(uint32_t ms, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (done()) return true;
        }
        return done();
    }
    // Every bot of every fleet in their order, each fleet under its lock.
    template <class Fn>
    void EachBot(Fn fn) {
        for (auto& f : m_Fleets)
            f->With([&](bot::SFleet& fleet) {
                for (auto& b : fleet.Bots()) fn(*b);
            });
    }
    uint32_t InWorld() {
        uint32_t n = 0;
        EachBot([&](const bot::SBot& b) { n += b.InWorld() ? 1 : 0; });
        return n;
    }
    uint32_t Entered() {
        uint32_t n = 0;
        EachBot([&](const bot::SBot& b) { n += b.Stats().entered; });
        return n;
    }
    uint32_t Failed() {
        uint32_t n = 0;
        EachBot([&](const bot::SBot& b) { n += b.Failed() ? 1 : 0; });
        return n;
    }
    uint32_t Disconnects() {
        uint32_t n = 0;
        EachBot([&](const bot::SBot& b) { n += b.Stats().disconnects; });
        return n;
    }

    SBenchSampleServer& m_Server;
    bot::SFleetArgs m_Args;
    std::vector<std::unique_ptr<SFleetThread>> m_Fleets;
    uint32_t m_Bots = 0;  // in the fleets
    std::map<uint32_t, double> m_WorstP99, m_RttP50;
};

// The targets of --bots=A,B,C (1,000, 2,000 and 4,000 by default), ascending.
std::vector<uint32_t> Targets(int argc, char** argv) {
    std::vector<uint32_t> targets = {1000, 2000, 4000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--bots=", 0) != 0) continue;
        targets.clear();
        std::istringstream list(arg.substr(7));
        for (std::string n; std::getline(list, n, ',');)
            if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos && n.size() < 7)
                targets.push_back(uint32_t(std::stoul(n)));
    }
    std::sort(targets.begin(), targets.end());
    targets.erase(std::remove(targets.begin(), targets.end(), 0u), targets.end());
    return targets;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> targets = Targets(argc, argv);
    if (targets.empty()) {
        std::fprintf(stderr, "usage: load_bench [--bots=1000,2000,4000]\n");
        return 2;
    }
    // Each bot holds one socket here and one at the server.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    const uint64_t fit = files.rlim_cur > kSpareFiles ? files.rlim_cur - kSpareFiles : 0;
    std::vector<uint32_t> dropped;
    while (!targets.empty() && targets.back() > fit) dropped.push_back(targets.back()), targets.pop_back();
    for (uint32_t n : dropped)
        std::printf("load_bench: %u bots skipped: the open-file limit is %llu (raise it with ulimit -n)\n", n,
                    static_cast<unsigned long long>(files.rlim_cur));
    if (targets.empty()) return 0;
    const uint32_t most = targets.back();
    SBenchSampleServer server("zorloadbench", most + kWave);
    if (!server.Up()) {
        std::printf("load_bench: skipped: %s\n", server.Why().c_str());
        return 0;
    }
    SLoadRun run(server);
    if (!run.Start()) {
        std::printf("load_bench: skipped: the fleet's epoll set could not be made\n");
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const uint64_t beforeKb = server.ResidentKb();
    std::printf("load_bench: server up in %.1f s, resident %.1f MB before the first wave (%s)\n",
                server.StartSeconds(), double(beforeKb) / 1024, Load().c_str());
    std::fflush(stdout);
    bool ok = true;
    for (uint32_t target : targets) {
        if (!run.GrowTo(target)) {
            std::printf("load_bench: not every one of %u bots reached the world in time (%s)\n", target,
                        Load().c_str());
            ok = false;
        }
        run.Hold(target);
    }
    const bool out = run.Leave();
    const uint64_t afterKb = server.ResidentKb();
    std::printf("== after every bot left%s (%s)\n  server resident %.1f MB against %.1f MB before the first wave: "
                "%.2fx (goal within 1.10x)\n",
                out ? "" : " (not every kick seen in time)", Load().c_str(), double(afterKb) / 1024,
                double(beforeKb) / 1024, beforeKb != 0 ? double(afterKb) / double(beforeKb) : 0.0);
    std::printf("== against the goals\n");
    for (const auto& [n, p99] : run.WorstP99()) {
        const double goal = n >= 4000 ? 100 : n >= 2000 ? 50 : 0;
        if (goal > 0) std::printf("  %u bots: worst world period p99 %.1f ms (goal <= %.0f ms)\n", n, p99, goal);
    }
    for (const auto& [n, p50] : run.RttP50())
        if (n >= 4000) std::printf("  %u bots: ping p50 %.1f ms (goal <= 50 ms)\n", n, p50);
    return ok && out ? 0 : 1;
}
