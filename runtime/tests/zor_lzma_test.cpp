#include "runtime/zor_lzma.h"

#include <gtest/gtest.h>
#include <lzma/LzmaEnc.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

using Bytes = std::vector<unsigned char>;

void WriteBytes(const std::string& path, const Bytes& bytes) {
    zortest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

Bytes ReadBytes(const std::string& path) {
    const std::string text = zortest::ReadFile(path);
    return Bytes(text.begin(), text.end());
}

bool LzmaCmd(const char* cmd, const std::string& in, const std::string& out) {
    const char* argv[] = {cmd, in.c_str(), out.c_str()};
    return SExcLzmaCmd(3, argv);
}

// Text-like runs mixed with noise, so that both the match finder and the literal coder work.
Bytes Mixed(size_t n) {
    std::mt19937 rng(3);
    Bytes v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = (i / 4096) % 3 == 0 ? static_cast<unsigned char>(rng()) : "pak list "[i % 9];
    return v;
}

void* TestAlloc(void*, size_t size) {
    return malloc(size);
}
void TestFree(void*, void* p) {
    free(p);
}

// A .lzma file of unknown size: all size bits set and a stream closed by its end marker.
Bytes UnknownSizeFile(const Bytes& plain, bool endMark) {
    ISzAlloc alloc = {TestAlloc, TestFree};
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    Bytes file(kLzmaFileHeaderSize + plain.size() + plain.size() / 2 + 1024);
    size_t propsSize = kLzmaPropsSize;
    size_t streamLen = file.size() - kLzmaFileHeaderSize;
    EXPECT_EQ(SZ_OK, LzmaEncode(file.data() + kLzmaFileHeaderSize, &streamLen, plain.data(), plain.size(),
                                &props, file.data(), &propsSize, endMark ? 1 : 0, nullptr, &alloc, &alloc));
    for (size_t i = kLzmaPropsSize; i < kLzmaFileHeaderSize; ++i) file[i] = 0xFF;
    file.resize(kLzmaFileHeaderSize + streamLen);
    return file;
}

}  // namespace

TEST(LzmaFile, EmptyFileHasAThirteenByteHeaderAndDecodesEmpty) {
    zortest::STempDir dir;
    WriteBytes(dir.Path("empty"), {});
    ASSERT_TRUE(LzmaCmd("e", dir.Path("empty"), dir.Path("empty.lzma")));
    Bytes packed = ReadBytes(dir.Path("empty.lzma"));
    ASSERT_GE(packed.size(), kLzmaFileHeaderSize);
    const Bytes header = {0x5D, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + kLzmaFileHeaderSize), header);

    WriteBytes(dir.Path("out"), {1, 2, 3});
    ASSERT_TRUE(LzmaCmd("D", dir.Path("empty.lzma"), dir.Path("out")));
    EXPECT_TRUE(ReadBytes(dir.Path("out")).empty());
}

TEST(LzmaFile, FiveMegabytesRoundTrip) {
    zortest::STempDir dir;
    const Bytes plain = Mixed(5 * 1024 * 1024 + 17);
    WriteBytes(dir.Path("plain"), plain);
    ASSERT_TRUE(LzmaCmd("E", dir.Path("plain"), dir.Path("plain.lzma")));
    Bytes packed = ReadBytes(dir.Path("plain.lzma"));
    ASSERT_GT(packed.size(), kLzmaFileHeaderSize);
    EXPECT_LT(packed.size(), plain.size() / 2);
    uint64_t size = 0;
    for (int i = 7; i >= 0; --i) size = size << 8 | packed[kLzmaPropsSize + i];
    EXPECT_EQ(size, plain.size());

    ASSERT_TRUE(LzmaCmd("d", dir.Path("plain.lzma"), dir.Path("back")));
    EXPECT_TRUE(ReadBytes(dir.Path("back")) == plain);

    // A file cut short decodes no further than its data and fails.
    packed.resize(packed.size() / 2);
    WriteBytes(dir.Path("cut.lzma"), packed);
    EXPECT_FALSE(LzmaCmd("d", dir.Path("cut.lzma"), dir.Path("cut")));
}

TEST(LzmaFile, UnknownSizeNeedsTheEndMarker) {
    zortest::STempDir dir;
    const Bytes plain = Mixed(200000);
    WriteBytes(dir.Path("marked.lzma"), UnknownSizeFile(plain, true));
    ASSERT_TRUE(LzmaCmd("d", dir.Path("marked.lzma"), dir.Path("marked")));
    EXPECT_TRUE(ReadBytes(dir.Path("marked")) == plain);

    WriteBytes(dir.Path("unmarked.lzma"), UnknownSizeFile(plain, false));
    EXPECT_FALSE(LzmaCmd("d", dir.Path("unmarked.lzma"), dir.Path("unmarked")));
}

TEST(LzmaFile, BadCommandsAndFilesFail) {
    zortest::STempDir dir;
    WriteBytes(dir.Path("plain"), Mixed(1000));
    WriteBytes(dir.Path("short.lzma"), {0x5D, 0, 0, 0, 1, 0});
    const std::string plain = dir.Path("plain");
    const std::string out = dir.Path("out");
    struct Case {
        const char* cmd;
        std::string in;
        std::string out;
    } cases[] = {
        {"x", plain, out},
        {"ee", plain, out},
        {"", plain, out},
        {"e", dir.Path("missing"), out},
        {"e", plain, dir.Path("no/such/dir/out")},
        {"d", dir.Path("short.lzma"), out},  // header cut short
        {"d", plain, out},                   // not an LZMA file: properties out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.in + " " + c.out);
        EXPECT_FALSE(LzmaCmd(c.cmd, c.in, c.out));
    }
    const char* two[] = {"e", plain.c_str()};
    EXPECT_FALSE(SExcLzmaCmd(2, two));
}
