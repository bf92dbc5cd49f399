// Fleets of bots against the real server for the load runs: each fleet (up to 2,000 bots) on a
// thread of its own, grown in waves of 100 as the server's gate admits them, held until every
// world core has logged a whole minute of its pass report, then sent away until the world has
// kicked each one. The run reads the worlds' 40 Hz pass and loop-turn lines from svrrunnig.log,
// the world threads' processor and wait times from /proc, the bots' ping round trips of the
// minute and the server's resident memory. It owns its fleets, not the server.
// Used on the benchmark program's main thread; the fleets' threads touch only their fleet.
#pragma once

#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_plainsql.h"
#include "bench_ratio.h"
#include "bench_sampleserver.h"
#include "tools/bot/zor_botfleet.h"

// The load average, as "load 1.0 2.0 3.0".
// Raises the open-file limit to its hard limit, as every bot holds a socket here and one at
// the server; the limit now in force.
inline uint64_t SBenchRaiseFileLimit() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    getrlimit(RLIMIT_NOFILE, &files);
    return files.rlim_cur;
}

// How often what occurs in text.
inline size_t SBenchCount(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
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

// One line of a core's pass report: a level of its scheduler (with the passes' rate per task)
// or, with level -1, the turns of its loop.
struct SPassLine {
    std::string core;
    int level = -1;
    double rate = 0;
    uint64_t count = 0;  // passes or turns
    double seconds = 0;
    double period[3] = {}, duration[3] = {};  // p50, p99, max, ms
    uint32_t players = 0;
};

inline std::vector<SPassLine> SBenchPassLines(const std::string& log) {
    static const std::regex re(
        R"((World\d+|Center) (?:loop turns|[\d.]+ Hz pass \(level (\d), \d+ tasks?\)) over (\d+\.\d) s: )"
        R"((\d+) (?:turns|passes at ([\d.]+) Hz of [\d.]+ Hz), )"
        R"(period p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, )"
        R"(duration p50 ([\d.]+) p99 ([\d.]+) max ([\d.]+) ms, players (\d+))");
    std::vector<SPassLine> lines;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        SPassLine l;
        l.core = m[1];
        if (m[2].matched) l.level = std::stoi(m[2]), l.rate = std::stod(m[5]);
        l.seconds = std::stod(m[3]);
        l.count = std::stoull(m[4]);
        for (int i = 0; i < 3; ++i) l.period[i] = std::stod(m[6 + i]), l.duration[i] = std::stod(m[9 + i]);
        l.players = uint32_t(std::stoul(m[12]));
        lines.push_back(l);
    }
    return lines;
}

// The world pass the load runs judge: the actor set's 40 Hz pass, level 1 of the scheduler; its
// rate holds within 5% of 40 Hz.
constexpr int kBenchPassLevel = 1;
constexpr double kBenchPassHz = 40, kBenchPassRateSlack = 0.05;
inline bool SBenchRateHolds(double hz) {
    return hz >= kBenchPassHz * (1 - kBenchPassRateSlack) && hz <= kBenchPassHz * (1 + kBenchPassRateSlack);
}

// A thread's processor time and its time waiting for a processor (runnable, not running), in
// nanoseconds, from /proc/<pid>/task/<tid>/schedstat.
struct SBenchSched {
    uint64_t runNs = 0, waitNs = 0;
};
// The schedstat of each world core's thread of process pid (runner threads "zor-world<N>"),
// by the core's name ("World<N>").
inline std::map<std::string, SBenchSched> SBenchWorldThreads(pid_t pid) {
    namespace fs = std::filesystem;
    const std::string prefix = "zor-world";
    std::map<std::string, SBenchSched> out;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name = SBenchSampleServer::Read(task.path() / "comm");
        if (name.rfind(prefix, 0) != 0) continue;
        name = "World" + name.substr(prefix.size(),
                                     name.find_first_not_of("0123456789", prefix.size()) - prefix.size());
        std::istringstream stat(SBenchSampleServer::Read(task.path() / "schedstat"));
        SBenchSched& s = out[name];
        stat >> s.runNs >> s.waitNs;
    }
    return out;
}

// How a world core's thread ran over a hold: its processor time per 40 Hz pass (at the rate
// the pass line gives) and the shares of the hold it ran and waited for a processor.
struct SBenchThreadUse {
    bool seen = false;
    double cpuMsPerPass = 0, runShare = 0, waitShare = 0;
};
inline std::string SBenchThreadText(const SBenchThreadUse& u) {
    if (!u.seen) return "thread not found";
    char text[160];
    std::snprintf(text, sizeof text,
                  "CPU %.2f ms per 40 Hz pass (%.0f%% of a core), waited for a processor %.1f%%",
                  u.cpuMsPerPass, 100 * u.runShare, 100 * u.waitShare);
    return text;
}

