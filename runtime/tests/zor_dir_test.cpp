/*
 * Checks the directory functions on real files below a temporary directory: creating, deleting,
 * listing, copying and moving, and the working directory. Tests build a small tree, run one
 * operation and then read the files back, because the return value alone does not show what was
 * kept or lost. The last argument of create, copy and move decides whether an existing target is
 * replaced. Links, a target equal to its source and very long paths cover the cases where data
 * could be destroyed or buffers exceeded.
 */
#include "runtime/zor_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

using Dir = zortest::STempDirTest;

namespace {

// The callback is a plain function pointer, so the lambda captures nothing and reaches the set
// through the context pointer. A set makes the comparison independent of the order in which the
// system lists entries.
std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    SDirIterateFiles(
        dir.c_str(),
        [](const char* name, void* ctx) { static_cast<std::set<std::string>*>(ctx)->insert(name); }, &names);
    return names;
}

}  // namespace

TEST_F(Dir, CreateMakesEveryLevelAndIsIdempotent) {
    std::string deep = Path("a/b/c");
    EXPECT_TRUE(SDirCreate(deep.c_str(), false));
    EXPECT_TRUE(SDirIsDirectory(Path("a/b").c_str()));
    EXPECT_TRUE(SDirIsDirectory(deep.c_str()));
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    // New directories grant nothing to the group or to others.
    EXPECT_EQ(st.st_mode & 0077, 0u);
    // An existing directory counts as success, with or without a trailing slash, and its contents
    // stay unless deletion is asked for.
    EXPECT_TRUE(SDirCreate(deep.c_str(), false));
    EXPECT_TRUE(SDirCreate((deep + "/").c_str(), false));

    zortest::WriteFile(Path("a/b/c/keep"), "x");
    EXPECT_TRUE(SDirCreate(deep.c_str(), false));
    EXPECT_TRUE(SDirIsExist(Path("a/b/c/keep").c_str()));
    EXPECT_TRUE(SDirCreate(deep.c_str(), true));  // deletes first
    EXPECT_FALSE(SDirIsExist(Path("a/b/c/keep").c_str()));

    zortest::WriteFile(Path("file"), "x");
    EXPECT_FALSE(SDirCreate(Path("file").c_str(), false));  // a file is not a directory
    EXPECT_FALSE(SDirCreate(Path("file/sub").c_str(), false));
    EXPECT_FALSE(SDirIsDirectory(Path("file").c_str()));
    EXPECT_TRUE(SDirIsExist(Path("file").c_str()));
    // A backslash in the given path separates levels just as a slash does, so this creates y
    // inside x.
    EXPECT_TRUE(SDirCreate(Path("x\\y").c_str(), false));
    EXPECT_TRUE(SDirIsDirectory(Path("x/y").c_str()));
}

TEST_F(Dir, DeleteRemovesTreesButNotWhatLinksPointTo) {
    SDirCreate(Path("tree/sub").c_str(), false);
    zortest::WriteFile(Path("tree/sub/f"), "x");
    zortest::WriteFile(Path("tree/g"), "y");
    SDirCreate(Path("outside").c_str(), false);
    zortest::WriteFile(Path("outside/precious"), "z");
    // The link inside the tree points to a directory outside it. Deletion must remove the link
    // itself and not follow it, or the file behind it would be lost.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/link").c_str()), 0);

    EXPECT_TRUE(SDirDelete(Path("tree").c_str()));
    EXPECT_FALSE(SDirIsExist(Path("tree").c_str()));
    EXPECT_EQ(zortest::ReadFile(Path("outside/precious")), "z");
    // Deleting what is already gone reports failure; a single file can be deleted by the same
    // call.
    EXPECT_FALSE(SDirDelete(Path("tree").c_str()));
    EXPECT_TRUE(SDirDelete(Path("outside/precious").c_str()));
}

TEST_F(Dir, IterateListsOwnNames) {
    zortest::WriteFile(Path("one"), "");
    zortest::WriteFile(Path("back\\slash"), "");
    SDirCreate(Path("sub").c_str(), false);
    // The entries "." and ".." are not reported, and a backslash that is part of a name on disk
    // comes back as a slash.
    EXPECT_EQ(Entries(m_Dir.Path()), (std::set<std::string>{"one", "back/slash", "sub"}));
    EXPECT_FALSE(SDirIterateFiles(
        Path("missing").c_str(), [](const char*, void*) {}, nullptr));
}

