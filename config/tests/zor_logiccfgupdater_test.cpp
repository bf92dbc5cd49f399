/*
 * Reloads registered tables while readers still hold the old ones, and checks who sees which
 * version and when the old table goes away. The fixture registers and loads three counted tables
 * at value 1, and the reload tests then drive a background thread by polling its state. A full
 * reload runs in a fixed order: BeginUpdate, wait until readers may switch, DoUpdate on each
 * reader, NotifyReaderUpdateDone, wait for the thread to stop, EndUpdate. CancelUpdate may replace
 * the notice. The static count of live tables shows whether a replaced or cancelled table was
 * released.
 */
#include "config/zor_logiccfgupdater.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "config/zor_logiccfgmgr.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_tabconfig.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using cfgtest::SCountedCfg;
using cfgtest::SCountedCreator;
using cfgtest::ValueOf;

namespace {

// These objects are given back through Release(), so the unique_ptr aliases below must not use
// plain delete.
struct ObjRelease {
    void operator()(IZorath* o) const { o->Release(); }
};
using ReaderPtr = std::unique_ptr<ILogicCfgReader, ObjRelease>;
using UpdaterPtr = std::unique_ptr<ILogicCfgUpdater, ObjRelease>;
using MgrPtr = std::unique_ptr<ILogicCfgMgr, ObjRelease>;

// GetTaskStatus answers 0 for a name that has no task, so the states of a real task start at 1.
constexpr uint32_t kPending = 1, kSwapped = 2, kFailed = 3, kDone = 4;

// Polls cond for at most ten seconds: the reload thread competes with eight spinning readers and,
// under a parallel test run, with every other test for the cores.
bool WaitFor(const std::function<bool()>& cond) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!cond()) {
        // The deadline is looked at after the condition, so a condition that already holds passes
        // without any wait. The steady clock keeps the limit right when the system time is
        // changed.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// Member order matters here: updater is initialised from mgr, so mgr must be declared before it.
// The manager is given raw pointers to the creators, which is why creators comes first and is
// destroyed last.
class LogicCfgUpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is static and outlives a single test, so it starts again from zero to keep one
        // test's leak out of the next.
        SCountedCfg::s_Live = 0;
        for (const char* n : {"A", "B", "C"}) {
            creators.push_back(std::make_unique<SCountedCreator>(n));
            ASSERT_EQ(mgr->RegCfg(n, creators.back().get(), 1), 1);
        }
        ASSERT_EQ(mgr->LoadAll(), 1);
    }
    void TearDown() override {
        // Updater, readers and manager are let go in this order, and the count is read after the
        // last of them. Any table still alive at that point has lost its owner.
        updater.reset();
        readers.clear();
        mgr.reset();
        EXPECT_EQ(SCountedCfg::s_Live.load(), 0) << "a table leaked";
    }
    ILogicCfgReader* Reader(const char* name) {
        // The fixture owns the reader and the caller borrows it. Growing the vector moves the
        // unique_ptr but not the reader, so pointers handed out earlier stay valid until readers
        // is cleared.
        readers.emplace_back(mgr->AquireCfgReader(name));
        return readers.back().get();
    }
    void Finish() {
        // EndUpdate has no effect while the reload thread runs, so the wait has to come first or
        // the tasks would stay in place.
        ASSERT_TRUE(WaitFor([&] { return !updater->IsUpdating(); }));
        updater->EndUpdate();
    }

    std::vector<std::unique_ptr<SCountedCreator>> creators;
    MgrPtr mgr{SCreateLogicCfgMgr()};
    std::vector<ReaderPtr> readers;
    UpdaterPtr updater{mgr->AquireCfgUpdater(0)};
};

TEST_F(LogicCfgUpdaterTest, ANameListedTwiceStartsNothing) {
    EXPECT_EQ(updater->BeginUpdate({"A", "B", "A"}), 0);
    // The list is refused as a whole: even the first, valid mention of A leaves no task behind.
    EXPECT_EQ(updater->GetTaskStatus("A"), 0u);
    EXPECT_FALSE(updater->IsUpdating());
}

TEST_F(LogicCfgUpdaterTest, SwitchesWhenEveryReaderHasTakenTheNewTable) {
    ILogicCfgReader* r1 = Reader("A");
    ILogicCfgReader* r2 = Reader("A");
    // The empty name is accepted next to A and does not keep the reload from reaching the point
    // where readers may switch.
    ASSERT_EQ(updater->BeginUpdate({"A", ""}), 1);
    EXPECT_EQ(updater->BeginUpdate({"B"}), 0) << "one reload at a time";
    ASSERT_TRUE(WaitFor([&] { return updater->IsReaderCanUpdate(); }));
    EXPECT_EQ(updater->GetTaskStatus("A"), kSwapped);
    EXPECT_EQ(ValueOf(r1), 1) << "a reader keeps its table until its own switch";
    r1->DoUpdate();
    EXPECT_EQ(ValueOf(r1), 2);
    EXPECT_EQ(ValueOf(r2), 1);
    // One of two readers has moved on, so the task is still swapped. It becomes done when r2, the
    // last holder of value 1, switches too.
    EXPECT_EQ(updater->GetTaskStatus("A"), kSwapped);
    r2->DoUpdate();
    ASSERT_TRUE(WaitFor([&] { return updater->GetTaskStatus("A") == kDone; }));
    // Three are left: the new A, B and C. While r2 still held the old A there was one more.
    EXPECT_EQ(SCountedCfg::s_Live.load(), 3) << "the replaced table of A is released";
    EXPECT_TRUE(updater->IsUpdating()) << "the thread waits for the readers-done notice";
    updater->EndUpdate();
    EXPECT_EQ(updater->GetTaskStatus("A"), kDone) << "EndUpdate does nothing while running";
    updater->NotifyReaderUpdateDone();
    Finish();
    EXPECT_EQ(updater->GetTaskStatus("A"), 0u);
}

