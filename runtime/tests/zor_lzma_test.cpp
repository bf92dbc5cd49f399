#include "runtime/zor_lzma.h"

#include <gtest/gtest.h>
#include <lzma/LzmaEnc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "zor_temp_dir.h"

namespace {

using Bytes = std::vector<unsigned char>;

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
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
    TempDir dir;
    WriteFile(dir.File("empty"), {});
    ASSERT_TRUE(LzmaCmd("e", dir.File("empty"), dir.File("empty.lzma")));
    Bytes packed = ReadFile(dir.File("empty.lzma"));
    ASSERT_GE(packed.size(), kLzmaFileHeaderSize);
    const Bytes header = {0x5D, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + kLzmaFileHeaderSize), header);

    WriteFile(dir.File("out"), {1, 2, 3});
    ASSERT_TRUE(LzmaCmd("D", dir.File("empty.lzma"), dir.File("out")));
    EXPECT_TRUE(ReadFile(dir.File("out")).empty());
}

TEST(LzmaFile, FiveMegabytesRoundTrip) {
    TempDir dir;
    const Bytes plain = Mixed(5 * 1024 * 1024 + 17);
    WriteFile(dir.File("plain"), plain);
    ASSERT_TRUE(LzmaCmd("E", dir.File("plain"), dir.File("plain.lzma")));
    Bytes packed = ReadFile(dir.File("plain.lzma"));
    ASSERT_GT(packed.size(), kLzmaFileHeaderSize);
    EXPECT_LT(packed.size(), plain.size() / 2);
    uint64_t size = 0;
    for (int i = 7; i >= 0; --i) size = size << 8 | packed[kLzmaPropsSize + i];
    EXPECT_EQ(size, plain.size());

    ASSERT_TRUE(LzmaCmd("d", dir.File("plain.lzma"), dir.File("back")));
    EXPECT_TRUE(ReadFile(dir.File("back")) == plain);

    // A file cut short decodes no further than its data and fails.
    packed.resize(packed.size() / 2);
    WriteFile(dir.File("cut.lzma"), packed);
    EXPECT_FALSE(LzmaCmd("d", dir.File("cut.lzma"), dir.File("cut")));
}

TEST(LzmaFile, UnknownSizeNeedsTheEndMarker) {
    TempDir dir;
    const Bytes plain = Mixed(200000);
    WriteFile(dir.File("marked.lzma"), UnknownSizeFile(plain, true));
    ASSERT_TRUE(LzmaCmd("d", dir.File("marked.lzma"), dir.File("marked")));
    EXPECT_TRUE(ReadFile(dir.File("marked")) == plain);

    WriteFile(dir.File("unmarked.lzma"), UnknownSizeFile(plain, false));
    EXPECT_FALSE(LzmaCmd("d", dir.File("unmarked.lzma"), dir.File("unmarked")));
}

TEST(LzmaFile, BadCommandsAndFilesFail) {
    TempDir dir;
    WriteFile(dir.File("plain"), Mixed(1000));
    WriteFile(dir.File("short.lzma"), {0x5D, 0, 0, 0, 1, 0});
    const std::string plain = dir.File("plain");
    const std::string out = dir.File("out");
    struct Case {
        const char* cmd;
        std::string in;
        std::string out;
    } cases[] = {
        {"x", plain, out},
        {"ee", plain, out},
        {"", plain, out},
        {"e", dir.File("missing"), out},
        {"e", plain, dir.File("no/such/dir/out")},
        {"d", dir.File("short.lzma"), out},  // header cut short
        {"d", plain, out},                   // not an LZMA file: properties out of range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.in + " " + c.out);
        EXPECT_FALSE(LzmaCmd(c.cmd, c.in, c.out));
    }
    const char* two[] = {"e", plain.c_str()};
    EXPECT_FALSE(SExcLzmaCmd(2, two));
}
