/*
 * Tests the configuration manager: registration, the two-pass load, and the replacement of a table
 * while readers still use the old one. Counting tables record the order of their builds and how
 * many are alive, which lets the tests see when the manager frees one. A writer publishes a new
 * table, each reader moves to it by its own DoUpdate, and the old table may go only after the last
 * of them has moved. The fixture ends each test by releasing the manager and expecting no table
 * left.
 */
#include "config/zor_logiccfgmgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "server/zor_startuplog.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

using cfgtest::SCountedCfg;
using cfgtest::SCountedCreator;
using cfgtest::ValueOf;

namespace {

// The manager, its readers and its writers are released, not deleted; the smart pointers below fix
// when that happens, which several tests depend on.
struct MgrRelease {
    void operator()(ILogicCfgMgr* m) const { m->Release(); }
};
struct ObjRelease {
    void operator()(IZorath* o) const { o->Release(); }
};
using MgrPtr = std::unique_ptr<ILogicCfgMgr, MgrRelease>;
using ReaderPtr = std::unique_ptr<ILogicCfgReader, ObjRelease>;
using WriterPtr = std::unique_ptr<ILogicCfgWriter, ObjRelease>;

class LogicCfgMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are static and shared by all tests, so each test starts them afresh.
        SCountedCfg::s_Order = &order;
        SCountedCfg::s_Live = 0;
    }
    void TearDown() override {
        // Released by hand before the count is checked; as a plain member it would go only after
        // TearDown, and its tables would still be counted.
        mgr.reset();
        EXPECT_EQ(SCountedCfg::s_Live.load(), 0) << "a table outlived its manager";
        SCountedCfg::s_Order = nullptr;
    }

    SCountedCreator* Creator(const std::string& name) {
        // The fixture owns the creators, as RegCfg receives a bare pointer. Being declared before
        // mgr, they are also destroyed after it.
        creators.push_back(std::make_unique<SCountedCreator>(name));
        return creators.back().get();
    }
    void Reg(const std::string& name, unsigned flags) {
        ASSERT_EQ(mgr->RegCfg(name.c_str(), Creator(name), flags), 1);
    }
    ReaderPtr Reader(const char* name) { return ReaderPtr(mgr->AquireCfgReader(name)); }
    // A writer that has published a new table of name.
    WriterPtr Publish(const char* name) {
        WriterPtr w(mgr->AquireCfgWriter(name));
        // PreUpdate comes before BeginUpdate, as in every update here. The returned writer is
        // still open: the test goes on to end, cancel or release it.
        w->PreUpdate();
        EXPECT_TRUE(w->BeginUpdate());
        return w;
    }

    std::vector<std::string> order;
    std::vector<std::unique_ptr<SCountedCreator>> creators;
    MgrPtr mgr{SCreateLogicCfgMgr()};
};

// Reads the table it depends on through the manager while it is built.
class SDependentCfg : public SCountedCfg {
public:
    SDependentCfg() : SCountedCfg("dependent", 0, false) {}
    bool Reload(const ILogicCfg* previous) override {
        // Acquires a reader in the middle of LoadAll, so the manager must serve readers while it
        // builds.
        ReaderPtr r(g_CfgMgr->AquireCfgReader("first"));
        sawFirst = r && r->GetCfg() != nullptr;
        return SCountedCfg::Reload(previous);
    }
    // Static, so the test can read the result without reaching the table the manager made.
    static inline bool sawFirst = false;
};

class SDependentCreator : public ILogicCfgCreator {
public:
    ILogicCfg* Create() override { return new SDependentCfg; }
};