TEST_F(LogicCfgUpdaterTest, AnUnregisteredNameFailsAndACancelRestoresTheOthers) {
    ILogicCfgReader* a = Reader("A");
    ILogicCfgReader* b = Reader("B");
    ASSERT_EQ(updater->BeginUpdate({"A", "B", "missing"}), 1);
    ASSERT_TRUE(WaitFor([&] { return updater->GetTaskStatus("missing") == kFailed; }));
    ASSERT_TRUE(WaitFor([&] { return updater->GetTaskStatus("B") == kSwapped; }));
    // A and B are built although "missing" failed, but one failed task is enough to keep readers
    // from being told to switch.
    EXPECT_FALSE(updater->IsReaderCanUpdate());
    updater->CancelUpdate();
    Finish();
    // No reader had switched, so the cancel puts the old tables back and there is nothing left to
    // switch to.
    EXPECT_FALSE(a->CheckUpdate());
    EXPECT_FALSE(b->CheckUpdate());
    EXPECT_EQ(ValueOf(a), 1);
    EXPECT_EQ(SCountedCfg::s_Live.load(), 3) << "the cancelled new tables are released";
}

TEST_F(LogicCfgUpdaterTest, ACancelAfterSomeReadersSwitchedFreesTheOldTableAfterTheLast) {
    ILogicCfgReader* r1 = Reader("A");
    ILogicCfgReader* r2 = Reader("A");
    ILogicCfgReader* r3 = Reader("A");
    ASSERT_EQ(updater->BeginUpdate({"A"}), 1);
    ASSERT_TRUE(WaitFor([&] { return updater->IsReaderCanUpdate(); }));
    r1->DoUpdate();
    updater->CancelUpdate();
    Finish();
    EXPECT_EQ(ValueOf(r1), 2) << "a switched reader keeps the new table";
    EXPECT_EQ(ValueOf(r2), 1) << "the old table lives for the readers that have not switched";
    // Four live tables: the new A that r1 uses, the old A that r2 and r3 use, B and C.
    EXPECT_EQ(SCountedCfg::s_Live.load(), 4);
    r2->DoUpdate();
    // r3 still holds the old table, so r2 leaving it does not free it. The count falls to 3 with
    // the last switch.
    EXPECT_EQ(SCountedCfg::s_Live.load(), 4);
    r3->DoUpdate();
    EXPECT_EQ(ValueOf(r3), 2);
    EXPECT_EQ(SCountedCfg::s_Live.load(), 3);
}

TEST_F(LogicCfgUpdaterTest, ReleasingDuringAReloadCancelsAndWaits) {
    Reader("A");
    ASSERT_EQ(updater->BeginUpdate({"A"}), 1);
    ASSERT_TRUE(WaitFor([&] { return updater->IsReaderCanUpdate(); }));
    updater.reset();
    // There is no polling between the reset and this check: the release returns after the thread
    // has stopped and the new table is gone.
    EXPECT_EQ(SCountedCfg::s_Live.load(), 3);
    EXPECT_FALSE(readers[0]->CheckUpdate());
}

TEST_F(LogicCfgUpdaterTest, WithoutAPakManagerEveryTaskStaysPending) {
    zortest::STempDir dir(zortest::STempDir::kEnter);  // no pak manager and no ./paklist.txt
    UpdaterPtr paks(mgr->AquireCfgUpdater(1));
    ASSERT_EQ(paks->BeginUpdate({"A"}), 1);
    // The thread stops by itself here, without a cancel or a notice, and the task never leaves its
    // first state.
    ASSERT_TRUE(WaitFor([&] { return !paks->IsUpdating(); }));
    EXPECT_EQ(paks->GetTaskStatus("A"), kPending);
    EXPECT_FALSE(paks->IsReaderCanUpdate());
    paks->EndUpdate();
}

