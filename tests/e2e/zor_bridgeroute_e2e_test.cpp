// The operator's route to a supervised server, run as the README gives it: supsim on the
// server directory first (it sends the directory's svrstartup.ini), then the server, then a
// game-master command and the stop; two such servers side by side whose directories share
// their name; and a server whose supervisor sends nothing, which says what it waits for and
// stops on q, SIGTERM or the supervisor's stop.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/zor_globalservices.h"
#include "tests/support/zor_testdb.h"
#include "tests/support/zor_testfile.h"
#include "tools/supsim/zor_supervisor.h"
#include "zor_prompt.h"
#include "zor_serverrun.h"

namespace {

constexpr uint32_t kStartMs = e2e::kWaitMs, kStopMs = e2e::kWaitMs, kStepMs = e2e::kWaitMs;
// A role that has never played: its game-master command answers at once that it is offline.
constexpr const char* kGmCommand = "run GM:AddMoneyToPlayer('nobody_here', 50)";
constexpr const char* kGmAnswer = "Call AddMoneyToPlayer func failed, because player is offline!";

// supsim started as an operator starts it, `supsim <server dir>`, from the directory above
// the server's with the server's relative name; null when it never says it is ready.
std::unique_ptr<e2e::SPrompt> StartSupsim(const e2e::SServerRun& run) {
    const std::filesystem::path dir(run.Dir());
    auto supsim = std::make_unique<e2e::SPrompt>(
        ZOR_SUPSIM_BIN, std::vector<std::string>{dir.filename().string()}, dir.parent_path().string());
    const std::string ready = "supsim: bridge " + SGlobalServices::BridgeName(run.Dir().c_str()) + " ready";
    if (!supsim->WaitFor(ready, kStepMs)) {
        ADD_FAILURE() << supsim->Output();
        return nullptr;
    }
    return supsim;
}

// The server answers the supervisor's game-master command; the result reaches the supervisor
// and, as the logs are written under it too, the running log.
void RunGmCommand(e2e::SServerRun& run, e2e::SPrompt& supsim) {
    ASSERT_TRUE(supsim.WaitFor("EvtID=\"1000\"", kStartMs)) << supsim.Output() << run.StartReport();
    ASSERT_TRUE(supsim.Send(kGmCommand));
    EXPECT_TRUE(supsim.WaitFor(kGmAnswer, kStepMs)) << supsim.Output();
    EXPECT_TRUE(run.WaitForText("svrrunnig.log", kGmAnswer, kStepMs)) << run.Dir();
}

// supsim's stop ends the server in order; supsim ends on quit.
void StopBySupervisor(e2e::SServerRun& run, e2e::SPrompt& supsim) {
    ASSERT_TRUE(supsim.Send("stop"));
    EXPECT_TRUE(supsim.WaitFor("Shutdown.ready", kStopMs)) << supsim.Output();
    EXPECT_EQ(run.WaitExit(kStopMs), 0) << run.StartReport();
    EXPECT_TRUE(run.WaitForText("svrstartup.log", "Shutdown.ready", kStepMs)) << run.StartReport();
    ASSERT_TRUE(supsim.Send("quit"));
    EXPECT_EQ(supsim.Close(kStepMs), 0);
}

TEST(BridgeRouteE2E, TheReadmeRouteStartsTheServerAndRunsAGameMasterCommand) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    e2e::SServerRun run;
    auto supsim = StartSupsim(run);
    ASSERT_NE(supsim, nullptr);
    ASSERT_TRUE(run.Start(""));
    RunGmCommand(run, *supsim);
    StopBySupervisor(run, *supsim);
}

// Two server directories both called "run" under other parents: each server links to its own
// supervisor's bridge, answers its own command and is heard by its own supervisor only.
TEST(BridgeRouteE2E, TwoServersInDirectoriesOfOneNameRunSideBySide) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    zortest::STempDir top;
    std::unique_ptr<e2e::SServerRun> runs[2];
    std::unique_ptr<e2e::SPrompt> supsims[2];
    for (int n = 0; n < 2; ++n) {
        const std::string dir = top.Path(std::string(1, char('a' + n)) + "/run");
        std::filesystem::create_directories(dir);
        runs[n] = std::make_unique<e2e::SServerRun>(dir);
        supsims[n] = StartSupsim(*runs[n]);
        ASSERT_NE(supsims[n], nullptr);
    }
    for (auto& run : runs) ASSERT_TRUE(run->Start(""));
    for (int n = 0; n < 2; ++n) RunGmCommand(*runs[n], *supsims[n]);
    for (int n = 0; n < 2; ++n) {
        const std::string own = "<Msg1>" + std::to_string(runs[n]->Pid()) + "</Msg1>";
        const std::string other = "<Msg1>" + std::to_string(runs[1 - n]->Pid()) + "</Msg1>";
        EXPECT_NE(supsims[n]->Output().find(own), std::string::npos) << supsims[n]->Output();
        EXPECT_EQ(supsims[n]->Output().find(other), std::string::npos) << supsims[n]->Output();
    }
    for (int n = 0; n < 2; ++n) StopBySupervisor(*runs[n], *supsims[n]);
}

// A supervisor that sends no configuration: the server says what it waits for, on the console
// and in the start-up log, and a stop (a q line, SIGTERM or the supervisor's own stop, the one
// command it can give before the center runs) ends the wait with the start-up's failure.
TEST(BridgeRouteE2E, WaitingForTheConfigurationSaysSoAndStops) {
    if (!zortest::NeedDb()) GTEST_SKIP() << zortest::kNoDb;
    enum class Stop { kLine, kSignal, kSupervisor };
    const struct {
        const char* what;
        Stop stop;
    } cases[] = {
        {"a q line", Stop::kLine}, {"SIGTERM", Stop::kSignal}, {"the supervisor's stop", Stop::kSupervisor}};
    for (const auto& c : cases) {
        e2e::SServerRun run;
        std::filesystem::remove(run.Path("svrstartup.ini"));
        SSupervisor sup;
        ASSERT_TRUE(sup.CreateFor(run.Dir().c_str()));
        ASSERT_TRUE(run.Start(""));
        const std::string waiting = "Waiting for the start-up configuration from the supervisor on bridge " +
                                    SGlobalServices::BridgeName(run.Dir().c_str());
        ASSERT_TRUE(run.WaitForOutput(waiting, kStepMs)) << c.what << run.StartReport();
        EXPECT_TRUE(run.WaitForText("svrstartup.log", waiting, kStepMs)) << c.what;
        switch (c.stop) {
            case Stop::kLine:
                ASSERT_TRUE(run.SendLine("q"));
                break;
            case Stop::kSignal:
                ASSERT_EQ(kill(run.Pid(), SIGTERM), 0);
                break;
            case Stop::kSupervisor:
                ASSERT_TRUE(sup.RunChunk(SSupervisor::kStopChunk, 1));
                // The server tells its supervisor that it stops (1014).
                EXPECT_TRUE(sup.WaitFor("EvtID=\"1014\"", kStepMs)) << c.what << run.StartReport();
                break;
        }
        EXPECT_EQ(run.WaitExit(kStepMs), 1) << c.what << run.StartReport();
        EXPECT_NE(zortest::ReadFile(run.Path("svrstartup.log")).find("Svr Shutdown when cfg waiting."),
                  std::string::npos)
            << c.what;
    }
}

}  // namespace
