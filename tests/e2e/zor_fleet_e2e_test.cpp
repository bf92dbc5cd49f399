// zorbot's fleet against the real server: a handful of bots, each on its own socket, log in,
// create their roles, enter the world, ping three times and wait with the keep-alive on; the
// report counts every one of them and zorbot ends with 0.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/zor_testdb.h"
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
    ASSERT_TRUE(fleet.WaitFor("bots 6 done 6 failed 0", 60000)) << fleet.Output();
    EXPECT_NE(fleet.Output().find("logins 6 "), std::string::npos) << fleet.Output();
    EXPECT_NE(fleet.Output().find("entered the world 6"), std::string::npos) << fleet.Output();
    std::smatch pings;
    ASSERT_TRUE(std::regex_search(fleet.Output(), pings, std::regex(R"(\((\d+) pings\))"))) << fleet.Output();
    EXPECT_EQ(std::stoi(pings[1]), 6 * 3) << "every ping answered";
    EXPECT_EQ(fleet.Close(10000), 0);
}

}  // namespace