// After start-up the archives are closed; a reload opens them for its own duration.
TEST_F(LogicCfgUpdaterTest, AReloadReadsTablesFromTheArchivesOfThePakList) {
    zortest::STempDir dir(zortest::STempDir::kEnter);
    // GetInt(0, 0) reads the third line of the table, so the archive copy answers 2 and the disk
    // copy written below answers 1. The value tells which source was used.
    const std::string v2 = cfgtest::Tab({{"Id"}, {"1"}, {"2"}});
    ASSERT_TRUE(SDirCreate("paks", false));
    paktest::MakePak("paks/base.zpk", {{"./settings/t.txt", v2}});
    zortest::WriteFile("./paklist.txt", paktest::PakList({"base.zpk"}, 0, {}));
    zortest::WriteFile("./settings/t.txt", cfgtest::Tab({{"Id"}, {"1"}, {"1"}}));
    IPakfileMgr* paks = SCreatePakfileMgr();
    SSetGlobalPakfileMgr(paks);
    STabConfigCreator creator("./settings/t.txt");
    creator.DecColInt("Id");
    ASSERT_EQ(mgr->RegCfg("T", &creator, 1), 1);
    ASSERT_EQ(mgr->LoadAll(), 1);
    ILogicCfgReader* r = Reader("T");
    EXPECT_EQ(static_cast<const STabConfigHelper*>(r->GetCfg())->GetInt(0, 0), 1) << "from the disk";
    // With the disk copy gone, the reload can get the table from the archive alone.
    std::remove("./settings/t.txt");

    UpdaterPtr reload(mgr->AquireCfgUpdater(1));
    ASSERT_EQ(reload->BeginUpdate({"T"}), 1);
    ASSERT_TRUE(WaitFor([&] { return reload->IsReaderCanUpdate(); }));
    r->DoUpdate();
    reload->NotifyReaderUpdateDone();
    ASSERT_TRUE(WaitFor([&] { return !reload->IsUpdating(); }));
    EXPECT_EQ(reload->GetTaskStatus("T"), kDone);
    reload->EndUpdate();
    EXPECT_EQ(static_cast<const STabConfigHelper*>(r->GetCfg())->GetInt(0, 0), 2) << "from the archive";
    EXPECT_EQ(paks->IsPathExist("./settings/t.txt"), 0) << "the archives are closed again";
    // creator is a local and is destroyed before TearDown runs, so the readers and tables that
    // depend on it are let go here.
    readers.clear();
    mgr->UnloadAll();
    // The global pointer is cleared before the release, so it never points to a manager that is
    // gone.
    SSetGlobalPakfileMgr(nullptr);
    paks->Release();
}

// Eight cores read and switch while the reload thread replaces and sometimes cancels.
TEST_F(LogicCfgUpdaterTest, EightReadersAgainstTheReloadThread) {
    constexpr int kCores = 8;
    constexpr int kReloads = 60;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> cores;
    for (int c = 0; c < kCores; ++c) {
        // Readers are acquired on the main thread because Reader() changes the shared vector. The
        // lambda copies both pointers, since these locals end with each round of the loop.
        ILogicCfgReader* a = Reader("A");
        ILogicCfgReader* b = Reader("B");
        cores.emplace_back([&, a, b] {
            int lastA = 0;
            while (!stop.load()) {
                // A core's pass: its tables stay the same throughout.
                const int va = ValueOf(a);
                const int vb = ValueOf(b);
                // A pass counts as bad when A falls back to an older value, when either value is
                // 0, or when A changes between two reads of the same pass.
                if (va < lastA || va == 0 || vb == 0 || ValueOf(a) != va) ++bad;
                lastA = va;
                // Between passes: switch.
                if (a->CheckUpdate()) a->DoUpdate();
                if (b->CheckUpdate()) b->DoUpdate();
                std::this_thread::yield();
            }
        });
    }
    // The cores switch on their own, so a task may be done before the other is swapped.
    auto built = [&](const char* n) {
        return updater->GetTaskStatus(n) == kSwapped || updater->GetTaskStatus(n) == kDone;
    };
    auto done = [&](const char* n) { return updater->GetTaskStatus(n) == kDone; };
    for (int i = 0; i < kReloads && bad.load() == 0; ++i) {
        // From here to the join the checks are EXPECT, not ASSERT: an early return would destroy
        // running threads, which ends the whole process.
        EXPECT_EQ(updater->BeginUpdate({"A", "B"}), 1);
        EXPECT_TRUE(WaitFor([&] { return built("A") && built("B"); }));
        // Rounds 2, 5, 8 and so on up to 59 are cancelled, 20 of the 60, perhaps with some cores
        // already switched and others not.
        if (i % 3 == 2) {
            updater->CancelUpdate();
        } else {
            EXPECT_TRUE(WaitFor([&] { return done("A") && done("B"); }));
            updater->NotifyReaderUpdateDone();
        }
        EXPECT_TRUE(WaitFor([&] { return !updater->IsUpdating(); }));
        updater->EndUpdate();
    }
    stop = true;
    for (std::thread& t : cores) t.join();
    EXPECT_EQ(bad.load(), 0);
    // Round 59 is a cancelled one, so some readers may still hold an old table. The cores are
    // joined, so the main thread can switch the readers without a race.
    for (auto& r : readers) r->DoUpdate();
    EXPECT_EQ(SCountedCfg::s_Live.load(), 3) << "every replaced table is released once all switched";
}

}  // namespace
