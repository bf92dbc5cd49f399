/*
 * Checks the payment link's framing from both ends. SPayPacket is filled, sealed and read back
 * byte by byte, and SPayReader cuts packets out of the bytes an SStreamConn hands out. The stream
 * tests depend on conn.pos staying put between calls, so a packet may arrive in pieces.
 */
#include "login/zor_payframe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "login/tests/zor_streamconn.h"
#include "runtime/zor_bytecodec.h"

namespace {

using logintest::SStreamConn;

// Gives a bare header whose length field may disagree with the bytes that follow, which Seal would
// not produce.
std::vector<uint8_t> Header(uint16_t total) {
    std::vector<uint8_t> h(kPayHeaderLen, 0);
    SNetByteWriter(h.data(), h.size()).U16(total);
    h[2] = kPayVersion;
    return h;
}

}  // namespace

TEST(PayFrame, CrcCheckValueAndSealedPacket) {
    const char* text = "123456789";
    // Nine characters are summed without the terminating zero; this digit string is the customary
    // check input for CRCs.
    EXPECT_EQ(SPayCrc(reinterpret_cast<const uint8_t*>(text), 9), 0xDE76);

    // A keep-alive: 24 bytes, CRC over its first 22 stored big-endian.
    SPayPacket keep(24, 0x10001001u, 7, 519, 3);
    const uint8_t* p = keep.Seal();
    SNetByteReader f(p, 24);
    EXPECT_EQ(f.At<uint16_t>(0), 24);
    EXPECT_EQ(p[2], kPayVersion);
    EXPECT_EQ(f.At<uint32_t>(4), 0x10001001u);
    EXPECT_EQ(f.At<uint32_t>(8), 7u);
    EXPECT_EQ(f.At<uint32_t>(12), 519u);
    EXPECT_EQ(f.At<uint32_t>(16), 3u);
    EXPECT_EQ(f.At<uint16_t>(20), 0);
    EXPECT_EQ(f.At<uint16_t>(22), SPayCrc(p, 22));
    EXPECT_TRUE(SPayCrcOk(p, 24));
    std::vector<uint8_t> bad(p, p + 24);
    // One flipped bit in the covered 22 bytes must be enough to fail the check.
    bad[9] ^= 1;
    EXPECT_FALSE(SPayCrcOk(bad.data(), 24));
}

TEST(PayFrame, FieldsAreBigEndianAndTextsBounded) {
    SPayPacket pak(64, 1, 1, 1, 1);
    pak.Put64(20, 0x0102030405060708ull);
    // Room for four cuts the text to "abcd" at 28..31; byte 32 must still be zero.
    pak.PutText(28, "abcdefghij", 4);
    const uint8_t* p = pak.Seal();
    const uint8_t want[] = {1, 2, 3, 4, 5, 6, 7, 8, 'a', 'b', 'c', 'd', 0};
    EXPECT_EQ(std::memcmp(p + 20, want, sizeof want), 0);
    EXPECT_EQ(SNetByteReader(p, 64).At<uint64_t>(20), 0x0102030405060708ull);
    // The reversed value holds on a little-endian host.
    EXPECT_EQ(SHtonll(0x0102030405060708ull), 0x0807060504030201ull);
    EXPECT_EQ(SNtohll(SHtonll(42)), 42u);
}

TEST(PayFrame, ReaderTakesWholePacketsAndRefusesBadLengths) {
    struct Case {
        uint16_t announced;
        SPayReader::SResult want;
        const char* why;
    } cases[] = {
        {1500, SPayReader::kPacket, "the largest packet is read"},
        {1501, SPayReader::kTooLong, "above the largest packet"},
        {19, SPayReader::kTooShort, "fewer bytes than a header"},
        {0, SPayReader::kTooShort, "no length at all"},
        {20, SPayReader::kNone, "a bare header is consumed without a packet"},
    };
    for (const Case& c : cases) {
        SStreamConn conn;
        conn.in = Header(c.announced);
        // The filler ends in no computed CRC, yet 1500 bytes expect kPacket, so callers must run
        // SPayCrcOk themselves.
        if (c.announced > kPayHeaderLen) conn.in.resize(c.announced, 0xAB);
        SPayReader reader;
        EXPECT_EQ(reader.Read(conn), c.want) << c.why;
        if (c.want == SPayReader::kPacket) {
            EXPECT_EQ(reader.Length(), c.announced);
        }
        if (c.announced == kPayHeaderLen) {
            EXPECT_EQ(conn.pos, kPayHeaderLen) << c.why;
        }
    }
}

TEST(PayFrame, ReaderWaitsForTheBodyAcrossReads) {
    SPayPacket pak(28, 0x20000001u, 5, 1, 2);
    pak.Put32(20, 1);
    const uint8_t* p = pak.Seal();
    SStreamConn conn;
    SPayReader reader;
    conn.in.assign(p, p + 10);
    EXPECT_EQ(reader.Read(conn), SPayReader::kNone);
    // assign replaces the bytes but not conn.pos. The 10-byte try took nothing; this one takes the
    // header and leaves pos at 20, so the next read starts at the body.
    conn.in.assign(p, p + 22);
    EXPECT_EQ(reader.Read(conn), SPayReader::kNone);  // header taken, body incomplete
    conn.in.assign(p, p + 28);
    conn.in.insert(conn.in.end(), p, p + 28);  // a second packet right behind
    ASSERT_EQ(reader.Read(conn), SPayReader::kPacket);
    EXPECT_EQ(std::memcmp(reader.Data(), p, 28), 0);
    ASSERT_EQ(reader.Read(conn), SPayReader::kPacket);
    EXPECT_TRUE(SPayCrcOk(reader.Data(), reader.Length()));
    EXPECT_EQ(reader.Read(conn), SPayReader::kNone);
}
