// The test client's packets: the login packet's fields and signed digest, the role requests'
// lengths, and the decoding of results, queue positions, role lists (plain and in a
// compressed batch), redirects, world batches and unreadable packets.
#include "tools/bot/zor_botproto.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/zor_compressor.h"
#include "runtime/zor_md5.h"

namespace {

using bot::Bytes;

// Checks the client's own packets at fixed offsets, then gives hand-built server packets to Decode
// and to the readers of single messages. RoleList builds the role list used both alone and inside
// a batch. Decode gets a null compressor in the tests without compressed packets and a real one
// for the batches. U32 copies its four bytes, since the offsets need not be aligned, and so
// expects a little-endian host like the packets themselves.
uint32_t U32(const Bytes& p, size_t at) {
    uint32_t v;
    std::memcpy(&v, p.data() + at, 4);
    return v;
}

TEST(BotProto, LoginPacketPlacesEveryField) {
    bot::SLoginArgs a;
    a.account = std::string(40, 'a');  // longer than the field: cut to 32 bytes
    a.password = "secret";
    a.major = 1;
    a.minor = 7;
    a.clientType = 2;
    const Bytes p = bot::LoginPacket(a);
    ASSERT_EQ(p.size(), 482u);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 0);
    // The length is given explicitly because a name that fills its field need not be followed by a
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[2]), 32), std::string(32, 'a'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[38])), "secret");
    EXPECT_EQ(U32(p, 294), 1u);
    EXPECT_EQ(U32(p, 298), 7u);
    EXPECT_EQ(p[349], 2);
    // The mark of a signed login: 0 here because sign was not set, 1 in the next test.
    EXPECT_EQ(p[350], 0);
    EXPECT_EQ(p[432], 0);
}

// Builds the signed text by hand and compares digests. Names, order and separators all count: any
// change to them gives a different MD5.
TEST(BotProto, SignedLoginCarriesTheDigestOfItsFields) {
    bot::SLoginArgs a;
    a.account = "alice";
    a.sign = true;
    a.uid = "u1";
    a.server = "s1";
    a.key = "k";
    a.signTime = 1234;
    const Bytes p = bot::LoginPacket(a);
    const char* text = "uname=alice&uid=u1&ServerId=s1&key=k&time=1234";
    // 32 hex digits and the closing zero.
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)), digest, sizeof digest);
    // The packet carries the digits in lower case, so the expected digest is brought to that form
    // before comparing.
    for (char& c : digest) c = char(std::tolower(c));
    EXPECT_EQ(p[350], 1);
    EXPECT_EQ(U32(p, 390), 1234u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p[394]), 32), digest);
}

TEST(BotProto, RoleRequestsHaveTheirLengths) {
    const struct {
        Bytes packet;
        size_t length;
        uint8_t request;
    } cases[] = {
        {bot::CreateRolePacket(1, 0, 1, 2, 3, std::string(20, 'n')), 24, 1},
        {bot::DeleteRolePacket("x"), 275, 2},
        {bot::SelectRolePacket("x"), 19, 3},
        {bot::PagePacket(2), 3, 4},
        {bot::RenamePacket("a", "b"), 36, 5},
    };
    // The requests share the family byte 2 and tell themselves apart by the second byte. Their
    // length does not follow the text: the 20-letter name still gives a packet of 24 bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(c.packet.size(), c.length);
        EXPECT_EQ(c.packet[0], 2);
        EXPECT_EQ(c.packet[1], c.request);
    }
    EXPECT_EQ(bot::PingPacket(5), (Bytes{1, 5, 0, 0, 0}));
    // The world's movement requests have the lengths the actor module takes.
    EXPECT_EQ(bot::RunPacket(0x0102, 0x030405, 7), (Bytes{10, 2, 1, 5, 4, 3, 0, 7, 0, 0, 0, 0}));
    EXPECT_EQ(bot::PosReqPacket(0x0A0B0C0D), (Bytes{5, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(bot::UseItemPacket(0x01020304, 5, 0xFFFFFFFF),
              (Bytes{12, 4, 3, 2, 1, 5, 0, 0, 0, 255, 255, 255, 255}));
}

// A head of 10 bytes, then 65 bytes per role, so two roles make 140. The names run "a", "b" and so
// on, and the 7 in the head is read back as the gate id.
Bytes RoleList(int n) {
    Bytes m = {3, 0, 1, uint8_t(n), 0, uint8_t(n), 7, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        Bytes e(65, 0);
        e[0] = uint8_t('a' + i);
        e[18] = 2;
        e[19] = 10;
        e[25] = 12;
        // Four bytes of FF from offset 27 are read back as deletable 0xFFFFFFFF.
        std::memset(&e[27], 0xFF, 4);
        m.insert(m.end(), e.begin(), e.end());
    }
    return m;
}

TEST(BotProto, DecodesLoginAnswers) {
    const Bytes result = {3, 1, 19, 5, 0, 0, 0};
    const Bytes queue = {3, 2, 3, 0, 0, 0};
    Bytes redirect(74, 0);
    redirect[0] = 10;
    // Eight characters without a terminator; the zeros of the packet end the address. The port's
    // low byte follows at offset 17.
    std::memcpy(&redirect[1], "10.0.0.1", 8);
    redirect[17] = 0x50;
    const struct {
        Bytes packet;
        bot::SMsgKind kind;
        int32_t value;
    } cases[] = {
        {result, bot::SMsgKind::kResult, 5},         {queue, bot::SMsgKind::kQueue, 3},
        {redirect, bot::SMsgKind::kRedirect, 0},     {RoleList(2), bot::SMsgKind::kRoleList, 0},
        {Bytes{0, 2, 1}, bot::SMsgKind::kBad, 0},     // neither plain nor compressed
        {Bytes{0, 0, 9, 0}, bot::SMsgKind::kBad, 0},  // a record longer than the packet
    };
    for (const auto& c : cases) {
        auto msgs = bot::Decode(c.packet.data(), uint32_t(c.packet.size()), nullptr);
        // Even an unreadable packet gives one message, of kind kBad, and not an empty list.
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].kind, c.kind);
        EXPECT_EQ(msgs[0].value, c.value);
    }
    // The message is copied out of the returned vector, which lives only until the end of this
    // line. 140 is 10 + 2 * 65.
    auto list = bot::Decode(RoleList(2).data(), 140, nullptr)[0];
    ASSERT_EQ(list.roles.size(), 2u);
    EXPECT_EQ(list.roles[1].name, "b");
    EXPECT_EQ(list.roles[1].lastMap, 12);
    EXPECT_EQ(list.roles[1].deletable, 0xFFFFFFFFu);
    EXPECT_EQ(list.gateId, 7u);
    EXPECT_EQ(bot::Decode(redirect.data(), 74, nullptr)[0].port, 0x50);
}

