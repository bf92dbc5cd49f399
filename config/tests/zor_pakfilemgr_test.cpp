/*
 * Exercises the manager behind the file handles: which archive answers for a path, what still
 * holds once the archives are closed, how names are derived, and how downloads are described. Each
 * test writes its own archives and a pak list, calls Init with that list, and asks either the
 * manager directly or, after setting it as the process-wide one, SPakfile and the text loader.
 * Init and Uninit are counted, so archives close with the last Uninit. The last test runs readers
 * against a thread that keeps closing and opening the archives.
 */
#include "config/zor_pakfilemgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "config/zor_minifile.h"
#include "config/zor_pakentry.h"
#include "config/zor_pakfile.h"
#include "runtime/zor_fileloader.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;

namespace {

class PakfileMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDirCreate("paks", false);
        mgr_ = static_cast<SPakfileMgr*>(SCreatePakfileMgr());
    }
    void TearDown() override {
        SSetGlobalPakfileMgr(nullptr);
        // The text reader test releases the manager itself and leaves null here, hence the check.
        if (mgr_) mgr_->Release();
    }
    // An empty result stands for "not found", so the packed test files all have some content.
    std::string Found(const char* path, const char* pakName = nullptr) {
        return FoundIn(*mgr_, path, pakName);
    }

    zortest::STempDir dir_{zortest::STempDir::kEnter};
    SPakfileMgr* mgr_ = nullptr;
};

TEST_F(PakfileMgrTest, UpdateArchivesNewestFirstThenListedInPathOrder) {
    // Names are shared on purpose: both02 lies in updates 0 and 2, where the newer must win, and
    // shared lies in update 0 and the listed b.zpk, where the update must win.
    MakePak("paks/update0.zpk", {{"./both02", "from 0"}, {"./up0", "only 0"}, {"./shared", "update 0"}});
    MakePak("paks/update1.zpk", {{"./up1", "only 1"}});
    MakePak("paks/update2.zpk", {{"./both02", "from 2"}});
    MakePak("paks/update4.zpk", {{"./up4", "never"}});  // 3 is missing: 4 is never opened
    MakePak("paks/b.zpk", {{"./x", "from b"}, {"./shared", "listed b"}});
    MakePak("paks/a.zpk", {{"./x", "from a"}});
    MakePak("paks/c.zpk", {{"./x", "from c"}});
    // The list is out of order, names b.zpk twice and holds a missing archive; Init still has to
    // succeed. Searching follows the sorted paths, so a.zpk answers for x although b.zpk is listed
    // first.
    zortest::WriteFile("paklist.txt", PakList({"b.zpk", "a.zpk", "missing.zpk", "b.zpk", "C.zpk"}, 0, {}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    EXPECT_EQ(Found("both02"), "from 2");
    EXPECT_EQ(Found("up0"), "only 0");
    EXPECT_EQ(Found("up1"), "only 1");
    EXPECT_EQ(Found("up4"), "");
    EXPECT_EQ(Found("shared"), "update 0");
    EXPECT_EQ(Found("x"), "from a");                       // byte-wise order of the archive paths
    EXPECT_EQ(Found("X", "paks/b.zpk"), "from b");         // only the named archive
    EXPECT_EQ(Found("shared", "paks/b.zpk"), "update 0");  // after the update archives
    EXPECT_EQ(Found("x", "paks/C.zpk"), "");               // the upper-case listed name never matches
    EXPECT_EQ(Found("x", "paks/none.zpk"), "");
    // With null pointers FindFile can be used as a plain question whether the path is in an
    // archive.
    EXPECT_EQ(mgr_->FindFile("x", nullptr, nullptr, 0), 1);
    mgr_->Uninit();
    EXPECT_EQ(Found("x"), "");
}

TEST_F(PakfileMgrTest, AfterUninitMiniFilesAndOnlyInPakRulesStillHold) {
    MakePak("paks/base.zpk", {{"./data/packed.txt", "packed"}, {"./data/both.txt", "pak both"}});
    SDirCreate("data", false);
    zortest::WriteFile("data/packed.txt", "disk packed");
    zortest::WriteFile("data/both.txt", "disk both");
    // The rule reserves packed.txt but not both.txt; the rest of the test turns on that
    // difference.
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {"data/packed"}));
    // A failed Init must leave the manager usable: the proper one right below succeeds.
    EXPECT_EQ(mgr_->Init("./missing.txt", 0, nullptr), 0);
    EXPECT_EQ(mgr_->Init(nullptr, 0, nullptr), 0);
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    SSetGlobalPakfileMgr(mgr_);
    SPakfile f;
    ASSERT_EQ(f.Open("data/both.txt", nullptr, kPakfileRead, 1), 1);
    EXPECT_EQ(f.GetKind(), SPakfile::kPakEntry);
    f.Close();
    EXPECT_EQ(mgr_->IsPathExist("data/packed.txt"), 1);
    mgr_->Uninit();
    mgr_->Uninit();  // nothing when not initialised
    EXPECT_EQ(mgr_->FindFile("data/both.txt", nullptr, nullptr, 0), 0);
    // The rule outlives the archives. The path is still reserved and no archive is open to supply
    // it, so the disk copy does not count and the open below is refused.
    EXPECT_EQ(mgr_->IsPathExist("data/packed.txt"), 0);
    EXPECT_EQ(f.Open("data/packed.txt", nullptr, kPakfileRead, 1), 0);
    // Not reserved, so with the archives closed the same path now comes from disk.
    ASSERT_EQ(f.Open("data/both.txt", nullptr, kPakfileRead, 1), 1);
    EXPECT_EQ(f.GetKind(), SPakfile::kDisk);
    f.Close();

    // A mini file of a reserved path opens although IsPathExist denies the path.
    SPakHashCompare c;
    ASSERT_EQ(mgr_->FilePath2HashCompare("data/packed.txt", c), 1);
    // The name a mini file must have to be found: the first directory of the path, then its three
    // hash codes joined by underscores.
    const std::string mini = "data/" + std::to_string(c.code0) + "_" + std::to_string(c.code1) + "_" +
                             std::to_string(c.code2) + ".ssk";
    zortest::WriteFile("mini.src", "mini packed");
    // ExchgMini turns an ordinary file into the mini file of the given path, and works here
    // although the manager is uninitialised.
    ASSERT_EQ(mgr_->ExchgMini("mini.src", "data/packed.txt"), 1);
    EXPECT_EQ(mgr_->IsMiniExist("data/packed.txt"), 1);
    // Writes the mini file under that name by hand with its true size, 11 bytes, and 0 given as
    // the checksum; the handle below still opens it as a mini file.
    void* h = SPakMiniCreate(mini.c_str());
    SPakMiniWrite(h, (void*)"mini packed", 11, nullptr);
    SVERSION v{0, 0, 0, 0};
    SPakMiniInfo(h, v, 11, 0);
    SPakMiniFlush(h);
    SPakMiniClose(h);
    EXPECT_EQ(mgr_->IsPathExist("data/packed.txt"), 0);
    ASSERT_EQ(f.Open("data/packed.txt", nullptr, kPakfileRead, 1), 1);
    EXPECT_EQ(f.GetKind(), SPakfile::kMini);
    f.Close();

    // A rule need not match from the start of the path: "both" covers ./data/both.txt. It takes
    // effect at once, so the disk file that opened a moment ago is now refused.
    mgr_->AddOnlyInPakFilter("both");
    EXPECT_EQ(mgr_->IsOnlyInPak("./data/both.txt"), 1);
    EXPECT_EQ(f.Open("data/both.txt", nullptr, kPakfileRead, 1), 0);
}

