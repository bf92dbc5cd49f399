// The center's one-second league pass over 5,000 loaded leagues of which 1% (50, a different
// 50 each second) changed their gold: the pass runs every league's one-second work and, for the
// changed ones, queues SetSocietyGold and sends the attribute message [11][6] to both worlds;
// each minute the changed scores are queued (SetPoint). The baseline is the loop a plain
// implementation would run instead over 5,000 records: the same tick, the same look at each
// league's shared change bits, timed work and unload time, and the same calls and messages.
// Both queue into a counting procedure channel and the center's channel caches; the caches'
// flush after a pass is not timed. Besides the two sides in rounds of their own, the paired
// figure runs both passes in every iteration, alternating which goes first, and takes the
// median of the per-iteration ratios: on a loaded machine a slow moment then hits both.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_counting.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "tests/support/zor_cfgtestutil.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_fakeresult.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcenter.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int32_t kWorlds = 2;
constexpr uint32_t kLeagues = 5000, kChanged = 50;

uint32_t g_Ms = 1000;
uint32_t BenchClock() {
    return g_Ms;
}

// A league as the baseline keeps it: the values its once-a-second work reads, and the block it
// shares with the worlds, whose change bits the worlds may set at any time.
struct SBaselineLeague {
    char id[cleagueproto::kIdSize] = {};
    char name[cleagueproto::kNameSize] = {};
    char leader[cleagueproto::kNameSize] = {};
    const SCWLeagueShrData* shared = nullptr;
    int32_t gold = 0, score = 0, memCnt = 0, tick = 0;
    uint32_t scoreTime = 0, timedDue = 0, unRegMs = 0xFFFFFFFFu;
    bool changed = false, scoreChanged = false;
};
class SBenchCenter {
public:
    SBenchCenter() : m_Dir("cleague_bench") {
        std::filesystem::create_directories(m_Dir.Path() + "/scripts");
        std::filesystem::copy(std::string(ZOR_SAMPLE_DIR) + "/scripts/status",
                              m_Dir.Path() + "/scripts/status", std::filesystem::copy_options::recursive);
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        g_CenterCore = &m_Core;
        g_MaxPlayerCount = int32_t(kLeagues);
        g_SysTime = 1798027200;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &runners);
        m_Core.SetDBProcs(&db, &db);
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1 &&
                  m_Core.UseCompressorAndScript("Center") &&
                  tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) == 1 &&
                  m_Core.GetCommunication().Init() && Players().Init();
        SCLeagueMgr* leagues = SGetCenterLeagueMgr();
        if (!m_Ready || leagues == nullptr) return;
        leagues->SetClock(&BenchClock);
        m_Ready = leagues->Init();
        leagues->Settings().build.assign(5, {20, 100, 1000000, 7, 3, 2});
        SAccountData account = {};
        account.dbSelector = -1;
        SCPlayer* member = Players().Add(1, account, &m_Conn, "m-uuid", "Member", 1, SWorldPos{});
        m_Ready = m_Ready && member != nullptr;
        for (uint32_t i = 0; m_Ready && i < kLeagues; ++i) {
            char id[32];
            std::snprintf(id, sizeof id, "bench-league-%05u", i);
            SCLeagueObj* league = leagues->GetLeagueQueryer(member, id);
            if (league == nullptr) {
                m_Ready = false;
                break;
            }
            playertest::SFakeResult row;
            row.context = std::string{char(10), char(0)} + id;
            row.context.resize(52, '\0');
            row.rows.emplace_back(35, "1");
            row.rows[0][0] = id;
            row.rows[0][12] = "50000";
            for (int c : {8, 9, 10, 11, 18, 19, 26, 32}) row.rows[0][size_t(c)] = "";
            league->ProcessDbRet(&row);
            league->RegMemb(member);  // a member online: the league stays loaded
            objects.push_back(league);
        }
        for (int warm = 0; warm < 3 && m_Ready; ++warm) {
            leagues->LeagueCircleHandle();
            Flush();
        }
        for (SCLeagueObj* league : objects) {
            SBaselineLeague& copy = baseline.emplace_back();
            std::snprintf(copy.id, sizeof copy.id, "%s", league->GetUUID());
            std::snprintf(copy.name, sizeof copy.name, "%s", league->GetLeagueName());
            std::snprintf(copy.leader, sizeof copy.leader, "%s", league->GetLeaderName());
            copy.shared = &league->GetShrData();
            copy.gold = league->GetUnaryAttr(league_unary_gold);
            copy.memCnt = league->GetUnaryAttr(league_unary_memcnt);
            copy.score = league->GetScore(1);
            copy.tick = league->GetTickCount();
        }
    }
    ~SBenchCenter() {
        if (SCLeagueMgr* leagues = SGetCenterLeagueMgr()) {
            leagues->Unit();
            leagues->SetClock(nullptr);
        }
        Players().Unit();
        m_Core.SetDBProcs(nullptr, nullptr);
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    bool Ready() const { return m_Ready && objects.size() == kLeagues; }
    static SCenterPlayerMgr& Players() { return *SGetCenterPlayerMgr(); }
    void Flush() {
        for (uint32_t w = 1; w <= uint32_t(kWorlds); ++w)
            m_Core.GetCommunication().GetMessager(w)->FlushMsgToWorld();
    }
    // The next 50 leagues (in turn) change their gold by one.
    uint32_t NextChanged() {
        const uint32_t first = m_Next;
        m_Next = (m_Next + kChanged) % kLeagues;
        m_Sign = -m_Sign;
        return first;
    }
    int32_t Sign() const { return m_Sign; }

    SCountingRunners runners;
    SCountingProc db;
    std::vector<SCLeagueObj*> objects;
    std::vector<SBaselineLeague> baseline;

private:
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{kWorlds};
    std::unique_ptr<zortest::SOnCore> m_On;
    logintest::SFakeConn m_Conn;
    bool m_Ready = false;
    uint32_t m_Next = 0;
    int32_t m_Sign = 1;
};