TEST_F(LogicCfgMgrTest, BuildsFirstPassThenSecondInRegistrationOrder) {
    Reg("a", kCfgLoadSecondPass);
    Reg("b", kCfgLoadFirstPass);
    Reg("c", kCfgLoadSecondPass);
    Reg("d", kCfgLoadFirstPass);
    // Flag 2 selects neither pass: the name is known and gives a reader, but no table is built.
    // That leaves four tables of 1024 bytes each.
    Reg("never", 2);
    ASSERT_EQ(mgr->LoadAll(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c"}));
    EXPECT_EQ(Reader("never")->GetCfg(), nullptr);
    EXPECT_NE(Reader("a")->GetCfg(), nullptr);
    EXPECT_EQ(mgr->CalcMemUsed(), 4u * 1024);
    mgr->UnloadAll();
    EXPECT_EQ(mgr->CalcMemUsed(), 0u);
    EXPECT_EQ(SCountedCfg::s_Live.load(), 0);
}

TEST_F(LogicCfgMgrTest, ASecondPassTableReadsAFirstPassTableWhileBuilt) {
    SDependentCreator dependent;
    g_CfgMgr = mgr.get();
    // Registered ahead of the table it reads, so only the pass, not the registration order, can
    // make "first" ready in time.
    ASSERT_EQ(mgr->RegCfg("dependent", &dependent, kCfgLoadSecondPass), 1);
    Reg("first", kCfgLoadFirstPass);
    SDependentCfg::sawFirst = false;
    // EXPECT lets the test continue on failure, so the global pointer is cleared before the
    // manager goes.
    EXPECT_EQ(mgr->LoadAll(), 1);
    g_CfgMgr = nullptr;
    EXPECT_TRUE(SDependentCfg::sawFirst);
}

TEST_F(LogicCfgMgrTest, RegistrationRefusesNullAndDuplicateNames) {
    SCountedCreator* first = Creator("A");
    ASSERT_EQ(mgr->RegCfg("A", first, 1), 1);
    EXPECT_EQ(mgr->RegCfg("A", Creator("A2"), 1), 0);
    EXPECT_EQ(mgr->RegCfg(nullptr, Creator("x"), 1), 0);
    ASSERT_EQ(mgr->LoadAll(), 1);
    EXPECT_EQ(first->made.load(), 1);
    // creators[1] is "A2": the refused creator was never asked for a table, and the first
    // registration stayed in force.
    EXPECT_EQ(creators[1]->made.load(), 0);
    EXPECT_EQ(mgr->AquireCfgReader("B"), nullptr);
    EXPECT_EQ(mgr->AquireCfgWriter(nullptr), nullptr);
    // Unregistering destroys the loaded table and frees the name, which can then be registered
    // again.
    mgr->UegCfg("A");
    EXPECT_EQ(mgr->AquireCfgReader("A"), nullptr);
    EXPECT_EQ(SCountedCfg::s_Live.load(), 0);
    EXPECT_EQ(mgr->RegCfg("A", first, 1), 1);
}

TEST_F(LogicCfgMgrTest, AFailingTableLogsItsNameAndStopsTheLoad) {
    struct Case {
        const char* what;
        bool failBuild;
        bool makeNothing;
        bool staleReader;
    };
    const Case cases[] = {
        {"reload fails", true, false, false},
        {"creator makes nothing", false, true, false},
        {"a reader never switched", false, false, true},
    };
    for (const Case& c : cases) {
        zortest::STempDir dir(zortest::STempDir::kEnter);
        SOpenStartupLog("./svrstartup.log");
        SSetCfgFailureLog(&SWriteStartupLog);
        MgrPtr m(SCreateLogicCfgMgr());
        SCountedCreator ok("ok"), bad("bad"), later("later");
        bad.failBuild = c.failBuild;
        bad.makeNothing = c.makeNothing;
        // The failing table stands between two good ones: "ok" must have been built before the
        // failure and "later" must never be started.
        m->RegCfg("ok", &ok, 1);
        m->RegCfg("bad", &bad, 1);
        m->RegCfg("later", &later, 1);
        // Taken before the load and never updated, so in the third case it is still on no table
        // when "bad" is built.
        ReaderPtr stale(c.staleReader ? m->AquireCfgReader("bad") : nullptr);
        EXPECT_EQ(m->LoadAll(), 0) << c.what;
        // Closed before the file is read back.
        SCloseStartupLog();
        EXPECT_NE(zortest::ReadFile("./svrstartup.log").find(" -> bad Cfg Load Failed\n"), std::string::npos)
            << c.what;
        EXPECT_EQ(ok.made.load(), 1) << c.what;
        EXPECT_EQ(later.made.load(), 0) << c.what;
        stale.reset();
    }
}

TEST_F(LogicCfgMgrTest, ReadersKeepTheirTableUntilTheirOwnSwitch) {
    Reg("T", 1);
    ReaderPtr early = Reader("T");  // before the build: nothing yet
    EXPECT_EQ(early->GetCfg(), nullptr);
    // A reader that cannot have switched fails the build; the built table is current all the same.
    ASSERT_EQ(mgr->LoadAll(), 0);
    // The failed load still left table 1 in place, and this first switch reaches it.
    early->DoUpdate();
    EXPECT_EQ(ValueOf(early.get()), 1);
    ReaderPtr late = Reader("T");  // after the build: on the table at once
    EXPECT_EQ(ValueOf(late.get()), 1);
    EXPECT_FALSE(late->CheckUpdate());

    // Table 2 is now current, but both readers stay on table 1 until they call DoUpdate
    // themselves.
    WriterPtr w = Publish("T");
    EXPECT_TRUE(early->CheckUpdate());
    EXPECT_TRUE(late->CheckUpdate());
    EXPECT_EQ(ValueOf(early.get()), 1);
    EXPECT_FALSE(w->CanFinish());
    early->DoUpdate();
    early->DoUpdate();  // a second switch changes nothing
    EXPECT_EQ(ValueOf(early.get()), 2);
    EXPECT_EQ(ValueOf(late.get()), 1);
    EXPECT_FALSE(w->CanFinish());
    w->EndUpdate();  // too early: the old table stays for the late reader
    EXPECT_EQ(SCountedCfg::s_Live.load(), 2);
    late->DoUpdate();
    EXPECT_TRUE(w->CanFinish());
    EXPECT_TRUE(w->EndUpdate());
    EXPECT_EQ(SCountedCfg::s_Live.load(), 1);
    const auto* current = static_cast<const SCountedCfg*>(late->GetCfg());
    // Compared with null only: the live count of 1 shows that the replaced table is already gone.
    EXPECT_NE(current->Previous(), nullptr) << "a reload sees the table it replaces";
}

TEST_F(LogicCfgMgrTest, CancelRestoresOnlyBeforeAnyReaderSwitched) {
    Reg("T", 1);
    ASSERT_EQ(mgr->LoadAll(), 1);
    ReaderPtr r1 = Reader("T");
    ReaderPtr r2 = Reader("T");

    WriterPtr before = Publish("T");
    // No reader has moved yet, so the new table is dropped and the readers have nothing pending.
    EXPECT_TRUE(before->CancelUpdate());
    EXPECT_FALSE(r1->CheckUpdate());
    EXPECT_EQ(SCountedCfg::s_Live.load(), 1);
    before.reset();

    WriterPtr after = Publish("T");
    r1->DoUpdate();
    EXPECT_FALSE(after->CancelUpdate());
    // The number is 3 because the cancelled table was the second one built. With r1 already on it,
    // the cancel is refused and r2 still has its switch to make.
    EXPECT_EQ(ValueOf(r1.get()), 3);
    EXPECT_TRUE(r2->CheckUpdate());
    // The writer ends with r2 still on the replaced table: it stays until r2 switches.
    after.reset();
    EXPECT_EQ(SCountedCfg::s_Live.load(), 2);
    EXPECT_EQ(ValueOf(r2.get()), 1);
    // The writer is gone, so it is this last switch that frees table 1.
    r2->DoUpdate();
    EXPECT_EQ(ValueOf(r2.get()), 3);
    EXPECT_EQ(SCountedCfg::s_Live.load(), 1);
}

TEST_F(LogicCfgMgrTest, AReleasedReaderLeavesTheCountsOfTheOthersRight) {
    Reg("T", 1);
    ASSERT_EQ(mgr->LoadAll(), 1);
    ReaderPtr switched = Reader("T");
    ReaderPtr waiting = Reader("T");
    WriterPtr w = Publish("T");
    switched->DoUpdate();
    // The released reader must leave both the readers and those that have switched. Were its
    // switch still counted, one switch against one remaining reader would look complete while the
    // waiting reader still uses table 1.
    switched.reset();
    EXPECT_FALSE(w->CanFinish()) << "the waiting reader still uses the replaced table";
    waiting->DoUpdate();
    EXPECT_TRUE(w->CanFinish());
}

}  // namespace
