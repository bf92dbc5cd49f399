// A premium store into the funds of a league the center has not loaded, whose answer is lost with
// the database link and whose server is killed before it asks again: the server runs under its
// supervisor and reaches its own game database through a relay. The store reaches the center as
// the world's call does ("CLeagueMgr:RspStoreIB" in the center's script, its role gone); its
// write waits in a stall while the relay takes the database away, then lands. Started again, the
// server settles the store from its row, once: a refused store goes back to its account, a store
// the funds took stays there and nothing goes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "zor_dbrelay.h"
#include "zor_rowshold.h"
#include "zor_serverrun.h"
#include "zor_supervisedrun.h"

namespace {

class LeagueStoreRestartE2E : public e2e::SSupervisedTest {
protected:
    void SetUp() override {
        relay = std::make_unique<e2e::SDbRelay>(e2e::FreePort(), e2e::DbPort());
        ASSERT_TRUE(relay->Open());
        run.Set("Db", "Port", std::to_string(relay->Port()));
        SetUpServer("zorlgstore", "");
    }
    // The first cell of a query on the test's database ("" for no row).
    std::string Cell(const std::string& sql) {
        std::string out;
        return OnOwn(sql, &out) ? out : "failed";
    }

    std::unique_ptr<e2e::SDbRelay> relay;
};

TEST_F(LeagueStoreRestartE2E, AStoreLostWithTheLinkAndTheServerIsSettledOnceAfterTheRestart) {
    const struct {
        const char* what;
        int level;
        const char* gold;   // the funds before
        const char* state;  // the store's row at the end: 1 in the funds, 2 given back
        const char* balance;
    } cases[] = {
        {"refused: the funds are full", 1, "2147483647", "2", "10"},
        {"taken by the funds", 5, "0", "1", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string league = "lg-e2e-store-" + std::to_string(++n);
        const std::string account = std::to_string(3300000000u + uint32_t(getpid()) * 4 + uint32_t(n));
        const std::string row = "FROM society_gold_store WHERE society_id = '" + league + "'";
        ASSERT_TRUE(
            OnOwn("CALL CreateOrUpdateAccount(" + account + ", 'lgstore" + std::to_string(n) + "', 9, '')"));
        ASSERT_TRUE(OnOwn("INSERT INTO society (society_id, name, coffers_lv, gold) VALUES ('" + league +
                          "', 'Store" + std::to_string(n) + "', " + std::to_string(c.level) + ", " + c.gold +
                          ")"));
        e2e::SPlayers players = Players(1);
        {
            e2e::SWriteStall stall(m_Db, "society_gold_store", "NEW.society_id = '" + league + "'",
                                   e2e::SWriteStall::SEnd::kLand);
            ASSERT_TRUE(stall.Set());
            Chunk("CLeagueMgr:RspStoreIB(9, 10, '" + league + "', 'Gone', " + account + ")");
            ASSERT_TRUE(players.Until([&] { return stall.Caught(); })) << "the store's write waits";
            // The link goes with the call under way; the write lands after it, its answer lost.
            ASSERT_TRUE(relay->TurnAway());
        }
        ASSERT_TRUE(players.Until([&] { return Cell("SELECT COUNT(*) " + row) == "1"; })) << "the row landed";
        const pid_t server = run.FindByDir();
        ASSERT_GT(server, 0);
        ASSERT_EQ(kill(server, SIGKILL), 0);
        ASSERT_TRUE(run.WaitGone(kStopMs, server));
        ASSERT_TRUE(relay->Open());
        StartServer();
        e2e::SPlayers again = Players(1);
        EXPECT_TRUE(again.Until([&] { return Cell("SELECT settled_at IS NOT NULL " + row) == "1"; }))
            << "settled after the restart: " << Cell("SELECT state " + row);
        EXPECT_EQ(Cell("SELECT state " + row), c.state);
        EXPECT_EQ(Cell("SELECT balance FROM account_cash WHERE acc_id = " + account), c.balance)
            << "given back once, or not at all";
        const std::string added = Cell("SELECT added " + row);
        EXPECT_EQ(
            Cell("SELECT gold FROM society WHERE society_id = '" + league + "'"),
            c.state == std::string("1") ? std::to_string(std::stoll(c.gold) + std::stoll(added)) : c.gold)
            << "the funds took it once, or not at all";
    }
}

}  // namespace
