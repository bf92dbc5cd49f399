// The world pass under load: the real server on a copy of the sample (two worlds) with the private
// database, and fleets of bots (one per 2,000, each on a thread of its own) that join in waves of
// 100, every bot running between two points near the spawn point and pinging twice a second. At
// 1,000, 2,000 and 4,000 bots in the world the fleets hold until each world has logged a whole
// minute of its pass report; then it prints, per world, the 40 Hz pass (the actor set's, as the
// scheduler times the call) of that minute: its rate against 40 Hz, its period and duration
// p50/p99/max, beside the loop turns' period; the world thread's CPU per 40 Hz pass and the share of
// the hold it waited for a processor (from /proc), the bots' ping round trips in it, the server's
// resident memory (and per player above what it was before the first wave) and how much of a core
// the busiest fleet used. At the end every bot leaves and the server's resident memory once they
// are all saved and out is set against what it was before the first wave. The goals, judged on
// the 40 Hz pass: its rate within 5% of 40 Hz at every count, its period p99 <= 50 ms up to 2,000
// bots and <= 100 ms at 4,000, ping p50 <= 50 ms at 4,000, memory back within 10%, no fleet
// needing more than a core. The load average is printed with every figure and the wait share with
// every pass figure, so a figure taken on a busy machine says so.
// With --spread the bots spread over Greenvale instead (4,000 and 9,800 by default): each first
// goes to a home point of its own, north from the spawn point and then across (round the wall),
// and runs its two legs there; the channels they fill are the ones the center gives at login.
// The period goal is then <= 100 ms at every count.
// The leave is judged on the worst pass of each world and of the center in the pass reports
// logged from the moment every bot began to leave until the memory is read: no 40 Hz pass
// period and no loop turn above 100 ms while the worlds save and unload the players and the
// center trims the heap.
// With --worlds=N the server runs N world cores (its WorldNum) in place of the sample's two,
// so that a run can use the cores the machine has free.
//   load_bench [--spread] [--bots=1000,2000,4000] [--worlds=N]
// With ZOR_LOAD_PROBE set, the command it names runs as "<command> before|after <server pid>" at
// the two memory reads and the run waits for it (bench/heap_probe.sh records the heap between).
// The run skips, with the reason, when the open-file limit cannot carry the bots or the
// server or database does not start.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_fleetrun.h"

namespace {

constexpr uint32_t kSpareFiles = 200;  // the program's own files besides the bots' sockets
// The extra channels the load opened close once they have been empty 120 s, the center asking
// for the next one once the last is gone (2-3 s each): the memory after the leave is read
// after that. The sample's field channels hold 200 players.
constexpr uint32_t kChannelEmptyMs = 130000, kChannelStepMs = 3000, kChannelPlayers = 200;
constexpr int32_t kSpawnX = 6000, kSpawnY = 6000, kStride = 200;
constexpr int32_t kAway = 2000;       // a spread bot's home is farther than this from the spawn point
constexpr double kLeaveGoalMs = 100;  // the longest pass or loop turn while the players leave
constexpr uint32_t kMaxWorlds = 64;   // the server's own bound on its world cores

// Greenvale's open floor as the spread bots use it: west of the wall (x 16384 to 16512, y 4096
// to 32768) from the terrace's end up to the wall's, and across the whole map north of the wall,
// a lane's width off the edges and clear of the wolves and the stalker near the spawn point.
constexpr int32_t kSpreadWestX0 = 1000, kSpreadWestX1 = 15500, kSpreadEastX1 = 64000;
constexpr int32_t kSpreadY0 = 13000, kSpreadNorthY = 34000, kSpreadY1 = 64500;

// Bot number's home point: the plastic-number sequence over the area, so that the bots of any
// run of numbers (a channel fills with consecutive logins) lie evenly over it.
void SpreadHome(uint32_t number, int32_t& x, int32_t& y) {
    constexpr double kA = 0.7548776662466927, kB = 0.5698402909980532;
    const double u = std::fmod(0.5 + kA * number, 1.0), v = std::fmod(0.5 + kB * number, 1.0);
    y = kSpreadY0 + int32_t(v * (kSpreadY1 - kSpreadY0));
    const int32_t x1 = y >= kSpreadNorthY ? kSpreadEastX1 : kSpreadWestX1;
    x = kSpreadWestX0 + int32_t(u * (x1 - kSpreadWestX0));
}

// The two half-second legs, each with a ping, between two points kStride apart from (x, y) for
// far longer than the run lasts; the run ends the bots.
std::string Legs(int32_t x, int32_t y) {
    const std::string a = std::to_string(x + kStride) + " " + std::to_string(y);
    const std::string b = std::to_string(x) + " " + std::to_string(y + kStride);
    return "run " + a + ";ping;wait 450;run " + b + ";ping;wait 450;again 6 1000000";
}

bot::SFleetArgs LoadArgs(bool spread) {
    bot::SFleetArgs args;
    args.major = 1;
    args.stepTimeoutMs = SFleetRun::kEnterMs;  // the login waits its turn at the gate
    args.keepAliveMs = 0;                      // the bots ping on their own
    const std::string tag = "ld" + std::to_string(getpid() % 10000);
    args.account = tag + "a%d";
    const std::string enter = "login;create " + tag + "n%d 0 0";
    std::string error;
    if (!spread) {
        bot::ParseSteps(enter + ";" + Legs(kSpawnX, kSpawnY), args.steps, error);
        return args;
    }
    // Entered, each bot goes home (north first, then across) and runs its legs there.
    bot::ParseSteps(enter, args.steps, error);
    args.more = [](uint32_t number, const bot::SBot&, std::vector<bot::SStep>& steps) {
        int32_t x = 0, y = 0;
        SpreadHome(number, x, y);
        std::string why;
        bot::ParseSteps("goto " + std::to_string(kSpawnX) + " " + std::to_string(y) + ";goto " +
                            std::to_string(x) + " " + std::to_string(y) + ";" + Legs(x, y),
                        steps, why);
    };
    return args;
}

class SLoadRun {
public:
    SLoadRun(SBenchSampleServer& server, bool spread) : m_Run(server, LoadArgs(spread)) {}
    void SetBefore(uint64_t kb) { m_BeforeKb = kb; }

