// The test client's movement requests and the reading of the movement messages: every kind
// with its fields, and messages too short for their kind or of other kinds refused.
#include "tools/bot/zor_botmove.h"

#include <gtest/gtest.h>

#include <string>

#include "npc/zor_npcaction.h"

namespace {

using bot::Bytes;

// Checks the movement packets the client sends byte by byte, then wraps server messages with World
// and reads them back with ReadMoveMsg. Some of those messages come from SNpcAction's packers; the
// runs and the jump are put together by hand. World takes the message code from the first byte, so
// it must be given at least one.
bot::SServerMsg World(const uint8_t* data, uint32_t len) {
    bot::SServerMsg m;
    m.kind = bot::SMsgKind::kWorld;
    m.code = data[0];
    m.body.assign(data, data + len);
    return m;
}

TEST(BotMove, RequestsHaveTheirFamilyAndLength) {
    const Bytes jump = bot::JumpPacket(0x1234, 0x4000, 100, 200, 300, 1, 7);
    ASSERT_EQ(jump.size(), 19u);
    EXPECT_EQ(jump[0], 6);
    EXPECT_EQ(jump[1] | jump[2] << 8, 0x1234);
    // The third coordinate starts at 13: one family byte, two fields of two bytes and two
    // coordinates of four come before it. Only its low two bytes are compared, enough for 300.
    EXPECT_EQ(jump[13] | jump[14] << 8, 300);
    EXPECT_EQ(jump[17], 1);
    EXPECT_EQ(jump[18], 7);
    EXPECT_EQ(bot::JumpDirPacket(5, 6), (Bytes{7, 5, 0, 6, 0}));
    EXPECT_EQ(bot::DodgePacket(0x0102, 3, 1), (Bytes{9, 2, 1, 3, 1}));
}

// The server's own packers write what the client reads back.
TEST(BotMove, MessagesReadAsTheServerPacksThem) {
    // One buffer serves each packer in turn, so a message has to be copied out before the next one
    // is packed.
    uint8_t buf[64];
    const SLogicVectorBase pos{1000, -2000, 30};
    struct Case {
        uint32_t len;
        uint8_t kind;
        int32_t a, b;  // the field the case checks: two values
    };
    std::vector<std::pair<Case, Bytes>> cases;
    // The packer runs as an argument of this call, so buf is already filled when the kind is taken
    // from buf[0] and the bytes are copied.
    auto add = [&](uint32_t len, int32_t a, int32_t b) {
        cases.push_back({Case{len, buf[0], a, b}, Bytes(buf, buf + len)});
    };
    // 300 comes back as 44: the flags keep only the low byte, and 300 - 256 = 44.
    add(SNpcAction::PackBigTurn(buf, 77, 0x4000, 1, 300, pos), 1, 44);
    add(SNpcAction::PackFlyStart(buf, 77, pos, {5000, 6000, 7000}, 25), 5000, 25);
    add(SNpcAction::PackFlyStep(buf, 77, 1, 12), 1, 12);
    add(SNpcAction::PackJumpDir(buf, 77, 0x4000, pos, {-5, 600, 0}, 9), 600, 9);
    add(SNpcAction::PackDodge(buf, 77, 0x4000, 2, 1, pos, 1), 2, 1);
    for (const auto& [c, bytes] : cases) {
        bot::SMoveMsg m;
        ASSERT_TRUE(bot::ReadMoveMsg(World(bytes.data(), c.len), m)) << char(c.kind);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.actorId, 77u);
        switch (c.kind) {
            case bot::kMsgBigTurn:
                EXPECT_EQ(m.facing, 0x4000);
                EXPECT_EQ(m.pos[1], -2000);
                EXPECT_EQ(m.dir, c.a);
                EXPECT_EQ(m.flags, c.b);
                break;
            case bot::kMsgFly:
                // Both fly messages share one kind. A dir of 0 marks the start, which has a
                // position and a destination; the step carries its own dir, here 1.
                if (m.dir == 0) {
                    EXPECT_EQ(m.pos[2], 30);
                    EXPECT_EQ(m.dest[0], c.a);
                } else {
                    EXPECT_EQ(m.dir, c.a);
                }
                EXPECT_EQ(m.value, c.b);
                break;
            case bot::kMsgJumpDir:
                EXPECT_EQ(m.vel[0], -5);
                EXPECT_EQ(m.vel[1], c.a);
                EXPECT_EQ(m.chained, c.b);
                break;
            case bot::kMsgDodge:
                EXPECT_EQ(m.pos[0], 1000);
                EXPECT_EQ(m.dir, c.a);
                EXPECT_EQ(m.flags, 1);
                EXPECT_EQ(m.chained, c.b);
                break;
            default:
                ADD_FAILURE() << "unexpected kind " << int(c.kind);
        }
        // One byte short of its kind: refused.
        EXPECT_FALSE(bot::ReadMoveMsg(World(bytes.data(), c.len - 1), m)) << char(c.kind);
    }
}

// The two runs differ in the distance: 17 + 17 + 14 = 48 bits fill six bytes, while the short
// form's 34 bits need five and its distance must read as 0.
TEST(BotMove, RunsInFullAndShortFormAndJumps) {
    // A full run: x 6800, y 6000 and the distance 800 in 17, 17 and 14 bits.
    const uint64_t full = 6800 | uint64_t(6000) << 17 | uint64_t(800) << 34;
    Bytes run = {',', 9, 0, 0, 0, 0x00, 0x40};
    // Low byte first, which keeps the bit positions of the packed value: x from bit 0, y from bit
    // 17, distance from bit 34.
    for (int i = 0; i < 6; ++i) run.push_back(uint8_t(full >> (8 * i)));
    const uint64_t shortForm = 6800 | uint64_t(6000) << 17;
    Bytes brief = {'+', 9, 0, 0, 0, 0x00, 0x40};
    for (int i = 0; i < 5; ++i) brief.push_back(uint8_t(shortForm >> (8 * i)));
    Bytes jump(26, 0);
    jump[0] = '?';
    jump[1] = 9;
    // One byte for two values: 2 << 4 | 1 is 33, read back as level 2 from the high half and flags
    // 1 from the low half.
    jump[25] = 2 << 4 | 1;
    struct Case {
        Bytes bytes;
        int32_t x, y, dist;
        uint8_t level, seek;
    } cases[] = {{run, 6800, 6000, 800, 0, 0}, {brief, 6800, 6000, 0, 0, 0}, {jump, 0, 0, 0, 2, 1}};
    for (const Case& c : cases) {
        bot::SMoveMsg m;
        ASSERT_TRUE(bot::ReadMoveMsg(World(c.bytes.data(), uint32_t(c.bytes.size())), m)) << c.bytes[0];
        EXPECT_EQ(m.actorId, 9u);
        EXPECT_EQ(m.dest[0], c.x);
        EXPECT_EQ(m.dest[1], c.y);
        // For a run the third element of dest holds the distance, not a height.
        EXPECT_EQ(m.dest[2], c.dist);
        EXPECT_EQ(m.level, c.level);
        EXPECT_EQ(m.flags, c.seek);
    }
    // Refused for its kind: 'M' is a position message, which this reader does not take.
    const uint8_t other[] = {'M', 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    bot::SMoveMsg m;
    EXPECT_FALSE(bot::ReadMoveMsg(World(other, sizeof other), m));
}

}  // namespace
