#include "script/zor_scriptremotedbg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "script/zor_scriptdbgclient.h"
#include "script/zor_scriptdbghooker.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptenv.h"
#include "zor_capture_printer.h"
#include "zor_dbgtestkit.h"

namespace {

using dbgtest::RecordingShell;
using dbgtest::WaitFor;

std::atomic<uint64_t> g_Now{0};
uint64_t FakeClock() {
    return g_Now.load();
}

struct Validator : IScriptRemoteDbgAccountValidator {
    bool IsAccountValid(const char* account, const char* password) override {
        return strcmp(account, "dev") == 0 && strcmp(password, "s3cret") == 0;
    }
};

// A tool's raw end of the protocol, for messages the client never sends.
struct RawTool {
    explicit RawTool(int port) : c(CreateScriptDbgNetConnection("127.0.0.1", port)) {}
    ~RawTool() {
        if (c != nullptr) c->Release();
    }
    bool Send(const std::vector<uint8_t>& body) {
        return c->Send(body.data(), static_cast<int>(body.size()));
    }
    // The next answer, or empty when none comes within ms or the server closed.
    std::vector<uint8_t> Answer(int ms = 10000) {
        std::vector<uint8_t> buffer(32768);
        for (int i = 0; i < ms && c->IsConnecting(); ++i) {
            int n = c->Recv(buffer.data(), static_cast<int>(buffer.size()));
            if (n > 0) return std::vector<uint8_t>(buffer.begin(), buffer.begin() + n);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {};
    }
    bool ClosedByServer() {
        Answer();
        return !c->IsConnecting();
    }
    IScriptDbgNetConnection* c;
};

std::vector<uint8_t> Login(const char* account, const char* password, size_t length = 129) {
    std::vector<uint8_t> body(length, 0);
    body[0] = 1;
    strncpy(reinterpret_cast<char*>(&body[1]), account, 63);
    strncpy(reinterpret_cast<char*>(&body[65]), password, 63);
    return body;
}

std::vector<uint8_t> Select(uint32_t id) {
    std::vector<uint8_t> body(5, 3);
    memcpy(&body[1], &id, 4);
    return body;
}

class RemoteDbgTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Now = 0;
        server = static_cast<SScriptRemoteDbgSvr*>(SCreateScriptRemoteDbgSvr(5));
        server->SetClock(FakeClock);
        server->SetAccountValidator(&validator);
        for (int i = 0; i < 5 && !server->IsStarted(); ++i) {
            port = zortest::PickFreePort();
            server->Start("127.0.0.1", port);
        }
        ASSERT_TRUE(server->IsStarted());
    }
    void TearDown() override { server->Release(); }
    // Ends any login back-off.
    void PassBackoff() { g_Now += SScriptRemoteDbgSvr::kLoginBackoffMaxMs; }

    Validator validator;
    SScriptRemoteDbgSvr* server = nullptr;
    int port = 0;
};

TEST_F(RemoteDbgTest, BadMessagesCloseTheConnection) {
    struct Case {
        const char* why;
        bool loggedIn;
        std::vector<uint8_t> body;
    } cases[] = {
        {"login of 128 bytes", false, Login("dev", "s3cret", 128)},
        {"login of 130 bytes", false, Login("dev", "s3cret", 130)},
        {"call before a target is selected", false, {0, 'G', 'o', 0}},
        {"call after login, before selection", true, {0, 'D', 'o', 'S', 't', 'r', 'i', 'n', 'g', 0}},
        {"unknown type", false, {4}},
        {"list query of 2 bytes", true, {2, 0}},
        {"select of 4 bytes", true, {3, 0, 0, 0}},
        {"frame longer than the login buffer", false, std::vector<uint8_t>(40000, 1)},
    };
    for (const Case& c : cases) {
        RawTool tool(port);
        ASSERT_NE(tool.c, nullptr);
        if (c.loggedIn) {
            ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
            ASSERT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 0})) << c.why;
        }
        ASSERT_TRUE(tool.Send(c.body));
        EXPECT_TRUE(tool.ClosedByServer()) << c.why;
    }
}