    bool Start() { return m_Run.Start(); }
    bool GrowTo(uint32_t target) { return m_Run.GrowTo(target); }

    // Holds the fleet for a whole minute of every world and prints its figures.
    void Hold(uint32_t target) {
        const SFleetMinute m = m_Run.Hold();
        std::printf("== %u bots in the world (%s)\n", target, SBenchLoad().c_str());
        if (m.worlds.empty())
            std::printf("  no world logged its pass report within %u s\n", SFleetRun::kHoldMs / 1000);
        SWorst& worst = m_Worst[target];
        for (const auto& [world, w] : m.worlds) {
            const SPassLine &p = w.pass, &t = w.turns;
            std::printf(
                "  %s over %.1f s, players %u: 40 Hz pass %llu at %.2f Hz, period p50 %.1f p99 %.1f max %.1f "
                "ms, duration p50 %.2f p99 %.2f max %.1f ms; loop turns period p99 %.2f max %.1f ms%s\n",
                world.c_str(), p.seconds, p.players, static_cast<unsigned long long>(p.count), p.rate,
                p.period[0], p.period[1], p.period[2], p.duration[0], p.duration[1], p.duration[2],
                t.period[1], t.period[2], w.whole ? "" : " (not a whole minute of the hold)");
            std::printf("  %s thread over the %.0f s hold: %s\n", world.c_str(), m.wallSeconds,
                        SBenchThreadText(w.thread).c_str());
            worst.p99 = std::max(worst.p99, p.period[1]);
            if (std::abs(p.rate - kBenchPassHz) >= std::abs(worst.rate - kBenchPassHz)) worst.rate = p.rate;
            worst.wait = std::max(worst.wait, w.thread.waitShare);
        }
        worst.seen = !m.worlds.empty();
        worst.rttP50 = m.rttP50Ms;
        std::printf(
            "  ping round trip p50 %.1f ms p99 %.1f ms (%zu pings in %.0f s, %.2f per bot a second)\n",
            m.rttP50Ms, m.rttP99Ms, m.pings, m.wallSeconds, double(m.pings) / m.wallSeconds / double(target));
        const double perPlayerKb = m.residentKb > m_BeforeKb ? double(m.residentKb - m_BeforeKb) / target : 0;
        std::printf(
            "  server resident %.1f MB (%.1f KB a player above the start); %zu fleets of up to %u bots, the "
            "busiest used %.2f of a core\n",
            double(m.residentKb) / 1024, perPlayerKb, m_Run.Fleets(), SFleetRun::kPerFleet, m.busiestCore);
        uint32_t away = 0;
        m_Run.EachBot([&](const bot::SBot& b) {
            const int64_t dx = b.PosX() - kSpawnX, dy = b.PosY() - kSpawnY;
            away += b.HasPos() && dx * dx + dy * dy > int64_t(kAway) * kAway ? 1 : 0;
        });
        std::printf(
            "  bots failed %u, disconnects %u; %u stood over %d units from the spawn point when last asked\n",
            m_Run.Failed(), m_Run.Disconnects(), away, kAway);
        std::fflush(stdout);
    }

