#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"

namespace {

using Bytes = std::vector<uint8_t>;

enum class SKind : uint16_t { kA = 0x0102 };

#pragma pack(push, 1)
struct SPackedHead {
    uint16_t version;
    uint32_t count;
};
#pragma pack(pop)

// Every field width in both byte orders, written and read back, with the exact bytes.
TEST(ByteCodec, FieldsInBothOrdersWithTheirBytes) {
    uint8_t buf[40];
    SByteWriter w(buf, sizeof buf);
    w.U8(0x01)
        .U16(0x0203)
        .U32(0x04050607)
        .U64(0x08090A0B0C0D0E0Full)
        .I16(-2)
        .I32(-3)
        .F32(1.5f)
        .Put(SKind::kA);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Pos(), 1u + 2 + 4 + 8 + 2 + 4 + 4 + 2);
    const Bytes little(buf, buf + 15);
    EXPECT_EQ(little, (Bytes{1, 3, 2, 7, 6, 5, 4, 0x0F, 0x0E, 0x0D, 0x0C, 0x0B, 0x0A, 9, 8}));

    SByteReader r(buf, w.Pos());
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x0203);
    EXPECT_EQ(r.U32(), 0x04050607u);
    EXPECT_EQ(r.U64(), 0x08090A0B0C0D0E0Full);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), -3);
    EXPECT_EQ(r.F32(), 1.5f);
    EXPECT_EQ(r.Get<SKind>(), SKind::kA);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());

    // Fields of an odd width, as packed coordinates use.
    uint8_t odd[8];
    SByteWriter(odd, 5).PutUintN(0x0102030405ull, 5);
    EXPECT_EQ(Bytes(odd, odd + 5), (Bytes{5, 4, 3, 2, 1}));
    EXPECT_EQ(SByteReader(odd, 5).UintN(5), 0x0102030405ull);
    SNetByteWriter(odd, 3).PutUintN(0x0A0B0C, 3);
    EXPECT_EQ(Bytes(odd, odd + 3), (Bytes{0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(SNetByteReader(odd, 3).UintN(3), 0x0A0B0Cu);
    SByteReader short5(odd, 4);
    EXPECT_EQ(short5.UintN(5), 0u);
    EXPECT_FALSE(short5.Ok());

    uint8_t net[15];
    SNetByteWriter n(net, sizeof net);
    n.U8(0x01).U16(0x0203).U32(0x04050607).U64(0x08090A0B0C0D0E0Full);
    ASSERT_TRUE(n.Ok());
    EXPECT_EQ(Bytes(net, net + 15), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}));
    SNetByteReader nr(net, sizeof net);
    EXPECT_EQ(nr.At<uint32_t>(3), 0x04050607u);
    EXPECT_EQ(nr.Skip(1).U16(), 0x0203);
    EXPECT_EQ(nr.U32(), 0x04050607u);
    EXPECT_EQ(nr.U64(), 0x08090A0B0C0D0E0Full);
    EXPECT_TRUE(nr.Ok());
}

// A read that does not fit fails for good: it and every later read give zero, and the
// position sits at the end. Positioned reads stand alone: one outside gives zero and fails the
// reader, one inside reads its field.
TEST(ByteCodec, ShortReadsFailAndStayFailed) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    struct Case {
        const char* what;
        size_t size;
        void (*read)(SByteReader&);
    } cases[] = {
        {"u16 at the last byte", 5, [](SByteReader& r) { r.Skip(4).U16(); }},
        {"u32 past three", 3, [](SByteReader& r) { r.U32(); }},
        {"u64 of five", 5, [](SByteReader& r) { r.U64(); }},
        {"bytes beyond", 5,
         [](SByteReader& r) {
             uint8_t out[6];
             r.Bytes(out, 6);
         }},
        {"skip beyond", 5, [](SByteReader& r) { r.Skip(6); }},
        {"seek beyond", 5, [](SByteReader& r) { r.Seek(6); }},
        {"text field beyond", 5, [](SByteReader& r) { r.TextView(6); }},
        {"prefix longer than the rest", 5, [](SByteReader& r) { r.Skip(4).Prefixed<uint8_t>(); }},
        {"no NUL in the rest", 5, [](SByteReader& r) { r.CText(); }},
        {"at the end", 5, [](SByteReader& r) { r.At<uint8_t>(5); }},
        {"at with an offset that wraps", 5, [](SByteReader& r) { r.At<uint32_t>(size_t(-2)); }},
        {"nothing at all", 0, [](SByteReader& r) { r.U8(); }},
    };
    for (const Case& c : cases) {
        SByteReader r(data, c.size);
        c.read(r);
        EXPECT_FALSE(r.Ok()) << c.what;
        EXPECT_EQ(r.Left(), 0u) << c.what;
        EXPECT_EQ(r.U8(), 0) << c.what;
        if (c.size > 0) {
            EXPECT_EQ(r.At<uint8_t>(0), 1) << c.what;
        }
    }
    SByteReader none(nullptr, 10);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U16(), 0);
    EXPECT_FALSE(none.Ok());
}