// Keeping an existing target without overwriting still returns true, so success does not mean that
// the target now equals the source.
TEST_F(Dir, CopyFile) {
    struct Case {
        bool targetExists;
        bool overwrite;
        bool want;
        const char* body;
    } cases[] = {
        {false, false, true, "new"},
        {false, true, true, "new"},
        {true, false, true, "old"},  // kept
        {true, true, true, "new"},
    };
    zortest::WriteFile(Path("src"), "new");
    chmod(Path("src").c_str(), 0640);
    int i = 0;
    for (const Case& c : cases) {
        // Each row gets a target name of its own, so no row finds the file of an earlier one.
        std::string dst = "dst" + std::to_string(i++);
        if (c.targetExists) zortest::WriteFile(Path(dst), "old");
        EXPECT_EQ(SDirCopy(Path("src").c_str(), Path(dst).c_str(), c.overwrite), c.want) << dst;
        EXPECT_EQ(zortest::ReadFile(Path(dst)), c.body) << dst;
    }
    struct stat st;
    ASSERT_EQ(stat(Path("dst0").c_str(), &st), 0);
    // The first copy, dst0, was created by the call and must carry the source's permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(SDirCopy(Path("missing").c_str(), Path("dst9").c_str(), true));
    // Copying a file does not create the target's missing parent directory.
    EXPECT_FALSE(SDirCopy(Path("src").c_str(), Path("nodir/dst").c_str(), false));
}

TEST_F(Dir, CopyLargeFileWhole) {
    std::string body;
    // The bytes take on every value, zero included, so copying must go by length and not stop at a
    // terminator.
    for (int i = 0; i < 30000; ++i) body += static_cast<char>(i * 7);
    zortest::WriteFile(Path("big"), body);
    EXPECT_TRUE(SDirCopy(Path("big").c_str(), Path("copy").c_str(), false));
    EXPECT_EQ(zortest::ReadFile(Path("copy")), body);
}

TEST_F(Dir, CopyAndMoveTrees) {
    SDirCreate(Path("src/sub/deeper").c_str(), false);
    zortest::WriteFile(Path("src/a"), "A");
    zortest::WriteFile(Path("src/sub/b"), "B");
    zortest::WriteFile(Path("src/sub/deeper/c"), "C");

    EXPECT_TRUE(SDirCopy(Path("src").c_str(), Path("copy").c_str(), false));
    EXPECT_EQ(zortest::ReadFile(Path("copy/a")), "A");
    EXPECT_EQ(zortest::ReadFile(Path("copy/sub/b")), "B");
    EXPECT_EQ(zortest::ReadFile(Path("copy/sub/deeper/c")), "C");

    // A file that the source lacks shows whether overwriting replaces the tree or merges into it.
    zortest::WriteFile(Path("copy/stale"), "S");
    EXPECT_TRUE(SDirCopy(Path("src").c_str(), Path("copy").c_str(), true));  // replaces the target tree
    EXPECT_FALSE(SDirIsExist(Path("copy/stale").c_str()));
    EXPECT_EQ(zortest::ReadFile(Path("copy/sub/deeper/c")), "C");

    EXPECT_TRUE(SDirMove(Path("src").c_str(), Path("moved").c_str(), false));
    EXPECT_FALSE(SDirIsExist(Path("src").c_str()));
    EXPECT_EQ(zortest::ReadFile(Path("moved/sub/deeper/c")), "C");
    EXPECT_EQ(zortest::ReadFile(Path("moved/a")), "A");

    // A single file moves by the same call and may change its name on the way.
    EXPECT_TRUE(SDirMove(Path("moved/a").c_str(), Path("a2").c_str(), false));
    EXPECT_EQ(zortest::ReadFile(Path("a2")), "A");
    EXPECT_FALSE(SDirMove(Path("missing").c_str(), Path("x").c_str(), false));
}

