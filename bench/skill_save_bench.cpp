// Saving and loading the skills and talents of 1,000 world players through the private
// database: per player the skill list and the talents each write their record with
// SetRoleData and read it back with GetRoleData, and the answers restore both lists, with 16
// players in flight on one procedure channel. The baseline is a plain client loop on one
// connection making the same four calls with the same blobs (the rounds alternate). Goal:
// 0.8x the plain loop's rate. Needs ZOR_TEST_DB_SOCKET (`make bench` sets it); without it the
// benchmark says so and fails.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "bench_dbworld.h"
#include "bench_plainsql.h"
#include "bench_ratio.h"
#include "db/zor_dbservice.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_servertables.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_talentlist.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int kPlayers = 1000;
constexpr int kInFlight = 16;
constexpr uint32_t kFirstId = 19000;
constexpr uint8_t kBenchRet = 200;
// The four calls of one player, by the kind byte of their context.
enum SCallKind : uint8_t { kSaveSkills = 0, kSaveTalents = 1, kLoadSkills = 2, kLoadTalents = 3, kCalls = 4 };
// The sample's skills without passive statuses.
constexpr unsigned kSkills[] = {1, 2, 3, 5};

struct SSkillWorld : SBenchDbWorld {
    std::vector<coretest::SConnectionDouble> links = std::vector<coretest::SConnectionDouble>(kPlayers);
    std::vector<SCWPlayerShrData> shr = std::vector<SCWPlayerShrData>(kPlayers);
    std::vector<SPlayer*> players;
    std::vector<std::vector<std::string>> plainCalls;  // the same four calls as SQL, per player
    int64_t failed = 0;                                // answers that did not restore a list

    static std::string Role(int i) { return "bench_skill_" + std::to_string(i); }

    bool Init() {
        if (!InitBase("skill_save_bench", kPlayers, false) || !g_SkillStore.Init(kPlayers)) return false;
        for (int i = 0; i < kPlayers; ++i) {
            shr[size_t(i)].Init();
            shr[size_t(i)].ChgCenterShrIData(player_shrc_data_svr, -1);
            if (SGetPlayerSet()->Create(kFirstId + uint32_t(i), Role(i).c_str(), &links[size_t(i)], "uuid",
                                        &shr[size_t(i)]) != 1)
                return false;
            SPlayer* player = SGetPlayerSet()->FindPlayer(kFirstId + uint32_t(i));
            // A body at level 20 with the skills cooling, and a talent style with points.
            const int32_t npc = SGetNpcSet()->Create(1, 20, -1, 1, 0, 1);
            if (npc < 0) return false;
            player->SetNpcIndex(npc);
            SNpc* body = g_NpcStore.GetNpc(npc);
            body->SetType(npc_type_player);
            body->SetOwnPlayerIdx(player->GetIndex());
            for (unsigned id : kSkills) {
                body->GetSkillList().AddSkill(id, 2);
                body->GetSkillList().CoolDown(id, 600000);
            }
            STalentList& talents = player->GetTalent();
            if (!talents.AddTalentStyle(1)) return false;
            talents.AddTalentRes(5);
            talents.AddPoint(0, 1, 2);
            players.push_back(player);
            // The plain client writes the same blobs and reads them back.
            uint8_t skills[kSkillRecordBytes], talentBytes[STalentList::kRecordMax];
            const int32_t s = body->GetSkillList().PackSaveRecord(skills, int32_t(sizeof skills));
            const int32_t t = talents.PackSaveRecord(talentBytes, int32_t(sizeof talentBytes));
            if (s < 0 || t < 0) return false;
            const std::string role = SBenchQuote(plain, Role(i));
            const auto blob = [&](const uint8_t* p, int32_t n) {
                return SBenchQuote(plain, std::string(reinterpret_cast<const char*>(p), size_t(n)));
            };
            plainCalls.push_back({
                "CALL SetRoleData(" + role + ",'SkillList'," + blob(skills, s) + ");SELECT @result",
                "CALL SetRoleData(" + role + ",'Talent'," + blob(talentBytes, t) + ");SELECT @result",
                "CALL GetRoleData(" + role + ",'SkillList');SELECT @result",
                "CALL GetRoleData(" + role + ",'Talent');SELECT @result",
            });
        }
        return true;
    }
    static constexpr int32_t kSkillRecordBytes = 7 + 255 * 12;

