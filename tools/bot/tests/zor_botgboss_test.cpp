// The test client's reading of the boss billboard "BossB", packed as the server packs it (the
// client call header and the script value packer): a board read whole and described, and a
// board cut short or of another call refused.
#include "tools/bot/zor_botgboss.h"

#include <gtest/gtest.h>

#include "player/zor_clientcall.h"
#include "tools/bot/tests/zor_botworldmsg.h"
#include "tools/bot/zor_botdescribe.h"

namespace {

bot::Bytes Board(const char* name, int places) {
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader(name, buf, kClientCallBuffer);
    SScriptValPacker p(buf + header, kClientCallBuffer - header);
    p.PushVal("bob");
    p.PushVal(places);
    p.PushVal(5000);
    for (int i = 0; i < places; ++i) {
        p.BeginPushTable();
        p.PushVal("Nm"), p.PushVal(i == 0 ? "bob" : "ann");
        p.PushVal("Prf"), p.PushVal(uint32_t(2 + i));
        p.PushVal("Dmg"), p.PushVal(300 - 100 * i);
        p.PushVal("Dir"), p.PushVal(i == 0 ? -1 : 1);
        p.EndPushTable();
    }
    p.PushVal(1);
    return bot::Bytes(buf, buf + header + p.GetPackedSize());
}

TEST(BotGBossTest, ABoardIsReadWholeAndDescribed) {
    bot::SBossBoard b;
    ASSERT_TRUE(bot::ReadBossBoard(bottest::World(Board("BossB", 2)), b));
    EXPECT_EQ(b.killer, "bob");
    EXPECT_EQ(b.lifeLimit, 5000);
    ASSERT_EQ(b.places.size(), 2u);
    EXPECT_EQ(b.places[1].name, "ann");
    EXPECT_EQ(b.places[1].profession, 3);
    EXPECT_EQ(b.places[1].damage, 200);
    EXPECT_EQ(b.places[0].trend, -1);
    EXPECT_EQ(b.ownRank, 1);
    EXPECT_EQ(bot::Describe(bottest::World(Board("BossB", 2))),
              "boss board of life 5000, killer bob, your rank 1; 1. bob (profession 2) 300 up; "
              "2. ann (profession 3) 200 down");
}

TEST(BotGBossTest, ABoardCutShortOrAnotherCallIsNotABoard) {
    bot::SBossBoard b;
    bot::Bytes cut = Board("BossB", 2);
    cut.resize(cut.size() - 6);
    EXPECT_FALSE(bot::ReadBossBoard(bottest::World(cut), b));
    EXPECT_FALSE(bot::ReadBossBoard(bottest::World(Board("BossC", 2)), b));
}

}  // namespace
