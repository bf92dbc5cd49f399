// The global boss gathered by the center's signup queue of the sample's task script: players on
// the two worlds sign up for the boss's activity (task 20); once two wait, the queue's tick
// registers them with the boss and starts the fight, which sends each into an instance of the
// boss map (map 5) through the task script's PlyEnter on its world, and the queue opened afresh
// answers each signup with reason 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

using e2e::CallsOf;

constexpr uint32_t kBossTask = 20, kBossMap = 5;

// The caller's player id and world.
constexpr const char* kTestGate = R"(
function C2SGate.E2EWho(player)
    SCallClient(player, "E2EWho", player:GetID(), SGetCurWorldId())
end
)";

class GBossE2E : public e2e::SBotTest {
protected:
    void SetUp() override { TwoPlayersAChannel(kTestGate); }
};

TEST_F(GBossE2E, PlayersOfTheBossQueueOnTwoWorldsEnterTheBossMap) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run.Port());
    bot::SBot* a = players.Enter(e2e::Unique("ga"), e2e::Unique("gra"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(players.Enter(e2e::Unique("gf"), e2e::Unique("grf")), nullptr);  // fills world 1's channel
    bot::SBot* c = players.Enter(e2e::Unique("gc"), e2e::Unique("grc"));
    ASSERT_NE(c, nullptr);
    const auto wa = players.Ask(*a, "E2EWho"), wc = players.Ask(*c, "E2EWho");
    ASSERT_TRUE(wa && wc && wa->size() == 2 && wc->size() == 2);
    EXPECT_NE((*wa)[1], (*wc)[1]) << "one player on each world";

    a->KeepMessages(true);
    c->KeepMessages(true);
    ASSERT_TRUE(players.Run(*a, "signup " + std::to_string(kBossTask))) << a->Error();
    ASSERT_TRUE(players.Run(*c, "signup " + std::to_string(kBossTask))) << c->Error();
    ASSERT_TRUE(
        players.Until([&] { return a->MapTemplate() == kBossMap && c->MapTemplate() == kBossMap; }, 20000))
        << a->MapTemplate() << " " << c->MapTemplate();
    EXPECT_EQ(a->MapInstance(), c->MapInstance()) << "room for both in one instance";
    for (bot::SBot* b : {a, c}) {
        ASSERT_TRUE(players.Until([&] { return CallsOf(*b, "Sigup").size() >= 2; }, 10000));
        const auto sigup = CallsOf(*b, "Sigup");
        EXPECT_EQ(sigup[0].values, (std::vector<double>{kBossTask, 0}));
        EXPECT_EQ(sigup[1].values, (std::vector<double>{0, 2})) << "the queue of the started fight is gone";
    }
}

}  // namespace
