// A whole day of play under load: the real server on a copy of the sample (two worlds) with the
// private database and the payment platform's stand-in, and 1,000 bots that join in waves of 100
// and each play the day's scene: chat, mail a sword to their partner, befriend and team up with
// it (bot 2k with bot 2k+1) and share a kill, take and finish the elder's task, buy at the NPC
// shop and, with premium currency recharged through the stand-in, at the cash shop, found a
// league (every tenth bot) or join the one of the ten they belong to, hatch a pet, ride a mount
// and sign up for the battle race; then they run and ping as the load run's bots do until each
// world has logged a whole minute. After they have left, the same 1,000 only log in and run and
// ping for a minute: the baseline. Side by side, per world: the 40 Hz pass (the actor set's, as
// the scheduler times the call): its rate and its period and duration p50/p99/max, judged on the
// rate within 5% of 40 Hz and the period p99 within two periods (50 ms); the world thread's CPU
// per 40 Hz pass and the share of the hold it waited for a processor; the ping round trips, the
// failures by step, the server's resident memory and the memory per online player (above what
// the server held before the first wave), with the load average.
//   dayscene_bench [--bots=1000]
// The run skips, with the reason, when the open-file limit cannot carry the bots or the server,
// the database or the payment stand-in does not start; it exits non-zero when bots fail or do
// not reach the world.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "bench_fleetrun.h"
#include "tools/bot/zor_botproto.h"
#include "tools/paysim/zor_paysimthread.h"

namespace {

constexpr uint32_t kSpareFiles = 200;    // the program's own files besides the bots' sockets
constexpr double kPassP99Ms = 50;        // two periods of the 40 Hz pass
constexpr uint32_t kSceneMs = 300000;    // every bot through its scene within this
constexpr uint32_t kPartnerWaits = 150;  // waits of kWaitMs for a partner or an answer
constexpr uint32_t kWaitMs = 200;
constexpr uint32_t kTries = 20;       // of a step the server may find too soon
constexpr uint32_t kRelogMs = 15000;  // an account is free again this long after it left
constexpr uint32_t kLeague = 10;      // bots of one league, the first founds it
constexpr uint32_t kCharge = 1000;    // premium currency recharged to every account
constexpr int32_t kSwordGenre = 0, kSwordDetail = 12;
constexpr int32_t kEggGenre = 1, kEggDetail = 6, kWhistleGenre = 1, kWhistleDetail = 7;
constexpr int32_t kElderTemplate = 14, kWolfTemplate = 11;
constexpr uint8_t kTeamFamily = 128, kTeamJoined = 1;

// The scene's server side in the copy of the sample: the day's kit (the battle race's level,
// money, a sword to mail, a pet egg, a mount's whistle), the founding's gold with the league
// window open, a kill of a monster by the player, the premium currency held, and the battle
// race's qualifying opened on the center (what an operator's command does).
constexpr const char* kBenchCenter = R"(
function SWCallBack(world, what, arg)
    if what == "BenchDayRace" then GM:GMOpenBattleRace(1, 1) end
end
)";
constexpr const char* kBenchGate = R"(
function C2SGate.BenchDayKit(player)
    player:LevelUpTo(10)
    player:GMEarn(5000)
    player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("1,6,1,1", 1, 0, 0, 0)
    player:TaskAddItemStr("1,7,1,1", 1, 0, 0, 0)
end
function C2SGate.BenchDayLeague(player)
    player:GMEarn(1000)
    player:GetSvrUIState():OpenLeague()
end
function C2SGate.BenchDayRace(player)
    SCallCenterCB("BenchDayRace", "")
end
function C2SGate.BenchDayKill(player, template)
    local body = player:GetNpc()
    local npc = NpcSet:CreateNpcAtPos(body, template, 1, body:GetPosX() + 100, body:GetPosY(), body:GetPosZ())
    if npc ~= nil then
        npc:KillSelf(body)
    end
end
function C2SGate.BenchDayIB(player)
    SCallClient(player, "BenchDayIB", player:GetIB())
end
)";

// The scene's stages in their order; a bot's failure is counted at the stage it was in.
enum SStage : uint32_t {
    kEnter,
    kChat,
    kMail,
    kFriend,
    kTeam,
    kKill,
    kTask,
    kShop,
    kCashShop,
    kFound,
    kSupport,
    kJoin,
    kPet,
    kMount,
    kRace,
    kPlay,
    kStages
};
constexpr const char* kStageNames[kStages] = {"enter",     "chat",         "mail",           "friend",
                                              "team",      "team kill",    "task",           "shop",
                                              "cash shop", "league found", "league support", "league join",
                                              "pet",       "mount",        "battle race",    "run and ping"};