SBenchCenter* g_Bench = nullptr;

// The 50 leagues from first change their gold by sign, in the manager and in the baseline.
void ChangeManagerGold(uint32_t first, int32_t sign) {
    for (uint32_t i = first; i < first + kChanged; ++i) {
        SCLeagueObj* league = g_Bench->objects[i];
        league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) + sign);
    }
}
void ChangePlainGold(uint32_t first, int32_t sign) {
    for (uint32_t i = first; i < first + kChanged; ++i) {
        g_Bench->baseline[i].gold += sign;
        g_Bench->baseline[i].changed = true;
    }
}

// Each second, per league: count the tick, look at the worlds' change bits, check the timed
// work and the unload time; a changed league queues its gold and sends [11][6]; every minute
// a league whose score changed queues its point-ranking score, as the manager does.
void PlainPass() {
    const uint32_t now = SUnixTimeStamp(), nowMs = BenchClock();
    for (SBaselineLeague& league : g_Bench->baseline) {
        const int32_t tick = ++league.tick;
        const bool minute = tick % 60 == 0;
        if (!league.changed && !minute && now < league.timedDue &&
            (league.unRegMs == 0xFFFFFFFFu || int32_t(nowMs - league.unRegMs) < 0) &&
            league.shared->GetCWShrIData(league_shrcw_chg_bits) == 0)
            continue;
        if (now >= league.timedDue) league.timedDue = now + 1800;
        if (league.changed) {
            league.changed = false;
            SDBSetSocietyGold(league.id, uint32_t(league.gold), nullptr, 0, -1);
            uint8_t msg[cleagueproto::kHead + cleagueproto::kUnaryEntry];
            SByteWriter w(msg, sizeof msg);
            w.U8(cleagueproto::kWorldModule).U8(cleagueproto::kSubUnary).Field(league.id, cleagueproto::kIdSize);
            w.U8(league_unary_gold).I32(league.gold);
            SSendMsgToWorld(kAllWorlds, msg, sizeof msg);
            league.score = league.gold;
            league.scoreTime = now;
            league.scoreChanged = true;
        }
        if (minute && league.scoreChanged) {
            league.scoreChanged = false;
            SDBSetPoint(57, league.id, league.leader, league.name, nullptr, league.score, league.scoreTime, char(-1),
                        league.memCnt, nullptr, 0, -1);
        }
    }
}

