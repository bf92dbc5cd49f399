/*
 * Runs operator commands as Lua text in a center state and a world state, and checks what they
 * print and what they change in the cores. Both fixtures open the package on a fresh Lua state in
 * SetUp, and their Run helpers return the standard output of one chunk, so a test compares whole
 * output strings. Effects beyond the output are read from the core's quit flag or from the
 * messages the runner manager recorded.
 */
#include "assembly/zor_opcommand.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "server/zor_scriptapi.h"
#include "tests/support/zor_testcore.h"

namespace {

using namespace zortest;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// A center core published as the process's center, with a Lua state holding its commands.
class CenterOpCommands : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_CenterCore;
        // The commands find the center through this global, so the previous pointer is kept for
        // TearDown to put back, even after a test has set it to null.
        g_CenterCore = &center_;
        env_ = SCreateScriptEnv("Center", 1);
        ASSERT_NE(env_, nullptr);
        ASSERT_EQ(tolua_zor_center_all_open(env_->GetState()), 1);
    }
    void TearDown() override {
        env_->Release();
        g_CenterCore = saved_;
    }
    // Standard output of running text.
    std::string Run(const char* text) {
        CaptureStdout();
        // A failed chunk is only recorded here, not returned on, so the capture is always ended by
        // the next line.
        EXPECT_TRUE(env_->DoString(text)) << text;
        return GetCapturedStdout();
    }

    SCenterCore center_{1};
    SCenterCore* saved_ = nullptr;
    IScriptEnv* env_ = nullptr;
};

TEST_F(CenterOpCommands, RemoteStopRequestsQuitEachTimeWithBothLines) {
    ASSERT_EQ(center_.IsQuitRequested(), 0u);
    const std::string lines = "Remote Stop Cmd Begin\nRemote Stop Cmd End\n";
    EXPECT_EQ(Run("SRemoteStopServer()"), lines);
    EXPECT_NE(center_.IsQuitRequested(), 0u);
    // The quit flag is still set from the first call, so it is the repeated output that shows the
    // command ran again.
    EXPECT_EQ(Run("SRemoteStopServer()"), lines);
    EXPECT_NE(center_.IsQuitRequested(), 0u);
}

TEST_F(CenterOpCommands, RemoteStopWithoutCenterOnlyPrints) {
    g_CenterCore = nullptr;
    EXPECT_EQ(Run("SRemoteStopServer()"), "Remote Stop Cmd Begin\nRemote Stop Cmd End\n");
    EXPECT_EQ(center_.IsQuitRequested(), 0u);
}

TEST_F(CenterOpCommands, PaymentTestRequestExistsInDebugBuildsOnly) {
    lua_State* L = env_->GetState();
    // The value stays on the Lua stack in either build until the pop at the end.
    lua_getglobal(L, "SCommonCenterTestProc");
#ifdef NDEBUG
    EXPECT_TRUE(lua_isnil(L, -1));
#else
    EXPECT_TRUE(lua_isfunction(L, -1));
    EXPECT_EQ(Run("SCommonCenterTestProc()"), "");  // no payment client: nothing is sent
#endif
    lua_pop(L, 1);
}

// A world core of the test thread with its commands in its Lua state.
class WorldOpCommands : public ::testing::Test {
protected:
    void SetUp() override {
        world_.SetWorldId(2);
        ASSERT_TRUE(world_.UseCompressorAndScript("World2"));
        ASSERT_EQ(tolua_zor_world_all_open(world_.GetScriptEnv()->GetState()), 1);
    }
    std::string Run(const char* text) {
        CaptureStdout();
        EXPECT_TRUE(world_.GetScriptEnv()->DoString(text)) << text;
        return GetCapturedStdout();
    }

    STestRunnerMgr mgr_;
    STestWorldCore world_;
    // Declared last because it points at the two members above: it is built after them and
    // destroyed before them.
    SOnCore on_{&world_, &mgr_};
};

TEST_F(WorldOpCommands, PrintWorldStatusPrintsAndSendsTheTextToTheCenter) {
    EXPECT_EQ(Run("SPrintWorldStatus()"), "Print World Status Begin\nPrint World Status End\n");
    // The command's text reaches mgr_.sent as one batch with this flush.
    ASSERT_TRUE(world_.GetCommunication().FlushMsgToCenter());
    ASSERT_EQ(mgr_.sent.size(), 1u);
    const std::string& batch = mgr_.sent[0].second;
    // The explicit length keeps the closing zero byte: 1 + 5 + 1 = 7.
    EXPECT_NE(batch.find(std::string("\x05print\0", 7)), std::string::npos);
    EXPECT_NE(batch.find("WorldID:2\nPlayerNum:0\nStringRes:\n\n"), std::string::npos);
}

TEST_F(WorldOpCommands, SelfChecksAndTheWorldId) {
    struct Case {
        const char* call;
        const char* out;
    };
    // With an argument the self-check finds a non-empty stack and prints its failure, yet the
    // chunk itself still succeeds; a false Lua assert would instead fail inside Run.
    const Case cases[] = {
        {"SCommonWorldTestProc()", ""},
        {"SCommonWorldTestProc(1)", "SGetScriptEnv( )->GetTopIdx( ) == 0\nFailed\n"},
        {"SItemAdd()", ""},
        {"assert(SGetCurWorldId() == 2)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.call), c.out) << c.call;
    EXPECT_TRUE(mgr_.sent.empty());
}

}  // namespace
