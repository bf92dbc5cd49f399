/*
 * Checks loading and saving of whole files, and the replaceable loader function behind
 * SLoadWholeFile. An installed loader stays in force for later loads until SSetFileLoader gets a
 * null pointer, which brings disk reading back. The test that installs the fakes therefore ends by
 * resetting it, so that other tests read from disk.
 */
#include "runtime/zor_fileloader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

// The path FakeLoader last received, kept so the test can see what SLoadWholeFile passed on.
std::string g_Requested;

bool FakeLoader(const char* path, std::string& out) {
    g_Requested = path;
    out = "from-loader";
    return true;
}

bool FailingLoader(const char*, std::string&) {
    return false;
}

}  // namespace

TEST(FileLoader, DiskLoaderReadsEveryByteOrRefuses) {
    zortest::STempDir dir;
    // The explicit length keeps the bytes after the embedded zero. The mix of CR LF and a lone LF
    // would expose any line-ending translation.
    const std::string bytes("a\r\n\0b\xff\n", 7);
    zortest::WriteFile(dir.Path("f.txt"), bytes);
    zortest::WriteFile(dir.Path("empty.txt"), "");

    // Preset so that a load which appended, or left the string alone, would fail the comparison.
    std::string out = "stale";
    ASSERT_TRUE(SLoadWholeFile(dir.Path("f.txt").c_str(), out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(SLoadWholeFile(dir.Path("empty.txt").c_str(), out));
    EXPECT_EQ(out, "");

    // Backslashes name the same folders as slashes.
    std::string back = dir.Path("f.txt");
    back[back.rfind('/')] = '\\';
    ASSERT_TRUE(SLoadWholeFile(back.c_str(), out));
    EXPECT_EQ(out, bytes);

    for (const std::string& bad : {dir.Path("missing.txt"), dir.Path("")}) {
        EXPECT_FALSE(SLoadWholeFile(bad.c_str(), out)) << bad;
    }
    EXPECT_FALSE(SLoadWholeFile(nullptr, out));
}

TEST(FileLoader, InstalledLoaderServesReadsUntilReset) {
    zortest::STempDir dir;
    zortest::WriteFile(dir.Path("f.txt"), "from-disk");
    std::string out;

    SSetFileLoader(FakeLoader);
    ASSERT_TRUE(SLoadWholeFile(dir.Path("f.txt").c_str(), out));
    EXPECT_EQ(out, "from-loader");
    EXPECT_EQ(g_Requested, dir.Path("f.txt"));

    SSetFileLoader(FailingLoader);
    // The file does exist on disk, so this shows that a failing loader is final and no disk read
    // follows.
    EXPECT_FALSE(SLoadWholeFile(dir.Path("f.txt").c_str(), out));

    SSetFileLoader(nullptr);
    ASSERT_TRUE(SLoadWholeFile(dir.Path("f.txt").c_str(), out));
    EXPECT_EQ(out, "from-disk");
}

TEST(FileLoader, SaveCreatesFoldersAndReplacesContent) {
    zortest::STempDir dir;
    const std::string path = dir.Path("a/b/c.txt");
    ASSERT_TRUE(SSaveWholeFile(path.c_str(), "long old text", 13));
    // Three bytes over thirteen: without truncation the tail "g old text" would remain.
    ASSERT_TRUE(SSaveWholeFile(path.c_str(), "new", 3));
    EXPECT_EQ(zortest::ReadFile(path), "new");
    // A null pointer is accepted with length 0 and leaves an empty file.
    ASSERT_TRUE(SSaveWholeFile(path.c_str(), nullptr, 0));
    EXPECT_EQ(zortest::ReadFile(path), "");

    // A file standing where a folder is needed, or a folder as the target, refuses the save.
    EXPECT_FALSE(SSaveWholeFile((path + "/x.txt").c_str(), "x", 1));
    EXPECT_FALSE(SSaveWholeFile(dir.Path("a").c_str(), "x", 1));
    EXPECT_FALSE(SSaveWholeFile(nullptr, "x", 1));
}
