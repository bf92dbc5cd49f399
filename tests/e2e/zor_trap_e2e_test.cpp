// A player walks into the sample trap "keepdoor" of the channel map (a sphere of radius 300
// at (20000, 20000), behind the map's wall, leading to the hall of instance map 2): the
// center makes a new copy of the instance for him, he arrives in its hall and sees the
// monsters its spawner placed there.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

constexpr int32_t kStartX = 6000, kStartY = 6000;
// The wall stands at x 16384 from y 4096 up; the way round it runs below y 4096.
constexpr int32_t kBelowWallY = 3000;
constexpr int32_t kTrapX = 20000, kTrapY = 20000;
// The hall, revive point 2 of map 2; its first spawn row keeps 3 monsters around (8000, 9000).
constexpr int32_t kHallX = 8000, kHallY = 8000;
constexpr size_t kHallMonsters = 3;

class TrapE2E : public e2e::SBotTest {};

TEST_F(TrapE2E, ABotWalksIntoTheTrapAndArrivesInANewInstanceAmongItsMonsters) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ta"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("tr"))) << a.Error();
    int32_t x = kStartX, y = kStartY;
    ASSERT_TRUE(players.RunTo(a, x, y, kStartX, kBelowWallY)) << a.Error();
    ASSERT_TRUE(players.RunTo(a, x, y, kTrapX, kBelowWallY)) << a.Error();
    ASSERT_TRUE(players.RunTo(a, x, y, kTrapX, kTrapY - 400)) << a.Error();
    // The last step ends inside the trap.
    ASSERT_TRUE(players.Run(a, "run " + std::to_string(kTrapX) + " " + std::to_string(kTrapY))) << a.Error();
    // The center makes the copy and the world moves him there.
    EXPECT_TRUE(players.AskWhere(a, [&] { return a.PosX() == kHallX && a.PosY() == kHallY; }))
        << "at " << a.PosX() << "," << a.PosY();
    // Alone in a new copy: every actor in view is one of the hall's monsters.
    EXPECT_TRUE(players.Until([&] { return a.SeenCount() >= kHallMonsters; })) << a.SeenCount();
    EXPECT_TRUE(a.InWorld() && a.Connected());
    const std::string log = zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_EQ(log.find("ChgMap failed"), std::string::npos) << log;
}

}  // namespace
