// The center's teams over three worlds. The pass: the manager's one-second pass over its full
// pool of 2,000 teams (1,999 of 5 members and one of 30) spread over the worlds, each team of 5
// with a changed level (so each sends its UpdateReg to all worlds) and one member's runtime
// information to the other members' worlds, into the center's channel caches (their flush after
// the pass is not timed; a cache that fills during the pass flushes there, as the channel
// does). Two baselines build the same UpdateReg and runtime messages, from the same players,
// into one buffer: the plain loop writes each message once for each world it goes to (so it
// reads each member's world too), the one-copy loop writes each message once. The broadcast:
// a script call to the 30 members of a team, packed once with each member's id appended; the
// baseline packs the same call once and sends 30 copies with the id patched in place. Both
// sides send through the members' player paths. The arranger: 1,000 players each ask for a random
// team naming 20 instance maps and the 3 pools, and withdraw at once (so every pool holds at
// most one and no team forms): the arranger's Wait and Runaway against the same inserts and
// erases on plain ordered maps of the same shape.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <map>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_counting.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_maptemplate.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "server/zor_servertables.h"
#include "server/zor_svrglobal.h"
#include "server/zor_worldcenter.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"
#include "tests/support/zor_testcore.h"

using namespace teamproto;

namespace {

constexpr int32_t kWorlds = 3;
constexpr uint32_t kTeams = kTeamPoolSize - 1, kMembers = 5, kBigTeam = 30;
constexpr uint32_t kPlayers = kTeams * kMembers + kBigTeam;
constexpr int32_t kArrangeMaps = 20, kArrangePools = 3, kArrangePlayers = 1000;

// A team as the baselines read it: its id, its two attribute bytes of UpdateReg and its members
// in team order.
struct SBaselineTeam {
    uint32_t id = 0;
    uint8_t modes = 0, line = 0;
    std::vector<SCPlayer*> members;
};

class SBenchCenter {
public:
    SBenchCenter() : m_Dir("team_bench") {
        WriteInstanceChoice();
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
            SBaselineTeam& copy = baselineTeams.emplace_back();
            copy.id = team->GetId();
            copy.modes = uint8_t((team->GetPickMode() << 4) | (team->GetTeamMode() & 0x0F));
            copy.line = uint8_t(team->GetPickLine());
            team->ForEach([&](SCPlayer& p) { copy.members.push_back(&p); });
        }
        Flush();
        m_Ready = m_Ready && teams->GetArranger().Init() &&
                  teams->GetArranger().GetInstanceNum() == size_t(kArrangeMaps);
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
    // One group per instance map 1..20, each offering its one map.
    static void WriteInstanceChoice() {
        std::string text = "instance_choice_group_id\tinstance_choice_group_name\tinstance_choice_group_mapcount\t"
                           "instance_choice_map_id0_lv0\tinstance_choice_map_id1_lv0\r\n1\t1\t1\t1\t1\r\n";
        for (int32_t m = 1; m <= kArrangeMaps; ++m)
            text += std::to_string(m) + "\tg\t1\t" + std::to_string(m) + "\t0\r\n";
        std::FILE* f = std::fopen("./settings/map/instancechoice.txt", "wb");
        if (f == nullptr) return;
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    bool Ready() const { return m_Ready && big != nullptr && big->GetTeamMemNum() == int32_t(kBigTeam); }
    static SCenterPlayerMgr& Players() { return *SGetCenterPlayerMgr(); }
    void Flush() {
        for (uint32_t w = 1; w <= uint32_t(kWorlds); ++w)
            m_Core.GetCommunication().GetMessager(w)->FlushMsgToWorld();
    }
    // A level change in every team of 5 (21 and 22 in turn, across runs too), so that each pass
    // has an update to send.
    void ChangeLevels() {
        m_Level = m_Level == 21 ? 22 : 21;
        for (SCPlayer* p : firsts) p->GetShrData()->ChgWorldShrIData(player_shrw_level, m_Level);
    }

    SCountingRunners runners;
    std::vector<SCPlayer*> firsts;             // a member of each team of 5
    std::vector<SBaselineTeam> baselineTeams;  // each team as the baselines read it, in id order
    SCTeam* big = nullptr;

private:
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestCenterCore m_Core{kWorlds};
    std::unique_ptr<zortest::SOnCore> m_On;
    logintest::SFakeConn m_Conn;
    bool m_Ready = false;
    int32_t m_Level = 20;
};

SBenchCenter* g_Bench = nullptr;

// The runtime message of a member, as the center's pass fills it.
void WriteRuntime(SByteWriter& w, SCPlayer& p, uint32_t team) {
    SCWPlayerShrData* shr = p.GetShrData();
    const SWorldPos& pos = p.GetWorldPos();
    const SMapTemplateQueryer row(pos.mapTemplateId);
    w.U8(kCenterModule).U8(kCRuntime).U32(p.GetID()).U32(team);
    SRuntimeBlock block;
    block.level = uint8_t(shr->GetWorldShrIData(player_shrw_level));
    block.life = uint8_t(shr->GetWorldShrIData(player_shrw_life_pct));
    block.mana = uint8_t(shr->GetWorldShrIData(player_shrw_mana_pct));
    block.map = pos.mapTemplateId;
    block.line = row.IsValid() && row.GetInt(kMapTplIsInstance) == 0 ? uint8_t(pos.instanceId) : 0;
    block.x = pos.x;
    block.y = pos.y;
    block.z = pos.z;
    block.combat = uint32_t(shr->GetWorldShrIData(player_shrw_combat_val));
    block.flags = uint8_t((shr->GetWorldShrIData(player_shrw_alive) == 0 ? kRuntimeDead : 0) |
                          (shr->GetWorldShrIData(player_shrw_team_trap) != 0 ? kRuntimeWait : 0));
    block.Write(w);
}

void WriteUpdateReg(SByteWriter& w, const SBaselineTeam& team, uint32_t sum) {
    w.U8(kCenterModule).U8(kCUpdateReg).U32(team.id).U8(uint8_t(team.members.size()));
    w.U8(team.modes).U8(team.line).U32(sum);
}

void BM_TeamPassByManager(benchmark::State& state) {
    SCenterTeamMgr* teams = SGetCenterTeamMgr();
    if (g_Bench == nullptr || !g_Bench->Ready() || teams == nullptr) return state.SkipWithError("no center");
    const uint64_t before = g_Bench->runners.bytes;
    uint64_t batches = 0;
    for (auto _ : state) {
        g_Bench->ChangeLevels();
        const uint64_t sent = g_Bench->runners.batches;
        teams->TimeTrigger1FPS();
        batches += g_Bench->runners.batches - sent;
        // The channel's flush (batching and compression) is the channel's cost, not the pass's.
        state.PauseTiming();
        g_Bench->Flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTeamPoolSize);
    // What one pass ships, and how many batches its caches filled and shipped during the pass.
    state.counters["shipped"] = double(g_Bench->runners.bytes - before) / double(state.iterations());
    state.counters["fills"] = double(batches) / double(state.iterations());
}

void BM_TeamPassPlainLoop(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    constexpr size_t kPerTeam = kWorlds * kUpdateRegLen + (kWorlds - 1) * kRuntimeLen;
    std::vector<uint8_t> out(g_Bench->baselineTeams.size() * kPerTeam);
    uint32_t turn = 0;
    for (auto _ : state) {
        g_Bench->ChangeLevels();
        SByteWriter w(out.data(), out.size());
        for (const SBaselineTeam& team : g_Bench->baselineTeams) {
            uint32_t sum = 0;
            uint64_t worlds = 0;
            for (SCPlayer* m : team.members) {
                sum += uint32_t(m->GetShrData()->GetWorldShrIData(player_shrw_level));
                worlds |= uint64_t{1} << (m->GetWorldID() - 1);
            }
            for (int32_t world = 0; world < kWorlds; ++world) WriteUpdateReg(w, team, sum);
            SCPlayer* p = team.members[turn % team.members.size()];
            uint8_t msg[kRuntimeLen];
            SByteWriter one(msg, kRuntimeLen);
            WriteRuntime(one, *p, team.id);
            for (worlds &= ~(uint64_t{1} << (p->GetWorldID() - 1)); worlds != 0; worlds &= worlds - 1)
                w.Bytes(msg, kRuntimeLen);
        }
        ++turn;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTeamPoolSize);
}

void BM_TeamPassOneCopyLoop(benchmark::State& state) {
    if (g_Bench == nullptr || !g_Bench->Ready()) return state.SkipWithError("no center");
    std::vector<uint8_t> out(g_Bench->baselineTeams.size() * (kUpdateRegLen + kRuntimeLen));
    uint32_t turn = 0;
    for (auto _ : state) {
        g_Bench->ChangeLevels();
        SByteWriter w(out.data(), out.size());
        for (const SBaselineTeam& team : g_Bench->baselineTeams) {
            uint32_t sum = 0;
            for (SCPlayer* m : team.members)
                sum += uint32_t(m->GetShrData()->GetWorldShrIData(player_shrw_level));
            WriteUpdateReg(w, team, sum);
            WriteRuntime(w, *team.members[turn % team.members.size()], team.id);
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

// The request of every arranger round: the 20 maps and the 3 pools.
struct SArrangeRequest {
    uint32_t ids[kArrangeMaps];
    int32_t pools[kArrangePools] = {0, 1, 2};
    SArrangeRequest() {
        for (int32_t m = 0; m < kArrangeMaps; ++m) ids[m] = uint32_t(m + 1);
    }
};

void BM_ArrangerWaitRunaway(benchmark::State& state) {
    SCRandomTeamArranger& arranger = SGetCenterTeamMgr()->GetArranger();
    const SArrangeRequest req;
    int64_t waited = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kArrangePlayers; ++i) {
            SCPlayer* p = SBenchCenter::Players().FindPlayer(uint32_t(i + 1));
            waited += arranger.Wait(p, req.ids, kArrangeMaps, req.pools, kArrangePools);
            arranger.Runaway(p, req.ids, kArrangeMaps, req.pools, kArrangePools);
        }
    }
    if (waited != int64_t(state.iterations()) * kArrangePlayers) state.SkipWithError("a request did not wait");
    state.SetItemsProcessed(int64_t(state.iterations()) * kArrangePlayers);
}

void BM_PlainMapPools(benchmark::State& state) {
    using SPool = std::map<uint32_t, SCPlayer*>;
    std::map<uint32_t, std::array<SPool, kArrangePools>> instances;
    const SArrangeRequest req;
    for (uint32_t id : req.ids) instances[id];
    for (auto _ : state) {
        for (int32_t i = 0; i < kArrangePlayers; ++i) {
            SCPlayer* p = SBenchCenter::Players().FindPlayer(uint32_t(i + 1));
            for (uint32_t id : req.ids) {
                auto& pools = instances.find(id)->second;
                for (int32_t pool : req.pools) pools[size_t(pool)][p->GetID()] = p;
            }
            for (uint32_t id : req.ids) {
                auto& pools = instances.find(id)->second;
                for (int32_t pool : req.pools) pools[size_t(pool)].erase(p->GetID());
            }
        }
        benchmark::DoNotOptimize(instances);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kArrangePlayers);
}

BENCHMARK(BM_ArrangerWaitRunaway)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainMapPools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamPassByManager)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamPassPlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamPassOneCopyLoop)->Unit(benchmark::kMicrosecond);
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
    return SRunWithRatios(argc, argv,
                          {{"BM_TeamPassByManager", "BM_TeamPassPlainLoop"},
                           {"BM_TeamPassByManager", "BM_TeamPassOneCopyLoop"},
                           {"BM_BroadcastByTeam", "BM_BroadcastPatchedCopies"},
                           {"BM_ArrangerWaitRunaway", "BM_PlainMapPools"}});
}
