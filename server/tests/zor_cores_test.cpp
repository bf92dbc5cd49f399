#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/tests/zor_serverrig.h"
#include "tests/support/zor_testfile.h"

namespace {

using coretest::SServerRig;
using Lines = std::vector<std::string>;

// The lines of log that start with prefix, in order.
Lines Starting(const Lines& log, const std::string& prefix) {
    Lines out;
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// Captures standard output for its life; the text is in out afterwards.
struct SStdoutCapture {
    std::string& out;
    explicit SStdoutCapture(std::string& text) : out(text) { testing::internal::CaptureStdout(); }
    ~SStdoutCapture() { out = testing::internal::GetCapturedStdout(); }
};

// A socket listening on 127.0.0.1:port, or -1.
int ListenOn(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 4) == 0) return fd;
    close(fd);
    return -1;
}

size_t IndexOf(const Lines& log, const std::string& line, size_t from = 0) {
    auto it =
        std::find(log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end(), line);
    return static_cast<size_t>(it - log.begin());
}

TEST(CoresTest, TwoWorldsStartOpenTheGateAndStopInOrder) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    Lines log;
    std::vector<std::string> events;
    std::string out;
    std::string listening;
    {
        SStdoutCapture capture(out);
        SServerRig rig(2, 3);
        listening = "Center Gate listening on 127.0.0.1:" + std::to_string(rig.Port());
        ASSERT_TRUE(rig.Ready());
        ASSERT_TRUE(rig.Start());
        EXPECT_TRUE(rig.WaitGateOpen());
        EXPECT_TRUE(rig.Stop());
        log = SServerRig::RunningLog();
        events = rig.Events();
    }
    EXPECT_NE(out.find("Server Start ready ...\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Server shutdowning ...\n"), std::string::npos) << out;
    EXPECT_LT(out.find("Server Start ready"), out.find("Server shutdowning"));

    EXPECT_EQ(Starting(log, "Center"),
              (Lines{"Center Loger Init Suc", "Center Compress Init Suc", "Center Communication Init Suc",
                     "Center Config Init Suc", "Center Map Ready, WorldNum:2", "Center Module Init Suc",
                     "Center Init Suc", "Center InitSelf Suc", "Center StartupWorld Suc,WorldNum:2",
                     "Center StartupWorld Suc,WorldNum:2", "Center OpenGate Suc", listening,
                     "Center Begin shutdown"}));
    size_t started = IndexOf(log, "Center StartupWorld Suc,WorldNum:2");
    size_t allReady = IndexOf(log, "Center StartupWorld Suc,WorldNum:2", started + 1);
    for (const std::string world : {"World1", "World2"}) {
        Lines own = Starting(log, world + " ");
        EXPECT_EQ(own,
                  (Lines{world + " Log Init Suc", world + " Compressor Init Suc", world + " Script Init Suc",
                         world + " Scriptfiles Init Suc", world + " DB Init Suc", world + " Init Suc"}));
        // Every line of a world's start lies between the start of the runners and the wait's end.
        for (const std::string& line : own) {
            size_t at = IndexOf(log, line);
            EXPECT_GT(at, started) << line;
            EXPECT_LT(at, allReady) << line;
        }
    }
    // Each world connected before the gate opened and disconnected before the modules were
    // told of the shut-down.
    ASSERT_EQ(events.size(), 5u);
    std::vector<std::string> connects(events.begin(), events.begin() + 2);
    std::vector<std::string> disconnects(events.begin() + 2, events.begin() + 4);
    std::sort(connects.begin(), connects.end());
    std::sort(disconnects.begin(), disconnects.end());
    EXPECT_EQ(connects, (std::vector<std::string>{"connect 1", "connect 2"}));
    EXPECT_EQ(disconnects, (std::vector<std::string>{"disconnect 1", "disconnect 2"}));
    EXPECT_EQ(events.back(), "shutdown");
}

// A server whose worlds cannot all start ends by itself, in order, without opening the gate.
TEST(CoresTest, FailedWorldStartShutsTheServerDownInOrder) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    struct Case {
        const char* name;
        uint32_t runners;         // fewer than three: world 2 has no runner
        const char* worldScript;  // null: the sample's
        Lines inOrder;            // lines of the log in this order (a prefix of each line)
        Lines anywhere;
        size_t startedLines;  // "Center StartupWorld Suc" lines
        bool gateTaken;       // another socket listens on the gate's port
    } cases[] = {
        // A world's reason is logged before the center gives up on it.
        {"world script fails",
         3,
         "error('broken')\n",
         {"Center StartupWorld Suc", "Center Script ExportLib failed",
          "Center StartupWorld failed:", "Center Begin shutdown"},
         {"World1 Script Init Suc", "World2 Script Init Suc"},
         1,
         false},
        {"runner cannot start",
         2,
         nullptr,
         {"Center InitSelf Suc", "Center StartupWorld failed:1", "Center Begin shutdown"},
         {},
         0,
         false},
        // Both worlds ran and stopped: their lines are there, and the failure is not hidden.
        {"gate cannot open",
         3,
         nullptr,
         {"Center StartupWorld Suc", "Center StartupWorld Suc", "Net Open Gate failed",
          "LoginMgr Open Gate failed", "Center Begin shutdown"},
         {"World1 Init Suc", "World2 Init Suc"},
         2,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines log;
        std::string out;
        {
            SStdoutCapture capture(out);
            SServerRig rig(2, c.runners);
            ASSERT_TRUE(rig.Ready());
            if (c.worldScript != nullptr) zortest::WriteFile(kWorldScript, c.worldScript);
            int blocker = c.gateTaken ? ListenOn(rig.Port()) : -1;
            ASSERT_TRUE(rig.Start());
            EXPECT_TRUE(rig.WaitCenterEnd());  // no stop request: the center leaves by itself
            EXPECT_TRUE(rig.Stop());
            if (blocker >= 0) close(blocker);
            log = SServerRig::RunningLog();
        }
        EXPECT_EQ(out.find("Server Start ready"), std::string::npos);
        size_t at = 0;
        for (const std::string& prefix : c.inOrder) {
            while (at < log.size() && log[at].rfind(prefix, 0) != 0) ++at;
            EXPECT_LT(at, log.size()) << prefix;
            ++at;
        }
        for (const std::string& line : c.anywhere) EXPECT_LT(IndexOf(log, line), log.size()) << line;
        EXPECT_EQ(IndexOf(log, "Center OpenGate Suc"), log.size());
        EXPECT_EQ(Starting(log, "Center StartupWorld Suc").size(), c.startedLines);
    }
}

// The center's logger does not exist while its channels open: their failure reaches the
// start-up log, and no world is started.
TEST(CoresTest, FailedCenterDatabaseIsWrittenToTheStartupLog) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    SServerRig rig(1, 2);
    ASSERT_TRUE(rig.Ready());
    g_CoreDBConfig.settings.data.password = "not the password";
    ASSERT_TRUE(rig.Start());
    EXPECT_TRUE(rig.WaitCenterEnd());
    SCloseStartupLog();
    std::string startup = zortest::ReadFile("./svrstartup.log");
    EXPECT_NE(startup.find(" -> Center DB Init failed "), std::string::npos) << startup;
    EXPECT_TRUE(SServerRig::RunningLog().empty());
}

}  // namespace