// What the scene knows of one bot; touched on its fleet's thread (a pair and a league are in one
// fleet) and read by the bench's thread under the fleet's lock.
struct SSceneBot {
    uint32_t stage = kEnter;
    bool started = false;  // the stage's steps were given
    bool waiting = false;  // the steps given are a wait for a partner or an answer
    uint32_t waits = 0;    // of the stage, for a partner or an answer
    uint32_t team = 0;     // the id of the team the bot made ("CTeam")
    bool invited = false;  // a team invitation arrived ("TInvite")
    bool joined = false;   // the team welcomed the bot (team message 1)
    double ib = -1;        // the premium currency last told ("BenchDayIB")
    bool charged = false;
};

class SDayScene {
public:
    SDayScene(const std::string& tag, uint32_t bots, SPaySimThread& pay)
        : m_Tag(tag), m_Bots(bots + bots % 2), m_Pay(pay), m_State(m_Bots) {}

    std::string Role(uint32_t n) const { return m_Tag + "n" + std::to_string(n); }
    std::string Account(uint32_t n) const { return m_Tag + "a" + std::to_string(n); }
    std::string League(uint32_t n) const { return m_Tag + "L" + std::to_string(n); }

    void OnMessage(uint32_t n, const bot::SServerMsg& msg) {
        if (n >= m_Bots) return;
        SSceneBot& s = m_State[n];
        if (msg.kind == bot::SMsgKind::kWorld && msg.body.size() >= 2 && msg.body[0] == kTeamFamily &&
            msg.body[1] == kTeamJoined)
            s.joined = true;
        bot::SClientCall call;
        if (!bot::ReadClientCall(msg, call)) return;
        if (call.name == "CTeam" && !call.values.empty()) s.team = uint32_t(call.values[0]);
        if (call.name == "TInvite") s.invited = true;
        if (call.name == "BenchDayIB" && !call.values.empty()) s.ib = call.values[0];
    }

    // The next steps of bot n, which has finished the ones it had.
    void More(uint32_t n, const bot::SBot& b, std::vector<bot::SStep>& steps) {
        if (n >= m_Bots) return;
        SSceneBot& s = m_State[n];
        if (s.stage >= kPlay && s.started) return;
        if (s.started) Next(s);
        std::string text;
        do {
            s.waiting = false;
            text = Steps(n, b, s);
        } while (text.empty() && s.stage < kPlay);
        s.started = !s.waiting;
        std::string error;
        if (!bot::ParseSteps(text, steps, error)) {
            steps.clear();
            Skip(s, "unparsed: " + error);
        }
    }

    // The bots through their scene: at play or failed.
    uint32_t Through(SFleetRun& run) {
        uint32_t n = 0;
        run.EachBot([&](const bot::SBot& b) {
            const uint32_t at = uint32_t(b.Number());
            n += b.Failed() || (at < m_Bots && m_State[at].stage == kPlay) ? 1 : 0;
        });
        return n;
    }
    // The failures by stage: the bots that failed there and the scene's give-ups (an answer
    // or a partner that did not come), with a first reason of each.
    std::map<std::string, std::pair<uint32_t, std::string>> Failures(SFleetRun& run) {
        std::map<std::string, std::pair<uint32_t, std::string>> out;
        run.EachBot([&](const bot::SBot& b) {
            const uint32_t at = uint32_t(b.Number());
            if (!b.Failed() || at >= m_Bots) return;
            auto& f = out[kStageNames[m_State[at].stage]];
            if (f.first++ == 0) f.second = b.Account() + ": " + b.Error();
        });
        std::lock_guard<std::mutex> hold(m_SkipLock);
        for (const auto& [stage, f] : m_Skips) {
            auto& o = out[stage];
            if (o.first == 0) o.second = f.second;
            o.first += f.first;
        }
        return out;
    }

private:
    static void Next(SSceneBot& s) {
        ++s.stage;
        s.started = false;
        s.waits = 0;
    }
    // Gives up the stage (the answer or the partner did not come) and goes on with the next.
    void Skip(SSceneBot& s, const std::string& why) {
        {
            std::lock_guard<std::mutex> hold(m_SkipLock);
            auto& f = m_Skips[kStageNames[s.stage]];
            if (f.first++ == 0) f.second = why;
        }
        Next(s);
    }
    // A wait for the partner or an answer; empty (the stage given up) after kPartnerWaits.
    std::string Wait(SSceneBot& s, const std::string& what) {
        s.waiting = true;
        if (++s.waits <= kPartnerWaits) return "wait " + std::to_string(kWaitMs);
        Skip(s, what + " did not come");
        return "";
    }
    // A step tried again (after a pause) until what it brings has come; empty (the stage given
    // up) after kTries.
    std::string Again(SSceneBot& s, const std::string& step, const std::string& what) {
        s.waiting = true;
        if (++s.waits <= kTries) return "wait 300;" + step + ";ping";
        Skip(s, what + " did not come");
        return "";
    }
    // Whether bot n is done with stage (or is no bot of the run).
    bool Past(uint32_t n, uint32_t stage) const { return n >= m_Bots || m_State[n].stage > stage; }
    // "use ROOM CELL" of the first held item of that kind; empty when none is held.
    static std::string Use(const bot::SBot& b, int32_t genre, int32_t detail) {
        for (const auto& [id, item] : b.Items())
            if (item.genre == genre && item.detail == detail && item.body.size() > 15)
                return "use " + std::to_string(item.body[13]) + " " +
                       std::to_string(item.body[14] | item.body[15] << 8);
        return "";
    }
    static uint32_t Held(const bot::SBot& b, int32_t genre, int32_t detail) {
        return b.HeldOfKind(genre, detail);
    }
    static uint32_t Elder(const bot::SBot& b) { return b.ActorOfTemplate(kElderTemplate); }