TEST_F(RemoteDbgTest, RefusedLoginsBackOffAndTheSessionMayRetry) {
    RawTool tool(port);
    ASSERT_TRUE(tool.Send({2}));  // a list query before login is ignored
    ASSERT_TRUE(tool.Send(Login("", "s3cret")));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 2}));  // empty account
    PassBackoff();
    ASSERT_TRUE(tool.Send(Login("dev", "wrong")));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 2}));
    // The right password waits while the back-off lasts and is answered when it ends.
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
    EXPECT_TRUE(tool.Answer(200).empty());
    g_Now += 2 * SScriptRemoteDbgSvr::kLoginBackoffFirstMs;
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 0}));
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));  // a second login is ignored
    ASSERT_TRUE(tool.Send({2}));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{2, 0}));  // no target registered
    ASSERT_TRUE(tool.Send(Select(7)));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{3, 2}));
}

TEST_F(RemoteDbgTest, WithoutValidatorEveryLoginIsRefused) {
    server->SetAccountValidator(nullptr);
    RawTool tool(port);
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 2}));
}

TEST_F(RemoteDbgTest, StopsAndStartsAgain) {
    EXPECT_TRUE(server->Start("127.0.0.1", port));  // already started
    server->Stop();
    EXPECT_FALSE(server->IsStarted());
    EXPECT_EQ(CreateScriptDbgNetConnection("127.0.0.1", port), nullptr);
    ASSERT_TRUE(server->Start("127.0.0.1", port));
    RawTool tool(port);
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
    EXPECT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 0}));
    SScriptRemoteDbgSvr* other = static_cast<SScriptRemoteDbgSvr*>(SCreateScriptRemoteDbgSvr(5));
    EXPECT_FALSE(other->Start("127.0.0.1", port));  // the port is taken
    EXPECT_FALSE(other->Start("no address", zortest::PickFreePort()));
    other->Release();
}

TEST_F(RemoteDbgTest, ClientReportsConnectFailureAndStops) {
    RecordingShell shell;
    IScriptRemoteDbgClient* client = SCreateScriptDbgClient(&shell);
    client->Start("127.0.0.1", zortest::PickFreePort(), "dev", "s3cret");
    EXPECT_EQ(shell.logins, std::vector<int>{1});
    EXPECT_EQ(static_cast<SScriptRemoteDbgClient*>(client)->GetState(), SScriptRemoteDbgClient::kStopped);
    client->Start("127.0.0.1", port, "dev", "wrong");
    ASSERT_TRUE(WaitFor({client}, [&] { return shell.logins.size() == 2; }));
    EXPECT_EQ(shell.logins[1], 2);
    client->Stop();
    client->Stop();
    client->Dispatch();
    EXPECT_EQ(shell.stopped, 1);
    client->Release();
}

// The script a debugged core runs again and again, and the loader that serves it.
constexpr const char* kScriptPath = "./scripts/a.lua";
constexpr const char* kScript =
    "local function inner(v)\n"  // 1
    "    local y = v + 1\n"      // 2
    "    return y\n"             // 3
    "end\n"                      // 4
    "function Run()\n"           // 5
    "    local x = 3\n"          // 6
    "    local z = inner(x)\n"   // 7
    "    x = z + x\n"            // 8
    "    Result = x\n"           // 9
    "end\n";                     // 10

struct ScriptLoader : IScriptLoader {
    uint32_t Load(const char*, const char*& buffer, uint32_t& size) override {
        buffer = kScript;
        size = static_cast<uint32_t>(strlen(kScript));
        return 1;
    }
};

