/*
 * Checks where a file handle takes its bytes from when one path exists as a mini file, an archive
 * entry and a disk file. The fixture lays out overlapping names whose contents tell their source,
 * such as "mini all", "pak all" and "disk all". Start writes the pak list, initialises the manager
 * and makes it the process-wide one; until a test calls it, opens go to the disk alone. Read then
 * opens a path through SPakfile and returns the bytes with the kind of source, which the tables
 * compare.
 */
#include "config/zor_pakfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "config/zor_minifile.h"
#include "config/zor_pakfilemgr.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

// A server directory in the working directory: paks/base.zpk, disk files, mini files and
// the pak list, with the manager set as the process-wide one.
class PakfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDirCreate("paks", false);
        SDirCreate("settings", false);
        SDirCreate("secret", false);
        MakePak("paks/base.zpk",
                {{"./settings/all.txt", "pak all"},
                 {"./settings/two.txt", "pak two"},
                 {"./settings/dir", "pak dir"},
                 {"./secret/in.txt", "pak secret"}},
                kPakFileScrambled | kPakFileCompressed);
        zortest::WriteFile("settings/all.txt", "disk all");
        zortest::WriteFile("settings/two.txt", "disk two");
        zortest::WriteFile("settings/disk.txt", "disk only");
        zortest::WriteFile("settings/badmini.txt", "disk badmini");
        zortest::WriteFile("secret/only.txt", "disk secret");
        // The archive has an entry with this same name, so the local-first test can set a
        // directory on disk against a packed file.
        SDirCreate("settings/dir", false);
        mgr_ = static_cast<SPakfileMgr*>(SCreatePakfileMgr());
        // Mini files are named by the manager, so it must exist by now, but it need not be
        // initialised: Start runs later.
        WriteMini("settings/all.txt", "mini all", true);
        WriteMini("settings/badmini.txt", "mini badmini", false);
    }
    void TearDown() override {
        // The process-wide pointer is cleared before the release, so that it does not go on
        // pointing at a manager that is gone.
        SSetGlobalPakfileMgr(nullptr);
        if (mgr_) mgr_->Release();
    }
    // A local value of 1 asks for the disk to be searched first, and "secret/" becomes the rule
    // for paths reserved to archives. A failed ASSERT here leaves Start, not the calling test.
    void Start(int local) {
        zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, local, {"secret/"}));
        ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
        SSetGlobalPakfileMgr(mgr_);
    }
    // Builds the mini file's name from the three hash codes of the path, inside the directory the
    // manager picks for it. With sound false the recorded size is one more than the body, 13 for
    // the 12 bytes of "mini badmini". IsMiniExist still answers 1 for such a file; it is the open
    // that passes it over.
    void WriteMini(const char* path, const std::string& body, bool sound) {
        SPakHashCompare c;
        ASSERT_EQ(mgr_->FilePath2HashCompare(path, c), 1);
        char dir[256];
        mgr_->TransMiniPakDir(path, dir, sizeof(dir));
        const std::string name = std::string(dir) + "/" + std::to_string(c.code0) + "_" +
                                 std::to_string(c.code1) + "_" + std::to_string(c.code2) + ".ssk";
        void* h = SPakMiniCreate(name.c_str());
        ASSERT_NE(h, nullptr);
        SPakMiniWrite(h, (void*)body.data(), unsigned(body.size()), nullptr);
        SVERSION v{0, 0, 0, 1};
        SPakMiniInfo(h, v, unsigned(body.size()) + (sound ? 0 : 1), Crc(body));
        SPakMiniFlush(h);
        SPakMiniClose(h);
        EXPECT_EQ(mgr_->IsMiniExist(path), 1);
    }
    // The bytes and source kind of an open through the file handle; "" when refused.
    std::pair<std::string, int> Read(const char* path) {
        SPakfile f;
        if (!f.Open(path, nullptr, kPakfileRead, 1)) return {"", 0};
        std::string out(f.GetFileSize(nullptr), '\0');
        unsigned int got = 0;
        if (!out.empty()) f.ReadFile(out.data(), unsigned(out.size()), &got);
        // Cutting to the count actually read makes a short read show up as a shorter string
        // instead of one padded with zeros.
        out.resize(got);
        return {out, f.GetKind()};
    }

    // Members are built before SetUp runs, so the relative paths used there already fall inside
    // the temporary directory.
    zortest::STempDir dir_{zortest::STempDir::kEnter};
    SPakfileMgr* mgr_ = nullptr;
};

using Kind = SPakfile::Kind;

TEST_F(PakfileTest, SearchOrderMiniThenPakThenDisk) {
    Start(0);
    struct Case {
        const char* path;
        std::string bytes;
        int kind;
    } cases[] = {
        {"settings/all.txt", "mini all", Kind::kMini},
        {"./settings/two.txt", "pak two", Kind::kPakEntry},
        {"Settings\\Two.TXT", "pak two", Kind::kPakEntry},
        {"/settings/two.txt", "pak two", Kind::kPakEntry},
        {"settings/disk.txt", "disk only", Kind::kDisk},
        {"settings/badmini.txt", "disk badmini", Kind::kDisk},  // an unsound mini file is no mini file
        {"secret/in.txt", "pak secret", Kind::kPakEntry},
        {"secret/only.txt", "", 0},  // reserved to archives: never read from disk
        {"settings/none.txt", "", 0},
    };
    // Kind 0 stands for a refused open, which keeps it apart from an empty file.
    for (const Case& c : cases) {
        const auto [bytes, kind] = Read(c.path);
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(kind, c.kind) << c.path;
    }
    EXPECT_EQ(mgr_->IsPathExist("./settings/two.txt"), 1);
    // The disk file is there, but "secret/" is reserved and no archive holds this name.
    EXPECT_EQ(mgr_->IsPathExist("secret/only.txt"), 0);
    EXPECT_EQ(mgr_->IsPathExist("settings/disk.txt"), 1);
    EXPECT_EQ(mgr_->IsPathExist("settings\\none.txt"), 0);
}

