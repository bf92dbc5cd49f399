// Completed calls per second of a small stored procedure through a procedure channel, with 1
// and with 64 calls in flight, against the baseline of a plain mysql_real_query loop on one
// connection with the same settings (the rounds of all three alternate); and the memory an
// open channel takes at the data and log record sizes against the block it reserves. Needs
// the private database: ZOR_TEST_DB_SOCKET (`make bench` starts one); without it the
// benchmark says so and fails.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <mysql.h>

#include <fstream>

#include "bench_dbsocket.h"
#include "bench_ratio.h"
#include "db/zor_dbprocs.h"
#include "tests/support/zor_testcore.h"

namespace {

const char* const kUser = "zorath";
const char* const kPassword = "zorath";
const char* const kDatabase = "zorath";
const char kCall[] = "CALL GetRoleData ('nobody','none');SELECT @result";

IProcedure* Open(uint32_t recordSize, uint32_t recordCount) {
    return SCreateDBService(ZOR_DB_MYSQL)
        ->AllocateProcedure("localhost", kUser, kPassword, kDatabase, 0, recordSize, recordCount, 0, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
}

// One iteration is one completed call: the core keeps up to range(0) calls queued and
// counts a call when its result comes back, as a busy core does.
void BM_ChannelCalls(benchmark::State& state) {
    const int64_t inFlight = state.range(0);
    IProcedure* proc = Open(65536, 128);
    if (proc == nullptr) {
        state.SkipWithError("no channel");
        return;
    }
    zortest::STestWorldCore core;
    core.SetDBProcs(proc, nullptr);
    zortest::SOnCore onCore(&core);
    int64_t queued = 0;
    char key[] = "none";
    for (auto _ : state) {
        while (queued < inFlight && SDBGetRoleData("nobody", key, nullptr, 0, -1) != 0) ++queued;
        if (queued == 0) {
            state.SkipWithError("the channel takes no call");
            break;
        }
        while (proc->GetResult() == nullptr) {
        }
        --queued;
    }
    for (; queued > 0; --queued) {
        while (proc->GetResult() == nullptr) {
        }
    }
    SCreateDBService(ZOR_DB_MYSQL)->Close();
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainQuery(benchmark::State& state) {
    MYSQL* m = mysql_init(nullptr);
    my_bool reconnect = 1;
    unsigned int timeout = 20;
    mysql_options(m, MYSQL_OPT_RECONNECT, &reconnect);
    mysql_options(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(m, MYSQL_SET_CHARSET_NAME, "binary");
    if (mysql_real_connect(m, "localhost", kUser, kPassword, kDatabase, 0, nullptr,
                           CLIENT_MULTI_STATEMENTS) == nullptr) {
        state.SkipWithError(mysql_error(m));
        mysql_close(m);
        return;
    }
    for (auto _ : state) {
        mysql_real_query(m, kCall, sizeof kCall - 1);
        do {
            if (MYSQL_RES* res = mysql_store_result(m)) mysql_free_result(res);
        } while (mysql_next_result(m) == 0);
    }
    mysql_close(m);
    state.SetItemsProcessed(state.iterations());
}

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// Resident memory of one open channel at the given record sizes; the block it reserves is
// record size x (2 x count + 1) + 32 bytes, plus the worker's record-size table buffer.
void BM_ChannelMemory(benchmark::State& state) {
    uint32_t size = static_cast<uint32_t>(state.range(0)), count = static_cast<uint32_t>(state.range(1));
    long grown = 0;
    for (auto _ : state) {
        long before = ResidentBytes();
        IProcedure* proc = Open(size, count);
        if (proc == nullptr) {
            state.SkipWithError("no channel");
            return;
        }
        grown = ResidentBytes() - before;
        SCreateDBService(ZOR_DB_MYSQL)->Close();
    }
    double reserved = double(size) * (2.0 * count + 1) + 32 + size;
    state.counters["resident_bytes"] = double(grown);
    state.counters["reserved_bytes"] = reserved;
    state.counters["resident_per_reserved"] = grown / reserved;
}

BENCHMARK(BM_PlainQuery)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ChannelCalls)->ArgName("in_flight")->Arg(1)->Arg(64)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ChannelMemory)->Args({774144, 32})->Args({753664, 15})->Args({1024, 128})->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("db_bench")) return 1;
    // Large blocks come from their own mappings, so that a closed channel's memory leaves the
    // process and the next measurement starts from the same footing.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ChannelCalls/in_flight:1", "BM_PlainQuery");
    reporter.PrintRatio("BM_ChannelCalls/in_flight:64", "BM_PlainQuery");
    benchmark::Shutdown();
    return reporter.Failed() ? 1 : 0;
}
