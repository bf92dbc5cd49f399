// The server binary under a supervisor: the start-up configuration delivered in parts, state
// notices with the process id, chunks and their replies, long messages in pieces, and the
// stop command with the count of players online; once through the supervisor's library and
// once through the supsim program.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/zor_testfile.h"
#include "tools/supsim/zor_supervisor.h"
#include "zor_botplayers.h"
#include "zor_serverrun.h"

namespace {

class SupervisedE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        // No start-up file: the configuration can only come from the supervisor.
        std::filesystem::remove(run.Path("svrstartup.ini"));
        ASSERT_TRUE(sup.CreateFor(run.Dir().c_str()));
        ASSERT_TRUE(run.Start("-d"));
        ASSERT_EQ(run.WaitExit(10000), 0);
        SSupMessage linked;
        ASSERT_TRUE(sup.WaitFor("EvtID=\"1004\"", e2e::kWaitMs, &linked));
        pid = static_cast<pid_t>(atoi(SSupervisor::Elem(linked.xml, "Msg1").c_str()));
        const std::string ini = run.Ini();
        ASSERT_TRUE(sup.SendConfig(ini, static_cast<uint32_t>(ini.size() / 3 + 1)));  // three parts
        ASSERT_TRUE(sup.WaitFor("EvtID=\"1000\"", e2e::kWaitMs)) << Seen();
    }
    void TearDown() override { sup.Close(); }

    SSupMessage Reply(const std::string& chunk, int32_t request) {
        EXPECT_TRUE(sup.RunChunk(chunk, request));
        SSupMessage m;
        EXPECT_TRUE(sup.WaitFor("RetCode=", e2e::kWaitMs, &m)) << chunk;
        EXPECT_EQ(m.request, request) << chunk;
        return m;
    }
    std::string Seen() {
        sup.Poll();
        std::string all;
        for (const SSupMessage& m : sup.Messages()) all += m.xml + "\n";
        return all;
    }

    e2e::SServerRun run;
    SSupervisor sup;
    pid_t pid = 0;
};

TEST_F(SupervisedE2E, RunsOnTheDeliveredConfigurationAndStopsOnCommand) {
    EXPECT_EQ(pid, run.FindByDir()) << "the link notice names the daemon";
    EXPECT_FALSE(std::filesystem::exists(run.Path("svrstartup.ini")));
    EXPECT_EQ(Reply("SGetGlobalService():GetPid()", 7).xml,
              "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>" + std::to_string(pid) + "</P0></SvrMsg>");
    EXPECT_EQ(Reply("SGetGlobalService():GetVersion()", 8).xml,
              "<SvrMsg SId=\"0\" RetCode=\"0\"><P0>1</P0><P1>0</P1><P2>0</P2><P3>1</P3></SvrMsg>");
    EXPECT_EQ(SSupervisor::Attr(Reply("no such function()", 9).xml, "RetCode"), "1");

    // A log line of 5000 characters is a message of 5079 bytes: pieces of 2048, 2048 and 983.
    ASSERT_TRUE(sup.RunChunk("SGetGlobalService():SendLog(6, string.rep('y', 5000), 2)", 10));
    SSupMessage log;
    ASSERT_TRUE(sup.WaitFor("EvtID=\"1106\"", e2e::kWaitMs, &log));
    EXPECT_EQ(log.pieces, 3u);
    EXPECT_EQ(log.lastLen, 983u);
    EXPECT_EQ(SSupervisor::Attr(log.xml, "Level"), "2");
    EXPECT_EQ(SSupervisor::Elem(log.xml, "Msg1"), std::string(5000, 'y'));

    // The operator command reloads one table while the server runs (its five texts are all
    // given; nil reads as empty); its result line is a center log line (event 3), which
    // reaches the supervisor while it is linked.
    ASSERT_TRUE(sup.RunChunk("SUpdate('StringRes', nil, nil, nil, nil)", 12));
    SSupMessage result;
    ASSERT_TRUE(sup.WaitFor("UpdateResult[", e2e::kWaitMs, &result)) << Seen();
    EXPECT_EQ(SSupervisor::Attr(result.xml, "EvtID"), "1103");
    EXPECT_EQ(SSupervisor::Elem(result.xml, "Msg1").rfind("UpdateResult[StringRes State ", 0), 0u)
        << result.xml;

    EXPECT_EQ(Reply("SGetGlobalService():StopGame()", 11).xml, "<SvrMsg SId=\"0\" RetCode=\"0\"></SvrMsg>");
    SSupMessage stopping;
    ASSERT_TRUE(sup.WaitFor("EvtID=\"1014\"", e2e::kWaitMs, &stopping));
    EXPECT_EQ(SSupervisor::Elem(stopping.xml, "Msg1"), "0");
    EXPECT_TRUE(sup.WaitFor("EvtID=\"1001\"", e2e::kWaitMs)) << Seen();
    EXPECT_TRUE(sup.WaitFor("Shutdown.ready", e2e::kWaitMs)) << Seen();
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
    // While linked, start-up lines go to the supervisor and the file; secrets go nowhere.
    const std::string startupLog = zortest::ReadFile(run.Path("svrstartup.log"));
    EXPECT_NE(startupLog.find("Shutdown.ready"), std::string::npos) << startupLog;
    EXPECT_EQ(startupLog.find("Pwd"), std::string::npos);
    EXPECT_EQ(Seen().find("Pwd"), std::string::npos);
}

