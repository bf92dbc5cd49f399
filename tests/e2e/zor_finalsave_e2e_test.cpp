// A final save lands whole or not at all: roles given money and a sword by the game, dropped
// together, and the server killed while one role's final save is stopped between its money
// (the base record, its first write) and its items, whose record's writes the test stalls.
// After the restart every role comes back with both or with neither.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/zor_testdb.h"
#include "zor_botplayers.h"
#include "zor_rowshold.h"

namespace {

constexpr int32_t kMoney = 777;
constexpr int kRoles = 4;

// Test-only gate functions in the server's copy of the sample: money from the game master and
// the sample's Iron Sword, answered with the money in the bag; the money and the swords held.
constexpr const char* kTestGate = R"(
function C2SGate.E2EKit(player, money)
    player:GMEarn(money)
    player:TaskAddItemStr("0,12,1,1", 1, 0, 0, 0)
    SCallClient(player, "E2EKit", player:GetItemList():GetItemboxMoney())
end
function C2SGate.E2EHolds(player)
    SCallClient(player, "E2EHolds", player:GetItemList():GetItemboxMoney(),
        player:CountItemInAllBox(0, 12, 1, 1, 0))
end
)";

class FinalSaveE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        // The statements on this database are this server's alone.
        m_Db = run.MakeOwnDatabase("zorath_test_fsv");
        ASSERT_FALSE(m_Db.empty());
        ASSERT_TRUE(run.AddGate(kTestGate));
    }
    void TearDown() override { e2e::DropOwnDatabase(m_Db); }
    // What the role's session holds: its money and its Iron Swords.
    static std::pair<double, double> Holds(e2e::SPlayers& players, bot::SBot& b) {
        const auto held = players.Ask(b, "E2EHolds");
        return held && held->size() == 2 ? std::pair{held->at(0), held->at(1)} : std::pair{-1.0, -1.0};
    }
    std::string Cell(const std::string& sql) const {
        const auto rows = e2e::Query(sql, m_Db);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }
    std::string m_Db;
};

TEST_F(FinalSaveE2E, ARoleKilledBetweenItsMoneyAndItsItemsComesBackUntouched) {
    ASSERT_TRUE(Start());
    std::vector<std::string> accounts, roles;
    {
        // Each role is saved once with a first kit: its rows are all there, the item record
        // among them.
        e2e::SPlayers players(run);
        for (int i = 0; i < kRoles; ++i) {
            accounts.push_back(e2e::Unique("fsa" + std::to_string(i)));
            roles.push_back(e2e::Unique("fsr" + std::to_string(i)));
            bot::SBot* b = players.Enter(accounts[i], roles[i]);
            ASSERT_NE(b, nullptr) << roles[i];
            ASSERT_TRUE(players.Ask(*b, "E2EKit " + std::to_string(kMoney))) << b->Error();
            ASSERT_TRUE(players.Quit(*b)) << b->Error();
        }
    }
    e2e::SPlayers players(run);
    std::vector<bot::SBot*> bots;
    for (int i = 0; i < kRoles; ++i) {
        bots.push_back(players.Reenter(accounts[i], roles[i]));
        ASSERT_NE(bots.back(), nullptr) << roles[i];
        ASSERT_EQ(Holds(players, *bots.back()), std::pair(double(kMoney), 1.0)) << roles[i];
    }
    // The first role's item record is stalled: its final save stops after the base record (the
    // money), which opened the save. The others drop behind it, each with a second kit. A
    // dropped connection's unread messages are not run: each kit is answered before the drop.
    const std::string& caught = roles[0];
    // Only a write inside the open final save is stalled: an automatic save between the kit and
    // the drop passes, and what it stored is what the role stood at when its final save opened.
    e2e::SWriteStall stall(m_Db, caught, "ItemList",
                           "EXISTS (SELECT 1 FROM role_save_open o WHERE o.role_name = NEW.role_name)");
    ASSERT_TRUE(stall.Set());
    const auto kitAndDrop = [&](bot::SBot& b) {
        const auto money = players.Ask(b, "E2EKit " + std::to_string(kMoney));
        ASSERT_TRUE(money.has_value()) << b.Error();
        ASSERT_EQ(money->at(0), 2 * kMoney);
        ASSERT_TRUE(players.Run(b, "quit")) << b.Error();
    };
    kitAndDrop(*bots[0]);
    const std::string money =
        "SELECT b.money_bag FROM role_save_open o JOIN role_base b USING (role_name) "
        "WHERE role_name = '" +
        caught + "'";
    ASSERT_TRUE(players.Until([&] { return Cell(money) == std::to_string(2 * kMoney); }))
        << "the caught role's base record";
    for (int i = 1; i < kRoles; ++i) kitAndDrop(*bots[i]);

    ASSERT_EQ(kill(run.Pid(), SIGKILL), 0);
    ASSERT_NE(run.WaitExit(e2e::kWaitMs), -1);
    // The killed server's item write, still waiting in the stall, fails once it lets go.
    stall.Release();
    // What each role stood at: the caught one's rows as its final save found them (kept beside
    // the open save), the others' as stored (their final saves never ran).
    std::vector<std::pair<double, double>> before;
    for (int i = 0; i < kRoles; ++i) {
        const std::string suffix = i == 0 ? "_kept" : "";
        before.emplace_back(
            std::stod(
                Cell("SELECT money_bag FROM role_base" + suffix + " WHERE role_name = '" + roles[i] + "'")),
            std::stod(Cell("SELECT IFNULL(SUM(count), 0) FROM item_count" + suffix + " WHERE role_name = '" +
                           roles[i] + "' AND genre = 0 AND detail = 12 AND particular = 1")));
    }

    ASSERT_TRUE(Start());
    e2e::SPlayers after(run);
    for (int i = 0; i < kRoles; ++i) {
        bot::SBot* b = after.Reenter(accounts[i], roles[i]);
        ASSERT_NE(b, nullptr) << roles[i];
        EXPECT_EQ(Holds(after, *b), before[i])
            << roles[i] << (i == 0 ? ": put back as its final save found it" : "");
    }
}

}  // namespace