    // Queues the four calls of player i: the answers it waits for, 0 when the channel is full.
    int32_t Start(int i) {
        SPlayer* player = players[size_t(i)];
        SNpcSkillList& skills = player->GetNpc()->GetSkillList();
        STalentList& talents = player->GetTalent();
        const auto context = [&](uint8_t kind, uint8_t* out) {
            out[0] = kBenchRet;
            out[1] = kind;
            std::memcpy(out + 2, &i, 4);
        };
        uint8_t c[kCalls][6];
        for (uint8_t k = 0; k < kCalls; ++k) context(k, c[k]);
        const bool queued = skills.Save(c[kSaveSkills], 6) && talents.Save(c[kSaveTalents], 6) &&
                            skills.Load(c[kLoadSkills], 6) && talents.Load(c[kLoadTalents], 6);
        return queued ? kCalls : 0;
    }
    // Takes every waiting answer: a read restores its list; answered(i) hears each of player i.
    void Drain(const std::function<void(int)>& answered) {
        while (IProcResult* result = proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* ctx = result->GetParam(length);
            int32_t i = -1;
            if (ctx != nullptr && length == 6 && ctx[0] == kBenchRet) std::memcpy(&i, ctx + 2, 4);
            if (i >= 0 && i < kPlayers) {
                SPlayer* player = players[size_t(i)];
                SNpc* body = player->GetNpc();
                bool ok = result->GetExeCode() == 0;
                if (ctx[1] == kLoadSkills) {
                    body->GetSkillList().Unit();
                    body->GetSkillList().Init(body->GetIndex());
                    ok = body->GetSkillList().OnLoadRet(result) && body->GetSkillList().GetSkillCount() == 4;
                } else if (ctx[1] == kLoadTalents) {
                    player->GetTalent().Unit();
                    player->GetTalent().Init(player->GetIndex());
                    ok = player->GetTalent().OnLoadRet(result) && player->GetTalent().GetCurTalentP(1) == 2;
                }
                failed += ok ? 0 : 1;
                answered(i);
            }
            result->Release();
        }
    }
};

SSkillWorld& World() {
    return SBenchWorld<SSkillWorld>("skill_save_bench: the world or its players could not be made");
}

void BM_SkillTalentSaveLoad(benchmark::State& state) {
    SSkillWorld& w = World();
    state.SetItemsProcessed(SBenchRunInFlight(state, kPlayers, kInFlight, w));
    state.counters["failed"] = double(w.failed);
}

void BM_PlainClientSaveLoad(benchmark::State& state) {
    SSkillWorld& w = World();
    int next = 0;
    for (auto _ : state) {
        for (const std::string& sql : w.plainCalls[size_t(next)]) {
            std::string cell;
            SBenchExec(w.plain, sql, &cell);
            benchmark::DoNotOptimize(cell);
        }
        next = (next + 1) % kPlayers;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PlainClientSaveLoad)->UseRealTime();
BENCHMARK(BM_SkillTalentSaveLoad)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const char* socket = std::getenv("ZOR_TEST_DB_SOCKET");
    if (socket == nullptr || *socket == '\0') {
        std::printf("skill_save_bench: ZOR_TEST_DB_SOCKET is not set (make bench sets it)\n");
        return 1;
    }
    setenv("MYSQL_UNIX_PORT", socket, 1);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SkillTalentSaveLoad", "BM_PlainClientSaveLoad");
    const int64_t failed = World().failed;
    std::printf("skill_save_bench: %d players, answers that did not restore their lists: %lld\n", kPlayers,
                static_cast<long long>(failed));
    benchmark::Shutdown();
    return failed == 0 ? 0 : 1;
}
