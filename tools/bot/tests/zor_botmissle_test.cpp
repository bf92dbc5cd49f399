// The test client's missile side: the reading of what the server's own writers produce (full
// and basic state), of the removal, and of cut or foreign messages.
#include "tools/bot/zor_botmissle.h"

#include <gtest/gtest.h>

#include "skill/zor_missle.h"
#include "tools/bot/tests/zor_botworldmsg.h"

namespace {

using bottest::World;

// Lets SMissle pack its own state and checks that ReadMissle gets the same fields back, negative
// ones included. The second test uses hand-made bytes: one good removal, then cut, overlong,
// foreign and empty bodies that must be refused.
TEST(BotMissle, ReadsTheServersFullAndBasicState) {
    SMissle m;
    m.SetPos({100, -200, 300});
    m.SetDir({65536, 0, -5});
    m.SetSkill(77, 1);
    uint8_t buf[64];
    const int32_t all = m.PackSyncAll(buf, sizeof buf);
    bot::SMissleMsg got;
    // The packer returns the length it wrote, and just those bytes of buf form the message.
    ASSERT_TRUE(bot::ReadMissle(World(bot::Bytes(buf, buf + all)), got));
    EXPECT_EQ(got.kind, bot::kMsgMissleAll);
    EXPECT_EQ(got.skillId, 77);
    EXPECT_EQ(got.pos[1], -200);
    EXPECT_EQ(got.dir[2], -5);
    const int32_t basic = m.PackBasic(buf, sizeof buf);
    ASSERT_TRUE(bot::ReadMissle(World(bot::Bytes(buf, buf + basic)), got));
    EXPECT_EQ(got.kind, bot::kMsgMissleBasic);
    EXPECT_EQ(got.pos[2], 300);
    EXPECT_EQ(got.speedBoundsValid, 1);
    // The return value is a length, so 0 tells the caller there is no message to send.
    EXPECT_EQ(m.PackSyncAll(buf, 46), 0) << "no room";
}

TEST(BotMissle, ReadsTheRemovalAndRefusesOtherShapes) {
    bot::SMissleMsg got;
    // The id is little-endian: 4, 3, 2, 1 reads as 0x01020304. The byte behind it is the kind of
    // removal.
    ASSERT_TRUE(bot::ReadMissle(World({'_', 4, 3, 2, 1, 0}), got));
    EXPECT_EQ(got.missleId, 0x01020304u);
    EXPECT_EQ(got.rmvKind, 0);
    struct Case {
        bot::Bytes body;
        const char* why;
    };
    const Case cases[] = {
        {{'_', 4, 3, 2, 1}, "cut removal"},
        {{'_', 4, 3, 2, 1, 2, 9}, "removal too long"},
        {bot::Bytes(46, '\\'), "cut full state"},
        {bot::Bytes(22, 'a'), "another message"},
        {{}, "empty"},
    };
    for (const Case& c : cases) EXPECT_FALSE(bot::ReadMissle(World(c.body), got)) << c.why;
}

}  // namespace
