// The remote script debugger in the running server: off by default, and when configured a
// tool logs in on the loopback address and finds the center and every world as targets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "script/tests/zor_dbgtestkit.h"
#include "tests/support/zor_testfile.h"
#include "zor_serverrun.h"

namespace {

constexpr const char* kReady = "Server Start ready ...";
constexpr const char* kPassword = "e2e-dbg-s3cret";

// Logs in with the password given and returns the login code, and the target names seen.
int LoginAndList(int port, const char* password, std::set<std::string>& names) {
    dbgtest::RecordingShell shell;
    IScriptRemoteDbgClient* client = SCreateScriptDbgClient(&shell);
    client->Start("127.0.0.1", port, "dev", password);
    int code = -1;
    if (dbgtest::WaitFor({client}, [&] { return !shell.logins.empty(); })) code = shell.logins[0];
    if (code == 0) {
        client->QeuryDbgableList();
        if (dbgtest::WaitFor({client}, [&] { return !shell.lists.empty(); }))
            for (const dbgtest::Target& t : shell.lists[0]) names.insert(t.name);
    }
    client->Release();
    return code;
}

TEST(ScriptDebugE2E, ConfiguredDebuggerListsEveryCoreAndKeepsThePasswordOutOfTheLogs) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    int port = e2e::FreePort();
    run.Set("ScriptDebug", "On", "1");
    run.Set("ScriptDebug", "BindIp", "");
    run.Set("ScriptDebug", "Port", std::to_string(port));
    run.Set("ScriptDebug", "Account", "dev");
    run.Set("ScriptDebug", "Pwd", kPassword);
    run.WriteIni();
    ASSERT_TRUE(run.StartReady(kReady, e2e::kWaitMs)) << run.StartReport();
    std::set<std::string> names;
    EXPECT_EQ(LoginAndList(port, "wrong", names), 2);
    // The refusal holds the next login back for a moment; it is answered afterwards.
    EXPECT_EQ(LoginAndList(port, kPassword, names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"Center", "World1", "World2"}));
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    for (const char* log : {"stdout.txt", "svrstartup.log", "svrrunnig.log"})
        EXPECT_EQ(zortest::ReadFile(run.Path(log)).find(kPassword), std::string::npos) << log;
}

TEST(ScriptDebugE2E, DebuggerIsOffUnlessConfigured) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    int port = e2e::FreePort();
    run.Set("ScriptDebug", "Port", std::to_string(port));
    run.WriteIni();
    ASSERT_TRUE(run.StartReady(kReady, e2e::kWaitMs)) << run.StartReport();
    std::set<std::string> names;
    EXPECT_EQ(LoginAndList(port, kPassword, names), 1);  // nothing listens
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
}

}  // namespace
