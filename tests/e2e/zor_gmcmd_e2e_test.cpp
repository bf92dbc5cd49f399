// Game-master commands end to end: the real server under a supervisor, the supervisor's chunks
// run in the center ("GM" and "CGTask"), a bot in the world. A player command reaches the bot
// through its world with its audit line, an offline name gets the offline line; a command stored
// for an offline role runs once, at its next login; a function switch and a global value set
// through the center survive a restart of the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_botplayers.h"
#include "zor_supervisedrun.h"

namespace {

// The player's money in his item box, read on his world: the call "E2EMoneyOf"(money).
constexpr const char* kGate = R"(
function C2SGate.E2EMoneyOf(player)
    SCallClient(player, "E2EMoneyOf", player:GetItemList():GetItemboxMoney())
end
)";

class GMCmdE2E : public e2e::SSupervisedTest {
protected:
    // The global values this test saves and loads again are no other test's.
    void SetUp() override { SetUpServer("zorath_test_gm", kGate); }
};

TEST_F(GMCmdE2E, CommandsReachThePlayerStoredOnesRunOnceAndSettingsSurviveARestart) {
    const std::string account = e2e::Unique("gma"), role = e2e::Unique("gmr");
    {
        e2e::SPlayers players = Players();
        bot::SBot* b = players.Enter(account, role);
        ASSERT_NE(b, nullptr);
        const auto money = [&] {
            const auto values = players.Ask(*b, "E2EMoneyOf");
            return values && !values->empty() ? (*values)[0] : -1.0;
        };
        const double before = money();
        ASSERT_GE(before, 0);
        Chunk("GM:AddMoneyToPlayer('" + role + "', 50)");
        EXPECT_TRUE(players.Until([&] { return money() == before + 50; }))
            << "the command reached the player's world and paid him";
        EXPECT_TRUE(Logged("Call AddMoneyToPlayer func sucess!"));
        Chunk("GM:AddMoneyToPlayer('" + e2e::Unique("nobody") + "', 50)");
        EXPECT_TRUE(Logged("Call AddMoneyToPlayer func failed, because player is offline!"));
        ASSERT_TRUE(players.Quit(*b)) << b->Error();

        // Stored while the role is away: it runs at the next login, and only then.
        ASSERT_TRUE(OnOwn("CALL AddGMCmd('" + role + "', 'GM:HaveNewReply(\\\"" + role + "\\\")')"));
        bot::SBot* again = players.Reenter(account, role);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(Logged("Call HaveNewReply func sucess!"));
        ASSERT_TRUE(players.Quit(*again)) << again->Error();
        bot::SBot* third = players.Reenter(account, role);
        ASSERT_NE(third, nullptr);
        ASSERT_TRUE(players.Run(*third, "ping 1")) << third->Error();
        EXPECT_FALSE(Logged("Call HaveNewReply func sucess!", 3000)) << "it ran once";
        ASSERT_TRUE(players.Quit(*third)) << third->Error();
    }

    // Switches 8 and 300 and value 3 survive a restart; the value reads as unsigned.
    Chunk("GM:FuncSwitchEnable(8, 1)");
    Chunk("GM:FuncSwitchEnable(300, 1)");
    Chunk("CGTask:ChgTaskVal(3, -1)");
    EXPECT_EQ(Value("CGTask:GetTaskUVal(3)"), "4294967295");
    StopServer();
    StartServer();
    EXPECT_EQ(Value("CGTask:GetTaskUVal(3)"), "4294967295");
    EXPECT_EQ(Value("GM:IsFuncSwitchEnable(8)"), "1");
    EXPECT_EQ(Value("GM:IsFuncSwitchEnable(300)"), "1");
    StopServer();
}

}  // namespace