    bool Leave(uint32_t bots) {
        return m_Run.Leave(kChannelEmptyMs + kChannelStepMs * (bots / kChannelPlayers));
    }

    // Of the pass reports in log (what the server logged since the leave began), per world its
    // largest 40 Hz pass period and duration and its largest loop turn period, and the center's
    // largest loop turn period (where the heap trim of a logout runs); the worst of them against
    // the goal.
    static bool PrintLeavePasses(const std::string& log) {
        std::map<std::string, SPassLine> pass, turns;
        double center = 0;
        for (const SPassLine& l : SBenchPassLines(log)) {
            if (l.core == "Center" && l.level < 0) center = std::max(center, l.period[2]);
            if (l.core.rfind("World", 0) != 0 || (l.level != kBenchPassLevel && l.level >= 0)) continue;
            SPassLine& worst = l.level == kBenchPassLevel ? pass[l.core] : turns[l.core];
            for (int i = 0; i < 3; ++i) {
                worst.period[i] = std::max(worst.period[i], l.period[i]);
                worst.duration[i] = std::max(worst.duration[i], l.duration[i]);
            }
            worst.seconds += l.seconds;
        }
        double most = 0;
        for (const auto& [world, p] : pass) {
            const double turn = turns.count(world) != 0 ? turns[world].period[2] : 0;
            std::printf(
                "  %s over %.0f s of reports: 40 Hz pass period max %.1f ms, duration max %.1f ms; loop "
                "turns "
                "period max %.1f ms\n",
                world.c_str(), p.seconds, p.period[2], p.duration[2], turn);
            most = std::max({most, p.period[2], turn});
        }
        if (pass.empty()) std::printf("  no world logged its pass report during the leave\n");
        std::printf("  Center loop turns period max %.1f ms\n", center);
        most = std::max(most, center);
        std::printf("  the leave's worst pass or loop turn %.1f ms (goal <= %.0f ms) %s\n", most,
                    kLeaveGoalMs, !pass.empty() && most <= kLeaveGoalMs ? "holds" : "misses");
        return !pass.empty() && most <= kLeaveGoalMs;
    }

    // Of the worlds at one count: the 40 Hz pass's largest period p99, the rate farthest from
    // 40 Hz, the largest share of the hold a world thread waited, and the ping p50.
    struct SWorst {
        bool seen = false;
        double p99 = 0, rate = kBenchPassHz, wait = 0, rttP50 = 0;
    };
    const std::map<uint32_t, SWorst>& Worst() const { return m_Worst; }

private:
    SFleetRun m_Run;
    std::map<uint32_t, SWorst> m_Worst;
    uint64_t m_BeforeKb = 0;
};

// Runs the probe command of ZOR_LOAD_PROBE, if any, at point of the server's run.
void Probe(const char* point, pid_t server) {
    const char* command = std::getenv("ZOR_LOAD_PROBE");
    if (command == nullptr || *command == 0) return;
    const std::string line = std::string(command) + " " + point + " " + std::to_string(server);
    if (std::system(line.c_str()) != 0) std::printf("load_bench: the probe failed: %s\n", line.c_str());
}

bool HasFlag(int argc, char** argv, const std::string& flag) {
    for (int i = 1; i < argc; ++i)
        if (argv[i] == flag) return true;
    return false;
}

// N of --worlds=N (1 to kMaxWorlds), 0 when not given; -1 when given out of range.
int32_t Worlds(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--worlds=", 0) != 0) continue;
        const std::string n = arg.substr(9);
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos) return -1;
        const uint32_t worlds = uint32_t(std::stoul(n));
        return worlds >= 1 && worlds <= kMaxWorlds ? int32_t(worlds) : -1;
    }
    return 0;
}

