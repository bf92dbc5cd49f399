// Logins and logouts per second of 1,000 players' rank scores through a procedure channel as the
// rank agent makes them: at login the six persistent slots read back ("GetPoint" of slots 5 and
// 39..43), at logout every one of the 47 slots written ("SetPoint" with the role, its league,
// the account text of slot 11, score, extended score, profession and level); 100 players' sessions
// in flight. The baseline is a plain client making the same 53 calls per session with the same
// arguments on one connection, as a channel is one connection too. One iteration is one completed
// session (all 53 answers back); the rounds of both alternate.
// Needs the private database: ZOR_TEST_DB_SOCKET (`make bench` starts one).
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <iterator>
#include <memory>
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
constexpr int kInFlight = 100;
constexpr int kSlots = 47;
constexpr int kAccountSlot = 11;
constexpr int kLoadSlots[] = {5, 39, 40, 41, 42, 43};
constexpr int kCalls = int(std::size(kLoadSlots)) + kSlots;

std::string Owner(int i) {
    return "brank-uuid-" + std::to_string(i);
}
std::string Role(int i) {
    return "brank" + std::to_string(i);
}

// The channel and each player's session round (a new score every session).
class SRankWorld {
public:
    bool Init() {
        m_Proc =
            SCreateDBService(ZOR_DB_MYSQL)
                ->AllocateProcedure("localhost", "zorath", "zorath", "zorath", 0, 65536,
                                    kCalls * kInFlight + 8, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        plain = SBenchConnect("rank_session_bench", false);
        if (m_Proc == nullptr || plain == nullptr) return false;
        m_Core.SetDBProcs(m_Proc, m_Proc);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        m_Round.assign(kPlayers, 0);
        return SBenchExec(plain, "DELETE FROM point_rank WHERE owner_id LIKE 'brank-uuid-%'");
    }
    // Queues player i's login reads and logout writes; the answers it waits for (0 when the
    // channel is full).
    int32_t Start(int i) {
        const int64_t round = ++m_Round[size_t(i)];
        const std::string owner = Owner(i), role = Role(i), account = std::to_string(100000 + i);
        unsigned char ctx[2] = {uint8_t(i), uint8_t(i >> 8)};
        int32_t queued = 0;
        for (int slot : kLoadSlots)
            queued += SDBGetPoint(slot, owner.c_str(), ctx, sizeof ctx, -1) != 0 ? 1 : 0;
        for (int slot = 1; slot <= kSlots; ++slot)
            queued += SDBSetPoint(slot, owner.c_str(), role.c_str(), "",
                                  slot == kAccountSlot ? account.c_str() : nullptr, round * 1000 + slot,
                                  round, char(i % 4), 10, ctx, sizeof ctx, -1) != 0
                          ? 1
                          : 0;
        return queued;
    }
    void Drain(const std::function<void(int)>& answered) {
        while (IProcResult* result = m_Proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* ctx = result->GetParam(length);
            const int i = length == 2 ? ctx[0] | ctx[1] << 8 : -1;
            result->Release();
            answered(i);
        }
    }
    // The baseline's session of player i: the same calls on the plain connection.
    bool Plain(int i) {
        const int64_t round = ++m_Round[size_t(i)];
        const std::string owner = SBenchQuote(plain, Owner(i)), role = SBenchQuote(plain, Role(i));
        for (int slot : kLoadSlots)
            if (!SBenchExec(plain,
                            "CALL GetPoint(" + std::to_string(slot) + ", " + owner + "); SELECT @result"))
                return false;
        for (int slot = 1; slot <= kSlots; ++slot) {
            const std::string account =
                slot == kAccountSlot ? "'" + std::to_string(100000 + i) + "'" : "NULL";
            if (!SBenchExec(plain, "CALL SetPoint(" + std::to_string(slot) + ", " + owner + ", " + role +
                                       ", '', " + account + ", " + std::to_string(round * 1000 + slot) +
                                       ", " + std::to_string(round) + ", " + std::to_string(i % 4) +
                                       ", 10); SELECT @result"))
                return false;
        }
        return true;
    }

    MYSQL* plain = nullptr;

private:
    IProcedure* m_Proc = nullptr;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    std::vector<int64_t> m_Round;
};

SRankWorld& World() {
    return SBenchWorld<SRankWorld>(
        "rank_session_bench: no channel or plain connection to the private database");
}

void BM_ChannelSessions(benchmark::State& state) {
    SRankWorld& w = World();
    SBenchRunInFlight(state, kPlayers, kInFlight, w);
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainSessions(benchmark::State& state) {
    SBenchRunPlain(state, kPlayers, World());
}

BENCHMARK(BM_ChannelSessions)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSessions)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("rank_session_bench")) return 1;
    return SRunWithRatios(argc, argv, {{"BM_ChannelSessions", "BM_PlainSessions"}});
}
