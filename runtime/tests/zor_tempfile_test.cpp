/*
 * Checks that temporary paths are built, refused when the buffer is short, and created privately
 * under /tmp/zor/. The first test covers pure string building, the second opens real files through
 * descriptors, and the last judges directories by type, mode and owner. The directory cases work
 * inside a fixture folder, while created files are removed by a guard object.
 */
#include "runtime/zor_tempfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "runtime/zor_dir.h"
#include "runtime/zor_file.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

TEST(TempFile, PathAndNames) {
    char dir[ZOR_TEMP_PATH_SIZE];
    ASSERT_TRUE(SStrGetTempPath(dir));
    EXPECT_STREQ(dir, "/tmp/zor/");
    EXPECT_TRUE(SDirIsPrivate(dir));
    char wide[64];
    EXPECT_TRUE(SStrGetTempPath(wide));
    EXPECT_STREQ(wide, "/tmp/zor/");
    // The path has 9 characters and needs a tenth byte for the terminator, so size 9 fails and
    // leaves an empty string, not a cut one.
    EXPECT_FALSE(SStrGetTempPath(wide, 9));
    EXPECT_STREQ(wide, "");

    struct Case {
        const char* prefix;
        uint32_t n;
        const char* want;
    } cases[] = {
        {"lst", 255, "/tmp/zor/lst000000ff.tmp"},
        {"attr", 0xDEADBEEF, "/tmp/zor/attrdeadbeef.tmp"},
        {"a\\b", 1, "/tmp/zor/a/b00000001.tmp"},
        {"", 0, "/tmp/zor/00000000.tmp"},
    };
    for (const Case& c : cases) {
        char name[64];
        EXPECT_TRUE(SStrGetTempFile(name, c.prefix, c.n));
        EXPECT_STREQ(name, c.want);
    }
    char small[20];
    EXPECT_FALSE(SStrGetTempFile(small, "lst", 1));
    EXPECT_STREQ(small, "");
}

// The files a test made in the process's own temporary folder, removed when the test ends.
struct STempFiles {
    ~STempFiles() {
        for (const char* path : made) unlink(path);
    }
    std::vector<const char*> made;
};

TEST(TempFile, CreateTempIsExclusiveAndPrivate) {
    char a[64] = "", b[64] = "";
    // The guard keeps pointers to a and b, not copies, so it unlinks whatever names they hold at
    // the end, even after a failed ASSERT. Both start empty so that it always reads a terminated
    // string.
    STempFiles files{{a, b}};
    int32_t fa = SFileCreateTemp(a, "unit");
    int32_t fb = SFileCreateTemp(b, "unit");
    ASSERT_GE(fa, 0);
    ASSERT_GE(fb, 0);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(strncmp(a, "/tmp/zor/unit", 13), 0);
    EXPECT_EQ(strlen(a), strlen("/tmp/zor/unit00000000.tmp"));
    struct stat st;
    ASSERT_EQ(fstat(fa, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(SFileWriteAll(fa, "x", 1));
    SFileClose(fa);
    SFileClose(fb);
    char tiny[8];
    EXPECT_EQ(SFileCreateTemp(tiny, "unit"), -1);
}

using PrivateDir = zortest::STempDirTest;

TEST_F(PrivateDir, RefusesDirectoriesOthersCanChange) {
    SDirCreate(Path("ok").c_str(), false);
    EXPECT_TRUE(SDirIsPrivate(Path("ok").c_str()));
    EXPECT_TRUE(SDirIsPrivate((Path("ok") + "/").c_str()));

    SDirCreate(Path("group").c_str(), false);
    // The mode is set by chmod because the umask does not apply to it.
    chmod(Path("group").c_str(), 0770);
    SDirCreate(Path("other").c_str(), false);
    chmod(Path("other").c_str(), 0703);
    zortest::WriteFile(Path("file"), "");
    ASSERT_EQ(symlink(Path("ok").c_str(), Path("link").c_str()), 0);
    for (const char* bad : {"group", "other", "file", "link", "link/", "missing"})
        EXPECT_FALSE(SDirIsPrivate(Path(bad).c_str())) << bad;

    // Giving a directory to another user normally needs root, so other runs skip this case.
    if (geteuid() == 0) {
        SDirCreate(Path("foreign").c_str(), false);
        ASSERT_EQ(chown(Path("foreign").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(SDirIsPrivate(Path("foreign").c_str()));
    }
    EXPECT_FALSE(SDirIsPrivate(nullptr));
}
