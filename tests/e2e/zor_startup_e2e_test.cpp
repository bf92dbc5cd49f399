// The server binary started on a copy of the sample directory: a normal run and its stop by
// the console, by signals and as a daemon, and each start-up failure: its messages, its cause
// on standard error and a non-zero exit status.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_serverrun.h"

namespace {

constexpr const char* kReady = "Server Start ready ...";

bool Connects(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// The start-up log's texts after their time stamps, one per line.
std::string LogTexts(const std::string& path) {
    std::string log = zortest::ReadFile(path), texts;
    size_t at = 0;
    while ((at = log.find(" -> ", at)) != std::string::npos) {
        at += 4;
        size_t end = log.find('\n', at);
        texts += log.substr(at, end - at) + "\n";
        if (end == std::string::npos) break;
        at = end;
    }
    return texts;
}

// Each line of texts begins with the line of prefixes at the same place, and the counts match.
::testing::AssertionResult LinesBeginWith(const std::string& texts, const std::string& prefixes) {
    std::istringstream a(texts), b(prefixes);
    std::string got, want;
    for (;;) {
        bool more = static_cast<bool>(std::getline(a, got));
        if (more != static_cast<bool>(std::getline(b, want))) break;
        if (!more) return ::testing::AssertionSuccess();
        if (got.compare(0, want.size(), want) != 0) break;
    }
    return ::testing::AssertionFailure() << "log:\n"
                                         << texts << "expected lines beginning with:\n"
                                         << prefixes;
}

TEST(StartupE2E, ConsoleRunOpensTheGateAndQStopsItInOrder) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    ASSERT_TRUE(run.StartReady(kReady, e2e::kWaitMs)) << run.StartReport();
    EXPECT_TRUE(Connects(run.Port()));
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", "Center OpenGate Suc"));
    EXPECT_TRUE(
        run.WaitForText("svrrunnig.log", "Center Gate listening on 127.0.0.1:" + std::to_string(run.Port())));
    // Neither a blank before the q nor a long line of another letter stops it.
    ASSERT_TRUE(run.SendLine(" q"));
    ASSERT_TRUE(run.SendLine(std::string(1000, 'x')));
    EXPECT_EQ(run.WaitExit(300), -1);
    ASSERT_TRUE(run.SendLine("quit"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    EXPECT_NE(zortest::ReadFile(run.Path("stdout.txt")).find("Server shutdowning ..."), std::string::npos);
    EXPECT_EQ(LogTexts(run.Path("svrstartup.log")), "Bridge failed\nShutdown.ready\n");
    EXPECT_EQ(zortest::ReadFile(run.Path("stderr.txt")), "");
}

// SIGHUP is the terminal closing under the server: it stops in order as SIGTERM does.
TEST(StartupE2E, SignalsStopInOrderAndTheEndOfInputDoesNot) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        e2e::SServerRun run;
        // Standard input at its end from the start.
        ASSERT_TRUE(run.StartReady(kReady, e2e::kWaitMs, "", false)) << run.StartReport();
        EXPECT_EQ(run.WaitExit(300), -1) << "the end of input stopped the server";
        kill(run.Pid(), sig);
        EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0) << sig;
        EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready")) << sig;
        EXPECT_TRUE(run.WaitForText("svrrunnig.log", "Center Begin shutdown")) << sig;
    }
}

TEST(StartupE2E, DashDRunsADetachedDaemon) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    ASSERT_TRUE(run.Start("-dfoo"));
    // The parent returns 0 once the child has opened its gate.
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    EXPECT_NE(zortest::ReadFile(run.Path("svrrunnig.log")).find("Center OpenGate Suc"), std::string::npos);
    pid_t daemon = run.FindByDir();
    ASSERT_GT(daemon, 0);
    EXPECT_EQ(getsid(daemon), daemon);
    std::string stat = zortest::ReadFile("/proc/" + std::to_string(daemon) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state, ppid, pgrp, session, tty;
    fields >> state >> ppid >> pgrp >> session >> tty;
    EXPECT_EQ(tty, "0") << "a controlling terminal";
    for (int fd = 0; fd <= 2; ++fd) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(
            "/proc/" + std::to_string(daemon) + "/fd/" + std::to_string(fd), ec);
        EXPECT_EQ(target, "/dev/null") << fd;
    }
    // Nothing of the console reaches the parent's output.
    EXPECT_EQ(zortest::ReadFile(run.Path("stdout.txt")), "");
    EXPECT_EQ(zortest::ReadFile(run.Path("stderr.txt")), "");
    EXPECT_TRUE(Connects(run.Port()));
    kill(daemon, SIGTERM);
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
    EXPECT_EQ(LogTexts(run.Path("svrstartup.log")), "Bridge failed\nShutdown.ready\n");
}

