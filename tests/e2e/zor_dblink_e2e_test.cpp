// The database going away under a running server and coming back: each channel logs the loss
// and the return once, also after it failed again while the database was away, and the server
// keeps serving. The database is reached through a loopback relay that the test turns away
// from (dropping every link and closing each new one at once) and opens again, so the private
// database the other tests share stays up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "tests/support/zor_testfile.h"
#include "zor_dbrelay.h"
#include "zor_serverrun.h"

namespace {

// How often each channel's loss ("lost") or return ("back") is in the log.
std::map<std::string, int> Reports(const std::string& log, const char* kind) {
    std::map<std::string, int> seen;
    std::regex line(std::string("DB link ") + kind + ": (channel [0-9]+ [^:]+:[0-9]+)");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        ++seen[(*it)[1]];
    }
    return seen;
}

TEST(DbLinkE2E, LossAndReturnAreLoggedOnceEachAndTheServerGoesOn) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    int port = e2e::FreePort();
    e2e::SDbRelay relay(port, e2e::DbPort());
    ASSERT_TRUE(relay.Open());
    for (const char* db : {"Db", "LogDb"}) run.Set(db, "Port", std::to_string(port));
    run.WriteIni();
    ASSERT_TRUE(run.StartReady("Server Start ready ...", e2e::kWaitMs)) << run.StartReport();

    ASSERT_TRUE(relay.TurnAway());
    ASSERT_TRUE(run.WaitForText("svrstartup.log", "DB link lost: channel"));
    // The channels try their links again (each ping reconnects) and fail: twice as many links
    // turned away as channels lost.
    const auto lostNow = [&] { return Reports(zortest::ReadFile(run.Path("svrstartup.log")), "lost"); };
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
    while (relay.Turned() < 2 * int(lostNow().size()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_GE(relay.Turned(), 2 * int(lostNow().size()));
    ASSERT_TRUE(relay.Open());
    std::map<std::string, int> lost = lostNow();
    end = std::chrono::steady_clock::now() + std::chrono::milliseconds(e2e::kWaitMs);
    std::map<std::string, int> back;
    while (back.size() < lost.size() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        back = Reports(zortest::ReadFile(run.Path("svrstartup.log")), "back");
    }
    std::string log = zortest::ReadFile(run.Path("svrstartup.log"));
    lost = Reports(log, "lost");
    ASSERT_FALSE(lost.empty());
    for (const auto& [channel, count] : lost) {
        EXPECT_EQ(count, 1) << channel << "\n" << log;
        EXPECT_EQ(back[channel], 1) << channel << "\n" << log;
        EXPECT_EQ(channel.find("@127.0.0.1:" + std::to_string(port)) != std::string::npos, true) << channel;
    }

    // Still serving: a client connects, and q stops the server in order.
    int client = e2e::Dial(run.Port());
    EXPECT_GE(client, 0);
    if (client >= 0) close(client);
    ASSERT_TRUE(run.SendLine("q"));
    EXPECT_EQ(run.WaitExit(e2e::kWaitMs), 0);
    EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready"));
}

}  // namespace
