/*
 * Checks the CRC-16 and CRC-32 functions against known values, and that data given in pieces
 * yields the same result as in one call. The CRC-16 continues by passing the previous result as
 * the next start, while the CRC-32 keeps its state in a context between init and finish. The file
 * function is then compared with the in-memory CRC-32 of the same bytes.
 */
#include "runtime/zor_crc.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

// The pointer is valid as long as the string lives; a temporary string lasts until the end of the
// full expression that uses it.
const unsigned char* Bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
int Len(const std::string& s) {
    return static_cast<int>(s.size());
}

}  // namespace

// Start 0 yields the X-25 value, whose register begins at 0xFFFF, so the function inverts the
// start on entry and the result on return. That is why a result can serve directly as the next
// start.
TEST(Crc16, CheckValuesAndStart) {
    struct Case {
        std::string text;
        uint16_t start;
        uint16_t want;
    } cases[] = {
        {"123456789", 0, 0x906E},  // CRC-16/X-25 check value
        {"abc", 0xFFFF, 0xA716},   // the payment link's start value
        {"", 0, 0},
        {"", 0x1234, 0x1234},  // no bytes: the start comes back unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(SCrc16Compute(Bytes(c.text), Len(c.text), c.start), c.want) << c.text;
    EXPECT_EQ(SToCrc16(Bytes(std::string("123456789")), 9), 0x906E);
    EXPECT_EQ(SCrc16Compute(Bytes(std::string("x")), -1, 0x55AA), 0x55AA);
}

TEST(Crc16, PiecesContinueTheSameComputation) {
    std::string text = "The quick brown fox jumps over the lazy dog";
    for (uint16_t start : {static_cast<uint16_t>(0), static_cast<uint16_t>(0xFFFF)}) {
        uint16_t whole = SCrc16Compute(Bytes(text), Len(text), start);
        // The text has 43 bytes, so the cuts leave a first piece of one byte, a middle split and a
        // last piece of one byte.
        for (int cut : {1, 9, 42}) {
            uint16_t first = SCrc16Compute(Bytes(text), cut, start);
            EXPECT_EQ(SCrc16Compute(Bytes(text) + cut, Len(text) - cut, first), whole) << cut;
        }
    }
}

TEST(Crc32, CheckValuesAndPieces) {
    struct Case {
        std::string text;
        unsigned int want;
    } cases[] = {
        {"123456789", 0xCBF43926u},
        {"", 0},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SToCrc32(Bytes(c.text), Len(c.text)), c.want) << c.text;
        SCRC32_CONTEX ctx;
        SCRC32_Init(&ctx);
        // Feeds two bytes at a time; nine bytes make four pairs and a single one, which min cuts
        // to size.
        for (int i = 0; i < Len(c.text); i += 2)
            SCRC32_Update(&ctx, Bytes(c.text) + i, std::min(2, Len(c.text) - i));
        // Zero and negative lengths must leave the running value as it is.
        SCRC32_Update(&ctx, Bytes(c.text), 0);
        SCRC32_Update(&ctx, Bytes(c.text), -5);
        // Nonzero at first, so the empty text proves that finishing writes its 0.
        unsigned int pieces = 1;
        SCRC32_Finish(&ctx, &pieces);
        EXPECT_EQ(pieces, c.want) << c.text;
    }
}

using FileCrc = zortest::STempDirTest;

TEST_F(FileCrc, WholeFileMissingAndEmpty) {
    std::string body;
    for (int i = 0; i < 5000; ++i) body += static_cast<char>(i * 13 + 1);  // spans several 1023-byte reads
    zortest::WriteFile(Path("data"), body);
    zortest::WriteFile(Path("empty"), "");
    // The 7 shows that the result is overwritten even on failure. An empty file and a missing one
    // both give CRC 0, so the return value alone tells them apart.
    unsigned int crc = 7;
    EXPECT_EQ(SGetFileCrc(Path("data").c_str(), crc), 1);
    EXPECT_EQ(crc, SToCrc32(Bytes(body), Len(body)));
    crc = 7;
    EXPECT_EQ(SGetFileCrc(Path("empty").c_str(), crc), 1);
    EXPECT_EQ(crc, 0u);
    crc = 7;
    EXPECT_EQ(SGetFileCrc(Path("missing").c_str(), crc), 0);
    EXPECT_EQ(crc, 0u);
    crc = 7;
    EXPECT_EQ(SGetFileCrc(m_Dir.Path().c_str(), crc), 0);  // a directory cannot be read whole
    EXPECT_EQ(crc, 0u);
}
