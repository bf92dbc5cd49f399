// The center's teams over three worlds. The pass: the manager's one-second pass over its full
// pool of 2,000 teams (1,999 of 5 members and one of 30) spread over the worlds, each team of 5
// with a changed level (so each sends its UpdateReg to all worlds) and one member's runtime
// information to the other members' worlds, into the center's channel caches (their flush after
// the pass is not timed); the baseline builds the same UpdateReg and runtime messages, from the
// same players, into one buffer. The broadcast: a script call to the 30 members of a team,
// packed once with each member's id appended; the baseline packs the same call once and sends
// 30 copies with the id patched in place. Both sides send through the members' player paths.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "config/tests/zor_cfgtestutil.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/tests/zor_testcore.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcenter.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"

using namespace teamproto;

namespace {

constexpr int32_t kWorlds = 3;
constexpr uint32_t kTeams = kTeamPoolSize - 1, kMembers = 5, kBigTeam = 30;
constexpr uint32_t kPlayers = kTeams * kMembers + kBigTeam;

// Counts what the center sends and keeps nothing.
class SCountingRunners : public zortest::STestRunnerMgr {
public:
    bool SendMsgTo(uint32_t, const void*, uint32_t length) override {
        bytes += length;
        return true;
    }
    uint64_t bytes = 0;
};

class SBenchCenter {
public:
    SBenchCenter() : m_Dir("team_bench") {
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        g_CenterCore = &m_Core;
        g_MaxPlayerCount = int32_t(kPlayers + 8);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &runners);
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1 &&
                  m_Core.UseCompressorAndScript("Center") &&
                  tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()) == 1 &&
                  m_Core.GetCommunication().Init() && Players().Init();
        for (uint32_t id = 1; m_Ready && id <= kPlayers; ++id) {
            SAccountData account = {};
            std::snprintf(account.account, sizeof account.account, "b%u", id);
            account.dbSelector = -1;
            const std::string name = "t" + std::to_string(id);
            SCPlayer* p = Players().Add(id, account, &m_Conn, name.c_str(), name.c_str(), id, SWorldPos{});
            if (p == nullptr) {
                m_Ready = false;
                break;
            }
            p->SetInTrans(0);
            p->SetWorldID(1 + id % kWorlds);
            p->ModDataReady(kCPlayerReadyWorld);
            p->GetShrData()->ChgWorldShrIData(player_shrw_level, 20);
        }
        // The teams of 5 and the team of 30, every invitation accepted.
        SCenterTeamMgr* teams = SGetCenterTeamMgr();
        for (uint32_t t = 0; m_Ready && t <= kTeams; ++t) {
            const uint32_t captain = t * kMembers + 1, size = t < kTeams ? kMembers : kBigTeam;
            m_Ready = teams->ReqCreate(captain, 0) == 1;
            SCTeam* team = Players().FindPlayer(captain)->GetTeam();
            for (uint32_t m = 1; m_Ready && m < size; ++m) {
                teams->ReqInviteId(captain, captain + m);
                m_Ready = teams->ReplyInvite(captain + m, team->GetId(), 1) == 1;
                if (t == kTeams && m == 1) m_Ready = m_Ready && team->SwitchTeamMode(kTeamModeBattle) == 0;
            }
            if (team == nullptr) break;
            if (t == kTeams) big = team;
            if (t < kTeams) firsts.push_back(Players().FindPlayer(captain));
            members.emplace_back();
            team->ForEach([&](SCPlayer& p) { members.back().push_back(&p); });
        }
        Flush();
    }
    ~SBenchCenter() {
        if (SCenterTeamMgr* teams = SGetCenterTeamMgr()) teams->Unit();
        Players().Unit();
        m_Core.GetCfgList()->Unit();
        m_On.reset();
        g_CenterCore = nullptr;
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    bool Ready() const { return m_Ready && big != nullptr && big->GetTeamMemNum() == int32_t(kBigTeam); }
    static SCenterPlayerMgr& Players() { return *SGetCenterPlayerMgr(); }
    void Flush() {
        for (uint32_t w = 1; w <= uint32_t(kWorlds); ++w)
            m_Core.GetCommunication().GetMessager(w)->FlushMsgToWorld();
    }
    // A level change in every team of 5, so that each pass has an update to send.
    void ChangeLevels(int32_t level) {
        for (SCPlayer* p : firsts) p->GetShrData()->ChgWorldShrIData(player_shrw_level, level);
    }

    SCountingRunners runners;
    std::vector<SCPlayer*> firsts;                // a member of each team of 5
    std::vector<std::vector<SCPlayer*>> members;  // each team's members, in team order
    SCTeam* big = nullptr;

private:
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{kWorlds};
    std::unique_ptr<zortest::SOnCore> m_On;
    logintest::SFakeConn m_Conn;
    bool m_Ready = false;
};