    // The steps of bot n's stage; a wait while the stage waits for its partner or an answer,
    // empty when the stage is given up or done with nothing to send.
    std::string Steps(uint32_t n, const bot::SBot& b, SSceneBot& s) {
        const uint32_t partner = n ^ 1u, founder = n - n % kLeague;
        const bool even = n % 2 == 0;
        switch (s.stage) {
            case kEnter:
                Next(s);
                return "";
            case kChat:
                return std::string(n == 0 ? "call BenchDayRace;" : "") + "say 3 good morning;tell " +
                       Role(partner) + " hello;ping";
            case kMail: {
                const uint32_t sword = Held(b, kSwordGenre, kSwordDetail);
                if (sword == 0) return Wait(s, "the kit's sword");
                return "mail open;wait 300;mail send " + Role(partner) + " 0 0 " + std::to_string(sword) +
                       " gift a sword for you;ping";
            }
            case kFriend:
                if (even) return "friend add " + Role(partner) + ";ping";
                if (!Past(partner, kFriend)) return Wait(s, "the friend request");
                return "wait 300;friend accept " + Role(partner) + ";ping";
            case kTeam:
                // A team step too soon after the one before is refused: each is tried again
                // until its answer comes. The inviter's team is made before the center looks at
                // the partner, who may not be ready for an invitation yet (busy): the invitation
                // is tried again until the partner holds it, not only until the team is made.
                if (even) {
                    if (m_State[partner].invited || m_State[partner].joined) return "ping";
                    return Again(s, "team invite " + Role(partner), "the partner's invitation");
                }
                if (s.joined) return "ping";
                if (m_State[partner].team == 0 || !s.invited) return Wait(s, "the team invitation");
                return Again(s, "team accept " + std::to_string(m_State[partner].team), "the team's welcome");
            case kKill:
                if (!even) return "ping";
                if (!Past(partner, kKill)) return Wait(s, "the partner in the team");
                return "wait 500;call BenchDayKill " + std::to_string(kWolfTemplate) + ";ping";
            case kTask: {
                const uint32_t elder = Elder(b);
                if (elder == 0) return Wait(s, "the elder in sight");
                const std::string e = std::to_string(elder);
                return "npcstate " + e + ";wait 200;talk " + e +
                       ";wait 300;answer 1;wait 300;accept 1;wait 300;" + "call BenchDayKill " +
                       std::to_string(kWolfTemplate) + ";wait 300;talk " + e +
                       ";wait 300;answer 1;wait 300;reward 1 0;ping";
            }
            case kShop:
                return "shop open 1;wait 200;shop buy 1 1;ping";
            case kCashShop:
                if (!s.charged) {
                    const uint64_t detail = (uint64_t{uint32_t(getpid())} << 32) | (uint64_t{n} << 8) | 1u;
                    s.charged =
                        m_Pay.With([&](SPaySim& p) { return p.SendCharge(Account(n), kCharge, 1, detail); });
                    if (!s.charged) return Wait(s, "the recharge link");
                }
                if (s.ib < 10) {
                    s.waiting = true;
                    if (++s.waits > kPartnerWaits / 5) {
                        Skip(s, "the recharged currency did not come");
                        return "";
                    }
                    return "call BenchDayIB;wait 1000";
                }
                return "ib buy 1 1;ping";
            case kFound:
                if (n == founder)
                    return "call BenchDayLeague;wait 250;league create " + League(n) + " morning;ping";
                return "ping";
            case kSupport:
                // The first member's support founds the league.
                if (n != founder + 1) return "ping";
                if (!Past(founder, kFound)) return Wait(s, "the league's founding");
                return "wait 300;league respond " + League(founder) + ";ping";
            case kJoin:
                if (n == founder) {
                    if (!Past(n + 1, kSupport)) return Wait(s, "the league's support");
                    std::string text = "wait 1000";
                    for (uint32_t j = n + 1; j < founder + kLeague && j < m_Bots; ++j)
                        text += ";wait 250;league invite " + Role(j) + " " + League(n);
                    return text + ";ping";
                }
                if (!Past(founder, kJoin)) return Wait(s, "the league invitation");
                return "wait 300;league invited 1 " + Role(founder) + " " + League(founder) + ";ping";
            case kPet: {
                const std::string use = Use(b, kEggGenre, kEggDetail);
                if (use.empty()) return Wait(s, "the kit's egg");
                return use + ";ping";
            }
            case kMount: {
                const std::string use = Use(b, kWhistleGenre, kWhistleDetail);
                if (use.empty()) return Wait(s, "the kit's whistle");
                return use + ";wait 300;call RideSummon 1;ping";
            }
            case kRace:
                return "br signup;ping";
            default:
                return PlaySteps();
        }
    }

public:
    // Two half-second legs near the spawn point, each with a ping, for longer than the run.
    static std::string PlaySteps() {
        return "run 6200 6000;ping;wait 450;run 6000 6200;ping;wait 450;again 6 1000000";
    }

private:
    std::string m_Tag;
    uint32_t m_Bots;
    SPaySimThread& m_Pay;
    std::vector<SSceneBot> m_State;  // by bot number
    std::mutex m_SkipLock;           // the fleets' threads give up stages
    std::map<std::string, std::pair<uint32_t, std::string>> m_Skips;
};

