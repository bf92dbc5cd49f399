/*
 * Runs the descriptor-based file calls on real files and checks both what they return and what
 * they leave behind: contents, length, position and mode bits. The File fixture supplies paths in
 * a temporary directory, and files are mostly prepared and read back through zortest helpers.
 * Output counts are often preset to a value that cannot be right, so that a call which leaves them
 * alone shows up. The last test needs no fixture, because it passes only bad arguments.
 */
#include "runtime/zor_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

using File = zortest::STempDirTest;

TEST_F(File, CreateIsExclusiveUnlessTruncating) {
    std::string path = Path("f");
    int32_t fd = SFileCreate(path.c_str(), ZOR_FILE_WRITE);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SFileWriteAll(fd, "hello", 5));
    SFileClose(fd);

    // Without the truncate flag an existing file makes creation fail, and its five bytes stay as
    // they were.
    EXPECT_EQ(SFileCreate(path.c_str(), ZOR_FILE_WRITE), -1);
    EXPECT_EQ(zortest::ReadFile(Path("f")), "hello");

    fd = SFileCreate(path.c_str(), ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(SFileGetFileLength(fd), 0);
    SFileClose(fd);
}

TEST_F(File, CreatePermissions) {
    // The umask would strip bits from the requested modes, so it is cleared to compare exact
    // values. It belongs to the whole process and is put back before the first assertion that
    // could leave the test.
    mode_t old = umask(0);
    int32_t plain = SFileCreate(Path("plain").c_str(), 2);
    int32_t exec = SFileCreate(Path("exec").c_str(), 2 | ZOR_FILE_EXEC);
    umask(old);
    struct stat a, b;
    ASSERT_EQ(fstat(plain, &a), 0);
    ASSERT_EQ(fstat(exec, &b), 0);
    // The mask drops the file type bits of st_mode. The exec flag adds 0111 to 0664, which gives
    // 0775.
    EXPECT_EQ(a.st_mode & 0777, 0664u);
    EXPECT_EQ(b.st_mode & 0777, 0775u);
    SFileClose(plain);
    SFileClose(exec);
}

TEST_F(File, OpenModes) {
    zortest::WriteFile(Path("f"), "0123456789");
    std::string path = Path("f");

    int32_t ro = SFileOpen(path.c_str(), 0);
    ASSERT_GE(ro, 0);
    uint32_t put = 7;
    EXPECT_FALSE(SFileWrite(ro, "x", 1, &put));
    EXPECT_EQ(put, 0u);
    SFileClose(ro);

    int32_t truncNoWrite = SFileOpen(path.c_str(), ZOR_FILE_TRUNCATE);  // truncation needs write
    // A failed open would give -1 here, so 10 shows both that the file opened and that nothing was
    // cut.
    EXPECT_EQ(SFileGetFileLength(truncNoWrite), 10);
    SFileClose(truncNoWrite);

    int32_t rw = SFileOpen(path.c_str(), ZOR_FILE_WRITE);
    EXPECT_TRUE(SFileWrite(rw, "ab", 2, &put));
    EXPECT_EQ(put, 2u);
    SFileClose(rw);
    // Writing starts at offset 0 and replaces in place: "ab" covers "01" and the other eight bytes
    // remain.
    EXPECT_EQ(zortest::ReadFile(Path("f")), "ab23456789");

    int32_t tr = SFileOpen(path.c_str(), ZOR_FILE_WRITE | ZOR_FILE_TRUNCATE);
    EXPECT_EQ(SFileGetFileLength(tr), 0);
    SFileClose(tr);
    EXPECT_EQ(SFileOpen(Path("missing").c_str(), 0), -1);
}

TEST_F(File, ReadSeekAndEndOfFile) {
    zortest::WriteFile(Path("f"), "0123456789");
    int32_t fd = SFileOpen(Path("f").c_str(), 0);
    ASSERT_GE(fd, 0);
    char buf[16] = {};
    uint32_t got = 0;
    EXPECT_TRUE(SFileRead(fd, buf, 4, &got));
    EXPECT_EQ(got, 4u);
    EXPECT_EQ(SFileGetPosition(fd), 4);
    EXPECT_FALSE(SFileIsEOF(fd));
    // Two bytes before the end of ten is position 8, so the 16-byte read that follows can get only
    // 2. Such a short read still counts as success.
    EXPECT_EQ(SFileSeek(fd, SEEK_END, -2), 8);
    EXPECT_TRUE(SFileRead(fd, buf, sizeof(buf), &got));
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_TRUE(SFileIsEOF(fd));
    got = 99;
    // With nothing left, a read gives false and a zero count. Descriptor -1 gives the same in the
    // last test, so the result alone does not tell the two apart.
    EXPECT_FALSE(SFileRead(fd, buf, sizeof(buf), &got));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(SFileSeek(fd, SEEK_SET, 3), 3);
    EXPECT_EQ(SFileSeek(fd, SEEK_CUR, 2), 5);
    time_t accessed = 0, modified = 0;
    EXPECT_TRUE(SFileGetFileTimeInformation(fd, &accessed, &modified));
    EXPECT_GT(modified, 0);
    SFileClose(fd);
    EXPECT_EQ(SFileGetFileLength(Path("f").c_str()), 10);
}

