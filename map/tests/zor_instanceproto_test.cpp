// The center-world instance messages against their byte layouts, read back, and refused when
// shorter than their layout.
#include "map/zor_instanceproto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// "02 00 ff" as bytes; "00*48" is 48 zero bytes.
Bytes Hex(const std::string& text) {
    Bytes out;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        // With no star, find gives npos, so the substr below takes the whole item and the count
        // stays 1.
        const size_t star = item.find('*');
        const uint8_t byte = uint8_t(std::stoul(item.substr(0, star), nullptr, 16));
        // The byte is read as hex but the count as decimal: "00*46" adds 46 bytes, not 70.
        const size_t count = star == std::string::npos ? 1 : std::stoul(item.substr(star + 1));
        out.insert(out.end(), count, byte);
    }
    return out;
}

// Works for any message whose Write fills a buffer and returns the number of bytes it wrote; that
// number sets the length of the result, so a layout that grows or shrinks fails the comparison
// too.
template <class T>
Bytes Written(const T& msg) {
    uint8_t buf[kInstMsgMax + 8];
    // A byte that Write counts but never sets stays 0xEE, so it can't pass for one of the zeros
    // expected in padding and unset fields.
    std::memset(buf, 0xEE, sizeof buf);
    return Bytes(buf, buf + msg.Write(buf));
}

// The expected bytes are little-endian, and the values are mostly chosen so that a swapped or
// misplaced byte shows: 0x11223344 must come out as 44 33 22 11. The second byte repeats between
// the two directions (02 00 is both InstanceDestroyed and CreateInstance), so it identifies a
// message only together with its direction.
TEST(InstanceProtoTest, EveryLayoutMatchesItsBytes) {
    SInstCreateMsg create;
    create.instanceId = 0x11223344;
    create.templateId = 0x0102;
    create.level = -1;
    create.mode = 2;
    create.ownerType = 1;
    create.poolIndex = 5;
    create.teamId = 0xA0B0C0D0;
    // Two characters plus the 48 zeros expected after them make a fixed 50-byte field, so shrData
    // starts at the same offset whatever the length of the text.
    std::strcpy(create.owner, "ab");
    create.shrData = 0x0102030405060708ull;
    for (int i = 0; i < 4; ++i) create.values[i] = i + 1;
    SInstReqIDMsg req;
    req.playerId = 7;
    // 512 is 0x0200 and needs both bytes of the template field, 00 02; a one-byte field would lose
    // it.
    req.templateId = 512;
    req.level = -1;
    req.mode = 3;
    req.create = 1;
    req.values[0] = -1;
    // Only the first and last values are set, so the 00*8 between them in the expected bytes is
    // values 1 and 2.
    req.values[3] = 0x100;
    req.sendTime = 0x01020304;
    SInstEchoReqMsg echo;
    echo.templateId = 9;
    echo.level = 2;
    echo.mode = 1;
    std::strcpy(echo.owner, "uuid");
    echo.teamId = 6;
    const struct {
        const char* name;
        Bytes got;
        const char* want;
    } cases[] = {
        {"InstanceDestroyed", Written(SInstKeyMsg{kInstW2CDestroyed, 0x0201, 0x0A0B0C0D}),
         "02 00 01 02 0d 0c 0b 0a"},
        {"InstanceUnreged", Written(SInstKeyMsg{kInstW2CUnreged, 7, 1}), "02 01 07 00 01 00 00 00"},
        {"ReqDestroyInstance", Written(SInstKeyMsg{kInstW2CReqDestroy, 7, 2}), "02 06 07 00 02 00 00 00"},
        {"ReqRecordInstance", Written(SInstTicketMsg{kInstW2CReqRecord, 0x01020304, 5, 0xFFFFFC19}),
         "02 02 04 03 02 01 05 00 19 fc ff ff"},
        {"ResetInstance", Written(SInstTicketMsg{kInstW2CReset, 9, 5, 77}), "02 07 09 00 00 00 05 00"},
        {"ReqInstanceID", Written(req),
         "02 03 07 00 00 00 00 02 ff 03 01 ff ff ff ff 00*8 00 01 00 00 04 03 02 01"},
        {"RecycleNotify", Written(SInstRecycleMsg{1, 2, 30}), "02 04 01 00 02 00 00 00 1e 00 00 00"},
        {"EchoCreateInstance request", Written(echo),
         "02 05 09 00 02 01 75 75 69 64 00*46 06 00 00 00 00*50"},
        {"CreateInstance", Written(create),
         "02 00 44 33 22 11 02 01 ff 02 01 05 00 00 00 d0 c0 b0 a0 61 62 00*48 08 07 06 05 04 03 02 01 "
         "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00"},
        {"DestroyInstance", Written(SInstKeyMsg{kInstC2WDestroy, 3, 4}), "02 01 03 00 04 00 00 00"},
        {"RegInstance", Written(SInstRegMsg{0x01020304, 3, 0x1122334455667788ull}),
         "02 02 04 03 02 01 03 00 88 77 66 55 44 33 22 11"},
        {"UnregInstance", Written(SInstKeyMsg{kInstC2WUnreg, 3, 4}), "02 03 03 00 04 00 00 00"},
        {"PlayerInstanceIDResponse", Written(SInstIDResponseMsg{8, 3, 0}),
         "02 04 08 00 00 00 03 00 00 00 00 00"},
        {"EchoCreateInstance answer", Written(SInstEchoAnswerMsg{0xFFFFFFFF}), "02 05 ff ff ff ff"},
    };
    // The name is printed on a mismatch because the byte vectors alone don't tell which layout
    // broke.
    for (const auto& c : cases) EXPECT_EQ(c.got, Hex(c.want)) << c.name;
}

