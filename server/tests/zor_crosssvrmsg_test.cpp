/*
 * Pins the byte layout of the cross-server messages and the way their readers treat length and
 * text. Expect builds the wanted bytes by hand from offsets, independently of the packers, and Of
 * turns a packed array into a comparable vector while checking its length. SampleReq supplies one
 * request for both the layout test and the read-back test, so the same values are checked in
 * packed and in unpacked form.
 */
#include "server/zor_crosssvrmsg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Expected bytes: a zeroed message with little-endian values and texts placed at offsets.
struct Expect {
    explicit Expect(size_t size) : bytes(size, 0) {}
    // Writes the low byte first: U(51, 519, 4) stores 07 02 00 00, as 519 is 0x0207. Offset plus
    // width must stay inside the size given to the constructor.
    Expect& U(size_t at, uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    Expect& T(size_t at, const std::string& text) {
        std::memcpy(bytes.data() + at, text.data(), text.size());
        return *this;
    }
    Bytes bytes;
};

template <size_t N>
Bytes Of(const uint8_t (&out)[N], uint32_t len) {
    EXPECT_EQ(len, N);
    return Bytes(out, out + N);
}

// Negative numbers, a value with its top bit set and 70000, which needs more than 16 bits, would
// come back changed if a field were too narrow or had its sign mishandled.
SCrossExchgReq SampleReq() {
    SCrossExchgReq req;
    std::strcpy(req.account, "acc01");
    std::strcpy(req.roleName, "Hero");
    req.gameId = 519;
    req.word55 = 0xA1B2C3D4;
    req.mapTemplateId = -7;
    req.x = 1000;
    req.y = -2;
    req.z = 70000;
    req.instanceId = 0x01020304;
    req.word77 = 77;
    req.antiAddictionTime = 3600;
    return req;
}

TEST(CrossSvrMsg, MessagesAreByteExact) {
    struct Case {
        const char* name;
        Bytes got;
        Bytes want;
    };
    uint8_t reg[kCrossRegSize], ping[kCrossPingSize], req[kCrossExchgReqSize], rsp[kCrossExchgRspSize],
        off[kCrossExchgOfflineSize], state[kCrossExchgStateSize];
    // Offsets follow from the widths: two bytes of kind, 32 of account up to 34, 17 of role name
    // up to 51. mapTemplateId takes only two bytes, so -7 is FFF9 at 59 and x starts at 61. The
    // last number ends at 85.
    Expect wantReq(85);
    wantReq.U(0, 4, 2).T(2, "acc01").T(34, "Hero").U(51, 519, 4).U(55, 0xA1B2C3D4, 4).U(59, 0xFFF9, 2);
    wantReq.U(61, 1000, 4)
        .U(65, 0xFFFFFFFE, 4)
        .U(69, 70000, 4)
        .U(73, 0x01020304, 4)
        .U(77, 77, 4)
        .U(81, 3600, 4);
    const Case cases[] = {
        {"registration", Of(reg, SPackCrossReg(0x0A0B0C0D, reg)), Expect(4).U(0, 0x0A0B0C0D, 4).bytes},
        {"ping", Of(ping, SPackCrossPing(ping)), Expect(2).bytes},
        {"exchange request", Of(req, SPackCrossExchgReq(kWS2GExchgReq, SampleReq(), req)), wantReq.bytes},
        {"exchange response", Of(rsp, SPackCrossExchgRsp("acc01", 519, "ok", rsp)),
         Expect(88).U(0, 3, 2).T(2, "acc01").U(34, 519, 4).T(38, "ok").bytes},
        {"exchange offline", Of(off, SPackCrossExchgOffline("acc01", 0x11223344, off)),
         Expect(38).U(0, 2, 2).T(2, "acc01").U(34, 0x11223344, 4).bytes},
        {"exchange state", Of(state, SPackCrossExchgState("acc01", state)),
         Expect(34).U(0, 4, 2).T(2, "acc01").bytes},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(CrossSvrMsg, ReadsBackWhatIsPackedAndCutsLongTexts) {
    uint8_t req[kCrossExchgReqSize];
    SPackCrossExchgReq(kG2WSExchgReq, SampleReq(), req);
    SCrossExchgReq got;
    ASSERT_TRUE(SReadCrossExchgReq(req, sizeof req, got));
    SCrossExchgReq want = SampleReq();
    EXPECT_EQ(std::memcmp(&got.account, &want.account, sizeof got.account), 0);
    EXPECT_STREQ(got.roleName, "Hero");
    EXPECT_EQ(got.gameId, 519u);
    EXPECT_EQ(got.word55, 0xA1B2C3D4u);
    EXPECT_EQ(got.mapTemplateId, -7);
    EXPECT_EQ(got.x, 1000);
    EXPECT_EQ(got.y, -2);
    EXPECT_EQ(got.z, 70000);
    EXPECT_EQ(got.instanceId, 0x01020304u);
    EXPECT_EQ(got.word77, 77u);
    EXPECT_EQ(got.antiAddictionTime, 3600u);

    // Texts that fill their fields come back cut to the field less its terminator.
    std::string longText(80, 'x');
    uint8_t rsp[kCrossExchgRspSize];
    SPackCrossExchgRsp(longText.c_str(), 1, longText.c_str(), rsp);
    // The account ends at 2 + 32 = 34 and the text at 38 + 50 = 88, so 33 and 87 are their last
    // bytes.
    EXPECT_EQ(rsp[2 + 31], 0);
    EXPECT_EQ(rsp[38 + 49], 0);
    SCrossExchgAnswer ans;
    ASSERT_TRUE(SReadCrossExchgRsp(rsp, sizeof rsp, ans));
    EXPECT_EQ(std::string(ans.account), longText.substr(0, 31));
    EXPECT_EQ(std::string(ans.text), longText.substr(0, 49));

    // A peer that fills a field without a terminator is read up to the field's end only.
    std::memset(rsp + 2, 'y', 32);
    // These 50 bytes reach the end of rsp, so a read that waited for a terminator would run past
    // the array.
    std::memset(rsp + 38, 'z', 50);
    ASSERT_TRUE(SReadCrossExchgRsp(rsp, sizeof rsp, ans));
    EXPECT_EQ(std::string(ans.account), std::string(31, 'y'));
    EXPECT_EQ(std::string(ans.text), std::string(49, 'z'));
}

TEST(CrossSvrMsg, ShortOrMisSizedMessagesAreRefused) {
    uint8_t buf[100] = {};
    SCrossExchgReq req;
    SCrossExchgAnswer ans;
    uint32_t id = 0;
    uint16_t kind = 0;
    // The lengths down to the kind check are one byte short of what is needed. A registration must
    // be exactly 4 bytes, so 5 is refused too.
    EXPECT_FALSE(SReadCrossExchgReq(buf, 84, req));
    EXPECT_FALSE(SReadCrossExchgRsp(buf, 87, ans));
    EXPECT_FALSE(SReadCrossExchgOffline(buf, 37, ans));
    EXPECT_FALSE(SReadCrossExchgState(buf, 33, ans));
    EXPECT_FALSE(SCrossMsgKind(buf, 1, kind));
    for (uint32_t len : {0u, 3u, 5u}) EXPECT_FALSE(SReadCrossReg(buf, len, id)) << len;
    EXPECT_TRUE(SReadCrossReg(buf, 4, id));
    // The kind bytes of buf are 0 here and not the 4 of a packed state message, so this reader
    // goes by length alone.
    EXPECT_TRUE(SReadCrossExchgState(buf, 100, ans));  // longer messages are read by their layout
}

}  // namespace
