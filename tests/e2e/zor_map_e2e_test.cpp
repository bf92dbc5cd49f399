// Players on the sample's channel map, played by the test client over loopback: a new role
// enters at its start revive point and stays in the world, runs and reads its own position
// back, goes to far points, two players see each other until one walks two zones away, a run
// into the map's wall stops at it, a run up the ramp ends on the terrace's top, and the first
// login opens channel 1 and tells the player its channels.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "tests/support/zor_samplenav.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace {

// The start point of new roles in the sample: point 1 of map 1's revive table.
constexpr int32_t kStartX = 6000, kStartY = 6000;
// The wall of the sample's navigation for map 1 (65536 units square) stands at x 16384 to
// 16512 from y 4096 to y 32768.
constexpr int32_t kWallX = 16384;
// The bound of a wait on what the server shows: generous, as the suite runs many servers at once
// on a shared machine.

class MapE2E : public e2e::SBotTest {};

TEST_F(MapE2E, NewRolesStayOnTheirStartPointMoveAndSeeEachOther) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ma"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("ra"))) << a.Error();
    ASSERT_TRUE(players.Run(a, "where")) << a.Error();
    EXPECT_EQ(a.PosX(), kStartX);
    EXPECT_EQ(a.PosY(), kStartY);

    bot::SBot& b = players.New(e2e::Unique("mb"));
    ASSERT_TRUE(players.Enter(b, e2e::Unique("rb"))) << b.Error();
    // b lands on the world with fewer players and moves to the one hosting the channel map.
    EXPECT_TRUE(players.Until([&] { return a.Sees(b.SelfId()) && b.Sees(a.SelfId()); }));

    // Still there seconds later; a run moves the body towards the target.
    ASSERT_TRUE(players.Run(a, "wait 3000;run 6300 6000")) << a.Error();
    const auto moved = [&] { return a.PosX() > kStartX; };
    EXPECT_TRUE(players.AskWhere(a, moved)) << a.Error();
    EXPECT_LE(a.PosX(), 6300);
    EXPECT_EQ(a.PosY(), kStartY);
    EXPECT_TRUE(a.InWorld() && a.Connected());
    EXPECT_TRUE(b.InWorld() && b.Connected());
    EXPECT_TRUE(b.Sees(a.SelfId()));
    const std::string log = zortest::ReadFile(run.Path("svrrunnig.log"));
    EXPECT_EQ(log.find("Trans attach failed"), std::string::npos) << log;
}

TEST_F(MapE2E, APlayerTwoZonesAwayLeavesTheOthersViewAndComesBack) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("za"));
    bot::SBot& b = players.New(e2e::Unique("zb"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("ya"))) << a.Error();
    ASSERT_TRUE(players.Enter(b, e2e::Unique("yb"))) << b.Error();
    ASSERT_TRUE(players.Until([&] { return b.Sees(a.SelfId()); }));
    // Zones are 4096 units wide: from zone 1 to zone 3 the body leaves the nine zones around
    // b's, and it is back in them once it returns to zone 2.
    const auto runTo = [&](int32_t x) {
        const int32_t stepX = x > a.PosX() ? 200 : -200;
        for (int32_t at = a.PosX() + stepX; (stepX > 0 ? at < x : at > x); at += stepX)
            if (!players.Run(a, "run " + std::to_string(at) + " 6000;wait 20")) return false;
        if (!players.Run(a, "run " + std::to_string(x) + " 6000")) return false;
        // The body arrives in its own time: its position is asked until it is there.
        return players.AskWhere(a, [&] { return a.PosX() == x; }) || !a.Failed();
    };
    ASSERT_TRUE(runTo(13000)) << a.Error();
    EXPECT_EQ(a.PosX(), 13000);
    EXPECT_TRUE(players.Until([&] { return !b.Sees(a.SelfId()); }));
    ASSERT_TRUE(runTo(9000)) << a.Error();
    EXPECT_EQ(a.PosX(), 9000);
    EXPECT_TRUE(players.Until([&] { return b.Sees(a.SelfId()); }));
}

