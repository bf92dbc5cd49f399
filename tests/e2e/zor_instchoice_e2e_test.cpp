// The instance choice window, played by the test client over loopback: a bot opens the sample's
// choice group 1, selects its slot 0 (instance map 2, limited to 3 entries a day), enters and
// arrives in a new copy's hall; the entry is counted in "InstLimit" and the count is still there
// after a new login.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

// Test-only gate functions in the server's copy of the sample: the choice window's requests and
// the caller's entry count of map 2 at level 0.
constexpr const char* kTestGate = R"(
function C2SGate.E2EInsOpen(player, group)
    player:GetInstanceChoicer():ReqOpen(group)
end

function C2SGate.E2EInsSel(player, slot)
    player:GetInstanceChoicer():ReqSelInstance(slot)
end

function C2SGate.E2EInsEnter(player)
    player:GetInstanceChoicer():ReqEnter()
end

function C2SGate.E2EInsTimes(player)
    SCallClient(player, "E2EInsTimes", player:GetInstanceChoicer():GetEnterTimes(2, 0))
end
)";

// The hall of map 2: its revive point 2, the choice slot's entry position.
constexpr int32_t kHallX = 8000, kHallY = 8000;

class InstChoiceE2E : public e2e::SBotTest {
protected:
    void SetUp() override {
        const std::string gate = run.Path("scripts/c2srpc.lua");
        zortest::WriteFile(gate, zortest::ReadFile(gate) + kTestGate);
    }
    // The entry count the server reports for the bot's role; -1 without an answer.
    static int32_t EnterTimes(e2e::SPlayers& players, bot::SBot& b) {
        const size_t before = CallsOf(b, "E2EInsTimes").size();
        if (!players.Run(b, "call E2EInsTimes")) return -1;
        players.Until([&] { return CallsOf(b, "E2EInsTimes").size() > before; }, 3000);
        const auto calls = CallsOf(b, "E2EInsTimes");
        if (calls.size() == before || calls.back().values.empty()) return -1;
        return int32_t(calls.back().values[0]);
    }
};

TEST_F(InstChoiceE2E, ABotEntersTheSampleInstanceFromTheWindowAndItsCountSurvivesANewLogin) {
    if (!e2e::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port());
    const std::string account = e2e::Unique("ia"), role = e2e::Unique("ir");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(players.Run(a, "login;create " + role + " 0 1") &&
                players.Until([&] { return a.SelfId() != 0; }, 5000))
        << a.Error();
    ASSERT_EQ(EnterTimes(players, a), 0);
    // A move to the world that hosts the channel map closes the window just after the entry:
    // the window is opened again until the selection is answered.
    bool selected = false;
    for (int tries = 0; tries < 5 && !selected; ++tries) {
        ASSERT_TRUE(players.Run(a, "call E2EInsOpen 1;wait 200;call E2EInsSel 0")) << a.Error();
        selected = players.Until([&] { return !CallsOf(a, "SelIns").empty(); }, 2000);
    }
    ASSERT_TRUE(selected);
    ASSERT_FALSE(CallsOf(a, "OpenInsCho").empty());
    EXPECT_EQ(CallsOf(a, "OpenInsCho").back().values, std::vector<double>{1});
    ASSERT_TRUE(players.Run(a, "call E2EInsEnter")) << a.Error();
    EXPECT_TRUE(players.Until([&] { return !CallsOf(a, "CloseInsCho").empty(); }, 3000))
        << "the window closed";
    bool arrived = false;
    for (int tries = 0; tries < 30 && !arrived; ++tries) {
        ASSERT_TRUE(players.Run(a, "wait 500;where")) << a.Error();
        arrived = a.PosX() == kHallX && a.PosY() == kHallY;
    }
    EXPECT_TRUE(arrived) << "at " << a.PosX() << "," << a.PosY();
    EXPECT_EQ(EnterTimes(players, a), 1);

    ASSERT_TRUE(players.Run(a, "quit;wait 3000")) << a.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return again->SelfId() != 0; }, 5000));
    EXPECT_EQ(EnterTimes(players, *again), 1) << "saved and loaded with the role";
    ASSERT_TRUE(players.Run(*again, "quit")) << again->Error();
}

}  // namespace
