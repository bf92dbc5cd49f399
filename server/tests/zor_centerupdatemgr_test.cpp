// The center's live update on a test center core: one update at a time, the tables built by
// the reload updater, the worlds that must answer before the update completes, cancelling,
// and the result line in the center's text log.
#include "server/zor_centerupdatemgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

// Sets up a center with one loaded table, "Counted", and drives its update manager by hand: a test
// queues or cancels an update, calls UpdateRoutine until the state is idle, then looks at the log
// or the script state.
class CenterUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reload opens the pak list on its own thread.
        ASSERT_TRUE(m_Dir.OpenPaks());
        g_CfgMgr = SCreateLogicCfgMgr();
        ASSERT_EQ(g_CfgMgr->RegCfg("Counted", &m_Creator, kCfgLoadFirstPass), 1);
        ASSERT_EQ(g_CfgMgr->LoadAll(), 1);
        ASSERT_TRUE(m_Core.UseCompressorAndScript("Center"));
        ASSERT_EQ(tolua_zor_center_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        g_CenterCore = &m_Core;
        m_Core.GetLoger().Init();
        ASSERT_TRUE(m_Mgr.Init());
    }
    void TearDown() override {
        // The manager ends first, while the logger, the tables and the pak list it works with
        // still exist; these are then taken down roughly in reverse order of SetUp.
        m_Mgr.Unit();
        m_Core.GetLoger().Unit();
        g_CenterCore = nullptr;
        g_CfgMgr->UnloadAll();
        g_CfgMgr->Release();
        g_CfgMgr = nullptr;
        m_Dir.ClosePaks();
    }
    // Runs the routine until the manager is idle again or passes run out.
    bool RunUntilIdle(int passes = 2000) {
        // The tables are built on another thread, so each pass yields to it. The limit counts
        // passes, not time, and lets a test observe an update that does not finish.
        while (passes-- > 0) {
            m_Mgr.UpdateRoutine();
            if (m_Mgr.GetState() == SCenterUpdateMgr::kIdle) return true;
            SThreadYield();
        }
        return false;
    }
    std::string Log() { return zortest::ReadFile("./svrrunnig.log"); }
    bool Lua(const std::string& chunk) { return m_Core.GetScriptEnv()->DoString(chunk.c_str()); }

    zortest::SSampleTree m_Dir{{}, zortest::SSampleTree::kLater};
    cfgtest::SCountedCreator m_Creator{"Counted"};
    zortest::STestCenterCore m_Core{0};
    zortest::SOnCore m_OnCore{&m_Core};
    // A reference into m_Core, which must therefore be declared before it.
    SCenterUpdateMgr& m_Mgr = m_Core.GetModuleMgr().GetCenterUpdateMgr();
};

TEST_F(CenterUpdateTest, OneTableIsRebuiltAndItsStatusLogged) {
    // The empty names are skipped: the result line below lists Counted alone.
    ASSERT_EQ(m_Mgr.QueueUpdateTask({"Counted", "", ""}, "", ""), 1);
    EXPECT_EQ(m_Mgr.QueueUpdateTask({"Counted"}, "", ""), 0) << "a second update is refused while one runs";
    ASSERT_TRUE(RunUntilIdle());
    // One build comes from LoadAll in SetUp, the second from the update.
    EXPECT_EQ(m_Creator.made.load(), 2);
    EXPECT_NE(Log().find(" -> UpdateResult[Counted State 4 ]"), std::string::npos) << Log();
}

TEST_F(CenterUpdateTest, ScriptFunctionsQueueOnlyWhatTheyCan) {
    // The routine does not run between these calls, so the update queued by c is still pending
    // when d asks and is refused. The chunk may set globals because no update has closed them yet;
    // the later one needs a local.
    ASSERT_TRUE(Lua(
        "a = SUpdateCfg('') b = SUpdateWorldScript('') c = SUpdateCfg('Counted') d = SUpdateCfg('Counted')"));
    ASSERT_TRUE(Lua("assert(a == 0 and b == 0 and c == 1 and d == 0)"));
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_TRUE(Lua("local e = SUpdateWorldScript('x = 1') assert(e == 1)"));  // globals are closed again
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NE(Log().find(" -> UpdateResult[]"), std::string::npos) << "no table, no status";
}

TEST_F(CenterUpdateTest, CenterCommandRunsWithGlobalDataOpen) {
    ASSERT_EQ(m_Mgr.QueueUpdateTask({}, "updatedByCenter = 7", ""), 1);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(Lua("assert(updatedByCenter == 7)"));
}

TEST_F(CenterUpdateTest, CancelWhileIdleStillLogsAnEmptyResult) {
    ASSERT_TRUE(Lua("assert(SCancelUpdateCfg() == 1)"));
    // Cancelling with nothing queued still enters the finishing state, and the passes that follow
    // write the empty result line.
    EXPECT_EQ(m_Mgr.GetState(), SCenterUpdateMgr::kFinishing);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NE(Log().find(" -> UpdateResult[]"), std::string::npos) << Log();
    EXPECT_TRUE(m_Mgr.ShutdownLoop());
}

TEST_F(CenterUpdateTest, AnUnknownTableWaitsUntilCancelled) {
    ASSERT_EQ(m_Mgr.QueueUpdateTask({"NoSuchTable"}, "", ""), 1);
    EXPECT_FALSE(RunUntilIdle(200));
    EXPECT_EQ(m_Mgr.GetState(), SCenterUpdateMgr::kBuilding);
    // The call returns false but has already started the cancel, which is why the next run reaches
    // idle although the table was never built. The log then shows state 3, where a rebuilt table
    // shows 4.
    EXPECT_FALSE(m_Mgr.ShutdownLoop()) << "shut-down cancels and waits for the end";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_NE(Log().find(" -> UpdateResult[NoSuchTable State 3 ]"), std::string::npos) << Log();
    EXPECT_TRUE(m_Mgr.ShutdownLoop());
}

}  // namespace