TEST_F(File, ChmodAllSetsItsBitsAndRefusesALink) {
    // Uses lstat so that a link would report itself and not its target. If the call fails, the
    // zeroed struct makes the result 0.
    auto mode = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
        return st.st_mode & 07777;
    };
    zortest::WriteFile(Path("f"), "x");
    // Both starting modes differ from the expected 0754, so a chmod that did nothing would be
    // noticed.
    ASSERT_EQ(chmod(Path("f").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(Path("d").c_str(), 0700), 0);
    ASSERT_EQ(symlink(Path("f").c_str(), Path("link").c_str()), 0);
    EXPECT_TRUE(SFileChmodAll(Path("d").c_str()));
    EXPECT_EQ(mode(Path("d")), 0754u);
    EXPECT_FALSE(SFileChmodAll(Path("link").c_str()));
    EXPECT_EQ(mode(Path("f")), 0600u) << "the link's target is untouched";
    EXPECT_TRUE(SFileChmodAll(Path("f").c_str()));
    EXPECT_EQ(mode(Path("f")), 0754u);
    EXPECT_FALSE(SFileChmodAll(Path("missing").c_str()));
    EXPECT_FALSE(SFileChmodAll(nullptr));
}

TEST_F(File, DescriptorHelpers) {
    EXPECT_EQ(SGetStdHandle(ZOR_STD_INPUT), STDIN_FILENO);
    EXPECT_EQ(SGetStdHandle(ZOR_STD_OUTPUT), STDOUT_FILENO);
    EXPECT_EQ(SGetStdHandle(ZOR_STD_ERROR), STDERR_FILENO);
    EXPECT_EQ(SGetStdHandle(3), -1);

    zortest::WriteFile(Path("f"), "0123456789");
    int32_t fd = SFileOpen(Path("f").c_str(), 0);
    ASSERT_GE(fd, 0);
    // The second argument is input as well as output: -1 asks for a new descriptor, an open one is
    // taken over and keeps its number, and the -2 further down is refused.
    int32_t copy = -1;
    ASSERT_TRUE(SDupHandle(fd, &copy));
    EXPECT_NE(copy, fd);
    int32_t onto = SFileOpen(Path("f").c_str(), 0);
    ASSERT_GE(onto, 0);
    int32_t target = onto;
    ASSERT_TRUE(SDupHandle(fd, &target));
    EXPECT_EQ(target, onto);
    // Duplicates share the file position.
    ASSERT_EQ(SFileSeek(fd, SEEK_SET, 4), 4);
    EXPECT_EQ(SFileGetPosition(copy), 4);
    EXPECT_EQ(SFileGetPosition(onto), 4);

    EXPECT_EQ(fcntl(copy, F_GETFD) & FD_CLOEXEC, 0) << "a plain duplicate is inherited";
    // Close-on-exec belongs to the single descriptor, unlike the file position, which the
    // duplicates share.
    ASSERT_TRUE(SHandleNoInhirt(copy));
    EXPECT_NE(fcntl(copy, F_GETFD) & FD_CLOEXEC, 0);

    int32_t bad = -2;
    EXPECT_FALSE(SDupHandle(fd, &bad));
    EXPECT_FALSE(SDupHandle(-1, &copy));
    EXPECT_FALSE(SDupHandle(fd, nullptr));
    EXPECT_FALSE(SHandleNoInhirt(-1));
    for (int32_t d : {fd, copy, onto}) SFileClose(d);
}

TEST(FileInvalid, EveryCallFailsOnBadArguments) {
    char buf[4];
    uint32_t n = 5;
    time_t t;
    EXPECT_EQ(SFileOpen(nullptr, 0), -1);
    EXPECT_EQ(SFileCreate(nullptr, 2), -1);
    EXPECT_FALSE(SFileClose(-1));
    EXPECT_FALSE(SFileRead(-1, buf, 4, &n));
    EXPECT_EQ(n, 0u);
    EXPECT_FALSE(SFileWrite(-1, buf, 4, &n));
    // The null count pointer is what gets this refused, not the descriptor: 0 is a valid number.
    EXPECT_FALSE(SFileRead(0, buf, 4, nullptr));
    EXPECT_EQ(SFileSeek(-1, SEEK_SET, 0), -1);
    EXPECT_EQ(SFileGetPosition(-1), -1);
    EXPECT_EQ(SFileGetFileLength(-1), -1);
    EXPECT_EQ(SFileGetFileLength(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(SFileGetFileLength("/nonexistent/zor"), -1);
    // A bad descriptor counts as being at the end, so a loop that reads until end of file stops on
    // it.
    EXPECT_TRUE(SFileIsEOF(-1));
    EXPECT_FALSE(SFileGetFileTimeInformation(-1, &t, &t));
}