// What a hold measured.
struct SFleetMinute {
    // Per world, its 40 Hz pass line and the loop turns' of its first whole minute within the
    // hold (whole is false when the hold ended before the world logged one), and how its thread
    // ran over the hold.
    struct SWorld {
        SPassLine pass, turns;
        bool whole = false;
        SBenchThreadUse thread;
    };
    std::map<std::string, SWorld> worlds;
    double rttP50Ms = 0, rttP99Ms = 0;
    size_t pings = 0;
    double wallSeconds = 0;
    double busiestCore = 0;  // of a core, the busiest fleet's share
    uint64_t residentKb = 0;
};

class SFleetRun {
public:
    static constexpr uint32_t kWave = 100;
    static constexpr uint32_t kPerFleet = 2000;   // the bots one fleet thread drives
    static constexpr uint32_t kWaveGapMs = 5000;  // the gate admits 20 connections a second
    static constexpr uint32_t kEnterMs = 120000;  // a target's last wave is in the world within this
    static constexpr uint32_t kHoldMs = 150000;   // the longest a hold waits for its worlds' whole minutes
    static constexpr uint32_t kLeaveMs = 180000;  // every bot out and saved within this
    static constexpr uint32_t kSettleMs = 3000;
    static constexpr uint32_t kStillReads = 3;       // reads kSettleMs apart that find the memory still
    static constexpr uint32_t kShutDelayMs = 12000;  // a left session's 10 s, and a second's pass or two

