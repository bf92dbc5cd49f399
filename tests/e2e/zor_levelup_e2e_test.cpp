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
#include "tools/bot/zor_botcast.h"
#include "zor_botplayers.h"

namespace {

constexpr int32_t kWolfTemplate = 11;
// The experience level 1 needs (the sample's level table); a level-1 wolf gives a little over
// 10, so about nine kills, with room for kills whose last blow did not come.
constexpr uint64_t kLevelOneExp = 100;
constexpr int kKillsMax = 16;

using LevelUpE2E = e2e::SBotTest;

// A wolf the bot sees alive; 0 when none.
uint32_t LiveWolf(const bot::SBot& b) {
    for (const auto& [id, actor] : b.Actors())
        if (actor.templateId == kWolfTemplate && !actor.dead && b.Sees(id)) return id;
    return 0;
}

bool KilledBy(const bot::SBot& b, uint32_t victim) {
    return e2e::Got<bot::SDeathMsg>(b, bot::ReadDeath, [&](const bot::SDeathMsg& d) {
        return d.actorId == victim && d.killerId == b.SelfId();
    });
}

bool ReachedLevel(const bot::SBot& b, uint8_t level) {
    for (const bot::SServerMsg& m : b.Received()) {
        if (m.code != kNpcMsgLevelUp) continue;
        SByteReader in(m.body.data(), m.body.size());
        if (in.At<uint32_t>(1) == b.SelfId() && in.At<uint8_t>(5) == level && in.Ok()) return true;
    }
    return false;
}

// Slashes the wolf until it dies, asking where it stands and running beside it first.
bool Kill(e2e::SPlayers& players, bot::SBot& b, uint32_t wolf) {
    const std::string id = std::to_string(wolf);
    for (int i = 0; i < 12 && !KilledBy(b, wolf); ++i) {
        if (!players.Run(b, "where " + id)) return false;
        const bot::SBot::SActor& at = b.Actors().at(wolf);
        if (!players.Run(b, "run " + std::to_string(at.x - 80) + " " + std::to_string(at.y) +
                                ";wait 1000;skill 1 1 -1 " + id))
            return false;
        players.Until([&] { return KilledBy(b, wolf); }, 3000);
    }
    return KilledBy(b, wolf);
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
        ASSERT_TRUE(players.Until([&] { return (wolf = LiveWolf(a)) != 0; }))
            << "a wolf stands near (10000, 7000), or comes back there";
        if (Kill(players, a, wolf)) ++kills;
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
