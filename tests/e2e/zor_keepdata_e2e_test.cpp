// What a player owns survives the database going away and the server going down, played by the
// test client on the sample: money earned and the place run to are the same after a logout
// made while the database was unreachable (its writes fail and go again once it is back), after
// a relog, and after the server was stopped and started again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_dbrelay.h"

namespace {

constexpr int32_t kMoney = 777;
// A place on the sample's channel map away from its revive point (6000, 6000).
constexpr int32_t kPlaceX = 6400, kPlaceY = 6100;

// A test-only gate function in the server's copy of the sample: money from the game master.
constexpr const char* kTestGate = R"(
function C2SGate.E2EMoney(player, n)
    player:GMEarn(n)
end
)";

class KeepDataE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // The role's money in the bag and its saved place, from the database.
    static std::vector<std::string> Saved(const std::string& role) {
        const auto rows =
            e2e::Query("SELECT money_bag, map, x, y FROM role_base WHERE role_name = '" + role + "'");
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }
    // Runs the bot to the place (GoTo sends the run again while a body that has just come onto
    // a map may not run yet).
    static bool RunToPlace(e2e::SPlayers& players, bot::SBot& b) {
        if (players.GoTo(b, kPlaceX, kPlaceY)) return true;
        ADD_FAILURE() << "stands at " << b.PosX() << ", " << b.PosY();
        return false;
    }
};

TEST_F(KeepDataE2E, MoneyAndPlaceOfALogoutDuringADatabaseStopAreThereWhenItReturns) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SDbRelay relay(e2e::FreePort(), e2e::DbPort());
    ASSERT_TRUE(StartThrough(relay));
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("kda"), role = e2e::Unique("kdr");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Run(a, "login;create " + role + " 0 1;call E2EMoney " + std::to_string(kMoney)))
        << a.Error();
    ASSERT_TRUE(RunToPlace(players, a)) << a.Error();
    const int32_t x = a.PosX(), y = a.PosY();

    // The database goes away; the player logs out; every write of the final save fails.
    relay.Close();
    ASSERT_TRUE(players.Run(a, "quit")) << a.Error();
    ASSERT_TRUE(run.WaitForText("svrrunnig.log", role + " Data Save failed DataId:0"));
    ASSERT_TRUE(relay.Open());
    ASSERT_TRUE(run.WaitForText("svrstartup.log", "DB link back: channel"));
    // Once the backlog has landed, one line says so with the number of writes it held.
    const std::string landed = "Data Save retried writes landed: ";
    ASSERT_TRUE(run.WaitForText("svrrunnig.log", landed));
    const std::string log = zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_GE(std::atoi(log.c_str() + log.find(landed) + landed.size()), 1) << log;

    // The account is free once the retried writes ran; the role comes back as it left.
    bot::SBot* b = players.Reenter(account, role);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Saved(role),
              (std::vector<std::string>{std::to_string(kMoney), "1", std::to_string(x), std::to_string(y)}));
    ASSERT_TRUE(players.Run(*b, "where")) << b->Error();
    EXPECT_EQ(b->PosX(), x);
    EXPECT_EQ(b->PosY(), y);
}

TEST_F(KeepDataE2E, ThePlaceIsKeptAcrossARelogAndARestart) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string account = e2e::Unique("kpa"), role = e2e::Unique("kpr");
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Enter(a, role)) << a.Error();
    ASSERT_TRUE(RunToPlace(players, a)) << a.Error();
    const int32_t x = a.PosX(), y = a.PosY();
    // A stop in order saves every player; the next start finds the role where it stood, as a
    // relog does.
    RelogAndRestart(players, a, account, role, [&](e2e::SPlayers& back, bot::SBot& b) {
        ASSERT_TRUE(back.Run(b, "where")) << b.Error();
        EXPECT_EQ(b.PosX(), x);
        EXPECT_EQ(b.PosY(), y);
    });
}

}  // namespace