// A core's environment registered with the server, running Run() on its own thread until
// the test ends.
class DebuggedCoreTest : public RemoteDbgTest {
protected:
    void SetUp() override {
        RemoteDbgTest::SetUp();
        env = SCreateScriptEnv("World1", 1);
        env->ResetCurPrinter(&printer);
        env->ResetLoader(&loader);
        ASSERT_TRUE(env->DoFile(kScriptPath));
        ASSERT_TRUE(env->EnableDebug(server));
        EXPECT_TRUE(env->IsDebugEnabled());
        core = std::thread([this] {
            while (!stop) {
                env->DoString("Run()");
                ++runs;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    void TearDown() override {
        stop = true;
        if (core.joinable()) core.join();
        env->Release();  // unregisters
        RemoteDbgTest::TearDown();
    }
    // Waits until the core has run Run() again a few times.
    bool CoreRuns(std::initializer_list<IScriptRemoteDbgClient*> clients) {
        int from = runs;
        return WaitFor(clients, [&] { return runs > from + 3; });
    }
    static bool StartsWith(const std::string& s, const std::string& prefix) {
        return s.rfind(prefix, 0) == 0;
    }

    IScriptEnv* env = nullptr;
    CapturePrinter printer;
    ScriptLoader loader;
    std::thread core;
    std::atomic<bool> stop{false};
    std::atomic<int> runs{0};
};

TEST_F(DebuggedCoreTest, ToolSelectsBreaksStepsWatchesAndDetaches) {
    RecordingShell a, b;
    IScriptRemoteDbgClient* ta = SCreateScriptDbgClient(&a);
    IScriptRemoteDbgClient* tb = SCreateScriptDbgClient(&b);
    ta->Start("127.0.0.1", port, "dev", "s3cret");
    tb->Start("127.0.0.1", port, "dev", "s3cret");
    ASSERT_TRUE(WaitFor({ta, tb}, [&] { return a.logins.size() == 1 && b.logins.size() == 1; }));
    ASSERT_EQ(a.logins[0], 0);
    ASSERT_EQ(b.logins[0], 0);
    ta->QeuryDbgableList();
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.lists.size() == 1; }));
    ASSERT_EQ(a.lists[0].size(), 1u);
    EXPECT_EQ(a.lists[0][0].id, 0u);
    EXPECT_EQ(a.lists[0][0].name, "World1");
    EXPECT_EQ(a.lists[0][0].user, "");

    ta->SelectDbgTarget(0);
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.selects.size() == 1; }));
    EXPECT_EQ(a.selects[0], 0);
    tb->SelectDbgTarget(0);
    ASSERT_TRUE(WaitFor({tb}, [&] { return b.selects.size() == 1; }));
    EXPECT_EQ(b.selects[0], 3);  // taken by the first tool
    tb->QeuryDbgableList();
    ASSERT_TRUE(WaitFor({tb}, [&] { return b.lists.size() == 1; }));
    EXPECT_EQ(b.lists[0][0].user, "dev");

    // A breakpoint pauses Run() at line 7 with its locals.
    ta->AddBreakPoint(kScriptPath, 7);
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.breaks.size() == 1 && a.HasExpression("@l@x@number@3"); }));
    EXPECT_EQ(a.breaks[0], "\n@./scripts/a.lua@7@In function Run");  // the calling chunk is no file
    int pausedAt = runs;

    // A watch reads x at once while paused; step over stays in Run and skips inner.
    ta->AddWatchExpression("x");
    ta->AddWatchExpression("x +");
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.HasExpression("@w@x@number@3"); }));
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.HasExpression("@w@x +@Unkown@Unkown"); }));
    ta->RemoveWatchExpression("x +");
    a.expressions.clear();
    ta->StepOver();
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.breaks.size() == 2 && a.HasExpression("@w@x@number@3"); }));
    EXPECT_TRUE(StartsWith(a.breaks[1], "\n@./scripts/a.lua@8@In function Run")) << a.breaks[1];
    EXPECT_TRUE(a.HasExpression("@l@z@number@4"));

    // DoString changes the paused frame's local; the watch reads the new value.
    a.expressions.clear();
    ta->DoString("x = 10");
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.HasExpression("@w@x@number@10"); }));
    EXPECT_TRUE(a.HasExpression("@l@x@number@10"));
    a.expressions.clear();
    ta->DoString("print('from the paused script')");
    ASSERT_TRUE(WaitFor({ta}, [&] { return !a.prints.empty(); }));
    EXPECT_EQ(a.prints[0], "from the paused script");
    EXPECT_EQ(runs, pausedAt);  // the core stood still all along

    // Into inner, then step out to the caller's next line.
    ta->RemoveBreakPoint(kScriptPath, 7);
    ta->AddBreakPoint(kScriptPath, 2);
    ta->Go();
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.breaks.size() == 3; }));
    EXPECT_TRUE(
        StartsWith(a.breaks[2], "\n@./scripts/a.lua@2@In function inner\n@./scripts/a.lua@7@In function Run"))
        << a.breaks[2];
    // x is no name of inner's frame; one layer out it is Run's local.
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.HasExpression("@w@x@nil@nil"); }));
    a.expressions.clear();
    ta->ChangeCurStackLayer(1);
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.HasExpression("@w@x@number@3"); }));
    EXPECT_TRUE(a.HasExpression("@l@x@number@3"));
    ta->StepOut();
    ASSERT_TRUE(WaitFor({ta}, [&] { return a.breaks.size() == 4; }));
    EXPECT_TRUE(StartsWith(a.breaks[3], "\n@./scripts/a.lua@8@In function Run")) << a.breaks[3];

    // Leaving while paused resumes the core and frees the target for the second tool.
    pausedAt = runs;
    ta->Stop();
    EXPECT_EQ(a.stopped, 1);
    ASSERT_TRUE(CoreRuns({tb}));
    tb->SelectDbgTarget(0);
    ASSERT_TRUE(WaitFor({tb}, [&] { return b.selects.size() == 2; }));
    EXPECT_EQ(b.selects[1], 0);
    tb->Pause();
    ASSERT_TRUE(WaitFor({tb}, [&] { return b.breaks.size() == 1; }));  // no breakpoints were kept
    tb->Go();
    ASSERT_TRUE(CoreRuns({tb}));
    ta->Release();
    tb->Release();
}

