// The team channel's shared records against golden bytes: the 26-byte member record, the
// 37-byte runtime block, UpdateReg and Edit, and UpdateReg read back from its bytes.
#include "social/zor_teamproto.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/zor_bytecodec.h"

namespace {

using namespace teamproto;

// Takes ints so a value such as 0xAB can be listed without a cast, and pushes byte by byte so
// zeros inside the expected bytes are kept.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out.push_back(char(b));
    return out;
}

TEST(TeamProtoTest, RecordsHaveTheirBytes) {
    uint8_t buf[64] = {};
    SByteWriter out(buf, sizeof buf);
    // The 1 and the 2 share one byte, the first in the high nibble, which gives 0x12. The name has
    // 17 characters and its field 17 bytes, so the last one gives way to the NUL: 9 + 17 = 26.
    SMemberRecord{0x04030201, 3, 1, 2, 0xAB, 2, 7, "seventeen-chars-x"}.Write(out);
    ASSERT_EQ(out.Pos(), kMemberRecord);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), kMemberRecord),
              Bytes({1, 2, 3, 4, 3, 0x12, 0xAB, 2, 7}) + "seventeen-chars-" + std::string(1, '\0'))
        << "the name cut to 16 characters";

    SByteWriter run(buf, sizeof buf);
    SRuntimeBlock block;
    block.level = 30;
    block.life = 100;
    block.mana = 50;
    block.map = 0x0102;
    block.line = 3;
    block.x = 10;
    block.y = -1;
    block.z = 0;
    block.combat = 0x0A0B;
    block.flags = kRuntimeDead | kRuntimeWait;
    block.flagMap = 7;
    block.Write(run);
    ASSERT_EQ(run.Pos(), kRuntimeBlock);
    // Numbers go out low byte first: the map 0x0102 as 2, 1, 0, 0 and y = -1 as four 0xFF. The
    // last eight 0xFF belong to fields this test leaves unset.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), kRuntimeBlock),
              Bytes({30, 100,  50,   2, 1, 0, 0, 3, 10, 0, 0,    0,    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,   0,
                     0,  0x0B, 0x0A, 0, 0, 3, 7, 0, 0,  0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(TeamProtoTest, UpdateRegAndEditHaveTheirBytes) {
    uint8_t buf[kEditLen] = {};
    // Pick mode 3 and team mode 1 are packed as 0x31, so the read-back below checks that the two
    // nibbles are split again in the right order.
    SUpdateReg reg{0x11223344, 5, 3, 1, 2, 0x0100};
    ASSERT_EQ(reg.Write(buf), kUpdateRegLen);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), kUpdateRegLen),
              Bytes({6, 3, 0x44, 0x33, 0x22, 0x11, 5, 0x31, 2, 0, 1, 0, 0}));
    SUpdateReg back;
    ASSERT_TRUE(SUpdateReg::Read(buf, kUpdateRegLen, back));
    EXPECT_EQ(back.team, reg.team);
    EXPECT_EQ(back.pickMode, 3u);
    EXPECT_EQ(back.teamMode, 1u);
    EXPECT_EQ(back.levelSum, 0x0100u);
    EXPECT_FALSE(SUpdateReg::Read(buf, kUpdateRegLen - 1, back)) << "a short message";

    const std::string text(70, 'x');
    // The -1 takes one byte, 0xFF. The 70-character text is cut to 63 and a NUL, so the bytes 7,
    // 8, 9 stay at offset 76 = 12 + 64.
    SEdit edit{1, -1, 0x0504, 2, text.c_str(), 7, 8, 9};
    ASSERT_EQ(edit.Write(buf), kEditLen);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 12), Bytes({6, 5, 1, 0, 0, 0, 0xFF, 4, 5, 0, 0, 2}));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 12), 64), std::string(63, 'x') + '\0');
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf + 76), 3), Bytes({7, 8, 9}));
}

}  // namespace
