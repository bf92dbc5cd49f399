/*
 * Writes small single-body files with a 32-byte trailer, reads them back, and damages them to see
 * what is refused. MakeMini takes the writer's path: create, write, store version, size and CRC,
 * flush, close. The tests then open the result by path. A wrong size or magic stops the opening,
 * while a wrong CRC shows up only when the CRC is checked.
 */
#include "config/zor_minifile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

// Makes a mini file the way a writer does; the stored size and CRC may be overridden.
void MakeMini(const std::string& path, const std::string& body, int64_t sizeDelta = 0, bool storeCrc = true) {
    void* h = SPakMiniCreate(path.c_str());
    ASSERT_NE(h, nullptr);
    unsigned int put = 0;
    // An empty body skips the write, which leaves a file made of the trailer alone.
    if (!body.empty()) {
        ASSERT_EQ(SPakMiniWrite(h, (void*)body.data(), unsigned(body.size()), &put), 1);
    }
    SVERSION v{1, 2, 3, 4};
    // The delta falsifies the stored size only: "some body" has 9 bytes, and -1 stores 8. Without
    // storeCrc the stored CRC is 0.
    SPakMiniInfo(h, v, unsigned(int64_t(body.size()) + sizeDelta), storeCrc ? Crc(body) : 0);
    SPakMiniFlush(h);
    SPakMiniClose(h);
}

TEST(PakMini, OpensReadsSeeksAndChecks) {
    zortest::STempDir dir;
    const std::string body = Pattern(20000);
    const std::string path = dir.Path("m.ssk");
    MakeMini(path, body);
    EXPECT_EQ(zortest::ReadFile(path).size(), body.size() + 32);
    void* h = SPakMiniOpen(path.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(SPakMiniGetFileSize(h), body.size());
    SVERSION v;
    SPakMiniReadVersion(h, v);
    EXPECT_EQ(v.build, 4);
    EXPECT_EQ(SPakMiniChkCRC(h), 1);

    char buf[100];
    unsigned int got = 0;
    SPakMiniSetFilePointer(h, int64_t(body.size()) - 10, 0);
    // With 10 bytes left, a request for 100 succeeds and delivers 10. The next read, at the end,
    // returns 0.
    EXPECT_EQ(SPakMiniRead(h, buf, 100, &got), 1);
    EXPECT_EQ(std::string(buf, got), body.substr(body.size() - 10));
    EXPECT_EQ(SPakMiniRead(h, buf, 100, &got), 0);  // the trailer is never read
    EXPECT_EQ(got, 0u);
    // The last argument is the origin: 0 the start, 1 the current position, 2 the end of the body,
    // not of the file.
    SPakMiniSetFilePointer(h, 0, 2);
    EXPECT_EQ(SPakMiniGetFilePointer(h), body.size());
    SPakMiniSetFilePointer(h, -5, 1);
    EXPECT_EQ(SPakMiniGetFilePointer(h), body.size() - 5);
    SPakMiniClose(h);

    std::string damaged = zortest::ReadFile(path);
    // One flipped bit inside the body leaves the size and trailer intact, so the CRC is what gives
    // it away.
    damaged[7] = char(damaged[7] ^ 1);
    zortest::WriteFile(path, damaged);
    EXPECT_EQ(SPakMiniChkCRCPath(path.c_str()), 0);
    EXPECT_EQ(SPakMiniChkCRCPath(dir.Path("none.ssk").c_str()), 0);
}

TEST(PakMini, UnsoundFilesDoNotOpen) {
    zortest::STempDir dir;
    const std::string path = dir.Path("m.ssk");
    MakeMini(path, "", 0, false);
    void* h = SPakMiniOpen(path.c_str());
    ASSERT_NE(h, nullptr);  // 32 bytes, stored size 0: an empty mini file
    EXPECT_EQ(SPakMiniGetFileSize(h), 0u);
    EXPECT_EQ(SPakMiniChkCRC(h), 0);  // a stored CRC of 0 is refused
    SPakMiniClose(h);

    MakeMini(path, "some body", -1);
    EXPECT_EQ(SPakMiniOpen(path.c_str()), nullptr);
    MakeMini(path, "some body", +1);
    EXPECT_EQ(SPakMiniOpen(path.c_str()), nullptr);
    MakeMini(path, "some body");
    std::string bad = zortest::ReadFile(path);
    // The trailer begins with the magic, 32 bytes before the end of the file: index 9 for this
    // 9-byte body.
    bad[bad.size() - 32] = 'X';  // magic
    zortest::WriteFile(path, bad);
    EXPECT_EQ(SPakMiniOpen(path.c_str()), nullptr);
    zortest::WriteFile(path, "short");
    EXPECT_EQ(SPakMiniOpen(path.c_str()), nullptr);
    EXPECT_EQ(SPakMiniOpen(dir.Path("missing").c_str()), nullptr);

    EXPECT_EQ(SPakMiniGetFileSize(nullptr), 0u);
    EXPECT_EQ(SPakMiniRead(nullptr, nullptr, 1, nullptr), 0);
    // The nines make it visible that a null handle still gets the version overwritten with zeros.
    SVERSION v{9, 9, 9, 9};
    SPakMiniReadVersion(nullptr, v);
    EXPECT_EQ(v.major, 0);
    SPakMiniClose(nullptr);
}

}  // namespace
