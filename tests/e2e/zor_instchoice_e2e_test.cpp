// The instance choice window, played by the test client over loopback: a bot opens the sample's
// choice group 1, selects its slot 0 (instance map 2, limited to 3 entries a day), enters and
// arrives in a new copy's hall; the entry is counted in "InstLimit" and the count is still there
// after a new login. On the way in and out the client is told to forget the map it leaves (13)
// before it is told the map it comes to (11), and moves again once it confirmed the new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

function C2SGate.E2EInsLeave(player)
    player:ReqLeave()
end
)";

constexpr uint32_t kChannelMap = 1, kKeep = 2;

// The hall of map 2: its revive point 2, the choice slot's entry position.
constexpr int32_t kHallX = 8000, kHallY = 8000;

class InstChoiceE2E : public e2e::SBotTest {
protected:
    void SetUp() override { ASSERT_TRUE(run.AddGate(kTestGate)); }
    // The entry count the server reports for the bot's role; -1 without an answer.
    static int32_t EnterTimes(e2e::SPlayers& players, bot::SBot& b) {
        const auto v = players.Ask(b, "E2EInsTimes");
        return v && !v->empty() ? int32_t((*v)[0]) : -1;
    }
    // A new role of a new account in the world, on the channel map, after its first daily
    // refresh (which clears the entry counts).
    static bool Enter(e2e::SPlayers& players, bot::SBot& b, const std::string& role) {
        return players.Enter(b, role) && players.Until([&] {
            return b.MapTemplate() == kChannelMap && !CallsOf(b, "RefEveryDay").empty();
        });
    }
    // Opens the window, selects slot 0 and enters; fails the test unless the bot comes to stand in
    // the copy's hall.
    static void EnterHall(e2e::SPlayers& players, bot::SBot& b) {
        // A move to the world that hosts the channel map closes the window just after the entry:
        // the window is opened again until the selection is answered.
        bool selected = false;
        for (int tries = 0; tries < 5 && !selected; ++tries) {
            const size_t opened = CallsOf(b, "OpenInsCho").size();
            ASSERT_TRUE(players.Run(b, "call E2EInsOpen 1")) << b.Error();
            players.Until([&] { return CallsOf(b, "OpenInsCho").size() > opened; }, 2000);
            ASSERT_TRUE(players.Run(b, "call E2EInsSel 0")) << b.Error();
            selected = players.Until([&] { return !CallsOf(b, "SelIns").empty(); }, 2000);
        }
        ASSERT_TRUE(selected);
        ASSERT_FALSE(CallsOf(b, "OpenInsCho").empty());
        EXPECT_EQ(CallsOf(b, "OpenInsCho").back().values, std::vector<double>{1});
        ASSERT_TRUE(players.Run(b, "call E2EInsEnter")) << b.Error();
        EXPECT_TRUE(players.Until([&] { return !CallsOf(b, "CloseInsCho").empty(); })) << "the window closed";
        ASSERT_TRUE(players.AskWhere(b, [&] { return b.PosX() == kHallX && b.PosY() == kHallY; }))
            << "at " << b.PosX() << "," << b.PosY();
    }
    // The last n map messages of the bot's trail (see SBot::MapTrail).
    static std::vector<uint32_t> LastMaps(const bot::SBot& b, size_t n) {
        const std::vector<uint32_t>& trail = b.MapTrail();
        return {trail.end() - std::ptrdiff_t(std::min(n, trail.size())), trail.end()};
    }
};

TEST_F(InstChoiceE2E, ABotEntersTheSampleInstanceFromTheWindowAndItsCountSurvivesANewLogin) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    const std::string account = e2e::Unique("ia"), role = e2e::Unique("ir");
    bot::SBot& a = players.New(account);
    ASSERT_TRUE(Enter(players, a, role)) << a.Error();
    ASSERT_EQ(EnterTimes(players, a), 0);
    EnterHall(players, a);
    if (HasFatalFailure()) return;
    EXPECT_EQ(EnterTimes(players, a), 1);

    ASSERT_TRUE(players.Quit(a)) << a.Error();
    bot::SBot* again = players.Reenter(account, role);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(players.Until([&] { return again->SelfId() != 0; }));
    EXPECT_EQ(EnterTimes(players, *again), 1) << "saved and loaded with the role";
    ASSERT_TRUE(players.Quit(*again)) << again->Error();
}

TEST_F(InstChoiceE2E, TheClientForgetsEachMapBeforeItIsToldTheNextOnTheWayInAndOut) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ma"));
    ASSERT_TRUE(Enter(players, a, e2e::Unique("mr"))) << a.Error();
    EXPECT_EQ(a.MapTrail().front(), kChannelMap) << "the first message of the world names the map";

    EnterHall(players, a);
    if (HasFatalFailure()) return;
    EXPECT_EQ(LastMaps(a, 3), (std::vector<uint32_t>{kChannelMap, 0, kKeep}));
    EXPECT_EQ(a.MapTemplate(), kKeep);
    EXPECT_NE(a.MapInstance(), 0u) << "the copy's instance id";
    // Confirmed, the body runs in the hall once its arrival lock has passed.
    bool ran = false;
    for (int tries = 0; tries < 20 && !ran; ++tries) {
        ASSERT_TRUE(players.Run(a, "run 8300 8000;wait 300;where")) << a.Error();
        ran = a.PosX() > kHallX;
    }
    EXPECT_TRUE(ran) << "at " << a.PosX() << "," << a.PosY();

    // Leaving the copy: the keep is forgotten, then the channel map is told again.
    ASSERT_TRUE(players.Run(a, "call E2EInsLeave")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return a.MapTemplate() == kChannelMap; }));
    EXPECT_EQ(LastMaps(a, 3), (std::vector<uint32_t>{kKeep, 0, kChannelMap}));
    EXPECT_TRUE(a.InWorld() && a.Connected());
    ASSERT_TRUE(players.Quit(a)) << a.Error();
}

}  // namespace