// The figures of one side.
struct SSide {
    SFleetMinute minute;
    std::map<std::string, std::pair<uint32_t, std::string>> failures;
    uint32_t inWorld = 0;
    bool entered = false;
};

void PrintSides(const SSide& scene, const SSide& base, uint32_t bots, uint64_t beforeKb) {
    std::printf("== %u bots: the day's scene | only logging in, running and pinging (%s)\n", bots,
                SBenchLoad().c_str());
    std::map<std::string, int> worlds;
    for (const auto& [w, x] : scene.minute.worlds) worlds[w];
    for (const auto& [w, x] : base.minute.worlds) worlds[w];
    const auto line = [](const SSide& side, const std::string& world, int what) {
        const auto at = side.minute.worlds.find(world);
        if (at == side.minute.worlds.end()) return std::string("no minute logged");
        const SPassLine& l = at->second.pass;
        const double* v = what == 0 ? l.period : l.duration;
        char text[160];
        std::snprintf(text, sizeof text, "p50 %5.1f p99 %5.1f max %6.1f ms%s", v[0], v[1], v[2],
                      at->second.whole ? "" : " (part)");
        return std::string(text);
    };
    for (const auto& [world, x] : worlds) {
        const auto s = scene.minute.worlds.find(world), b = base.minute.worlds.find(world);
        const bool inScene = s != scene.minute.worlds.end(), inBase = b != base.minute.worlds.end();
        std::printf("  %s players %u | %u\n", world.c_str(), inScene ? s->second.pass.players : 0,
                    inBase ? b->second.pass.players : 0);
        std::printf("    40 Hz pass rate %.2f Hz | %.2f Hz\n", inScene ? s->second.pass.rate : 0.0,
                    inBase ? b->second.pass.rate : 0.0);
        std::printf("    period   %s | %s\n", line(scene, world, 0).c_str(), line(base, world, 0).c_str());
        std::printf("    duration %s | %s\n", line(scene, world, 1).c_str(), line(base, world, 1).c_str());
        const auto holds = [&](const SSide& side) {
            const auto at = side.minute.worlds.find(world);
            return at != side.minute.worlds.end() && SBenchRateHolds(at->second.pass.rate) &&
                           at->second.pass.period[1] <= kPassP99Ms
                       ? "holds"
                       : "misses";
        };
        std::printf("    goal rate within 5%% of 40 Hz, period p99 <= %.0f ms: %s | %s\n", kPassP99Ms,
                    holds(scene), holds(base));
        const auto thread = [&](const SSide& side) {
            const auto at = side.minute.worlds.find(world);
            return at == side.minute.worlds.end() ? std::string("no minute logged")
                                                  : SBenchThreadText(at->second.thread);
        };
        std::printf("    thread %s | %s\n", thread(scene).c_str(), thread(base).c_str());
    }
    std::printf("  ping round trip p50 %.1f p99 %.1f ms (%zu pings) | p50 %.1f p99 %.1f ms (%zu pings)\n",
                scene.minute.rttP50Ms, scene.minute.rttP99Ms, scene.minute.pings, base.minute.rttP50Ms,
                base.minute.rttP99Ms, base.minute.pings);
    const auto perPlayer = [&](const SSide& side) {
        return side.inWorld == 0 ? 0.0
                                 : (double(side.minute.residentKb) - double(beforeKb)) / double(side.inWorld);
    };
    std::printf("  server resident %.1f MB | %.1f MB (%.1f MB before the first wave)\n",
                double(scene.minute.residentKb) / 1024, double(base.minute.residentKb) / 1024,
                double(beforeKb) / 1024);
    std::printf("  resident per online player %.1f KiB (%u online) | %.1f KiB (%u online): %.2fx\n",
                perPlayer(scene), scene.inWorld, perPlayer(base), base.inWorld,
                perPlayer(base) > 0 ? perPlayer(scene) / perPlayer(base) : 0.0);
    std::printf("  the busiest fleet used %.2f | %.2f of a core\n", scene.minute.busiestCore,
                base.minute.busiestCore);
    const auto failures = [](const char* side, const SSide& s) {
        if (s.failures.empty()) std::printf("  %s: no step failed\n", side);
        for (const auto& [step, f] : s.failures)
            std::printf("  %s: %u failed at %s (first: %s)\n", side, f.first, step.c_str(), f.second.c_str());
    };
    failures("scene", scene);
    failures("baseline", base);
    std::fflush(stdout);
}

