// The test client's reading of a cast at a target ('2') and of a death ('('), from bytes laid
// out as the server sends them and from the server's own death writer; other lengths are
// refused.
#include "tools/bot/zor_botcast.h"

#include <gtest/gtest.h>

#include <cstring>

#include "map/zor_map.h"
#include "npc/zor_npcaction.h"
#include "tools/bot/tests/zor_botworldmsg.h"

namespace {

using bottest::World;

// A cast of 28 bytes: the type at 0, the actor at 1, the enhance byte at 5, then p2, target, p4
// and z at 6, 10, 14 and 18. PakCoordEx packs x, y and the skill from 22 on. The numbers lie at
// unaligned offsets, hence memcpy.
bot::Bytes CastAt() {
    bot::Bytes b(28, 0);
    b[0] = bot::kMsgCastAt;
    const uint32_t actor = 7001, target = 9002;
    const int32_t p2 = -1, p4 = 0x12340005, z = -40;
    std::memcpy(&b[1], &actor, 4);
    b[5] = 3;
    std::memcpy(&b[6], &p2, 4);
    std::memcpy(&b[10], &target, 4);
    std::memcpy(&b[14], &p4, 4);
    std::memcpy(&b[18], &z, 4);
    SMap::PakCoordEx(1200, 900, 1, &b[22]);
    return b;
}

// Each field has its own value, so a reader that swaps two offsets fails; the negative p2 and z
// also check that the sign survives.
TEST(BotCast, ReadsACastAtATarget) {
    bot::SCastAtMsg got;
    ASSERT_TRUE(bot::ReadCastAt(World(CastAt()), got));
    EXPECT_EQ(got.actorId, 7001u);
    EXPECT_EQ(got.enhance, 3);
    EXPECT_EQ(got.p2, -1);
    EXPECT_EQ(got.target, 9002);
    EXPECT_EQ(got.p4, 0x12340005);
    EXPECT_EQ(got.z, -40);
    EXPECT_EQ(got.x, 1200);
    EXPECT_EQ(got.y, 900);
    EXPECT_EQ(got.skill, 1);
}

TEST(BotCast, ReadsTheServersDeath) {
    SNpcAction::SDoing d;
    d.p[0] = -30;
    d.p[1] = 40;
    d.p[2] = 250;
    // The last parameter packs two values that come back apart: 20 from bit 16 up is read as the
    // gravity, 2 from bit 24 up as the death kind in the low four bits of flags.
    d.p[3] = 20 << 16 | 2 << 24;
    uint8_t buf[64];
    const uint32_t n = SNpcAction::PackDeath(buf, 4001, 7001, {100, -200, 30}, d, 32768, 1);
    ASSERT_EQ(n, 32u);
    bot::SDeathMsg got;
    ASSERT_TRUE(bot::ReadDeath(World(bot::Bytes(buf, buf + n)), got));
    EXPECT_EQ(got.actorId, 4001u);
    EXPECT_EQ(got.killerId, 7001u);
    EXPECT_EQ(got.pos[1], -200);
    EXPECT_EQ(got.fall[0], -30);
    EXPECT_EQ(got.fall[2], 250);
    EXPECT_EQ(got.gravity, 20);
    EXPECT_EQ(got.facing, 32768);
    EXPECT_EQ(got.flags & 15, 2) << "the death kind";
    EXPECT_NE(got.flags & 16, 0) << "the killer changed";
}

// Each case differs from a readable message in one respect where it can: a cast one byte short, a
// whole cast given to the death reader, and a death of 31 bytes where the writer makes 32.
TEST(BotCast, RefusesOtherShapes) {
    bot::SCastAtMsg cast;
    bot::SDeathMsg death;
    bot::Bytes cut = CastAt();
    cut.pop_back();
    EXPECT_FALSE(bot::ReadCastAt(World(cut), cast));
    EXPECT_FALSE(bot::ReadDeath(World(CastAt()), death)) << "another message";
    bot::Bytes death31(31, 0);
    death31[0] = bot::kMsgDeath;
    EXPECT_FALSE(bot::ReadDeath(World(death31), death));
    bot::SServerMsg notWorld = World(CastAt());
    // The bytes are a whole cast here, so only the kind can cause the refusal.
    notWorld.kind = bot::SMsgKind::kBad;
    EXPECT_FALSE(bot::ReadCastAt(notWorld, cast));
}

}  // namespace