TEST_F(PakfileTest, LocalFirstModePrefersAnythingOnDisk) {
    Start(1);
    struct Case {
        const char* path;
        int kind;
    } cases[] = {
        {"settings/all.txt", Kind::kDisk},  {"settings/two.txt", Kind::kDisk},
        {"secret/only.txt", Kind::kDisk},   {"settings/dir", Kind::kDisk},  // a directory on disk wins too
        {"secret/in.txt", Kind::kPakEntry}, {"settings/none.txt", 0},
    };
    for (const Case& c : cases) {
        SPakfile f;
        // The result of Open is not looked at: a refused open leaves the kind at 0, which the
        // table expects for none.txt.
        f.Open(c.path, nullptr, kPakfileRead, 1);
        EXPECT_EQ(f.GetKind(), c.kind) << c.path;
    }
    // Without its disk copy the path falls back to the usual order, where the mini file comes
    // before the archive entry.
    std::remove("settings/all.txt");
    EXPECT_EQ(Read("settings/all.txt").second, Kind::kMini);
    EXPECT_EQ(mgr_->IsPathExist("secret/in.txt"), 1);
}

// The reserved paths are a rule of the manager, so with none set even secret/only.txt is read from
// disk.
TEST_F(PakfileTest, WithoutAManagerOnlyTheDiskIsRead) {
    EXPECT_EQ(Read("settings/two.txt"), std::make_pair(std::string("disk two"), int(Kind::kDisk)));
    EXPECT_EQ(Read("secret/only.txt").first, "disk secret");
}

TEST_F(PakfileTest, HandleOperationsPerSource) {
    Start(0);
    SPakfile f;
    ASSERT_EQ(f.Open("settings/two.txt", nullptr, kPakfileRead, 1), 1);
    EXPECT_EQ(f.Open("settings/two.txt", nullptr, kPakfileRead, 1), 0);  // already open
    char buf[16] = "xxxxxxx";
    EXPECT_EQ(f.WriteFile(buf, 3, nullptr), 0);
    // A high word of 1 asks for a position beyond 4 GB, which an archive entry refuses.
    int high = 1;
    EXPECT_EQ(f.SetFilePointer(0, &high, 0), 0xFFFFFFFFu);
    // "pak two" has 7 bytes: from position 4 a read of 3 gives "two" and ends exactly at the end
    // of the entry, so IsEOF holds.
    EXPECT_EQ(f.SetFilePointer(4, nullptr, 0), 4u);
    unsigned int got = 0;
    EXPECT_EQ(f.ReadFile(buf, 3, &got), 1);
    EXPECT_EQ(std::string(buf, 3), "two");
    EXPECT_EQ(f.IsEOF(), 1);
    long a = 0, m = 0;
    EXPECT_EQ(f.GetFileTimeInfomation(a, m), 0);
    f.Close();
    // A closed handle counts as being at its end and reports the failure value as its size.
    EXPECT_EQ(f.IsEOF(), 1);
    EXPECT_EQ(f.GetFileSize(nullptr), 0xFFFFFFFFu);

    ASSERT_EQ(f.Open("settings/all.txt", nullptr, kPakfileRead, 1), 1);  // mini
    // Method 2 counts from the end: "mini all" has 8 bytes, so -3 lands on 5. The read of 10 that
    // follows still succeeds and delivers the 3 bytes left.
    EXPECT_EQ(f.SetFilePointer(unsigned(-3), nullptr, 2), 5u);
    EXPECT_EQ(f.ReadFile(buf, 10, &got), 1);
    EXPECT_EQ(std::string(buf, got), "all");
    EXPECT_EQ(f.WriteFile(buf, 1, nullptr), 0);
    f.Close();

    IPakfile* w = SCreatePakfile();
    // Neither out nor out/deep exists yet, so Create has to make the directories as well.
    ASSERT_EQ(w->Create("out/deep/new.txt", 0), 1);
    EXPECT_EQ(w->WriteFile((void*)"hello", 5, &got), 1);
    EXPECT_EQ(got, 5u);
    w->Close();
    EXPECT_EQ(w->Create("out/deep/new.txt", 0), 0);  // exists and not to be overwritten
    // Overwriting empties the file at once: nothing is written afterwards, and the final check
    // finds "" where "hello" was.
    EXPECT_EQ(w->Create("out/deep/new.txt", 1), 1);
    w->Close();
    EXPECT_EQ(w->Release(), 0u);
    EXPECT_EQ(zortest::ReadFile("out/deep/new.txt"), "");
}

}  // namespace
