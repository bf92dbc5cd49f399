#include "runtime/zor_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr uint32_t kText = 0;
constexpr uint32_t kBinary = 1;

// Reads back what a binary SMemOutput holds.
class MemInput : public SInput {
public:
    MemInput(const char* data, uint32_t size) : m_Data(data), m_Size(size) {}
    void read(void* buffer, uint32_t len) override {
        uint32_t n = len <= m_Size - m_Pos ? len : m_Size - m_Pos;
        memcpy(buffer, m_Data + m_Pos, n);
        memset(static_cast<char*>(buffer) + n, 0, len - n);
        m_Pos += n;
    }
    uint32_t Left() const { return m_Size - m_Pos; }

private:
    const char* m_Data;
    uint32_t m_Size;
    uint32_t m_Pos = 0;
};

template <uint32_t N>
std::string Held(const SMemOutput<N>& m) {
    return std::string(m.buffer, m.used);
}

}  // namespace

TEST(Stream, BinaryLayout) {
    SMemOutput<1024> m(kBinary);
    m << 0x01020304 << static_cast<short>(-2) << "abc";
    ASSERT_EQ(m.used, 13u);
    EXPECT_EQ(Held(m), std::string("\x04\x03\x02\x01\xFE\xFF\x03\x00\x00\x00"
                                   "abc",
                                   13));

    m.used = 0;
    m << 'A' << static_cast<unsigned char>(200) << static_cast<unsigned short>(0xBEEF) << 7u << -1LL
      << 0x1122334455667788ULL << 1.0f << std::string("x\0y", 3) << SOEndl();
    EXPECT_EQ(m.used, 1u + 1 + 2 + 4 + 8 + 8 + 4 + (4 + 3) + 1);
    EXPECT_EQ(m.buffer[m.used - 1], '\n');

    m.used = 0;
    m.Out("raw");
    m.Out(std::string("str"));
    m.Out("%d-%s", 5, "x");
    EXPECT_EQ(Held(m), "rawstr5-x");
}

TEST(Stream, TextRendering) {
    struct Case {
        void (*write)(SOutput&);
        const char* want;
    } cases[] = {
        {[](SOutput& o) { o << 'A'; }, "65"},
        {[](SOutput& o) { o << static_cast<char>(-3); }, "-3"},
        {[](SOutput& o) { o << static_cast<unsigned char>(250); }, "250"},
        {[](SOutput& o) { o << static_cast<short>(-300) << ' ' << static_cast<unsigned short>(65535); },
         "-3003265535"},
        {[](SOutput& o) { o << -5 << "|" << 4000000000u; }, "-5|4000000000"},
        {[](SOutput& o) { o << -9000000000LL << "|" << 18000000000000000000ULL; },
         "-9000000000|18000000000000000000"},
        {[](SOutput& o) { o << 0.5f; }, "0.500000"},
        {[](SOutput& o) { o << static_cast<int64_t>(-7) << static_cast<uint64_t>(8); }, "-78"},
        {[](SOutput& o) { o << std::string("str") << "lit"; }, "strlit"},
        {[](SOutput& o) { o.Out("%s=%u", "k", 3u); }, "k=3"},
    };
    for (const Case& c : cases) {
        SStrOutput s;
        c.write(s);
        EXPECT_EQ(s.GetText(), c.want);
    }
}

TEST(Stream, Blocks) {
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12};
    SStrOutput s;
    s << SOBinInv(bytes, 4) << "/" << SOBin(bytes, 4);
    EXPECT_EQ(s.GetText(), "12345678/78563412");

    std::vector<char> big(8193, 'z');
    SMemOutput<32768> text(kText), bin(kBinary);
    text << SOBin(big.data(), 4097) << SOBinInv(big.data(), 4097);
    EXPECT_EQ(text.used, 0u);
    text << SOBin(big.data(), 4096);
    EXPECT_EQ(text.used, 8192u);

    bin << SOBin(big.data(), 4097);
    EXPECT_EQ(bin.used, 4097u);
    bin << SOBin(big.data(), 8193) << SOBinInv(big.data(), 8193);
    EXPECT_EQ(bin.used, 4097u);
    bin << SOBinInv(bytes, 4);  // binary keeps the byte order
    EXPECT_EQ(std::string(bin.buffer + 4097, 4), std::string(reinterpret_cast<const char*>(bytes), 4));
}

TEST(Stream, MemOutputRefusesWholeWritesThatDoNotFit) {
    SMemOutput<1024> m(kBinary);
    std::vector<char> fill(1020, 'f');
    m << SOBin(fill.data(), 1020);
    ASSERT_EQ(m.used, 1020u);
    m.buffer[1020] = 'k';
    m << 1LL;  // 8 bytes do not fit
    EXPECT_EQ(m.used, 1020u);
    EXPECT_EQ(m.buffer[1020], 'k');
    EXPECT_EQ(m.ToDevice("12345", 5), 0u);
    m << 0x41424344;
    EXPECT_EQ(m.used, 1024u);
    EXPECT_EQ(std::string(m.buffer + 1020, 4), "DCBA");
    m << 'x';
    EXPECT_EQ(m.used, 1024u);

    // A binary string is two writes: the length may fit without the bytes.
    SMemOutput<6> s(kBinary);
    s << "abc";
    EXPECT_EQ(s.used, 4u);
    EXPECT_EQ(s.ToDevice("xy", 2), 2u);
    EXPECT_EQ(s.ToDevice("", 0), 0u);

    // An owner that sets used past the end is refused rather than overrun.
    SMemOutput<4> bad(kBinary);
    bad.used = 9;
    EXPECT_EQ(bad.ToDevice("a", 1), 0u);
}

