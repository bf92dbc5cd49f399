// Full saves of world players (all 22 parts, 20 stored-procedure calls each) per second
// through the persistence facet and its procedure channel, with 16 players' saves in flight,
// against the baseline of a plain client loop writing the same rows with the same calls on
// one connection (the rounds alternate). Afterwards the private database is restarted in
// the middle of a run of saves and the run checks that the last value of every player
// reached the database. Needs ZOR_TEST_DB_SOCKET and ZOR_DB_DIR (`make bench` sets both);
// without them the benchmark says so and fails.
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
#include <thread>
#include <vector>

#include "actor/zor_npcstore.h"
#include "bench_dbworld.h"
#include "db/zor_datatable.h"
#include "bench_plainsql.h"
#include "bench_ratio.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_worldplayertransport.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kPlayers = 64;
constexpr int kInFlight = 16;
constexpr uint32_t kFirstId = 9000;

MYSQL* Connect() {
    return SBenchConnect("player_save_bench", true);
}
bool Exec(MYSQL* m, const std::string& sql) {
    return SBenchExec(m, sql);
}
std::string Quote(MYSQL* m, const std::string& bytes) {
    return SBenchQuote(m, bytes);
}

// A recorded call "Name('text',1,...)" (texts without quotes inside) as an SQL CALL.
std::string ToSql(MYSQL* m, const std::string& call) {
    const size_t open = call.find('(');
    std::string sql = "CALL " + call.substr(0, open) + "(";
    for (size_t i = open + 1; i < call.size() - 1;) {
        if (i > open + 1) sql += ",";
        if (call[i] == '\'') {
            const size_t end = call.find('\'', i + 1);
            sql += Quote(m, call.substr(i + 1, end - i - 1));
            i = end + 2;
        } else {
            const size_t end = call.find_first_of(",)", i);
            sql += call.substr(i, end - i);
            i = end + 1;
        }
    }
    return sql + ")";
}

// The sample's world on the benchmark thread with kPlayers roles loaded from the database.
struct SSaveWorld : SBenchDbWorld {
    coretest::SConnectionDouble links[kPlayers];
    SCWPlayerShrData shr[kPlayers];
    std::vector<SPlayer*> players;
    std::vector<std::vector<std::string>> plainCalls;  // the same rows as SQL, per player
    int64_t failedWrites = 0;                          // writes whose answer said they did not run

    static std::string Role(int i) { return "bench_save_" + std::to_string(i); }

    bool Init() {
        if (!InitBase("player_save_bench", kPlayers, true)) return false;
        g_Maps.slots.assign(kMapPoolSlots, nullptr);
        if (SGetMapSet()->OpenMap(1, 0, 4, 4) < 0) return false;
        for (int i = 0; i < kPlayers; ++i) {
            const std::string role = Quote(plain, Role(i));
            if (!Exec(plain, "DELETE FROM role_data WHERE role_name = " + role) ||
                !Exec(plain,
                      "REPLACE INTO role_base (role_name, account, level, map, x, y, z, game_time, life, "
                      "max_life, mana, max_mana) VALUES (" +
                          role + ", 'acc', 10, 1, 100, 100, 0, 60, 50, 100, 50, 100)"))
                return false;
            // The skills and talents are read, not kept: a list without skills and no talents.
            Exec(plain, "REPLACE INTO role_data VALUES (" + role + ", 'SkillList', " +
                            Quote(plain, std::string("\x02\x00\x00\x00\x00\x00\x00", 7)) + ", NOW())");
        }
        for (int i = 0; i < kPlayers; ++i) {
            shr[i].Init();
            shr[i].ChgCenterShrIData(player_shrc_data_svr, -1);
            shr[i].ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()));
            if (SGetPlayerSet()->Create(kFirstId + uint32_t(i), Role(i).c_str(), &links[i], "uuid",
                                        &shr[i]) != 1)
                return false;
            SPlayer* player = SGetPlayerSet()->FindPlayer(kFirstId + uint32_t(i));
            player->SetAccount("acc");
            if (!player->Online()) return false;
            players.push_back(player);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (SPlayer* player : players) {
            while (player->GetState() != kPlayerStateInGame) {
                if (std::chrono::steady_clock::now() > end) return false;
                Drain();
            }
        }
        // The rows of one full save of each player, as a plain client writes them.
        zortest::SRecordingProc recording;
        core.SetDBProcs(&recording, nullptr);
        for (SPlayer* player : players) {
            recording.calls.clear();
            MarkAll(player);
            player->GetDBMgr().SaveAll(0);
            std::vector<std::string> sql;
            for (const std::string& call : recording.calls) sql.push_back(ToSql(plain, call));
            plainCalls.push_back(sql);
        }
        core.SetDBProcs(proc, nullptr);
        // The recorded writes answered as the database answers a write that ran, so that no
        // part keeps waiting for them.
        unsigned char record[kDataTableHeader];
        for (const std::string& context : recording.contexts) {
            SDataTable answer;
            answer.Init(record, sizeof record);
            answer.Clear();
            answer.SetArg(reinterpret_cast<const unsigned char*>(context.data()), uint32_t(context.size()));
            SGetPlayerSet()->ProcessDbRet(&answer);
        }
        for (SPlayer* player : players) {
            for (int32_t part = 0; part < kDBPartNum; ++part) {
                if (player->GetDBMgr().IsWritePending(part)) return false;
            }
        }
        return true;
    }
    // One second of the server for the retries: the clock the center core keeps, and the
    // player set's resending of failed writes.
    void RetryPass() {
        g_SysTime.store(static_cast<uint32_t>(SGetTime()), std::memory_order_relaxed);
        for (SPlayer* player : players) player->GetDBMgr().RetryWrites();
    }
    static void MarkAll(SPlayer* player) {
        for (int32_t part = 0; part < kDBPartNum; ++part) player->GetDBMgr().SetDirtyFlag(part, 1);
    }
    // Hands every waiting result to the player set; answered(i) hears each write of player i.
    void Drain(const std::function<void(int)>& answered = [](int) {}) {
        while (IProcResult* result = proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* context = result->GetParam(length);
            if (context != nullptr && length > 5 && context[1] == kDBRetSave) {
                uint32_t id = 0;
                std::memcpy(&id, context + 2, 4);
                answered(int(id - kFirstId));
                if (result->GetExeCode() != 0 || result->GetRetCode() != 0) ++failedWrites;
            }
            SGetPlayerSet()->ProcessDbRet(result);
            result->Release();
        }
    }
    // Starts a full save of player i: every part dirty, the dirty parts queued; the number
    // of calls it queued (parts 13 and 15 write nothing).
    int32_t Start(int i) {
        SWPlayerDBMgr& db = players[size_t(i)]->GetDBMgr();
        MarkAll(players[size_t(i)]);
        db.SaveAll(0);
        constexpr uint32_t kWriting = SWPlayerDBMgr::m_DBDoneFlag & ~(1u << kDBHouse | 1u << kDBTreasureBowl);
        return __builtin_popcount(kWriting) - __builtin_popcount(db.GetDirtyMask() & kWriting);
    }
};

