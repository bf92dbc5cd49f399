// A war server and a game server, two zorsvr processes on their own copies of the sample:
// the game server connects to the war server's gate, registers as the war server's hosted
// node and the link stays up on its pings past the silence limit.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_crosspair.h"
#include "zor_serverrun.h"

namespace {

constexpr const char* kReady = "Server Start ready ...";

using e2e::SystemLogRows;
using e2e::WaitForRows;

TEST(CrossSvrE2E, GameServerRegistersAtItsWarServerAndStaysLinked) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string childUp = "Child:127.0.0.1:% Idx:0 Connected%";
    const std::string childDown = "Child Idx:0 Disconnected loose connection%";
    const std::string parentUp = "Parent Connected%";
    int ups = SystemLogRows(childUp), downs = SystemLogRows(childDown), parents = SystemLogRows(parentUp);
    ASSERT_GE(ups, 0) << "the log database cannot be queried";

    e2e::SServerRun war, game;
    e2e::SetCrossPair(war, game, 0);

    ASSERT_TRUE(war.Start());
    ASSERT_TRUE(war.WaitForText("stdout.txt", kReady)) << war.StartReport();
    EXPECT_TRUE(war.WaitForText("svrrunnig.log", "[War]:Child Cnt:1"));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForText("stdout.txt", kReady)) << game.StartReport();
    EXPECT_TRUE(game.WaitForText("svrrunnig.log", "[GameServer]Parent:IP:127.0.0.1 Port:"));

    EXPECT_TRUE(WaitForRows(parentUp, parents + 1, e2e::kWaitMs));
    EXPECT_TRUE(WaitForRows(childUp, ups + 1, e2e::kWaitMs));
    // Past the 30-second silence limit the pings keep the child registered: no loss is logged.
    EXPECT_FALSE(WaitForRows(childDown, downs + 1, 35000));
    EXPECT_EQ(SystemLogRows(childDown), downs);
    EXPECT_EQ(SystemLogRows(childUp), ups + 1);

    ASSERT_TRUE(game.SendLine("q"));
    EXPECT_EQ(game.WaitExit(e2e::kWaitMs), 0);
    // The war server notices the lost child.
    EXPECT_TRUE(WaitForRows(childDown, downs + 1, e2e::kWaitMs));
    ASSERT_TRUE(war.SendLine("q"));
    EXPECT_EQ(war.WaitExit(e2e::kWaitMs), 0);
}

}  // namespace