void BM_LeaguePassByManager(benchmark::State& state) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (g_Bench == nullptr || !g_Bench->Ready() || leagues == nullptr)
        return state.SkipWithError("no center");
    const uint64_t before = g_Bench->db.calls;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t first = g_Bench->NextChanged();
        ChangeManagerGold(first, g_Bench->Sign());
        state.ResumeTiming();
        leagues->LeagueCircleHandle();
        state.PauseTiming();
        g_Bench->Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLeagues);
    state.counters["calls"] = double(g_Bench->db.calls - before) / double(state.iterations());
}

void BM_LeaguePassPlainLoop(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    const uint64_t before = g_Bench->db.calls;
    for (auto _ : state) {
        state.PauseTiming();
        const uint32_t first = g_Bench->NextChanged();
        ChangePlainGold(first, g_Bench->Sign());
        state.ResumeTiming();
        PlainPass();
        state.PauseTiming();
        g_Bench->Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kLeagues);
    state.counters["calls"] = double(g_Bench->db.calls - before) / double(state.iterations());
}

// Both passes in every iteration, in turn first, each timed on the thread's CPU clock: the two
// sides meet the same moment of a loaded machine. Counters: the medians of the passes' times
// and the median of the per-iteration ratios (baseline time / manager time).
uint64_t ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return uint64_t(t.tv_sec) * 1000000000u + uint64_t(t.tv_nsec);
}
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}
void BM_LeaguePassPaired(benchmark::State& state) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (g_Bench == nullptr || !g_Bench->Ready() || leagues == nullptr)
        return state.SkipWithError("no center");
    std::vector<double> manager, plain, ratio;
    bool managerFirst = true;
    for (auto _ : state) {
        const uint32_t first = g_Bench->NextChanged();
        ChangeManagerGold(first, g_Bench->Sign());
        ChangePlainGold(first, g_Bench->Sign());
        double m = 0, p = 0;
        for (int side = 0; side < 2; ++side) {
            const bool runManager = (side == 0) == managerFirst;
            const uint64_t start = ThreadCpuNs();
            if (runManager)
                leagues->LeagueCircleHandle();
            else
                PlainPass();
            (runManager ? m : p) = double(ThreadCpuNs() - start) / 1e3;
            g_Bench->Flush();
        }
        managerFirst = !managerFirst;
        manager.push_back(m);
        plain.push_back(p);
        ratio.push_back(m > 0 ? p / m : 0);
    }
    state.counters["manager_us"] = Median(manager);
    state.counters["plain_us"] = Median(plain);
    state.counters["ratio"] = Median(ratio);
}

BENCHMARK(BM_LeaguePassByManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaguePassPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeaguePassPaired)->Unit(benchmark::kMicrosecond)->MinTime(1);

}  // namespace

int main(int argc, char** argv) {
    SBenchCenter center;
    if (!center.Ready()) {
        std::fprintf(stderr, "cleague_bench: the center's leagues were not loaded\n");
        return 1;
    }
    g_Bench = &center;
    return SRunWithRatios(argc, argv, {{"BM_LeaguePassByManager", "BM_LeaguePassPlainLoop"}},
                          [](const SRatioReporter& r) {
                              const SRatioReporter::SFigure* f = r.Find("BM_LeaguePassPaired");
                              if (f == nullptr || f->counters.count("ratio") == 0) return;
                              const auto spread = f->counterSpread.find("ratio");
                              std::printf(
                                  "paired passes: median %.1f us by the manager vs %.1f us by the plain loop, "
                                  "median ratio %.2fx (spread over the rounds %.1f%%)\n",
                                  f->counters.at("manager_us"), f->counters.at("plain_us"), f->counters.at("ratio"),
                                  spread == f->counterSpread.end() ? 0.0 : spread->second);
                          });
}