TEST_F(DebuggedCoreTest, OverLongRequestEndsTheSessionAndFreesTheTarget) {
    RawTool tool(port);
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
    ASSERT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 0}));
    ASSERT_TRUE(tool.Send(Select(0)));
    ASSERT_EQ(tool.Answer(), (std::vector<uint8_t>{3, 0}));
    ASSERT_TRUE(tool.Send({0, 'F', 'o', 'o', 0}));  // unknown request: ignored
    std::vector<uint8_t> huge(5000, 'a');
    huge[0] = 0;
    ASSERT_TRUE(tool.Send(huge));  // longer than the hooker's 4096-byte buffer
    EXPECT_TRUE(tool.ClosedByServer());
    RawTool next(port);
    ASSERT_TRUE(next.Send(Login("dev", "s3cret")));
    ASSERT_EQ(next.Answer(), (std::vector<uint8_t>{1, 0}));
    std::vector<uint8_t> answer;
    for (int i = 0; i < 100 && answer != std::vector<uint8_t>{3, 0}; ++i) {
        ASSERT_TRUE(next.Send(Select(0)));
        answer = next.Answer();
    }
    EXPECT_EQ(answer, (std::vector<uint8_t>{3, 0}));
}

TEST_F(DebuggedCoreTest, EnvironmentsGetTheirOwnTargetsAndLeaveOnDestruction) {
    IScriptEnv* second = SCreateScriptEnv("World2", 1);
    ASSERT_TRUE(second->EnableDebug(server));
    RawTool tool(port);
    ASSERT_TRUE(tool.Send(Login("dev", "s3cret")));
    ASSERT_EQ(tool.Answer(), (std::vector<uint8_t>{1, 0}));
    ASSERT_TRUE(tool.Send({2}));
    std::vector<uint8_t> list = tool.Answer();
    ASSERT_EQ(list.size(), 2u + 2 * 196);
    EXPECT_EQ(list[1], 2);
    uint32_t id;
    memcpy(&id, &list[2 + 196], 4);
    EXPECT_EQ(id, 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&list[2 + 196 + 4]), "World2");
    second->Release();
    ASSERT_TRUE(tool.Send({2}));
    EXPECT_EQ(tool.Answer()[1], 1);
}

}  // namespace