SBenchCenter* g_Bench = nullptr;

void BM_TeamPassByManager(benchmark::State& state) {
    SCenterTeamMgr* teams = SGetCenterTeamMgr();
    if (g_Bench == nullptr || !g_Bench->Ready() || teams == nullptr) return state.SkipWithError("no center");
    int32_t level = 21;
    for (auto _ : state) {
        g_Bench->ChangeLevels(level);
        level = level == 21 ? 22 : 21;
        teams->TimeTrigger1FPS();
        // The channel's flush (batching and compression) is the channel's cost, not the pass's.
        state.PauseTiming();
        g_Bench->Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTeamPoolSize);
}

void BM_TeamPassPlainLoop(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    std::vector<uint8_t> out(g_Bench->members.size() * (kUpdateRegLen + kRuntimeLen));
    int32_t level = 21;
    uint32_t turn = 0;
    for (auto _ : state) {
        g_Bench->ChangeLevels(level);
        level = level == 21 ? 22 : 21;
        SByteWriter w(out.data(), out.size());
        uint32_t id = 1;
        for (const std::vector<SCPlayer*>& team : g_Bench->members) {
            uint32_t sum = 0;
            for (SCPlayer* m : team) sum += uint32_t(m->GetShrData()->GetWorldShrIData(player_shrw_level));
            w.U8(kCenterModule).U8(kCUpdateReg).U32(id).U8(uint8_t(team.size())).U8(0x10).U8(2).U32(sum);
            SCPlayer* p = team[turn % team.size()];
            SCWPlayerShrData* shr = p->GetShrData();
            const SWorldPos& pos = p->GetWorldPos();
            w.U8(kCenterModule).U8(kCRuntime).U32(p->GetID()).U32(id);
            SRuntimeBlock block;
            block.level = uint8_t(shr->GetWorldShrIData(player_shrw_level));
            block.life = uint8_t(shr->GetWorldShrIData(player_shrw_life_pct));
            block.mana = uint8_t(shr->GetWorldShrIData(player_shrw_mana_pct));
            block.map = pos.mapTemplateId;
            block.x = pos.x;
            block.y = pos.y;
            block.z = pos.z;
            block.combat = uint32_t(shr->GetWorldShrIData(player_shrw_combat_val));
            block.Write(w);
            ++id;
        }
        ++turn;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTeamPoolSize);
}

void BM_BroadcastByTeam(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    for (auto _ : state) {
        g_Bench->big->BroadcastKick(12345);
        g_Bench->Flush();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBigTeam);
}

void BM_BroadcastPatchedCopies(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    std::vector<SCPlayer*> members;
    g_Bench->big->ForEach([&](SCPlayer& m) { members.push_back(&m); });
    uint8_t buf[kTeamCallRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kTeamCallRoom, "TeamMgr:Kick", 12345u, 0u);
    for (auto _ : state) {
        for (SCPlayer* m : members) {
            const uint32_t id = m->GetID();
            std::memcpy(buf + len - 4, &id, 4);
            m->SendMsgToPlayerWorld(buf, len);
        }
        g_Bench->Flush();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBigTeam);
}

BENCHMARK(BM_TeamPassByManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamPassPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadcastByTeam)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadcastPatchedCopies)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SBenchCenter center;
    if (!center.Ready()) {
        std::fprintf(stderr, "team_bench: the center's teams were not made\n");
        return 1;
    }
    g_Bench = &center;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_TeamPassByManager", "BM_TeamPassPlainLoop");
    reporter.PrintRatio("BM_BroadcastByTeam", "BM_BroadcastPatchedCopies");
    return 0;
}