// A write that does not fit writes nothing and fails for good, also after a seek back.
TEST(ByteCodec, WritesThatDoNotFitWriteNothing) {
    struct Case {
        const char* what;
        void (*write)(SByteWriter&);
    } cases[] = {
        {"u32 into three", [](SByteWriter& w) { w.U8(9).U32(1); }},
        {"bytes beyond", [](SByteWriter& w) { w.Bytes("abcdef", 6); }},
        {"zeros beyond", [](SByteWriter& w) { w.Zero(5); }},
        {"text field beyond", [](SByteWriter& w) { w.Text("a", 5); }},
        {"put at the end", [](SByteWriter& w) { w.PutAt<uint16_t>(3, 1); }},
        {"put at an offset that wraps", [](SByteWriter& w) { w.PutAt<uint16_t>(size_t(-1), 1); }},
        {"seek beyond", [](SByteWriter& w) { w.Seek(5); }},
    };
    for (const Case& c : cases) {
        uint8_t buf[5] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        SByteWriter w(buf, 4);
        c.write(w);
        EXPECT_FALSE(w.Ok()) << c.what;
        w.U8(7);
        EXPECT_EQ(buf[3], 0xEE) << c.what;
        EXPECT_EQ(buf[4], 0xEE) << c.what;
        EXPECT_EQ(w.Left(), 0u) << c.what;
        w.Seek(0).U8(7).Text("b", 2);
        EXPECT_NE(buf[0], 7) << c.what;
        EXPECT_EQ(w.Left(), 0u) << c.what;
    }
    SByteWriter prefixed(nullptr, 0);
    prefixed.Prefixed<uint8_t>(std::string(256, 'x'));
    EXPECT_FALSE(prefixed.Ok());
}

// Fixed fields: Text keeps a NUL in the field, Field may fill it; both zero the rest and take
// a null text as empty. Reading a field stops at its first NUL, and copying one always ends it.
TEST(ByteCodec, TextsInFieldsWithNulAndPrefix) {
    uint8_t buf[32];
    SByteWriter w(buf, sizeof buf);
    w.Text("abcdef", 4).Field("abcdef", 4).Text(nullptr, 2).Field(std::string_view("xy"), 3);
    w.CText("hi").Prefixed<uint16_t>("tail");
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(Bytes(buf, buf + w.Pos()), (Bytes{'a', 'b', 'c', 0,   'a', 'b', 'c', 'd', 0,   0,   'x',
                                                'y', 0,   'h', 'i', 0,   4,   0,   't', 'a', 'i', 'l'}));

    SByteReader r(buf, w.Pos());
    EXPECT_EQ(r.TextView(4), "abc");
    char copy[4];
    r.Text(copy, 4);
    EXPECT_STREQ(copy, "abc");  // the field held no NUL
    EXPECT_EQ(r.TextView(2), "");
    EXPECT_EQ(r.TextView(3), "xy");
    EXPECT_EQ(r.CText(), "hi");
    EXPECT_EQ(r.Prefixed<uint16_t>(), "tail");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(r.TextAt(4, 10), "abcd");  // up to the NUL
    EXPECT_EQ(r.TextAt(20, 10), "il");   // cut at the end
    EXPECT_EQ(r.TextAt(22, 10), "");
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.TextAt(23, 1), "");
    EXPECT_FALSE(r.Ok());
}

// A copied field of any width keeps the bytes before its first NUL (high bytes among them)
// and reads zero from the NUL on, whichever word of the field the NUL falls in; a field
// without one loses its last byte to the NUL. Nothing past the field is written.
TEST(ByteCodec, CopiedTextFieldsEndAtTheirFirstNul) {
    for (size_t width = 1; width <= 20; ++width) {
        for (size_t nul = 0; nul <= width; ++nul) {
            Bytes field(width);
            for (size_t i = 0; i < width; ++i) field[i] = uint8_t(i == nul ? 0 : 0x80 + i);
            char out[24];
            std::memset(out, 'x', sizeof out);
            SByteReader(field.data(), field.size()).Text(out, width);
            const size_t kept = std::min(nul, width - 1);
            for (size_t i = 0; i < width; ++i)
                EXPECT_EQ(uint8_t(out[i]), i < kept ? field[i] : 0) << width << " " << nul << " " << i;
            EXPECT_EQ(out[width], 'x') << width;
        }
    }
}

// Positioned writes patch what the sequence left (a count known last) and packed structs
// travel byte for byte.
TEST(ByteCodec, PositionedFieldsAndPackedStructs) {
    uint8_t buf[16] = {};
    SByteWriter w(buf, sizeof buf);
    w.Zero(2).Raw(SPackedHead{7, 0x11223344}).U8(5);
    w.PutAt<uint16_t>(0, uint16_t(w.Pos()));
    ASSERT_TRUE(w.Ok());
    SByteReader r(buf, w.Pos());
    EXPECT_EQ(r.U16(), 9);
    SPackedHead head{};
    r.Raw(head);
    // Copies of the packed fields: an assertion binds a reference, which they may not suit.
    EXPECT_EQ(uint16_t{head.version}, 7);
    EXPECT_EQ(uint32_t{head.count}, 0x11223344u);
    EXPECT_EQ(r.At<uint16_t>(2), 7);
    EXPECT_EQ(r.Pos(), 8u);
    const uint8_t* rest = r.Take(1);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(*rest, 5);
    EXPECT_TRUE(r.Ok());
}

}  // namespace
