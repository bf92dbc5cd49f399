// A new role of the sample levels up by fighting, as a player does: it walks to the wolves east
// of Greenvale's gate and slashes one after another (they come back where they stood) until its
// experience pays for level 2, then asks to rise (the client gate's ReqLevelUp) and the server
// tells the client that the role reached level 2 (the level-up message, 'U').
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "actor/zor_actorproto.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "zor_botearn.h"
#include "zor_botplayers.h"

namespace {

// The experience level 1 needs (the sample's level table); a level-1 wolf gives a little over
// 10, so about nine kills, with room for kills whose last blow did not come.
constexpr uint64_t kLevelOneExp = 100;
constexpr int kKillsMax = 16;

using LevelUpE2E = e2e::SBotTest;

bool ReachedLevel(const bot::SBot& b, uint8_t level) {
    for (const bot::SServerMsg& m : b.Received()) {
        if (m.code != kNpcMsgLevelUp) continue;
        SByteReader in(m.body.data(), m.body.size());
        if (in.At<uint32_t>(1) == b.SelfId() && in.At<uint8_t>(5) == level && in.Ok()) return true;
    }
    return false;
}

TEST_F(LevelUpE2E, ANewRoleReachesLevelTwoByKillingWolves) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    ASSERT_TRUE(Start());
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("lva"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("lvr"))) << a.Error();
    EXPECT_EQ(a.Status().level, 1u) << "a new role begins at level 1";
    ASSERT_TRUE(players.GoTo(a, 9800, 6900)) << a.Error();
    int kills = 0;
    for (int tries = 0; tries < kKillsMax && a.Status().exp < kLevelOneExp; ++tries) {
        uint32_t wolf = 0;
        ASSERT_TRUE(players.Until([&] { return (wolf = e2e::LiveWolf(a)) != 0; }))
            << "a wolf stands near (10000, 7000), or comes back there";
        if (e2e::KillWolf(players, a, wolf)) ++kills;
    }
    ASSERT_GE(a.Status().exp, kLevelOneExp) << kills << " kills";
    EXPECT_GE(kills, 2) << "one wolf is not enough";
    EXPECT_FALSE(ReachedLevel(a, 2)) << "the role rises when it asks";
    ASSERT_TRUE(players.Run(a, "call ReqLevelUp")) << a.Error();
    EXPECT_TRUE(players.Until([&] { return ReachedLevel(a, 2); }))
        << "the server tells the client of level 2 after " << kills << " kills";
    EXPECT_EQ(a.Status().level, 2u);
    EXPECT_TRUE(players.Until([&] { return a.Status().exp < kLevelOneExp; }))
        << "the level took its experience; " << a.Status().exp << " left";
}

}  // namespace
