// zorbot's fleet against the real server: a handful of bots, each on its own socket, log in,
// create their roles, enter the world, ping three times and wait with the keep-alive on; the
// report counts every one of them and zorbot ends with 0. A staged scene's fleet gives each bot
// its next steps from what the server told it: every bot echoes its own number, waits for the
// echo and then echoes its partner's.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/zor_testdb.h"
#include "tools/bot/zor_botfleet.h"
#include "zor_botplayers.h"
#include "zor_prompt.h"

namespace {

using FleetE2E = e2e::SBotTest;

TEST_F(FleetE2E, EveryBotOfTheFleetEntersPingsAndEnds) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string tag = e2e::Unique("fl");
    e2e::SPrompt fleet({"--account", tag + "a%d", "--password", "pw", "--version", "1.0", "--count", "6",
                        "--keepalive", "100", "--steps", "login;create " + tag + "r%d 0 0;ping;ping;ping;wait 500"},
                       run.Port());
    ASSERT_TRUE(fleet.Started());
    ASSERT_TRUE(fleet.WaitFor("bots 6 done 6 failed 0", e2e::kWaitMs)) << fleet.Output();
    EXPECT_NE(fleet.Output().find("logins 6 "), std::string::npos) << fleet.Output();
    EXPECT_NE(fleet.Output().find("entered the world 6"), std::string::npos) << fleet.Output();
    std::smatch pings;
    ASSERT_TRUE(std::regex_search(fleet.Output(), pings, std::regex(R"(\((\d+) pings\))"))) << fleet.Output();
    EXPECT_EQ(std::stoi(pings[1]), 6 * 3) << "every ping answered";
    EXPECT_EQ(fleet.Close(10000), 0);
}

TEST_F(FleetE2E, ABotsNextStepsFollowWhatTheServerToldIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    const std::string tag = e2e::Unique("fs");
    constexpr uint32_t kBots = 4, kFirst = 10;
    std::map<uint32_t, std::vector<double>> echoes;  // by bot number
    std::map<uint32_t, size_t> asked;                // the echoes a bot's steps have asked for
    bot::SFleetArgs args;
    args.port = uint32_t(run.Port());
    args.count = kBots;
    args.firstNumber = kFirst;
    args.major = 1;
    args.account = tag + "a%d";
    std::string error;
    ASSERT_TRUE(bot::ParseSteps("login;create " + tag + "r%d 0 0", args.steps, error)) << error;
    args.onMessage = [&](uint32_t n, const bot::SServerMsg& msg) {
        bot::SClientCall call;
        if (bot::ReadClientCall(msg, call) && call.name == "S2CEcho" && !call.values.empty())
            echoes[n].push_back(call.values[0]);
    };
    args.more = [&](uint32_t n, const bot::SBot&, std::vector<bot::SStep>& steps) {
        const std::vector<double>& got = echoes[n];
        const std::string next = got.empty()       ? "call Echo " + std::to_string(n)
                                 : got.size() == 1 ? "call Echo " + std::to_string(n ^ 1u)
                                                   : "";
        // The bot waits until the echo of its last step has come.
        if (next.empty() || asked[n] > got.size()) {
            if (!next.empty()) bot::ParseSteps("wait 20", steps, error);
            return;
        }
        asked[n] = got.size() + 1;
        bot::ParseSteps(next, steps, error);
    };
    bot::SFleet fleet;
    ASSERT_TRUE(fleet.Start(args));
    const bot::SFleetReport report = fleet.Run();
    EXPECT_EQ(report.done, kBots) << report.Text();
    for (uint32_t n = kFirst; n < kFirst + kBots; ++n)
        EXPECT_EQ(echoes[n], (std::vector<double>{double(n), double(n ^ 1u)})) << "bot " << n;
}

}  // namespace
