// The server binary started on a copy of the sample directory: a normal run and its stop by
// the console, by signals and as a daemon, and the message of each start-up failure.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_serverrun.h"

namespace {

constexpr uint32_t kStartMs = 60000, kStopMs = 60000;
constexpr const char* kReady = "Server Start ready ...";

bool NeedDb() {
    if (e2e::DbPort() != 0) return true;
    if (getenv("CI") != nullptr) ADD_FAILURE() << "ZOR_TEST_DB_SOCKET is not set";
    return false;
}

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

TEST(StartupE2E, ConsoleRunOpensTheGateAndQStopsItInOrder) {
    if (!NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForText("stdout.txt", kReady, kStartMs))
        << zortest::ReadFile(run.Path("svrstartup.log"));
    EXPECT_TRUE(Connects(run.Port()));
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", "Center OpenGate Suc", 1000));
    // Neither a blank before the q nor a long line of another letter stops it.
    ASSERT_TRUE(run.SendLine(" q"));
    ASSERT_TRUE(run.SendLine(std::string(1000, 'x')));
    EXPECT_EQ(run.WaitExit(300), -1);
    ASSERT_TRUE(run.SendLine("quit"));
    EXPECT_EQ(run.WaitExit(kStopMs), 0);
    EXPECT_NE(zortest::ReadFile(run.Path("stdout.txt")).find("Server shutdowning ..."), std::string::npos);
    EXPECT_EQ(LogTexts(run.Path("svrstartup.log")), "Bridge failed\nShutdown.ready\n");
}

TEST(StartupE2E, SignalsStopInOrderAndTheEndOfInputDoesNot) {
    if (!NeedDb()) GTEST_SKIP();
    for (int sig : {SIGTERM, SIGINT}) {
        e2e::SServerRun run;
        ASSERT_TRUE(run.Start("", false));  // standard input at its end from the start
        ASSERT_TRUE(run.WaitForText("stdout.txt", kReady, kStartMs));
        EXPECT_EQ(run.WaitExit(300), -1) << "the end of input stopped the server";
        kill(run.Pid(), sig);
        EXPECT_EQ(run.WaitExit(kStopMs), 0) << sig;
        EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready", 1000)) << sig;
        EXPECT_TRUE(run.WaitForText("svrrunnig.log", "Center Begin shutdown", 1000)) << sig;
    }
}

TEST(StartupE2E, DashDRunsADetachedDaemon) {
    if (!NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    ASSERT_TRUE(run.Start("-dfoo"));
    EXPECT_EQ(run.WaitExit(10000), 0);  // the parent returns at once
    ASSERT_TRUE(run.WaitForText("svrrunnig.log", "Center OpenGate Suc", kStartMs));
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
    EXPECT_TRUE(Connects(run.Port()));
    kill(daemon, SIGTERM);
    EXPECT_TRUE(run.WaitGone(kStopMs));
    EXPECT_EQ(LogTexts(run.Path("svrstartup.log")), "Bridge failed\nShutdown.ready\n");
}

TEST(StartupE2E, EachFailedStepLeavesItsMessagesAndStillShutsDown) {
    if (!NeedDb()) GTEST_SKIP();
    struct Case {
        const char* what;
        const char* remove;  // a file of the directory, or null
        const char* section;
        const char* key;
        std::string value;
        const char* messages;
    };
    const Case cases[] = {
        {"no start-up file", "svrstartup.ini", nullptr, nullptr, "",
         "Svr Startup cfg failed.\nSvrPreInit failed\n"},
        {"no pak list", "paklist.txt", nullptr, nullptr, "",
         "Pakage manager init failed.\nSvrPreInit failed\n"},
        {"database down", nullptr, "Db", "Port", std::to_string(e2e::FreePort()),
         "DataBase connect failed.\nInitDB.Init failed\n"},
        {"no players", nullptr, "Net", "MaxCon", "0", "InitGlobalData.Init failed\n"},
        {"a missing table", "settings/npc/npctemplate.txt", nullptr, nullptr, "",
         "NpcTemplate Cfg Load Failed\nLogic config load failed.\nGlobalCfg.Init failed\n"},
    };
    for (const Case& c : cases) {
        e2e::SServerRun run;
        if (c.section != nullptr) {
            run.Set(c.section, c.key, c.value);
            run.WriteIni();
        }
        if (c.remove != nullptr) std::filesystem::remove(run.Path(c.remove));
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready", kStartMs)) << c.what;
        run.SendLine("q");
        EXPECT_EQ(run.WaitExit(kStopMs), 0) << c.what;
        EXPECT_EQ(LogTexts(run.Path("svrstartup.log")),
                  std::string("Bridge failed\n") + c.messages + "Shutdown.ready\n")
            << c.what;
        EXPECT_EQ(zortest::ReadFile(run.Path("stdout.txt")).find("Server Start ready"), std::string::npos)
            << c.what;
    }
}

}  // namespace