// A goto at once after entering, while the body still lands and takes no run, and another far
// across the map north of the wall: the body stands at each point, in the world.
TEST_F(MapE2E, AGotoReachesFarPointsEvenRightAfterEntering) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ga"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("gr"))) << a.Error();
    ASSERT_TRUE(players.Run(a, "goto 6000 40000")) << a.Error();
    EXPECT_NEAR(a.PosX(), 6000, 64);
    EXPECT_NEAR(a.PosY(), 40000, 64);
    ASSERT_TRUE(players.Run(a, "goto 50000 60000;where")) << a.Error();
    EXPECT_NEAR(a.PosX(), 50000, 64);
    EXPECT_NEAR(a.PosY(), 60000, 64);
    EXPECT_TRUE(a.InWorld() && a.Connected());
}

TEST_F(MapE2E, ARunIntoTheWallStopsAtIt) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("wa"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("wr"))) << a.Error();
    // Step by step towards a point behind the wall, as a client runs.
    for (int32_t at = kStartX + 200; at <= kWallX + 1000; at += 200)
        ASSERT_TRUE(players.Run(a, "run " + std::to_string(at) + " 6000;wait 20")) << a.Error();
    // The body has stopped once two answers in a row give one place.
    int32_t last = a.PosX() - 1;
    EXPECT_TRUE(players.AskWhere(a, [&] { return std::exchange(last, a.PosX()) == a.PosX(); })) << a.Error();
    EXPECT_GT(a.PosX(), kWallX - 1000);
    EXPECT_LT(a.PosX(), kWallX);
    EXPECT_TRUE(a.InWorld() && a.Connected());
}

TEST_F(MapE2E, ARunUpTheRampEndsOnTheTerrace) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ta"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("tr"))) << a.Error();
    // Once the body sets off (a body new on its map does not run until the world has set it
    // ready), west to below the ramp's foot, then north up the ramp onto
    // the terrace, step by step; the body stands as high over the terrace as over the floor.
    const int32_t x = (kGreenvaleRamp.x0 + kGreenvaleRamp.x1) / 2;
    ASSERT_TRUE(players.SetOff(a, x, 6000)) << a.Error();
    const int32_t footY = kGreenvaleRamp.y0 - 500, topY = (kGreenvaleTerrace.y0 + kGreenvaleTerrace.y1) / 2;
    for (int32_t at = kStartX - 200; at >= x; at -= 200)
        ASSERT_TRUE(players.Run(a, "run " + std::to_string(at) + " 6000;wait 20")) << a.Error();
    ASSERT_TRUE(players.Run(a, "run " + std::to_string(x) + " " + std::to_string(footY))) << a.Error();
    ASSERT_TRUE(players.AskWhere(a, [&] { return a.PosX() == x && a.PosY() == footY; }))
        << a.Error() << " at " << a.PosX() << " " << a.PosY();
    const int32_t floorZ = a.PosZ();
    EXPECT_LT(floorZ, kNavSampleBrick) << "on the floor";
    for (int32_t at = footY + 200; at <= topY; at += 200)
        ASSERT_TRUE(players.Run(a, "run " + std::to_string(x) + " " + std::to_string(at) + ";wait 20"))
            << a.Error();
    ASSERT_TRUE(players.Run(a, "run " + std::to_string(x) + " " + std::to_string(topY))) << a.Error();
    ASSERT_TRUE(players.AskWhere(a, [&] { return a.PosY() == topY; })) << a.Error() << " at " << a.PosY();
    EXPECT_EQ(a.PosX(), x);
    EXPECT_EQ(a.PosZ(), floorZ + kGreenvaleTerraceHeight) << "the terrace's height";
}

TEST_F(MapE2E, TheFirstLoginOpensChannelOneAndIsToldItsChannels) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("ca"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("cr"))) << a.Error();
    // "SChnlSync": the player's channel, then every channel of the template.
    char buf[256];
    const int32_t header = SS2CRPCPackHeader("SChnlSync", buf, sizeof buf);
    ASSERT_GT(header, 0);
    SScriptValPacker packer(buf + header, int(sizeof buf) - header);
    ASSERT_TRUE(packer.PushVal(1u) && packer.PushVal(1u));
    const std::string told(buf, size_t(header + packer.GetPackedSize()));
    EXPECT_TRUE(players.Until([&] {
        for (const auto& msg : a.Received()) {
            if (std::string(msg.body.begin(), msg.body.end()).find(told) != std::string::npos) return true;
        }
        return false;
    }));
}

}  // namespace