    // The fleets' bots follow args (its port, steps and hooks); fleet k numbers its bots from
    // 2,000 k.
    SFleetRun(SBenchSampleServer& server, const bot::SFleetArgs& args) : m_Server(server), m_Args(args) {
        m_Args.port = server.Port();
        m_Args.count = 0;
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

    // Holds the fleets until every world that logs has logged a minute that began after the
    // hold did (its second 40 Hz pass line from now); the figures of that minute, and how the
    // world threads ran over the hold.
    SFleetMinute Hold() {
        const size_t from = m_Server.File("svrrunnig.log").size();
        std::vector<size_t> rttFrom;
        EachBot([&](const bot::SBot& b) { rttFrom.push_back(b.Stats().rttUs.size()); });
        std::vector<double> cpu0;
        for (auto& f : m_Fleets) cpu0.push_back(f->CpuSeconds());
        const std::map<std::string, SBenchSched> sched0 = SBenchWorldThreads(m_Server.Pid());
        const auto t0 = std::chrono::steady_clock::now();
        // Per world, its 40 Hz pass lines and the loop turns' lines, window by window.
        std::map<std::string, std::pair<std::vector<SPassLine>, std::vector<SPassLine>>> byWorld;
        Wait(kHoldMs, [&] {
            byWorld.clear();
            for (const SPassLine& l : SBenchPassLines(m_Server.File("svrrunnig.log").substr(from))) {
                if (l.core.rfind("World", 0) != 0) continue;
                if (l.level == kBenchPassLevel) byWorld[l.core].first.push_back(l);
                if (l.level < 0) byWorld[l.core].second.push_back(l);
            }
            if (byWorld.empty()) return false;
            for (const auto& [world, lines] : byWorld)
                if (lines.first.size() < 2 || lines.second.size() < 2) return false;
            return true;
        });
        SFleetMinute m;
        m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::map<std::string, SBenchSched> sched1 = SBenchWorldThreads(m_Server.Pid());
        for (size_t i = 0; i < m_Fleets.size(); ++i)
            m.busiestCore = std::max(m.busiestCore, (m_Fleets[i]->CpuSeconds() - cpu0[i]) / m.wallSeconds);
        std::vector<uint32_t> rtt;
        size_t i = 0;
        EachBot([&](const bot::SBot& b) {
            const auto& s = b.Stats().rttUs;
            rtt.insert(rtt.end(), s.begin() + long(std::min(rttFrom[i++], s.size())), s.end());
        });
        for (const auto& [world, lines] : byWorld) {
            const auto pick = [](const std::vector<SPassLine>& l) {
                return l.empty() ? SPassLine() : l.size() >= 2 ? l[1] : l.back();
            };
            SFleetMinute::SWorld& w = m.worlds[world];
            w.pass = pick(lines.first);
            w.turns = pick(lines.second);
            w.whole = lines.first.size() >= 2 && lines.second.size() >= 2;
            const auto a = sched0.find(world), b = sched1.find(world);
            if (a == sched0.end() || b == sched1.end()) continue;
            const double wallNs = m.wallSeconds * 1e9, runNs = double(b->second.runNs - a->second.runNs);
            const double passes = w.pass.rate * m.wallSeconds;
            w.thread = {true, passes > 0 ? runNs / 1e6 / passes : 0, runNs / wallNs,
                        double(b->second.waitNs - a->second.waitNs) / wallNs};
        }
        m.pings = rtt.size();
        m.rttP50Ms = bot::SFleetReport::Quantile(rtt, 0.5) / 1e3;
        m.rttP99Ms = bot::SFleetReport::Quantile(std::move(rtt), 0.99) / 1e3;
        m.residentKb = m_Server.ResidentKb();
        return m;
    }

    // Every bot leaves; true once the world has kicked each one that entered and, after
    // closeMs more (the time the server takes to close what the bots left empty), the memory
    // has stopped moving.
    bool Leave(uint32_t closeMs = 0) {
        const size_t kicked = SBenchCount(m_Server.File("svrrunnig.log"), " Kick reason:3 ");
        const size_t entered = Entered();
        for (auto& f : m_Fleets) f->Stop();
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLeaveMs);
        bool out = false;
        while (!(out = SBenchCount(m_Server.File("svrrunnig.log"), " Kick reason:3 ") >= kicked + entered) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The center lets a player go only after its final save, later than the world's kick,
        // and the player's session closes its connection kShutDelayMs after that.
        out = NobodyOnline(end) && out;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(closeMs, kShutDelayMs)));
        // The final saves and the heap's trims follow the kicks: wait until the memory has been
        // still (within 1 MB) for kStillReads reads in a row, as a pass stalled on a busy machine
        // holds it still for a read or two mid-fall; 120 s at most.
        uint64_t last = 0;
        for (uint32_t i = 0, still = 0; i < 40 && still < kStillReads; ++i) {
            const uint64_t now = m_Server.ResidentKb();
            still = now + 1024 > last && now < last + 1024 ? still + 1 : 0;
            last = now;
            if (still < kStillReads) std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        }
        return out;
    }

    // Waits until the center reports (to its database, once a second) nobody online in a report
    // made after the call began; false when that does not come before end.
    bool NobodyOnline(std::chrono::steady_clock::time_point end) {
        MYSQL* db = mysql_init(nullptr);
        const bool linked = mysql_real_connect(db, "127.0.0.1", "zorath", "zorath", "zorath",
                                               m_Server.DbPort(), nullptr, 0) != nullptr;
        const std::string since = std::to_string(std::time(nullptr));
        bool empty = false;
        while (linked && !empty && std::chrono::steady_clock::now() < end) {
            std::string online;
            empty = SBenchExec(db, "SELECT online FROM ums_online WHERE kind = 1 AND reported_at > " + since,
                               &online) &&
                    online == "0";
            if (!empty) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        mysql_close(db);
        return empty;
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
        return Sum([](const bot::SBot& b) { return b.InWorld() ? 1u : 0u; });
    }
    uint32_t Entered() {
        return Sum([](const bot::SBot& b) { return b.Stats().entered; });
    }
    uint32_t Failed() {
        return Sum([](const bot::SBot& b) { return b.Failed() ? 1u : 0u; });
    }
    uint32_t Disconnects() {
        return Sum([](const bot::SBot& b) { return b.Stats().disconnects; });
    }
    size_t Fleets() const { return m_Fleets.size(); }

    // Checks done once a second while the fleets run on, for ms at most.
    template <class Done>
    static bool Wait(uint32_t ms, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (done()) return true;
        }
        return done();
    }

private:
    bool AddFleet() {
        bot::SFleetArgs args = m_Args;
        args.firstNumber = kPerFleet * uint32_t(m_Fleets.size());
        m_Fleets.push_back(std::make_unique<SFleetThread>());
        return m_Fleets.back()->Start(args);
    }
    template <class Fn>
    uint32_t Sum(Fn fn) {
        uint32_t n = 0;
        EachBot([&](const bot::SBot& b) { n += fn(b); });
        return n;
    }

    SBenchSampleServer& m_Server;
    bot::SFleetArgs m_Args;
    std::vector<std::unique_ptr<SFleetThread>> m_Fleets;
    uint32_t m_Bots = 0;  // in the fleets
};
