// Sign-ins per second of 1,000 players through a procedure channel as the sign-in facet makes
// them: "Sign" (role, time, month) and, once its result is back, the month read back
// ("GetSignInfos"), all 1,000 players' sign-ins in flight; against the baseline of a plain
// client making the same two calls per player with the same arguments on one connection, as a
// channel is one connection too. Each round signs every player in on a new day, so that every
// "Sign" stores a row. One iteration is one completed sign-in; the rounds of both alternate.
// Needs the private database: ZOR_TEST_DB_SOCKET (`make bench` starts one).
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_dbsocket.h"
#include "bench/bench_plainsql.h"
#include "bench/bench_ratio.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int kPlayers = 1000;
constexpr uint32_t kDay = 86400;
constexpr uint32_t kFirstDay = 1798502400;  // a day's start; the rounds go on a day at a time

std::string Role(int i) {
    return "bsign" + std::to_string(i);
}

// The month and year of a sign time, as the facet passes them.
struct SWhen {
    uint32_t time;
    int year, month;
};
SWhen When(uint32_t day, int player) {
    const uint32_t t = kFirstDay + day * kDay + uint32_t(player % 3600);
    const time_t tt = time_t(t);
    struct tm local = {};
    localtime_r(&tt, &local);
    return {t, local.tm_year + 1900, local.tm_mon + 1};
}

// The channel and the sign-in of each player in flight: its day and whether its "Sign" came
// back (the context carries the player and the step).
class SSigninWorld {
public:
    bool Init() {
        m_Proc = SCreateDBService(ZOR_DB_MYSQL)
                     ->AllocateProcedure("localhost", "zorath", "zorath", "zorath", 0, 65536, 2 * kPlayers + 8,
                                         0, nullptr, nullptr, nullptr, nullptr, nullptr);
        plain = SBenchConnect("signin_bench", false);
        if (m_Proc == nullptr || plain == nullptr) return false;
        m_Core.SetDBProcs(m_Proc, m_Proc);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        m_Day.assign(kPlayers, 0);
        return SBenchExec(plain, "DELETE FROM role_signin WHERE role_name LIKE 'bsign%'");
    }
    // Queues player i's "Sign"; the answers it waits for (0 when the channel is full).
    int32_t Start(int i) {
        const SWhen w = When(++m_Day[size_t(i)], i);
        unsigned char ctx[5] = {0, uint8_t(i), uint8_t(i >> 8), 0, 0};
        return SDBSign(Role(i).c_str(), w.time, w.month, ctx, sizeof ctx, -1) != 0 ? 1 : 0;
    }
    // The results that came back: a "Sign" result queues the month's read, a read completes.
    void Drain(const std::function<void(int)>& answered) {
        while (IProcResult* result = m_Proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* ctx = result->GetParam(length);
            const int i = length == 5 ? ctx[1] | ctx[2] << 8 : -1;
            const bool sign = length == 5 && ctx[0] == 0;
            result->Release();
            if (i < 0 || i >= kPlayers) continue;
            if (sign) {
                const SWhen w = When(m_Day[size_t(i)], i);
                unsigned char next[5] = {1, uint8_t(i), uint8_t(i >> 8), 0, 0};
                if (SDBGetSignInfos(Role(i).c_str(), w.year, w.month, next, sizeof next, -1) != 0) continue;
            }
            answered(i);
        }
    }
    // The baseline's sign-in of player i: the same two calls on the plain connection.
    bool Plain(int i) {
        const SWhen w = When(++m_Day[size_t(i)], i);
        const std::string role = SBenchQuote(plain, Role(i));
        return SBenchExec(plain, "CALL Sign(" + role + ", " + std::to_string(w.time) + ", " + std::to_string(w.month) +
                                     "); SELECT @result") &&
               SBenchExec(plain, "CALL GetSignInfos(" + role + ", " + std::to_string(w.year) + ", " +
                                     std::to_string(w.month) + "); SELECT @result");
    }

    MYSQL* plain = nullptr;

private:
    IProcedure* m_Proc = nullptr;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    std::vector<uint32_t> m_Day;  // the day of each player's latest sign-in
};

SSigninWorld& World() {
    return SBenchWorld<SSigninWorld>("signin_bench: no channel or plain connection to the private database");
}

void BM_ChannelSignins(benchmark::State& state) {
    SSigninWorld& w = World();
    SBenchRunInFlight(state, kPlayers, kPlayers, w);
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainSignins(benchmark::State& state) {
    SBenchRunPlain(state, kPlayers, World());
}

BENCHMARK(BM_ChannelSignins)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSignins)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("signin_bench")) return 1;
    return SRunWithRatios(argc, argv, {{"BM_ChannelSignins", "BM_PlainSignins"}});
}
