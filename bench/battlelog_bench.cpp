// The log rows of one 200-player battle (its begin, 200 attendances, 200 results and its end: 402
// calls) queued through a procedure channel and counted as their results come back, against the
// baseline of a plain client loop on one connection that sends the same 402 calls one after the
// other, reading each answer before the next (the rounds alternate). One iteration is one
// battle's rows; the ratio is the channel's battles per second over the loop's. Needs the
// private database: ZOR_TEST_DB_SOCKET (`make bench` starts one); without it the benchmark says
// so and fails.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <string>
#include <vector>

#include "bench_dbsocket.h"
#include "bench_ratio.h"
#include "db/zor_dbprocs.h"
#include "tests/support/zor_testcore.h"

namespace {

const char* const kUser = "zorath";
const char* const kPassword = "zorath";
const char* const kDatabase = "zorath_log";
constexpr int kBattlers = 200;
constexpr int kRows = 2 * kBattlers + 2;
const char* const kMap = "bench-battle-map";

std::string Role(int i) {
    return "bench-battle-role-" + std::to_string(i);
}

// The 402 calls as the plain loop sends them, each with the read of @result the channel does.
std::vector<std::string> PlainCalls() {
    std::vector<std::string> calls;
    const std::string map = std::string("'") + kMap + "'";
    calls.push_back("CALL LogBattleBegin(" + map + ",0,0,30,40);SELECT @result");
    for (int i = 0; i < kBattlers; ++i)
        calls.push_back("CALL LogPlayerBattleAttend(" + map + ",'" + Role(i) + "'," +
                        std::to_string(1000 + i) + "," + std::to_string(i % 5) + "," + std::to_string(i % 2) +
                        ",1);SELECT @result");
    for (int i = 0; i < kBattlers; ++i)
        calls.push_back("CALL LogPlayerBattleResult(" + map + ",'" + Role(i) + "'," + std::to_string(i % 2) +
                        ");SELECT @result");
    calls.push_back("CALL LogBattleEnd(" + map + ",1);SELECT @result");
    return calls;
}

MYSQL* Connect() {
    MYSQL* m = mysql_init(nullptr);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "binary");
    if (mysql_real_connect(m, "localhost", kUser, kPassword, kDatabase, 0, nullptr,
                           CLIENT_MULTI_STATEMENTS) == nullptr) {
        mysql_close(m);
        return nullptr;
    }
    return m;
}

void Clean() {
    if (MYSQL* m = Connect()) {
        for (const char* table : {"battle_log", "battle_attend_log", "battle_result_log"}) {
            const std::string sql = std::string("DELETE FROM ") + table + " WHERE map_uuid = '" + kMap + "'";
            mysql_real_query(m, sql.data(), sql.size());
        }
        mysql_close(m);
    }
}

void BM_BattleLogChannel(benchmark::State& state) {
    IProcedure* proc = SCreateDBService(ZOR_DB_MYSQL)
                           ->AllocateProcedure("localhost", kUser, kPassword, kDatabase, 0, 65536, 128, 0,
                                               nullptr, nullptr, nullptr, nullptr, nullptr);
    if (proc == nullptr) {
        state.SkipWithError("no channel");
        return;
    }
    zortest::STestWorldCore core;
    core.SetDBProcs(proc, nullptr);
    zortest::SOnCore onCore(&core);
    std::vector<std::string> roles;
    for (int i = 0; i < kBattlers; ++i) roles.push_back(Role(i));
    int64_t rows = 0;
    for (auto _ : state) {
        int queued = 0, done = 0;
        // Queues row n; false while the channel is full.
        const auto queue = [&](int n) {
            if (n == 0) return SDBLogBattleBegin(kMap, 0, 0, 30, 40, nullptr, 0, -1) != 0;
            if (n <= kBattlers) {
                const int i = n - 1;
                return SDBLogPlayerBattleAttend(kMap, roles[size_t(i)].c_str(), unsigned(1000 + i),
                                                unsigned(i % 5), unsigned(i % 2), 1, nullptr, 0, -1) != 0;
            }
            if (n <= 2 * kBattlers) {
                const int i = n - 1 - kBattlers;
                return SDBLogPlayerBattleResult(kMap, roles[size_t(i)].c_str(), i % 2, nullptr, 0, -1) != 0;
            }
            return SDBLogBattleEnd(kMap, 1, nullptr, 0, -1) != 0;
        };
        while (done < kRows) {
            while (queued < kRows && queue(queued)) ++queued;
            if (proc->GetResult() != nullptr) ++done;
        }
        rows += done;
    }
    SCreateDBService(ZOR_DB_MYSQL)->Close();
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(rows);
    Clean();
}

void BM_BattleLogPlain(benchmark::State& state) {
    MYSQL* m = Connect();
    if (m == nullptr) {
        state.SkipWithError("no connection");
        return;
    }
    const std::vector<std::string> calls = PlainCalls();
    int64_t rows = 0;
    for (auto _ : state) {
        for (const std::string& call : calls) {
            if (mysql_real_query(m, call.data(), call.size()) != 0) continue;
            do {
                if (MYSQL_RES* res = mysql_store_result(m)) mysql_free_result(res);
            } while (mysql_next_result(m) == 0);
            ++rows;
        }
    }
    mysql_close(m);
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = double(rows);
    Clean();
}

BENCHMARK(BM_BattleLogPlain)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_BattleLogChannel)->UseRealTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("battlelog_bench")) return 1;
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_BattleLogChannel", "BM_BattleLogPlain");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