// The supervisor's online count is the center's list of players: one bot in the game is in the
// periodic report (4000: online, queue, the list's counts by world and by game) and counted when
// the stop is asked for; the payment report (4003) carries the client's link statistics.
TEST_F(SupervisedE2E, TheReportsAndTheStopCountThePlayersOnline) {
    e2e::SPlayers players(run);
    bot::SBot& a = players.New(e2e::Unique("sa"));
    ASSERT_TRUE(players.Enter(a, e2e::Unique("sr"))) << a.Error();
    // Reports come every 15 s (4000) and 20 s (4003); one from before the bot entered may come first.
    SSupMessage online;
    for (int n = 0; n < 3 && SSupervisor::Elem(online.xml, "Msg1") != "1"; ++n)
        ASSERT_TRUE(sup.WaitFor("EvtID=\"4000\"", e2e::kWaitMs, &online)) << Seen();
    EXPECT_EQ(SSupervisor::Attr(online.xml, "Level"), "0");
    EXPECT_EQ(SSupervisor::Elem(online.xml, "Msg1"), "1");
    EXPECT_EQ(SSupervisor::Elem(online.xml, "Msg2"), "0") << "nobody queues";
    EXPECT_EQ(SSupervisor::Elem(online.xml, "Msg3"), "1 1");
    SSupMessage payment;
    ASSERT_TRUE(sup.WaitFor("EvtID=\"4003\"", e2e::kWaitMs, &payment)) << Seen();
    std::istringstream stat(SSupervisor::Elem(payment.xml, "Msg1"));
    std::vector<long long> v{std::istream_iterator<long long>(stat), std::istream_iterator<long long>()};
    ASSERT_EQ(v.size(), 10u) << payment.xml;
    EXPECT_EQ(v[0], 1) << "the request link is bound";
    EXPECT_EQ(v[1], 0) << "with no error";
    EXPECT_GE(v[2], 1) << "the login was one request";
    EXPECT_GE(v[3], 1) << "and its answer came";
    EXPECT_EQ(SSupervisor::Elem(payment.xml, "Msg2"), std::to_string(v[1]));
    EXPECT_EQ(Reply("SGetGlobalService():StopGame()", 30).xml, "<SvrMsg SId=\"0\" RetCode=\"0\"></SvrMsg>");
    SSupMessage stopping;
    ASSERT_TRUE(sup.WaitFor("EvtID=\"1014\"", e2e::kWaitMs, &stopping));
    EXPECT_EQ(SSupervisor::Elem(stopping.xml, "Msg1"), "1");
    EXPECT_TRUE(sup.WaitFor("Shutdown.ready", e2e::kWaitMs)) << Seen();
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
}

// The skill template and the motion set reload while the server runs: each is rebuilt from
// the sample's files and taken by every core before the result is logged.
TEST_F(SupervisedE2E, SkillAndMotionTablesReloadLive) {
    int32_t request = 20;
    for (const char* table : {"SkillTemplate", "MotionCfg", "MissleTemplate"}) {
        ASSERT_TRUE(sup.RunChunk(std::string("SUpdate('") + table + "', nil, nil, nil, nil)", request++));
        SSupMessage result;
        ASSERT_TRUE(sup.WaitFor(std::string("UpdateResult[") + table, e2e::kWaitMs, &result)) << Seen();
        EXPECT_EQ(SSupervisor::Elem(result.xml, "Msg1"),
                  std::string("UpdateResult[") + table + " State 4 ]\n")
            << result.xml;
    }
    EXPECT_EQ(Reply("SGetGlobalService():StopGame()", request).xml,
              "<SvrMsg SId=\"0\" RetCode=\"0\"></SvrMsg>");
    EXPECT_TRUE(sup.WaitFor("Shutdown.ready", e2e::kWaitMs)) << Seen();
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
}

TEST(SupsimE2E, TheToolDeliversTheConfigurationAndStopsTheServer) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    e2e::SServerRun run;
    std::filesystem::rename(run.Path("svrstartup.ini"), run.Path("startup.txt"));
    std::string command = std::string("(sleep 1; while [ ! -e ") + run.Path("go") +
                          " ]; do sleep 0.1; done; echo 'run SGetGlobalService():GetSvrState()'; echo stop; "
                          "sleep 5) | " ZOR_SUPSIM_BIN " " +
                          run.Dir() + " --config " + run.Path("startup.txt") + " --part 100 > " +
                          run.Path("supsim.txt") + " 2>&1 &";
    ASSERT_EQ(system(command.c_str()), 0);
    ASSERT_TRUE(run.WaitForText("supsim.txt", "ready"));
    ASSERT_TRUE(run.Start("-d"));
    ASSERT_TRUE(run.WaitForText("supsim.txt", "EvtID=\"1000\"")) << zortest::ReadFile(run.Path("supsim.txt"));
    FILE* go = fopen(run.Path("go").c_str(), "w");
    ASSERT_NE(go, nullptr);
    fclose(go);
    EXPECT_TRUE(run.WaitForText("supsim.txt", "<P0>1</P0>"));
    EXPECT_TRUE(run.WaitForText("supsim.txt", "Shutdown.ready")) << zortest::ReadFile(run.Path("supsim.txt"));
    EXPECT_TRUE(run.WaitGone(e2e::kWaitMs));
}

}  // namespace