TEST(Stream, EndOfLineByMode) {
    SMemOutput<16> text(kText), bin(kBinary);
    text << SOEndl(1);
    bin << SOEndl(1);
    EXPECT_EQ(Held(text), std::string("\n\0", 2));
    EXPECT_EQ(Held(bin), "\n");
    SStrOutput s;
    s << "a" << SOEndl() << "b";
    EXPECT_EQ(s.GetText(), "a\nb");
}

TEST(Stream, TextDevicesRefuseBinaryAndStopAtNul) {
    SStrOutput bin(kBinary);
    bin << 5 << "abc" << SOEndl();
    bin.Out("x");
    EXPECT_EQ(bin.GetText(), "");
    SStrOutput text;
    EXPECT_EQ(text.ToDevice("ab\0cd", 5), 5u);
    EXPECT_EQ(text.GetText(), "ab");
    SStdOutput stdBin(kBinary);
    EXPECT_EQ(stdBin.ToDevice("x", 1), 0u);
    SDebugOutput dbgBin(kBinary);
    EXPECT_EQ(dbgBin.ToDevice("x", 1), 0u);
}

TEST(Stream, StandardOutputWritesTextAsIs) {
    testing::internal::CaptureStdout();
    SStdOutput out;
    out << "100%d " << 5 << SOEndl();
    SDebugOutput dbg;
    dbg << "%s" << SOEndl();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "100%d 5\n%s\n");
}

TEST(Stream, FormattedTextIsCut) {
    SStrOutput s;
    std::string longText(10000, 'w');
    s.Out("%s", longText.c_str());
    EXPECT_EQ(s.GetText().size(), ZOR_OUT_TEXT_SIZE - 1);
}

using FileStream = zortest::STempDirTest;

TEST_F(FileStream, WritesEveryByteInBothModes) {
    zortest::WriteFile(Path("bin"), "old contents that must go");
    {
        SFileOutput f(Path("bin").c_str(), kBinary);
        ASSERT_TRUE(f.IsOpen());
        f << 0x64636261 << SOEndl();
    }
    EXPECT_EQ(zortest::ReadFile(Path("bin")), "abcd\n");
    {
        SFileOutput f(Path("text").c_str(), kText);
        f << "n=" << 3 << SOEndl();
    }
    EXPECT_EQ(zortest::ReadFile(Path("text")), std::string("n=3\n\0", 5));
    SFileOutput missing(Path("no/such/dir").c_str(), kText);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.ToDevice("x", 1), 0u);
}

TEST(Stream, InputReadsTheBinaryForm) {
    SMemOutput<256> m(kBinary);
    m << 'q' << static_cast<unsigned char>(0xF0) << static_cast<short>(-2) << static_cast<unsigned short>(3)
      << -4 << 5u << -6LL << 7ULL << 2.5f << std::string("str\0ing", 7) << "lit";
    const unsigned char raw[3] = {9, 8, 7};
    m << SOBin(raw, 3);

    MemInput in(m.buffer, m.used);
    char c;
    unsigned char uc;
    short s;
    unsigned short us;
    int i;
    unsigned int u;
    long long ll;
    unsigned long long ull;
    float f;
    std::string str;
    char lit[ZOR_OUT_TEXT_SIZE];
    unsigned char back[3];
    SOBin block(back, 3);
    in >> c >> uc >> s >> us >> i >> u >> ll >> ull >> f >> str >> lit >> block >> SOEndl();
    EXPECT_EQ(c, 'q');
    EXPECT_EQ(uc, 0xF0);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(us, 3);
    EXPECT_EQ(i, -4);
    EXPECT_EQ(u, 5u);
    EXPECT_EQ(ll, -6);
    EXPECT_EQ(ull, 7u);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(str, "str");  // up to the first NUL
    EXPECT_STREQ(lit, "lit");
    EXPECT_EQ(memcmp(back, raw, 3), 0);
    EXPECT_EQ(in.Left(), 0u);
}

TEST(Stream, InputRefusesOverlongStrings) {
    SMemOutput<64> m(kBinary);
    m << 8192u << "tail";
    {
        MemInput in(m.buffer, m.used);
        std::string s = "keep";
        in >> s;
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(in.Left(), 8u);  // only the length was read
    }
    {
        MemInput in(m.buffer, m.used);
        char buf[ZOR_OUT_TEXT_SIZE] = "keep";
        in >> buf;
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(in.Left(), 8u);
    }
}