// Decodes the same two records plain and compressed; only the compressed mark of the messages may
// differ.
TEST(BotProto, DecodesBatchesPlainAndCompressed) {
    ICompressor* lzo = SCreateMiniLzoCompressor();
    const Bytes list = RoleList(5);
    // Each record has a two-byte length in front, low byte first: five roles make 10 + 5 * 65 =
    // 335, sent as 4F 01.
    Bytes records = {uint8_t(list.size()), uint8_t(list.size() >> 8)};
    records.insert(records.end(), list.begin(), list.end());
    records.insert(records.end(), {5, 0, 1, 9, 9, 9, 9});  // a world ping echo
    Bytes packed(2 + records.size() * 2, 0);
    // The second byte tells the two forms apart: 1 for compressed records, 0 for plain ones.
    packed[1] = 1;
    // In: the room behind the two head bytes. Out: the compressed length, to which the packet is
    // cut.
    uint32_t n = uint32_t(packed.size() - 2);
    ASSERT_TRUE(lzo->Compress(packed.data() + 2, n, records.data(), uint32_t(records.size()), 0));
    packed.resize(2 + n);
    Bytes plain = {0, 0};
    plain.insert(plain.end(), records.begin(), records.end());
    for (const Bytes& p : {plain, packed}) {
        auto msgs = bot::Decode(p.data(), uint32_t(p.size()), lzo);
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0].kind, bot::SMsgKind::kRoleList);
        EXPECT_EQ(msgs[0].roles.size(), 5u);
        EXPECT_EQ(msgs[0].compressed, p[1] == 1);
        EXPECT_EQ(msgs[1].kind, bot::SMsgKind::kWorld);
        EXPECT_EQ(msgs[1].code, 1);
    }
    lzo->Release();
}

}  // namespace

// A number is packed as a tag and four little-endian bytes, 'u' for 7 and 'i' for -2. 4294966296
// is 0xFFFFFC18 and still fits 'u'. The last two refused values lie one above the unsigned and one
// below the signed 32-bit range.
TEST(BotProto, CallArgumentsPackAsNumbersOrAreRefused) {
    Bytes packed;
    ASSERT_TRUE(bot::PackNumbers({"7", "-2", "4294966296"}, packed));
    EXPECT_EQ(packed, (Bytes{'u', 7, 0, 0, 0, 'i', 0xFE, 0xFF, 0xFF, 0xFF, 'u', 0x18, 0xFC, 0xFF, 0xFF}));
    for (const char* bad : {"", "x", "1x", "4294967296", "-2147483649"})
        EXPECT_FALSE(bot::PackNumbers({bad}, packed)) << bad;
}

TEST(BotProto, ReadsGroundObjectsAndHeldItems) {
    bot::SServerMsg obj;
    obj.code = bot::kMsgObjAdd;
    obj.body = Bytes(26, 0);
    obj.body[0] = bot::kMsgObjAdd;
    obj.body[1] = 9;
    // 0x2710 is 10000, low byte first from offset 11.
    obj.body[11] = 0x10, obj.body[12] = 0x27;  // x 10000
    obj.body[24] = 0x13;                       // kind 1, mode 3
    bot::SGroundObj ground;
    ASSERT_TRUE(bot::ReadGroundObj(obj, ground));
    EXPECT_EQ(ground.id, 9u);
    EXPECT_EQ(ground.kind, 1);
    EXPECT_EQ(ground.pos[0], 10000);
    // Cuts the message just before offset 24, where kind and mode stand, so it must be refused.
    obj.body.resize(24);
    EXPECT_FALSE(bot::ReadGroundObj(obj, ground));

    bot::SServerMsg item;
    item.code = bot::kMsgItem;
    item.body = Bytes(139, 0);
    item.body[2] = 5;
    // Genre 1 stands at offset 6 and detail 12 at offset 7.
    item.body[6] = 1, item.body[7] = 12, item.body[9] = 1, item.body[11] = 1;
    item.body[13] = 1;
    item.body[26] = 3;
    bot::SHeldItem held;
    ASSERT_TRUE(bot::ReadHeldItem(item, held));
    EXPECT_EQ(held.id, 5u);
    EXPECT_EQ(held.genre, 1);
    EXPECT_EQ(held.detail, 12);
    EXPECT_EQ(held.room, 1);
    EXPECT_EQ(held.count, 3);
    // The count's first byte at offset 26 is still there, yet an item cut this short must be
    // refused.
    item.body.resize(27);
    EXPECT_FALSE(bot::ReadHeldItem(item, held));
}