SSaveWorld& World() {
    return SBenchWorld<SSaveWorld>("player_save_bench: the world or its players did not load");
}

void BM_PlayerFullSaves(benchmark::State& state) {
    SSaveWorld& w = World();
    state.SetItemsProcessed(SBenchRunInFlight(state, kPlayers, kInFlight, w));
}

void BM_PlainClientSaves(benchmark::State& state) {
    SSaveWorld& w = World();
    int next = 0;
    for (auto _ : state) {
        for (const std::string& sql : w.plainCalls[size_t(next)]) Exec(w.plain, sql);
        next = (next + 1) % kPlayers;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PlainClientSaves)->UseRealTime();
BENCHMARK(BM_PlayerFullSaves)->UseRealTime();

// Saves money values 1, 2, 3 ... of every player, once a pass, while the database goes down
// and comes back; a write that failed goes again with its kept bytes. True when every
// player's last value is in the database.
bool RestartRun() {
    SSaveWorld& w = World();
    w.failedWrites = 0;
    const std::string tool = "bash '" + zortest::SourcePath("tools/db.sh") + "' ";
    constexpr int kPasses = 40;
    std::thread restart([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system((tool + "stop >/dev/null 2>&1").c_str());
        std::system((tool + "start >/dev/null 2>&1").c_str());
    });
    for (int pass = 1; pass <= kPasses; ++pass) {
        for (SPlayer* player : w.players) {
            player->GetItemList().SetRoomMoney(0, pass);
            player->GetItemList().SetRoomBindMoney(0, 0);
            player->GetDBMgr().SetDirtyFlag(kDBCommonData, 1);
            player->GetDBMgr().SaveNormalrate();
        }
        w.RetryPass();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (std::chrono::steady_clock::now() < until) w.Drain();
    }
    restart.join();
    // Passes until no write waits any more (bounded): a failed one goes again with its kept
    // bytes, as the player set's retry sends it once a second.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (bool pending = true; pending && std::chrono::steady_clock::now() < end;) {
        pending = false;
        for (SPlayer* player : w.players) pending = pending || player->GetDBMgr().IsWritePending(kDBCommonData);
        w.RetryPass();
        w.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    MYSQL* check = Connect();
    if (check == nullptr) return false;
    int lost = 0;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string sql =
            "SELECT money_bag FROM role_base WHERE role_name = " + Quote(check, SSaveWorld::Role(i));
        mysql_real_query(check, sql.data(), sql.size());
        MYSQL_RES* res = mysql_store_result(check);
        MYSQL_ROW row = res != nullptr ? mysql_fetch_row(res) : nullptr;
        if (row == nullptr || std::atoi(row[0]) != kPasses) ++lost;
        if (res != nullptr) mysql_free_result(res);
    }
    mysql_close(check);
    std::printf(
        "restart run: %d players, %d passes, %lld writes failed while the database was down, "
        "last values lost: %d\n",
        kPlayers, kPasses, static_cast<long long>(w.failedWrites), lost);
    return lost == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* socket = std::getenv("ZOR_TEST_DB_SOCKET");
    if (socket == nullptr || *socket == '\0' || std::getenv("ZOR_DB_DIR") == nullptr) {
        std::printf(
            "player_save_bench: ZOR_TEST_DB_SOCKET and ZOR_DB_DIR are not set (make bench sets them)\n");
        return 1;
    }
    setenv("MYSQL_UNIX_PORT", socket, 1);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_PlayerFullSaves", "BM_PlainClientSaves");
    const bool kept = RestartRun();
    benchmark::Shutdown();
    return kept ? 0 : 1;
}