TEST(InstanceProtoTest, MessagesReadBackAndShortOnesAreRefused) {
    SInstCreateMsg create;
    create.instanceId = 4294966297u;
    create.templateId = 512;
    create.level = 2;
    create.poolIndex = -1;
    // All 50 bytes are x, so the strlen of 49 below shows that the last one gives way to the
    // terminator.
    std::memset(create.owner, 'x', sizeof create.owner);  // no NUL: the reader ends the text itself
    create.shrData = 0xDEADBEEFull;
    create.values[2] = -7;
    // The buffer has exactly the layout's length, without the slack that Written allows, so Write
    // must not go past it.
    Bytes bytes(kInstCreateMsgLen);
    create.Write(bytes.data());
    SInstCreateMsg back;
    ASSERT_TRUE(SInstCreateMsg::Read(bytes.data(), int32_t(bytes.size()), back));
    EXPECT_EQ(back.instanceId, 4294966297u);
    EXPECT_EQ(back.templateId, 512u);
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(back.poolIndex, -1);
    EXPECT_EQ(std::strlen(back.owner), 49u);
    EXPECT_EQ(back.shrData, 0xDEADBEEFull);
    EXPECT_EQ(back.values[2], -7);

    SInstReqIDMsg req;
    // Travels as the single byte ff; read back without sign extension it would be 255.
    req.level = -1;
    Bytes reqBytes(kInstReqIDMsgLen);
    req.Write(reqBytes.data());
    SInstReqIDMsg reqBack;
    ASSERT_TRUE(SInstReqIDMsg::Read(reqBytes.data(), kInstReqIDMsgLen, reqBack));
    EXPECT_EQ(reqBack.level, -1) << "the level is sign-extended";

    // One byte short of each layout is dropped.
    Bytes room(kInstMsgMax, 0);
    SInstKeyMsg key;
    SInstTicketMsg ticket;
    SInstRecycleMsg recycle;
    SInstEchoReqMsg echo;
    SInstRegMsg reg;
    SInstIDResponseMsg response;
    SInstEchoAnswerMsg answer;
    // Points into room, which is never resized, so the writes to room[1] below are seen through
    // it. The buffer holds kInstMsgMax bytes throughout; only the length passed in is short.
    const uint8_t* m = room.data();
    EXPECT_FALSE(SInstKeyMsg::Read(m, kInstKeyMsgLen - 1, key));
    // The second byte decides how long a ticket message must be: a record carries an instance id,
    // a reset doesn't, which is why the 77 given to ResetInstance above isn't in its bytes.
    room[1] = kInstW2CReqRecord;
    EXPECT_FALSE(SInstTicketMsg::Read(m, kInstRecordMsgLen - 1, ticket)) << "a record needs its instance";
    room[1] = kInstW2CReset;
    EXPECT_TRUE(SInstTicketMsg::Read(m, kInstResetMsgLen, ticket));
    EXPECT_FALSE(SInstTicketMsg::Read(m, kInstResetMsgLen - 1, ticket));
    EXPECT_FALSE(SInstReqIDMsg::Read(m, kInstReqIDMsgLen - 1, reqBack));
    EXPECT_FALSE(SInstRecycleMsg::Read(m, kInstRecycleMsgLen - 1, recycle));
    EXPECT_FALSE(SInstEchoReqMsg::Read(m, kInstEchoReqMsgLen - 1, echo));
    EXPECT_FALSE(SInstCreateMsg::Read(m, kInstCreateMsgLen - 1, back));
    EXPECT_FALSE(SInstRegMsg::Read(m, kInstRegMsgLen - 1, reg));
    EXPECT_FALSE(SInstIDResponseMsg::Read(m, kInstIDResponseMsgLen - 1, response));
    EXPECT_FALSE(SInstEchoAnswerMsg::Read(m, kInstEchoAnswerMsgLen - 1, answer));
    // The length is sufficient here, so the refusal comes from the null pointer alone.
    EXPECT_FALSE(SInstKeyMsg::Read(nullptr, kInstKeyMsgLen, key));
}

}  // namespace