// --bots=N (1,000 by default); 0 when it is not a count.
uint32_t Bots(int argc, char** argv) {
    uint32_t bots = 1000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--bots=", 0) != 0) continue;
        const std::string n = arg.substr(7);
        bots = !n.empty() && n.size() < 7 && n.find_first_not_of("0123456789") == std::string::npos
                   ? uint32_t(std::stoul(n))
                   : 0;
    }
    return bots;
}

// The failures of the baseline's bots, by the step they failed at.
std::map<std::string, std::pair<uint32_t, std::string>> StepFailures(SFleetRun& run,
                                                                     const std::string& text) {
    std::vector<std::string> words;
    std::istringstream steps(text);
    for (std::string step; std::getline(steps, step, ';');) words.push_back(step.substr(0, step.find(' ')));
    std::map<std::string, std::pair<uint32_t, std::string>> out;
    run.EachBot([&](const bot::SBot& b) {
        if (!b.Failed()) return;
        const size_t at = b.StepAt();
        const std::string name =
            "step " + std::to_string(at + 1) + " (" + (at < words.size() ? words[at] : "?") + ")";
        auto& f = out[name];
        if (f.first++ == 0) f.second = b.Account() + ": " + b.Error();
    });
    return out;
}

bool Replace(const std::filesystem::path& file,
             const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = SBenchSampleServer::Read(file);
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
    }
    std::ofstream(file, std::ios::binary) << text;
    return true;
}

