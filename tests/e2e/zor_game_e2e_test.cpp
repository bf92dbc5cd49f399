// A player walks into the sample trap "trialdoor" of the channel map (radius 300 at (3000, 3000))
// and arrives in a new copy of the game instance Trial Hall (template 4), whose script begins
// the game at once: he sees rank 1 at 50 %. Reaching the goal trap at the hall's far end (radius
// 300 at (6000, 600)) ends the game: the result pays the experience worked out below and opens
// the gift round, where he draws a gift and accepts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botgame.h"
#include "zor_botplayers.h"

namespace {

constexpr int32_t kStartX = 6000, kStartY = 6000;
constexpr int32_t kDoorX = 3000, kDoorY = 3000;
constexpr int32_t kHallX = 2000, kHallY = 2000;  // revive point 1 of template 4
// The hall's wall stands at x 4096 from y 1024 up; the way to the goal runs below it.
constexpr int32_t kBelowWallY = 600;
constexpr int32_t kGoalX = 6000;
// A new role of level 1 in a game recommended for level 10 (player_instance_lv_n 10): q = (10 x 9
// + 100 x 11) / 11 = 108; rank 1's bonus 20 % over the base 1000 gives 120 x 1000 x 108 / 10000.
constexpr uint32_t kExp = 1296;

// Run steps of at most 200 units on each axis, as a client sends them, from one point to another.
std::string RunSteps(int32_t x, int32_t y, int32_t toX, int32_t toY) {
    const auto step = [](int32_t at, int32_t to) {
        return at < to ? std::min(at + 200, to) : std::max(at - 200, to);
    };
    std::string steps;
    while (x != toX || y != toY) {
        x = step(x, toX);
        y = step(y, toY);
        steps += "run " + std::to_string(x) + " " + std::to_string(y) + ";wait 20;";
    }
    return steps;
}

class GameE2E : public e2e::SBotTest {};

// Runs the bot from one point to another in client-sized steps once its body has set off: a body
// that has just come onto a map does not run until the world has set it ready.
bool Walk(e2e::SPlayers& players, bot::SBot& b, int32_t x, int32_t y, int32_t toX, int32_t toY) {
    return players.SetOff(b, toX, toY) && players.Run(b, RunSteps(x, y, toX, toY));
}

TEST_F(GameE2E, ABotPlaysTheSampleGameToItsResultAndAcceptsADrawnGift) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ga"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("gm"))) << a.Error();
    ASSERT_TRUE(Walk(players, a, kStartX, kStartY, kDoorX, kDoorY)) << a.Error();
    ASSERT_TRUE(players.AskWhere(a, [&] { return a.PosX() == kHallX && a.PosY() == kHallY; }))
        << "at " << a.PosX() << "," << a.PosY() << "\n"
        << zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_TRUE(players.Until([&] { return bot::ReadGame(a.Received()).rank == 1; }));
    EXPECT_EQ(bot::ReadGame(a.Received()).percent, 50);

    ASSERT_TRUE(Walk(players, a, kHallX, kHallY, kHallX, kBelowWallY) &&
                players.Run(a, RunSteps(kHallX, kBelowWallY, kGoalX, kBelowWallY)))
        << a.Error();
    ASSERT_TRUE(players.Until([&] { return bot::ReadGame(a.Received()).giftRounds == 1; }));
    bot::SBotGame game = bot::ReadGame(a.Received());
    ASSERT_TRUE(game.hasResult);
    EXPECT_EQ(game.exp, kExp);
    EXPECT_EQ(game.baseExp, 1000u);
    EXPECT_EQ(game.resultRank, 1);

    ASSERT_TRUE(players.Run(a, "call ReqInsGift")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return bot::ReadGame(a.Received()).giftOffered; }));
    ASSERT_TRUE(players.Run(a, "call AcptInsGift 1")) << a.Error();
    ASSERT_TRUE(players.Until([&] { return bot::ReadGame(a.Received()).giftEnded; }));
    game = bot::ReadGame(a.Received());
    EXPECT_TRUE(game.giftAnswered);
    EXPECT_EQ(game.giftRole, game.resultRole);
    EXPECT_TRUE(a.InWorld() && a.Connected());
    const std::string log = zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_EQ(log.find("ChgMap failed"), std::string::npos) << log;
}

}  // namespace
