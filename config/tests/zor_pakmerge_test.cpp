/*
 * Checks merging downloaded archives into the update archive or a listed one, and the validity
 * check of a pak list. Tests build small source archives, initialise a manager, call CombinePak
 * and look at the result twice: through the manager, and on disk by opening the archive again. A
 * merge is expected to be all or nothing, to survive a restart, and to let readers on other
 * threads go on reading whole files. ChkValid is tested with archives whose headers were altered
 * or whose files were cut.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "config/zor_pakarchive.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// `count` files "./old/<i>" holding "old <i>".
Files OldFiles(int count) {
    Files f;
    for (int i = 0; i < count; ++i) f.push_back({"./old/" + std::to_string(i), "old " + std::to_string(i)});
    return f;
}

// Opens the archive on its own, apart from the manager, so it counts what is really in the file.
// An archive that cannot be opened counts as 0.
unsigned int FileCount(const std::string& path) {
    void* ar = nullptr;
    if (!SPakOpenArchive(path.c_str(), 0, 0, &ar)) return 0;
    const unsigned int n = SPakGetFileInfo(ar, kPakInfoFileCount);
    SPakCloseArchive(ar);
    return n;
}

unsigned int HashSize(const std::string& path) {
    void* ar = nullptr;
    if (!SPakOpenArchive(path.c_str(), 0, 0, &ar)) return 0;
    const unsigned int n = SPakGetFileInfo(ar, kPakInfoHashSize);
    SPakCloseArchive(ar);
    return n;
}

// Changes the header of a finished archive in place. The file must be at least as long as the
// header, as that much is copied out unchecked. A keep of 0 leaves the length alone; any other
// value cuts the file to that many bytes after the patch.
void PatchHeader(const std::string& path, void (*patch)(SPakHeader&), size_t keep = 0) {
    std::string bytes = zortest::ReadFile(path);
    SPakHeader h;
    std::memcpy(&h, bytes.data(), sizeof(h));
    patch(h);
    std::memcpy(bytes.data(), &h, sizeof(h));
    if (keep) bytes.resize(keep);
    zortest::WriteFile(path, bytes);
}

class PakMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDirCreate("paks", false);
        mgr_ = static_cast<SPakfileMgr*>(SCreatePakfileMgr());
    }
    void TearDown() override {
        SSetGlobalPakfileMgr(nullptr);
        mgr_->Release();
    }
    std::string Found(const char* path) { return FoundIn(*mgr_, path); }

    zortest::STempDir dir_{zortest::STempDir::kEnter};
    SPakfileMgr* mgr_ = nullptr;
};

TEST_F(PakMergeTest, UpdateMergeGrowsTheNewestArchiveOrStartsTheNextOne) {
    // Both table sizes hold the same 100 files, so the number of slots alone decides: with 2048
    // the merge has to start Update1, with 32768 it goes on filling Update0.
    struct Case {
        const char* name;
        unsigned int existingSlots;  // 0: no update archive yet
        unsigned int mode;
        const char* target;  // the archive that must receive the files
        const char* absent;  // an archive that must not be made
    };
    const Case cases[] = {
        {"none yet", 0, 0, "paks/Update0.zpk", "paks/Update1.zpk"},
        {"nearly full", 2048, 0, "paks/Update1.zpk", "paks/Update2.zpk"},
        {"nearly full, writable", 2048, 1, "paks/Update1.zpk", "paks/Update2.zpk"},
        {"room left", 32768, 0, "paks/Update0.zpk", "paks/Update1.zpk"},
        {"room left, writable", 32768, 1, "paks/Update0.zpk", "paks/Update1.zpk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and its own manager, so archives made by one case
        // cannot be found by the next. The fixture's manager stays unused here.
        zortest::STempDir here(zortest::STempDir::kEnter);
        SDirCreate("paks", false);
        // The prefix is not lower case: the next start-up must still find what the merge made.
        zortest::WriteFile("paklist.txt", PakList({}, 0, {}, "Update"));
        if (c.existingSlots) MakePak("paks/Update0.zpk", OldFiles(100), 0, c.existingSlots);
        // One file is new and the other replaces old/7, so both ways of merging an entry are
        // covered.
        MakePak("dl.zpk", {{"./new/a.txt", "new a"}, {"./old/7", "replaced 7"}});
        SPakfileMgr* mgr = static_cast<SPakfileMgr*>(SCreatePakfileMgr());
        ASSERT_EQ(mgr->Init("./paklist.txt", c.mode, nullptr), 1);
        const unsigned int before = c.existingSlots ? FileCount("paks/Update0.zpk") : 0;
        std::list<std::string> paths{"dl.zpk"};
        ASSERT_EQ(mgr->CombinePak(paths, nullptr), 1);
        // The second round reads what the first Uninit and Init brought back from disk, which
        // shows the merge was stored and not just held in memory.
        for (int pass = 0; pass < 2; ++pass) {  // as merged, and after the archives are opened again
            EXPECT_EQ(FoundIn(*mgr, "new/a.txt"), "new a");
            EXPECT_EQ(FoundIn(*mgr, "old/7"), "replaced 7");
            // Files the merge did not name must survive it. When there was no update archive,
            // old/8 has never existed.
            EXPECT_EQ(FoundIn(*mgr, "old/8"), c.existingSlots ? "old 8" : "");
            mgr->Uninit();
            ASSERT_EQ(mgr->Init("./paklist.txt", 0, nullptr), 1);
        }
        EXPECT_FALSE(SDirIsExist(c.absent));
        // Growing the old archive takes it from 100 files to 101. In the other cases the target is
        // a newly made archive, recognised by its table of 32768 slots.
        const bool grown = c.existingSlots && std::string(c.target) == "paks/Update0.zpk";
        if (grown)
            EXPECT_EQ(FileCount(c.target), before + 1);  // old/7 replaced, new/a.txt added
        else
            EXPECT_EQ(HashSize(c.target), 32768u);
        mgr->Release();
    }
}

TEST_F(PakMergeTest, ListedArchiveMergeReplacesAndPersists) {
    for (unsigned int mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        // Both archives are built again for each mode, so the second round also starts from "old
        // a". The manager was uninitialised at the end of the round before.
        MakePak("paks/base.zpk", {{"./a", "old a"}, {"./b", "b"}});
        MakePak("s1.zpk", {{"./a", "new a"}, {"./c", "c"}});
        zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}));
        ASSERT_EQ(mgr_->Init("./paklist.txt", mode, nullptr), 1);
        std::list<std::string> paths{"s1.zpk"};
        // The target is compared in its normal form: capitals, the backslash and the trailing
        // slash still lead to the listed paks/base.zpk.
        ASSERT_EQ(mgr_->CombinePak(paths, "Paks\\Base.zpk/"), 1);
        EXPECT_EQ(Found("a"), "new a");
        EXPECT_EQ(Found("b"), "b");
        EXPECT_EQ(Found("c"), "c");
        mgr_->Uninit();
        // Counted between Uninit and Init, so the number comes from the closed file and serves as
        // the measure for the second merge.
        const unsigned int files = FileCount("paks/base.zpk");
        ASSERT_EQ(mgr_->Init("./paklist.txt", mode, nullptr), 1);
        EXPECT_EQ(Found("a"), "new a");
        ASSERT_EQ(mgr_->CombinePak(paths, "paks/base.zpk"), 1);  // merged twice: still one entry each
        mgr_->Uninit();
        EXPECT_EQ(FileCount("paks/base.zpk"), files);
    }
}

// A failed merge reports 0 and leaves the target file and what readers find as they were.
TEST_F(PakMergeTest, FailedMergesChangeNothing) {
    MakePak("paks/base.zpk", {{"./a", "old a"}});
    MakePak("s1.zpk", {{"./a", "new a"}, {"./c", "c"}});
    zortest::WriteFile("junk.zpk", Pattern(3000));
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}));
    const std::string original = zortest::ReadFile("paks/base.zpk");
    struct Case {
        const char* name;
        std::list<std::string> paths;
        const char* target;
    };
    // Where s1.zpk comes before junk.zpk, the good source is listed first on purpose: its "new a"
    // and "c" must not remain when the next source fails. Targets cover an unlisted archive, a
    // listed one, and null for the update archive.
    const Case cases[] = {
        {"target not listed", {"s1.zpk"}, "paks/other.zpk"},
        {"sources not on disk", {"nope.zpk", "gone.zpk"}, "paks/base.zpk"},
        {"one source is no archive", {"s1.zpk", "junk.zpk"}, "paks/base.zpk"},
        {"one source is no archive, into the update archive", {"s1.zpk", "junk.zpk"}, nullptr},
        {"empty source file", {"empty.zpk"}, nullptr},
    };
    zortest::WriteFile("empty.zpk", "");
    for (unsigned int mode : {0u, 1u}) {
        ASSERT_EQ(mgr_->Init("./paklist.txt", mode, nullptr), 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            // The table is constant and used again in the second mode, so each call gets its own
            // copy of the list.
            std::list<std::string> paths = c.paths;
            EXPECT_EQ(mgr_->CombinePak(paths, c.target), 0);
            EXPECT_EQ(Found("a"), "old a");
            EXPECT_EQ(Found("c"), "");
            EXPECT_FALSE(SDirIsExist("paks/update0.zpk"));
        }
        mgr_->Uninit();
        // Compared byte for byte after Uninit, so that anything written while closing would be
        // noticed too.
        EXPECT_EQ(zortest::ReadFile("paks/base.zpk"), original);
    }
    std::list<std::string> paths{"s1.zpk"};
    EXPECT_EQ(mgr_->CombinePak(paths, "paks/base.zpk"), 0);  // not initialised
    EXPECT_EQ(zortest::ReadFile("paks/base.zpk"), original);
}

// Readers keep reading whole, correct files while merges replace the archive's handle; a
// merge waits for an entry held open by a reader.
TEST_F(PakMergeTest, ReadersReadCorrectBytesWhileMergesRun) {
    Files base;
    // Sizes from 2000 to 152000 bytes, each with a different pattern.
    for (int i = 0; i < 6; ++i) base.push_back({"./r/" + std::to_string(i), Pattern(2000 + 30000 * i, i)});
    MakePak("paks/base.zpk", base, kPakFileCompressed | kPakFileScrambled);
    // The two versions of r/0 differ in length and pattern from each other and from the base file,
    // so a mixture of two versions matches neither.
    const std::string v1 = Pattern(150000, 101), v2 = Pattern(90000, 102);
    MakePak("s1.zpk", {{"./r/0", v1}});
    MakePak("s2.zpk", {{"./r/0", v2}});
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {"r/"}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    SSetGlobalPakfileMgr(mgr_);

    // An open entry holds the merge back until it is closed.
    {
        SPakfile held;
        ASSERT_EQ(held.Open("r/3", nullptr, kPakfileRead, 1), 1);
        // CombinePak returns 0 or 1, so -1 means that the merge has not come back yet.
        std::atomic<int> rc{-1};
        std::thread merge([&] {
            std::list<std::string> paths{"s1.zpk"};
            rc = mgr_->CombinePak(paths, "paks/base.zpk");
        });
        // Gives the merge time to reach its wait. A thread that starts late leaves rc at -1 as
        // well, so a slow machine cannot make the check fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(rc.load(), -1);
        std::string out(held.GetFileSize(nullptr), '\0');
        unsigned int got = 0;
        held.ReadFile(out.data(), unsigned(out.size()), &got);
        EXPECT_EQ(out, base[3].second);
        // The entry must be closed before the join: the merge is waiting for it, and joining first
        // would block both threads for good.
        held.Close();
        merge.join();
        EXPECT_EQ(rc.load(), 1);
    }

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, reads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        // Each reader gets its own t and starts at a different file, so several entries are being
        // read while the archive is swapped.
        readers.emplace_back([&, t] {
            for (size_t n = size_t(t); !stop.load(); ++n) {
                const auto& [name, bytes] = base[n % base.size()];
                SPakfile f;
                // Unlike a reload, a merge must not make files disappear for a moment, so a
                // refused open counts as an error here.
                if (!f.Open(name.c_str(), nullptr, kPakfileRead, 1)) {
                    ++wrong;
                    continue;
                }
                std::string out(f.GetFileSize(nullptr), '\0');
                unsigned int got = 0;
                f.ReadFile(out.data(), unsigned(out.size()), &got);
                // The merge above has already put v1 into r/0, so its base bytes are not accepted
                // any more; the other files must not change at all.
                const bool ok = name == "./r/0" ? (out == v1 || out == v2) : out == bytes;
                if (!ok) ++wrong;
                ++reads;
                f.Close();
                // Readers pause between files: a swap needs a moment in which no entry
                // of the archive is open.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    int merged = 0;
    for (int i = 0; i < 20; ++i) {
        // Even rounds merge s2.zpk and odd ones s1.zpk. The last round is 19, so r/0 must end as
        // v1. The sum reaches 20 only if all the merges report 1.
        std::list<std::string> paths{i % 2 ? "s1.zpk" : "s2.zpk"};
        merged += mgr_->CombinePak(paths, "paks/base.zpk");
    }
    // The merges may finish quickly, so the readers get up to five seconds to reach the 50 reads
    // asked for below.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (reads.load() < 50 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(merged, 20);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(reads.load(), 50);
    EXPECT_EQ(Found("r/0"), v1);
    mgr_->Uninit();
}

TEST_F(PakMergeTest, ChkValidReportsArchivesRefusedForTheirFormat) {
    MakePak("paks/update0.zpk", {{"./u0", "0"}});
    MakePak("paks/update1.zpk", {{"./u1", "1"}});
    // Another format version is enough to have an otherwise whole archive refused and reported.
    PatchHeader("paks/update1.zpk", [](SPakHeader& h) { h.formatVersion = 2; });
    MakePak("paks/update2.zpk", {{"./u2", "2"}});
    zortest::WriteFile("paks/update4.zpk", Pattern(2000));  // after the gap at 3: never looked at
    MakePak("paks/good.zpk", {{"./g", "g"}});
    zortest::WriteFile("paks/junk.zpk", Pattern(2000));
    MakePak("paks/cut.zpk", {{"./c", "c"}});
    // The hash table runs past the end of the file: refused as damaged, not for its format.
    PatchHeader(
        "paks/cut.zpk",
        [](SPakHeader& h) {
            // Cutting the file to 100 bytes removes the tables that the header still points to.
            h.blockTablePos = h.hashTablePos;
            h.highTablePos = 0;
        },
        100);
    zortest::WriteFile("paklist.txt", PakList({"good.zpk", "junk.zpk", "cut.zpk", "missing.zpk"}, 0, {}));
    std::vector<SPAKFILEERRORINFO> errors;
    // The result is 0 once something was reported. Update archives are checked before listed ones,
    // which fixes the order of the two errors; the cut and the missing archive are not among them.
    EXPECT_EQ(mgr_->ChkValid("./paklist.txt", errors), 0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].type, 0u);
    EXPECT_EQ(errors[0].path, "./paks/update1.zpk");
    EXPECT_EQ(errors[1].type, 0u);
    EXPECT_EQ(errors[1].path, "./paks/junk.zpk");
    EXPECT_EQ(Found("u0"), "");  // the manager itself stays uninitialised

    // Emptied so that the check below speaks for the second call alone.
    errors.clear();
    // No update archive carries the prefix "none", so the altered update1.zpk is not looked at,
    // and junk.zpk is no longer listed. The damaged and the missing archive alone still give 1.
    zortest::WriteFile("paklist.txt", PakList({"good.zpk", "cut.zpk", "missing.zpk"}, 0, {}, "none"));
    EXPECT_EQ(mgr_->ChkValid("./paklist.txt", errors), 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(mgr_->ChkValid(nullptr, errors), 0);
}

}  // namespace