// A tree is moved entry by entry, so a failure can leave it divided: what moved stays at the
// target, and what could not move stays whole in the source. The call then returns false.
TEST_F(Dir, MoveKeepsEntriesThatCouldNotMove) {
    SDirCreate(Path("src").c_str(), false);
    zortest::WriteFile(Path("src/ok"), "1");
    zortest::WriteFile(Path("src/stuck"), "2");
    SDirCreate(Path("dst/stuck/inner").c_str(), false);  // a non-empty directory cannot be renamed over
    EXPECT_FALSE(SDirMove(Path("src").c_str(), Path("dst").c_str(), false));
    EXPECT_EQ(zortest::ReadFile(Path("dst/ok")), "1");
    EXPECT_EQ(zortest::ReadFile(Path("src/stuck")), "2");
}

// With overwriting on, the target would be removed or emptied before the source is read, which
// destroys the data when both are the same.
TEST_F(Dir, OntoItselfChangesNothing) {
    SDirCreate(Path("d").c_str(), false);
    zortest::WriteFile(Path("d/f"), "body");
    ASSERT_EQ(link(Path("d/f").c_str(), Path("hard").c_str()), 0);
    EXPECT_FALSE(SDirCopy(Path("d").c_str(), Path("d").c_str(), true));
    // The two names differ but lead to one file through a hard link, so comparing the path texts
    // would not reveal it.
    EXPECT_FALSE(SDirCopy(Path("d/f").c_str(), Path("hard").c_str(), true));
    // The trailing slash makes the texts differ although the directory is the same.
    EXPECT_FALSE(SDirMove(Path("d").c_str(), Path("d/").c_str(), true));
    EXPECT_EQ(zortest::ReadFile(Path("d/f")), "body");
}

TEST_F(Dir, OverlongPathsNeverOverrun) {
    // Nest until the system refuses; every operation must stay inside its buffers.
    std::string rel = "t";
    SDirCreate(Path(rel).c_str(), false);
    std::string seg(60, 'n');
    // Eight levels of 61 characters after the "t" give a relative path of 489 characters, before
    // the temporary directory's own path is added.
    for (int i = 0; i < 8; ++i) {
        rel += "/" + seg;
        ASSERT_TRUE(SDirCreate(Path(rel).c_str(), false));
    }
    zortest::WriteFile(Path(rel + "/leaf"), "deep");
    EXPECT_GT(Path(rel).size(), 400u);
    EXPECT_TRUE(SDirCopy(Path("t").c_str(), Path("u").c_str(), false));
    // Dropping the leading "t" and putting "u" in its place gives the same nested path in the
    // copy.
    std::string copied = "u" + rel.substr(1) + "/leaf";
    EXPECT_EQ(zortest::ReadFile(Path(copied)), "deep");
    EXPECT_TRUE(SDirMove(Path("u").c_str(), Path("v").c_str(), false));
    EXPECT_EQ(zortest::ReadFile(Path("v" + rel.substr(1) + "/leaf")), "deep");
    EXPECT_TRUE(SDirDelete(Path("t").c_str()));
    EXPECT_TRUE(SDirDelete(Path("v").c_str()));
    // One name of 5000 characters exceeds what Linux accepts, so creation must fail cleanly.
    std::string tooLong(5000, 'p');
    EXPECT_FALSE(SDirCreate(Path(tooLong).c_str(), false));
}

TEST_F(Dir, WorkingDirectory) {
    char before[4096];
    // The working directory belongs to the whole process, so it is remembered here and restored
    // before the test ends.
    ASSERT_GT(SDirGetCurrent(before, sizeof(before)), 0u);
    ASSERT_TRUE(SDirSetCurrent(m_Dir.Path().c_str()));
    char now[4096];
    // The returned length leaves out the terminator. A buffer too small for the path gives 0, as
    // the four-byte one shows below.
    EXPECT_EQ(SDirGetCurrent(now, sizeof(now)), m_Dir.Path().size());
    EXPECT_EQ(std::string(now), m_Dir.Path());
    EXPECT_TRUE(SGetModulePath(now, sizeof(now)));
    char tiny[4];
    EXPECT_EQ(SDirGetCurrent(tiny, sizeof(tiny)), 0u);
    EXPECT_FALSE(SGetModulePath(tiny, sizeof(tiny)));
    EXPECT_TRUE(SDirSetCurrent(before));
    EXPECT_FALSE(SDirSetCurrent(Path("missing").c_str()));
}