TEST(StartupE2E, HelpPrintsTheUsageAndADaemonKeepsItsPidFile) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    ASSERT_TRUE(run.Start("--help"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    const std::string usage = zortest::ReadFile(run.Path("stdout.txt"));
    EXPECT_EQ(usage.rfind("usage: zorsvr [-d] [--pidfile FILE]\n", 0), 0u) << usage;
    EXPECT_NE(usage.find("--pidfile FILE  writes the server's process id"), std::string::npos) << usage;
    EXPECT_FALSE(std::filesystem::exists(run.Path("svrstartup.log"))) << "nothing was started";

    ASSERT_TRUE(run.Start("-d --pidfile zorsvr.pid"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0) << zortest::ReadFile(run.Path("stderr.txt"));
    const pid_t daemon = run.FindByDir();
    ASSERT_GT(daemon, 0);
    EXPECT_EQ(zortest::ReadFile(run.Path("zorsvr.pid")), std::to_string(daemon) + "\n");
    kill(daemon, SIGTERM);
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
    EXPECT_FALSE(std::filesystem::exists(run.Path("zorsvr.pid"))) << "removed at the end";

    // A pid file that cannot be written fails the start-up, with the cause.
    ASSERT_TRUE(run.Start("-d --pidfile no/such/dir/zorsvr.pid"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 1);
    EXPECT_NE(
        zortest::ReadFile(run.Path("stderr.txt"))
            .find("zorsvr: cannot write the pid file no/such/dir/zorsvr.pid: No such file or directory"),
        std::string::npos)
        << zortest::ReadFile(run.Path("stderr.txt"));
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
}

// Each case: the start-up log's lines (each beginning with the given text), and what standard
// error must hold; the process ends by itself with status 1, in console mode as a daemon.
TEST(StartupE2E, EachFailedStepSaysItsCauseAndEndsWithStatusOne) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string dbDown = std::to_string(e2e::FreePort());
    const std::string noPlatform = std::to_string(e2e::FreePort());
    struct Case {
        const char* what;
        const char* arg;     // "" console, "-d" daemon
        const char* remove;  // a file of the directory, or null
        const char* section;
        const char* key;
        std::string value;
        std::string messages;
        std::string cause;  // on standard error
    };
    const Case cases[] = {
        {"no start-up file", "", "svrstartup.ini", nullptr, nullptr, "",
         "Svr Startup cfg failed.: ./svrstartup.ini cannot be read\nSvrPreInit failed\n",
         "zorsvr: Svr Startup cfg failed.: ./svrstartup.ini cannot be read\nzorsvr: SvrPreInit failed\n"},
        {"no pak list, daemon", "-d", "paklist.txt", nullptr, nullptr, "",
         "Pakage manager init failed.: ./paklist.txt cannot be read\nSvrPreInit failed\n",
         "zorsvr: Pakage manager init failed.: ./paklist.txt cannot be read\nzorsvr: SvrPreInit failed\n"},
        {"database down", "", nullptr, "Db", "Port", dbDown,
         "DataBase connect failed.: channel 0 zorath@127.0.0.1:" + dbDown + ": \nInitDB.Init failed\n",
         "zorath@127.0.0.1:" + dbDown + ": Can't connect"},
        {"no players", "", nullptr, "Net", "MaxCon", "0",
         "Net.MaxCon=0 is refused: at least 1\nInitGlobalData.Init failed\n",
         "zorsvr: Net.MaxCon=0 is refused: at least 1\nzorsvr: InitGlobalData.Init failed\n"},
        {"no payment platform", "", nullptr, "Payment", "Port", noPlatform,
         "Payment start failed: no platform can be reached at 127.0.0.1:" + noPlatform +
             " (Connection refused)\nCenter Module init failed\n",
         "zorsvr: Payment start failed: no platform can be reached at 127.0.0.1:" + noPlatform +
             " (Connection refused)\nzorsvr: Center Module init failed\n"},
        {"pools past the listener", "", nullptr, "Net", "MaxCon", "2147483647",
         "Svr Startup cfg failed.: Net.MaxCon=2147483647 is refused: at most 100000\nSvrPreInit failed\n",
         "zorsvr: Svr Startup cfg failed.: Net.MaxCon=2147483647 is refused"},
        {"a queue that overflows", "", nullptr, "Net", "MaxQueue", "2147483600",
         "Svr Startup cfg failed.: Net.MaxQueue=2147483600 is refused: MaxCon + MaxQueue must not pass "
         "100000\n"
         "SvrPreInit failed\n",
         "Net.MaxQueue=2147483600 is refused"},
        {"a port that is no number", "", nullptr, "Net", "Port", "abc",
         "Svr Startup cfg failed.: Net.Port=abc is refused: 1..65535\nSvrPreInit failed\n", "Net.Port=abc"},
        {"an empty port", "", nullptr, "Net", "Port", "",
         "Svr Startup cfg failed.: Net.Port= is refused: 1..65535\nSvrPreInit failed\n",
         "Net.Port= is refused"},
        {"a port past 16 bits", "", nullptr, "Net", "Port", "70000",
         "Svr Startup cfg failed.: Net.Port=70000 is refused: 1..65535\nSvrPreInit failed\n",
         "Net.Port=70000 is refused"},
        {"a missing table", "", "settings/npc/npctemplate.txt", nullptr, nullptr, "",
         "NpcTemplate Cfg Load Failed: ./settings/npc/npctemplate.txt is neither on disk nor in a listed "
         "pak\n"
         "Logic config load failed.\nGlobalCfg.Init failed\n",
         "zorsvr: NpcTemplate Cfg Load Failed: ./settings/npc/npctemplate.txt is neither on disk nor in a "
         "listed "
         "pak\nzorsvr: Logic config load failed.\nzorsvr: GlobalCfg.Init failed\n"},
    };
    for (const Case& c : cases) {
        e2e::SServerRun run;
        if (c.section != nullptr) {
            run.Set(c.section, c.key, c.value);
            if (std::string(c.section) == "Db") run.Set("Db", "Pwd", "pw-never-shown");
            run.WriteIni();
        }
        if (c.remove != nullptr) std::filesystem::remove(run.Path(c.remove));
        ASSERT_TRUE(run.Start(c.arg));
        EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 1) << c.what;
        if (*c.arg != '\0') {
            EXPECT_TRUE(run.WaitGone(e2e::kWaitMs)) << c.what;
        }
        std::string log = LogTexts(run.Path("svrstartup.log"));
        EXPECT_TRUE(LinesBeginWith(log, std::string("Bridge failed\n") + c.messages + "Shutdown.ready\n"))
            << c.what;
        std::string err = zortest::ReadFile(run.Path("stderr.txt"));
        EXPECT_NE(err.find(c.cause), std::string::npos) << c.what << "\n" << err;
        EXPECT_EQ((err + log).find("pw-never-shown"), std::string::npos) << c.what;
        EXPECT_EQ(zortest::ReadFile(run.Path("stdout.txt")).find("Server Start ready"), std::string::npos)
            << c.what;
    }
}

// A script that does not compile stops start-up inside a core: the runners end, the process
// exits 1 without a q, and the file, line and Lua's message reach standard error.
TEST(StartupE2E, AScriptErrorGivesItsFileAndLineOnStandardError) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    for (const char* script : {"scripts/utility/center.lua", "scripts/utility/world.lua"}) {
        e2e::SServerRun run;
        std::string text = zortest::ReadFile(run.Path(script));
        int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 2;
        zortest::WriteFile(run.Path(script), text + "\nbroken = = 1\n");
        ASSERT_TRUE(run.Start());
        EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 1) << script;
        std::string err = zortest::ReadFile(run.Path("stderr.txt"));
        EXPECT_NE(err.find("Center Script ExportLib failed: ./" + std::string(script) + ":" +
                           std::to_string(line) + ": unexpected symbol near '='\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(zortest::ReadFile(run.Path("stdout.txt")).find("unexpected symbol"), std::string::npos);
        EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready")) << script;
    }
}

}  // namespace