// The targets of --bots=A,B,C (1,000, 2,000 and 4,000 by default; 4,000 and 9,800 spread),
// ascending.
std::vector<uint32_t> Targets(int argc, char** argv, bool spread) {
    std::vector<uint32_t> targets =
        spread ? std::vector<uint32_t>{4000, 9800} : std::vector<uint32_t>{1000, 2000, 4000};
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
    const bool spread = HasFlag(argc, argv, "--spread");
    std::vector<uint32_t> targets = Targets(argc, argv, spread);
    const int32_t worlds = Worlds(argc, argv);
    if (targets.empty() || worlds < 0) {
        std::fprintf(stderr, "usage: load_bench [--spread] [--bots=1000,2000,4000] [--worlds=1..%u]\n",
                     kMaxWorlds);
        return 2;
    }
    const uint64_t files = SBenchRaiseFileLimit();
    const uint64_t fit = files > kSpareFiles ? files - kSpareFiles : 0;
    std::vector<uint32_t> dropped;
    while (!targets.empty() && targets.back() > fit) dropped.push_back(targets.back()), targets.pop_back();
    for (uint32_t n : dropped)
        std::printf("load_bench: %u bots skipped: the open-file limit is %llu (raise it with ulimit -n)\n", n,
                    static_cast<unsigned long long>(files));
    if (targets.empty()) return 0;
    const uint32_t most = targets.back();
    SBenchSampleServer server("zorloadbench", most + SFleetRun::kWave, false);
    if (worlds > 0 && !server.SetWorlds(uint32_t(worlds))) {
        std::printf("load_bench: skipped: %s\n", server.Why().c_str());
        return 0;
    }
    if (!server.Start()) {
        std::printf("load_bench: skipped: %s\n", server.Why().c_str());
        return 0;
    }
    SLoadRun run(server, spread);
    if (!run.Start()) {
        std::printf("load_bench: skipped: the fleet's epoll set could not be made\n");
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const uint64_t beforeKb = server.ResidentKb();
    run.SetBefore(beforeKb);
    Probe("before", server.Pid());
    std::printf("load_bench: %s, %s; server up in %.1f s, resident %.1f MB before the first wave (%s)\n",
                spread ? "spread over Greenvale" : "crowded at the spawn point",
                worlds > 0 ? (std::to_string(worlds) + " worlds").c_str() : "the sample's worlds",
                server.StartSeconds(), double(beforeKb) / 1024, SBenchLoad().c_str());
    std::fflush(stdout);
    bool ok = true;
    for (uint32_t target : targets) {
        if (!run.GrowTo(target)) {
            std::printf("load_bench: not every one of %u bots reached the world in time (%s)\n", target,
                        SBenchLoad().c_str());
            ok = false;
        }
        run.Hold(target);
    }
    const size_t leaveFrom = server.File("svrrunnig.log").size();
    const bool out = run.Leave(most);
    const uint64_t afterKb = server.ResidentKb();
    Probe("after", server.Pid());
    std::printf(
        "== after every bot left%s (%s)\n  server resident %.1f MB against %.1f MB before the first wave: "
        "%.2fx (goal within 1.10x)\n",
        out ? "" : " (not every kick seen in time)", SBenchLoad().c_str(), double(afterKb) / 1024,
        double(beforeKb) / 1024, beforeKb != 0 ? double(afterKb) / double(beforeKb) : 0.0);
    const bool smooth = SLoadRun::PrintLeavePasses(server.File("svrrunnig.log").substr(leaveFrom));
    std::printf("== against the goals (40 Hz pass; %s)\n", SBenchLoad().c_str());
    for (const auto& [n, w] : run.Worst()) {
        if (!w.seen) {
            std::printf("  %u bots: no pass report: misses\n", n);
            continue;
        }
        const double goal = n > 2000 || spread ? 100 : 50;
        std::printf(
            "  %u bots: rate %.2f Hz (goal within 5%% of 40 Hz) %s; period p99 %.1f ms (goal <= %.0f ms) %s; "
            "world threads waited for a processor up to %.1f%% of the hold\n",
            n, w.rate, SBenchRateHolds(w.rate) ? "holds" : "misses", w.p99, goal,
            w.p99 <= goal ? "holds" : "misses", 100 * w.wait);
        if (n >= 4000)
            std::printf("  %u bots: ping p50 %.1f ms (goal <= 50 ms) %s\n", n, w.rttP50,
                        w.rttP50 <= 50 ? "holds" : "misses");
    }
    return ok && out && smooth ? 0 : 1;
}
