// Cash-shop purchases per second of 200 players through a procedure channel as the shop agent and
// the premium-currency facet make them: the price row ("GetIBItem" of the offer) and, once it is
// back, the payment ("BuyIBItem" of the price it gave, under a new operation id), all players'
// purchases in flight; against the baseline of a plain client making the same two calls per
// purchase with the same arguments on one connection, as a channel is one connection too, reading
// the price from the row. One iteration is one completed purchase; the rounds of both alternate.
// Needs the private database: ZOR_TEST_DB_SOCKET (`make bench` starts one).
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_dbsocket.h"
#include "bench/bench_plainsql.h"
#include "bench/bench_ratio.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "tests/support/zor_testcore.h"

namespace {

constexpr int kPlayers = 200;
constexpr uint32_t kFirstAcc = 3900000000u;  // the benchmark's own accounts and roles
constexpr uint32_t kOffer = 1900000000u;     // and its own catalogue row: 1 each, no stock or limit
constexpr uint32_t kBalance = 2000000000u;
constexpr int kKind = 4;  // the payment kind of a cash-shop purchase

uint32_t Acc(int i) {
    return kFirstAcc + uint32_t(i);
}

// A new operation id per payment, as the facet makes one.
std::string OpId(uint64_t n) {
    return "bench-" + std::to_string(getpid()) + "-" + std::to_string(n);
}

// The price of a GetIBItem row: price x percentage / 100; -1 without a row.
int64_t PriceOf(const char* price, const char* percent) {
    if (price == nullptr || percent == nullptr) return -1;
    return std::strtoll(price, nullptr, 10) * std::strtoll(percent, nullptr, 10) / 100;
}

class SBuyWorld {
public:
    bool Init() {
        m_Proc = SCreateDBService(ZOR_DB_MYSQL)
                     ->AllocateProcedure("localhost", "zorath", "zorath", "zorath", 0, 65536,
                                         2 * kPlayers + 8, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        plain = SBenchConnect("ibshop_buy_bench", false);
        if (m_Proc == nullptr || plain == nullptr) return false;
        m_Core.SetDBProcs(m_Proc, m_Proc);
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
        std::string setup =
            Cleared() +
            " REPLACE INTO ib_shop_item (shop_item_id, name, genre, detail, particular, level, "
            "unit_count, price, discount, bind_allowed, stock, role_limit, sale_from, sale_to) "
            "VALUES (" +
            std::to_string(kOffer) + ", 'bench potion', 1, 1, 1, 1, 1, 1, 100, 0, -1, 0, 0, 0);";
        for (int i = 0; i < kPlayers; ++i) {
            const std::string a = std::to_string(Acc(i));
            setup += " REPLACE INTO account_cash (acc_id, game_id, balance) VALUES (" + a + ", 9, " +
                     std::to_string(kBalance) + "); REPLACE INTO account_premium (acc_id) VALUES (" + a +
                     ");";
        }
        return SBenchExec(plain, setup);
    }
    // The benchmark's rows go when it ends: its unreported payments would hold up the platform's
    // reports of anything else on the same database.
    ~SBuyWorld() {
        if (plain != nullptr) SBenchExec(plain, Cleared());
    }
    // Queues player i's price query; the answers it waits for (0 when the channel is full).
    int32_t Start(int i) {
        unsigned char ctx[5] = {0, uint8_t(i), uint8_t(i >> 8), 0, 0};
        return SDBGetIBItem(int32_t(kOffer), ctx, sizeof ctx, -1) != 0 ? 1 : 0;
    }
    // The results that came back: a price row queues the payment, a payment completes.
    void Drain(const std::function<void(int)>& answered) {
        while (IProcResult* result = m_Proc->GetResult()) {
            uint32_t length = 0;
            const unsigned char* ctx = result->GetParam(length);
            const int i = length == 5 ? ctx[1] | ctx[2] << 8 : -1;
            const bool price = length == 5 && ctx[0] == 0;
            int64_t cost = -1;
            if (price && result->GetExeCode() == 0 && result->GetRowCount() > 0) {
                long long p = 0, pct = 0;
                result->GetData(0, 5, p);
                result->GetData(0, 6, pct);
                cost = p * pct / 100;
            }
            result->Release();
            if (i < 0 || i >= kPlayers) continue;
            if (price && cost > 0) {
                unsigned char next[5] = {1, uint8_t(i), uint8_t(i >> 8), 0, 0};
                const std::string op = OpId(++m_Ops);
                if (SDBBuyIBItem(kOffer, 1, Acc(i), Acc(i), Name(i).c_str(), 10, 1, 16777343, kKind,
                                 Key().c_str(), op.c_str(), 0, next, sizeof next, -1) != 0)
                    continue;
            }
            answered(i);
        }
    }
    // The baseline's purchase of player i: the same two calls on the plain connection.
    bool Plain(int i) {
        if (mysql_query(plain, ("CALL GetIBItem(" + std::to_string(kOffer) + ")").c_str()) != 0) return false;
        int64_t cost = -1;
        do {
            if (MYSQL_RES* res = mysql_store_result(plain)) {
                if (MYSQL_ROW row = mysql_fetch_row(res); row != nullptr && cost < 0)
                    cost = PriceOf(row[5], row[6]);
                mysql_free_result(res);
            }
        } while (mysql_next_result(plain) == 0);
        if (cost <= 0 || !SBenchExec(plain, "SELECT @result")) return false;
        const std::string a = std::to_string(Acc(i));
        return SBenchExec(plain, "CALL BuyIBItem(" + std::to_string(kOffer) + ", 1, " + a + ", " + a + ", " +
                                     SBenchQuote(plain, Name(i)) + ", 10, 1, 16777343, " +
                                     std::to_string(kKind) + ", " + SBenchQuote(plain, Key()) + ", " +
                                     SBenchQuote(plain, OpId(++m_Ops)) + ", 0); SELECT @result");
    }

    MYSQL* plain = nullptr;

private:
    // Deletes the benchmark's catalogue row and what its accounts' purchases wrote.
    static std::string Cleared() {
        const std::string accs =
            " BETWEEN " + std::to_string(kFirstAcc) + " AND " + std::to_string(Acc(kPlayers - 1));
        return "DELETE FROM ib_operation WHERE acc_id" + accs + "; DELETE FROM ib_pay WHERE c1" + accs +
               "; DELETE FROM ib_shop_record WHERE acc_id" + accs +
               "; DELETE FROM ib_shop_bought WHERE role_id" + accs +
               "; DELETE FROM ib_shop_item WHERE shop_item_id = " + std::to_string(kOffer) + ";";
    }
    static std::string Name(int i) { return "bbuy" + std::to_string(i); }
    static std::string Key() { return std::to_string(kOffer) + "-1-1-1-1"; }

    IProcedure* m_Proc = nullptr;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    uint64_t m_Ops = 0;
};

SBuyWorld& World() {
    return SBenchWorld<SBuyWorld>("ibshop_buy_bench: no channel or plain connection to the private database");
}

void BM_ChannelPurchases(benchmark::State& state) {
    SBuyWorld& w = World();
    SBenchRunInFlight(state, kPlayers, kPlayers, w);
    state.SetItemsProcessed(state.iterations());
}

void BM_PlainPurchases(benchmark::State& state) {
    SBenchRunPlain(state, kPlayers, World());
}

BENCHMARK(BM_ChannelPurchases)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPurchases)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!SBenchUseDbSocket("ibshop_buy_bench")) return 1;
    return SRunWithRatios(argc, argv, {{"BM_ChannelPurchases", "BM_PlainPurchases"}});
}