// The directory and the hash codes of a path can be had before Init. The shadow directory is a
// setting of the pak list, so a list is loaded before the shadow name is checked.
TEST_F(PakfileMgrTest, NamesOfAPath) {
    char out[256];
    // Just the first directory counts: the leading "./" and the deeper "npc" are dropped.
    mgr_->TransMiniPakDir("./settings/npc/npccfg.ini", out, sizeof(out));
    EXPECT_STREQ(out, "settings");
    mgr_->TransMiniPakDir("settings/x.txt", out, sizeof(out));
    EXPECT_STREQ(out, "settings");
    // Letter case is kept here, unlike in the hash codes below, which come out the same for both
    // spellings.
    mgr_->TransMiniPakDir("Settings\\x.txt", out, sizeof(out));
    EXPECT_STREQ(out, "Settings");
    // A buffer of 4 holds three characters and the terminating zero, so the name is cut to "set"
    // without overrunning.
    mgr_->TransMiniPakDir("settings/x.txt", out, 4);
    EXPECT_STREQ(out, "set");
    SPakHashCompare a, b;
    ASSERT_EQ(mgr_->FilePath2HashCompare("Settings\\X.txt", a), 1);
    ASSERT_EQ(mgr_->FilePath2HashCompare("./settings/x.txt", b), 1);
    EXPECT_EQ(a.code1, b.code1);
    EXPECT_EQ(mgr_->FilePath2HashCompare("", a), 0);
    zortest::WriteFile("paklist.txt", PakList({}, 0, {}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    ASSERT_EQ(mgr_->FilePath2ShdFileName("./settings/x.txt", out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), "shadow/" + std::to_string(b.code0) + "_" + std::to_string(b.code1) + "_" +
                                    std::to_string(b.code2) + ".shw");
}

TEST_F(PakfileMgrTest, DownloadFrontWithoutADownloader) {
    MakePak("paks/base.zpk", {{"./f.txt", "in pak"}});
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    // Without a downloader a request is turned down, there are no events to fetch, and cancelling
    // or setting the rate must simply return.
    EXPECT_EQ(mgr_->DownloadFile("f.txt", 1), 0);
    EXPECT_EQ(mgr_->PopupEvent(), nullptr);
    mgr_->CancelDownloadFile("f.txt");
    mgr_->SetDownloadRateOffset(5);
    EXPECT_EQ(mgr_->ReloadDownloadInfos("f.txt"), 1);
    SFILEDOWNLOADMETHORD m;
    EXPECT_EQ(mgr_->GetDownloadMethord("f.txt", m), 0);
    EXPECT_EQ(mgr_->IsFileNeedDownload("f.txt"), 0);  // no shadow file

    char shadow[256];
    ASSERT_EQ(mgr_->FilePath2ShdFileName("f.txt", shadow, sizeof(shadow)), 1);
    SDirCreate("shadow", false);
    // One line of fields parted by tabs. The first becomes method and the fourth method2, and a
    // line that could be read sets valid to 1.
    zortest::WriteFile(shadow, "http\t12345\t1.2.3.4\tmirror\r\n");
    ASSERT_EQ(mgr_->GetDownloadMethord("f.txt", m), 1);
    EXPECT_EQ(m.method, "http");
    EXPECT_EQ(m.method2, "mirror");
    EXPECT_EQ(m.valid, 1u);
    EXPECT_EQ(mgr_->IsFileNeedDownload("f.txt"), 1);  // in the archive without a matching version
    // A copy on disk settles the matter, although the shadow file is still there and still
    // describes a download.
    zortest::WriteFile("f.txt", "on disk");
    EXPECT_EQ(mgr_->IsFileNeedDownload("f.txt"), 0);
}

TEST_F(PakfileMgrTest, TextReadersLoadThroughTheSearchOrder) {
    MakePak("paks/base.zpk", {{"./settings/t.ini", "[S]\r\nK=pak\r\n"}});
    SDirCreate("settings", false);
    zortest::WriteFile("settings/t.ini", "[S]\r\nK=disk\r\n");
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    SSetGlobalPakfileMgr(mgr_);
    std::string text;
    ASSERT_TRUE(SLoadWholeFile("settings/t.ini", text));
    EXPECT_EQ(text, "[S]\r\nK=pak\r\n");
    // The process-wide pointer goes first, then the manager, and mgr_ is nulled so that TearDown
    // does not release it a second time.
    SSetGlobalPakfileMgr(nullptr);
    mgr_->Release();
    mgr_ = nullptr;
    // The same call as before now reads the disk copy, because the loader finds no manager to ask.
    ASSERT_TRUE(SLoadWholeFile("settings/t.ini", text));
    EXPECT_EQ(text, "[S]\r\nK=disk\r\n");
}

// Two Init calls need two Uninit calls: after the first the archive is still searched, after the
// second it is closed.
TEST_F(PakfileMgrTest, InitAndUninitNest) {
    MakePak("paks/base.zpk", {{"./f", "in pak"}});
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    mgr_->Uninit();
    EXPECT_EQ(Found("f"), "in pak");
    mgr_->Uninit();
    EXPECT_EQ(Found("f"), "");
}

// Readers open and read packed files while another thread opens and closes the archives
// again and again: every open that succeeds reads the right bytes.
TEST_F(PakfileMgrTest, ReadersRunSafelyWhileArchivesOpenAndClose) {
    std::vector<std::pair<std::string, std::string>> files;
    // Sizes run from 1000 to 281000 bytes in steps of 40000, each with its own pattern, so bytes
    // from a wrong file or place would differ.
    for (int i = 0; i < 8; ++i) files.push_back({"./r/" + std::to_string(i), Pattern(1000 + 40000 * i, i)});
    MakePak("paks/base.zpk", files, kPakFileCompressed | kPakFileScrambled);
    MakePak("paks/update0.zpk", {{"./r/u", "update"}});
    zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {"r/"}));
    ASSERT_EQ(mgr_->Init("./paklist.txt", 0, nullptr), 1);
    SSetGlobalPakfileMgr(mgr_);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, opened{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // The loop counter t is captured by value, since it changes while the threads start.
        // Everything else is shared by reference and must outlive the joins below.
        readers.emplace_back([&, t] {
            for (int n = 0; !stop.load(); ++n) {
                const auto& [name, bytes] = files[size_t(n + t) % files.size()];
                SPakfile f;
                // A refused open is expected here: it may fall between Uninit and Init, while no
                // archive is open.
                if (!f.Open(name.c_str(), nullptr, kPakfileRead, 1)) continue;
                std::string out(f.GetFileSize(nullptr), '\0');
                unsigned int got = 0;
                f.ReadFile(out.data(), unsigned(out.size()), &got);
                if (out != bytes) ++wrong;
                ++opened;
            }
        });
    }
    std::thread reloader([&] {
        for (int i = 0; i < 200; ++i) {
            // One Init is outstanding from above, so this takes the count from 1 to 0, really
            // closing the archives, and the next line brings it back to 1.
            mgr_->Uninit();
            mgr_->Init("./paklist.txt", 0, nullptr);
        }
    });
    reloader.join();
    // With the reloader finished the archives stay open, so even readers that were mostly refused
    // until now can reach 100 good reads. The deadline keeps a broken run from hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (opened.load() < 100 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(opened.load(), 100);
    mgr_->Uninit();
}

}  // namespace
