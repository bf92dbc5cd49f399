/*
 * Runs SDbgConsole against a real debugger server on the loopback address and checks the lines it
 * prints. The fixture keeps a script running on a thread of its own, so the debugger has live code
 * to stop, while the test thread sends commands and polls. Answers arrive some time after a
 * command, so the tests wait for expected text instead of reading the output at once.
 */
#include "tools/dbgclient/zor_dbgconsole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "script/zor_scriptenv.h"
#include "script/zor_scriptremotedbg.h"
#include "zor_dbgtestkit.h"

namespace {

// Accepts exactly one account and password pair, which lets a test provoke a refused login.
struct Validator : IScriptRemoteDbgAccountValidator {
    bool IsAccountValid(const char* account, const char* password) override {
        return std::string(account) == "dev" && std::string(password) == "s3cret";
    }
};

struct NullPrinter : IScriptPrinter {
    void Print(const char*) override {}
};

// A debugger server with one environment "World1" that a core thread keeps running.
class DbgConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = SCreateScriptRemoteDbgSvr(5);
        server->SetAccountValidator(&validator);
        // A port found free may be taken before the server binds it, so each of up to five tries
        // picks a new one. The last pick stays in port for the tests to connect to.
        for (int i = 0; i < 5 && !server->IsStarted(); ++i)
            server->Start("127.0.0.1", port = zortest::PickFreePort());
        ASSERT_TRUE(server->IsStarted());
        env = SCreateScriptEnv("World1", 1);
        env->ResetCurPrinter(&printer);
        // Count grows by one per run, which gives the watch expression a number to show.
        ASSERT_TRUE(env->DoString("function Run()\n local n = 1\n Count = (Count or 0) + n\nend"));
        ASSERT_TRUE(env->EnableDebug(server));
        // Started last, so the environment is fully set up before a second thread begins to use
        // it.
        core = std::thread([this] {
            while (!stop) {
                env->DoString("Run()");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    void TearDown() override {
        // The order matters: the flag ends the loop, the join waits for the last DoString, and
        // only then may the environment that thread uses be released.
        stop = true;
        core.join();
        env->Release();
        server->Release();
    }
    // Polls the consoles until the output holds the text or 10 seconds pass.
    bool Shows(SDbgConsole& console, std::ostringstream& out, const std::string& text,
               SDbgConsole* other = nullptr) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Searches everything printed so far, so text that has already appeared matches at once.
        // Each wait needs text that is new to its stream.
        while (out.str().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            console.Poll();
            if (other != nullptr) other->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    Validator validator;
    NullPrinter printer;
    IScriptRemoteDbgSvr* server = nullptr;
    IScriptEnv* env = nullptr;
    int port = 0;
    std::thread core;
    // Atomic because the test thread sets it while the core thread reads it.
    std::atomic<bool> stop{false};
};

TEST_F(DbgConsoleTest, CommandsDriveTheDebuggerAndReportsPrintAsLines) {
    std::ostringstream out, out2;
    SDbgConsole console(out), second(out2);
    console.Connect("127.0.0.1", port, "dev", "s3cret");
    ASSERT_TRUE(Shows(console, out, "login 0\n"));
    EXPECT_TRUE(console.Command("list"));
    ASSERT_TRUE(Shows(console, out, "target 0 World1 -\n"));
    EXPECT_TRUE(console.Command("select 0"));
    ASSERT_TRUE(Shows(console, out, "select 0\n"));

    second.Connect("127.0.0.1", port, "dev", "s3cret");
    ASSERT_TRUE(Shows(second, out2, "login 0\n"));
    // The first console still holds target 0, so the same request from another one gets code 3
    // instead of 0.
    second.Command("select 0");
    ASSERT_TRUE(Shows(second, out2, "select 3\n"));

    console.Command("pause");
    ASSERT_TRUE(Shows(console, out, "break"));
    console.Command("watch Count + 0");
    // The expected text stops before the value, since Count depends on how often Run has been
    // executed by then.
    ASSERT_TRUE(Shows(console, out, "expr @w@Count + 0@number@"));
    console.Command("do print('hi from ' .. type(Run))");
    ASSERT_TRUE(Shows(console, out, "print hi from function\n")) << out.str();
    console.Command("bogus");
    // No wait is needed: the help text is written by Command itself, not by an answer of the
    // server.
    EXPECT_NE(out.str().find("commands:"), std::string::npos);
    // Lets the script run on, as TearDown joins the thread that executes it.
    console.Command("go");
    EXPECT_FALSE(console.Command("quit"));
}

TEST_F(DbgConsoleTest, WrongPasswordIsRefused) {
    std::ostringstream out;
    SDbgConsole console(out);
    console.Connect("127.0.0.1", port, "dev", "nope");
    ASSERT_TRUE(Shows(console, out, "login 2\n"));
    // Nothing is listening on this fresh port, so the failed connection reports 1, distinct from
    // the 2 of a refused password.
    console.Connect("127.0.0.1", zortest::PickFreePort(), "dev", "s3cret");
    ASSERT_TRUE(Shows(console, out, "login 1\n"));
}

}  // namespace
