// Function switches, played by the test client over loopback: a player entering the world gets
// "FuncSwitch" with the switches the sample's table tells the client of, keyed by their number - 1,
// among them those the sample's center script turned on at the start (8 instance sweeps, 14
// forced task completion). A center script that switches 14 off and tells the worlds
// ("GM:FuncSwitchEnable") reaches the player as "NtyFuncEnable"(14, 0).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

// Test-only gate functions in the server's copy of the sample: ask the center to switch one off,
// and the state of a switch.
constexpr const char* kTestGate = R"(
function C2SGate.E2EFuncOff(player, n)
    SCallCenterCB("E2EFuncOff", tostring(n))
end

function C2SGate.E2EFuncState(player, n)
    SCallClient(player, "E2EFuncState", SIsEnableGlobalFuncSwitch(n))
end
)";

// The center's side: clears the switch's bit in its shared slot (global task value v is slot
// 10 + v; written directly, so the change is not saved for the servers of later tests) and tells
// every world.
constexpr const char* kTestCenter = R"(
function SWCallBack(world, name, arg)
    if name ~= "E2EFuncOff" then
        return
    end
    local n = tonumber(arg)
    local slot = 63 + math.floor((n - 1) / 32)
    local bit = 2 ^ ((n - 1) % 32)
    local value = SGetCenterComShrData(slot) % 4294967296
    if math.floor(value / bit) % 2 == 1 then
        SChgCenterComShrData(slot, value - bit)
    end
    SCallWorld(4294967294, "GM:FuncSwitchEnable", n, 0)
end
)";

class FuncSwitchE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(run.AddGate(kTestGate));
        const std::string center = run.Path("scripts/utility/center.lua");
        zortest::WriteFile(center, zortest::ReadFile(center) + kTestCenter);
    }
    static double Value(const bot::SClientCall& call, double key) {
        for (const auto& [k, v] : call.table)
            if (k == key) return v;
        return -1;
    }
};

TEST_F(FuncSwitchE2E, EnteringListsTheSwitchesAndACenterChangeReachesThePlayer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& b = players.New(e2e::Unique("fa"));
    ASSERT_TRUE(players.Run(b, "login;create " + e2e::Unique("fr") + " 0 1") && players.Until([&] {
        return !CallsOf(b, "FuncSwitch").empty();
    })) << b.Error();
    const bot::SClientCall entered = CallsOf(b, "FuncSwitch")[0];
    EXPECT_TRUE(entered.values.empty());
    EXPECT_EQ(Value(entered, 7), 1) << "switch 8, on from the start";
    EXPECT_EQ(Value(entered, 13), 1) << "switch 14";
    EXPECT_EQ(Value(entered, 37), 1) << "switch 38";
    EXPECT_EQ(Value(entered, 5), 0) << "switch 6, off";
    EXPECT_EQ(Value(entered, 1), -1) << "switch 2's row does not tell the client";
    EXPECT_EQ(entered.table.size(), 12u);

    ASSERT_TRUE(players.Run(b, "call E2EFuncOff 14")) << b.Error();
    ASSERT_TRUE(players.Until([&] { return !CallsOf(b, "NtyFuncEnable").empty(); }))
        << "the center's change reached the world";
    EXPECT_EQ(CallsOf(b, "NtyFuncEnable")[0].values, (std::vector<double>{14, 0}));
    ASSERT_TRUE(players.Run(b, "call E2EFuncState 14") &&
                players.Until([&] { return !CallsOf(b, "E2EFuncState").empty(); }));
    EXPECT_EQ(CallsOf(b, "E2EFuncState")[0].values, std::vector<double>{0});
    ASSERT_TRUE(players.Quit(b)) << b.Error();
}

}  // namespace