bool Append(const std::filesystem::path& file, const std::string& text) {
    if (!std::filesystem::exists(file)) return false;
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t bots = Bots(argc, argv);
    if (bots == 0) {
        std::fprintf(stderr, "usage: dayscene_bench [--bots=1000]\n");
        return 2;
    }
    const uint64_t files = SBenchRaiseFileLimit();
    if (files < bots + kSpareFiles) {
        std::printf(
            "dayscene_bench: skipped: the open-file limit is %llu, %u bots need %u (raise it with ulimit "
            "-n)\n",
            static_cast<unsigned long long>(files), bots, bots + kSpareFiles);
        return 0;
    }
    SBenchSampleServer server("zordaybench", bots + SFleetRun::kWave, false);
    if (!server.Why().empty()) {
        std::printf("dayscene_bench: skipped: %s\n", server.Why().c_str());
        return 0;
    }
    SPaySimConfig pay;
    pay.port = zortest::PickFreePort();
    pay.centerPort = zortest::PickFreePort();
    pay.gatewayAcc = "benchgate";
    pay.gatewayPwd = "bench-gate-pass";
    pay.gateId = 1;
    pay.registerUnknown = true;
    SPaySimThread sim;
    if (pay.port == 0 || pay.centerPort == 0 || !sim.Start(pay)) {
        std::printf("dayscene_bench: skipped: the payment stand-in did not start\n");
        return 0;
    }
    const std::string gate = server.Path("scripts/c2srpc.lua");
    const bool copied = server.UsePayment(pay.port, pay.centerPort, pay.gatewayAcc, pay.gatewayPwd) &&
                        Replace(gate, {{"C2SGate = {}", std::string("C2SGate = {}\n") + kBenchGate}}) &&
                        Append(server.Path("scripts/utility/center.lua"), kBenchCenter);
    if (!copied) {
        std::printf("dayscene_bench: failed: the copy of the sample lacks what the scene changes\n");
        return 1;
    }
    if (!server.Start()) {
        std::printf("dayscene_bench: skipped: %s\n", server.Why().c_str());
        return 0;
    }
    if (!SFleetRun::Wait(30000, [&] { return sim.With([](SPaySim& s) { return s.RechargeBound(); }); })) {
        std::printf("dayscene_bench: failed: the recharge link did not come up\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const uint64_t beforeKb = server.ResidentKb();
    std::printf("dayscene_bench: server up in %.1f s, resident %.1f MB before the first wave (%s)\n",
                server.StartSeconds(), double(beforeKb) / 1024, SBenchLoad().c_str());
    std::fflush(stdout);

    const std::string tag = "ds" + std::to_string(getpid() % 10000);
    SDayScene scene(tag, bots, sim);
    bot::SFleetArgs args;
    args.major = 1;
    args.account = tag + "a%d";
    args.stepTimeoutMs = SFleetRun::kEnterMs;  // the login waits its turn at the gate
    std::string error;
    bot::ParseSteps("login;create " + tag + "n%d 0 0;call BenchDayKit;ping", args.steps, error);
    args.more = [&](uint32_t n, const bot::SBot& b, std::vector<bot::SStep>& steps) {
        scene.More(n, b, steps);
    };
    args.onMessage = [&](uint32_t n, const bot::SServerMsg& msg) { scene.OnMessage(n, msg); };

    SSide sides[2];
    bool ok = true;
    {
        SFleetRun run(server, args);
        if (!run.Start()) {
            std::printf("dayscene_bench: skipped: the fleet's epoll set could not be made\n");
            return 0;
        }
        sides[0].entered = run.GrowTo(bots);
        const bool through = SFleetRun::Wait(kSceneMs, [&] { return scene.Through(run) >= bots; });
        std::printf("  the scene: %u of %u bots through it%s (%s)\n", scene.Through(run), bots,
                    through ? "" : " in time", SBenchLoad().c_str());
        std::fflush(stdout);
        sides[0].inWorld = run.InWorld();
        sides[0].minute = run.Hold();
        sides[0].failures = scene.Failures(run);
        ok = ok && through && run.Leave();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRelogMs));
    {
        bot::SFleetArgs again = args;
        again.more = nullptr;
        again.onMessage = nullptr;
        again.steps.clear();
        const std::string steps = "login;select " + tag + "n%d;" + SDayScene::PlaySteps();
        bot::ParseSteps(steps, again.steps, error);
        SFleetRun run(server, again);
        if (!run.Start()) {
            std::printf("dayscene_bench: failed: the baseline's epoll set could not be made\n");
            return 1;
        }
        sides[1].entered = run.GrowTo(bots);
        sides[1].inWorld = run.InWorld();
        sides[1].minute = run.Hold();
        sides[1].failures = StepFailures(run, steps);
        ok = ok && run.Leave();
    }
    PrintSides(sides[0], sides[1], bots, beforeKb);
    for (const SSide& side : sides) {
        uint32_t failed = 0;
        for (const auto& [step, f] : side.failures) failed += f.first;
        ok = ok && side.entered && failed == 0;
    }
    if (!ok)
        std::printf(
            "dayscene_bench: the run failed (bots short of the world, failed steps or kicks not seen)\n");
    return ok ? 0 : 1;
}
