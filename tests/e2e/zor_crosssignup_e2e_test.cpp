// The cross-server signup end to end: a war server and its game server (sample copies, MariaDB)
// and a test client on the game server. A cross signup for an activity the war server has no
// queue for is shown at once and taken back by the war server's refusal; one for the war
// server's queue of the sample's task script (the evening hunt, task 2) joins, and its quit is
// answered with reason 0 through both centers' link gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"
#include "zor_crosspair.h"
#include "zor_serverrun.h"

namespace {

using e2e::CallsOf;

constexpr const char* kReady = "Server Start ready ...";

TEST(CrossSignupE2E, ACrossSignupJoinsAndQuits) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string parentUp = "Parent Connected%";
    const int parents = e2e::SystemLogRows(parentUp);
    ASSERT_GE(parents, 0) << "the log database cannot be queried";
    e2e::SServerRun war, game;
    // Slot 1: the link test counts the log lines of slot 0.
    e2e::SetCrossPair(war, game, 1);
    ASSERT_TRUE(war.Start());
    ASSERT_TRUE(war.WaitForText("stdout.txt", kReady)) << war.StartReport();
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForText("stdout.txt", kReady)) << game.StartReport();
    ASSERT_TRUE(e2e::WaitForRows(parentUp, parents + 1, e2e::kWaitMs));
    {
        e2e::SPlayers players(game.Port());
        bot::SBot& b = players.New(e2e::Unique("xs"));
        b.KeepMessages(true);
        ASSERT_TRUE(players.Enter(b, e2e::Unique("xsr"))) << b.Error();
        const auto sigups = [&] { return CallsOf(b, "Sigup"); };

        ASSERT_TRUE(players.Run(b, "signup remote 9") && players.Until([&] { return sigups().size() >= 2; }))
            << b.Error();
        EXPECT_EQ(sigups()[0].values, (std::vector<double>{9, 0}));
        EXPECT_EQ(sigups()[1].values, (std::vector<double>{0, 0})) << "no queue 9 on the war server";

        ASSERT_TRUE(players.Run(b, "signup remote 2") && players.Until([&] { return sigups().size() >= 3; }))
            << b.Error();
        EXPECT_EQ(sigups()[2].values, (std::vector<double>{2, 0}));
        // The war server's positive answer changes nothing the client sees; a quit sent before
        // it is refused as pending, so the quit is asked until it is answered.
        bool quit = false;
        for (int attempt = 0; attempt < 20 && !quit; ++attempt)
            quit = players.Run(b, "signup remote quit") &&
                   players.Until([&] { return sigups().size() >= 4; }, 500);
        ASSERT_TRUE(quit) << b.Error();
        EXPECT_EQ(sigups()[3].values, (std::vector<double>{0, 0}));
    }
    ASSERT_TRUE(game.SendLine("q"));
    EXPECT_EQ(game.WaitExit(e2e::kWaitMs), 0);
    ASSERT_TRUE(war.SendLine("q"));
    EXPECT_EQ(war.WaitExit(e2e::kWaitMs), 0);
}

}  // namespace
