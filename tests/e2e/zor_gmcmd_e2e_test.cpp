// Game-master commands end to end: the real server under a supervisor, the supervisor's chunks
// run in the center ("GM" and "CGTask"), a bot in the world. A player command reaches the bot
// through its world with its audit line, an offline name gets the offline line; a command stored
// for an offline role runs once, at its next login; a function switch and a global value set
// through the center survive a restart of the server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/zor_testfile.h"
#include "tools/supsim/zor_supervisor.h"
#include "zor_botplayers.h"
#include "zor_serverrun.h"

namespace {

constexpr uint32_t kStartMs = 60000, kStopMs = 60000;
constexpr const char* kLog = "svrrunnig.log";

// The player's money in his item box, read on his world: the call "E2EMoneyOf"(money).
constexpr const char* kGate = R"(
function C2SGate.E2EMoneyOf(player)
    SCallClient(player, "E2EMoneyOf", player:GetItemList():GetItemboxMoney())
end
)";

// A game database of this test alone: the global values it saves and loads again are no other
// test's, and no other server's start reads them.
std::string OwnDatabase() {
    const std::string name = "zorath_test_gm" + std::to_string(getpid());
    const std::string socket = zortest::DbSocket();
    const std::string dir = std::filesystem::path(socket).parent_path().string();
    const std::string load = "mariadb --no-defaults --protocol=socket -S " + socket +
                             " -u $(id -un) -e 'DROP DATABASE IF EXISTS " + name + "' && ZOR_DB_DIR=" + dir +
                             " ZOR_DB_GAME=" + name + " ZOR_DB_LOG=" + name + " bash " + ZOR_SOURCE_DIR +
                             "/tools/db.sh load >/dev/null";
    return std::system(load.c_str()) == 0 ? name : "";
}

// A statement on the test's own game database.
bool OnOwn(const std::string& name, const std::string& sql) {
    const std::string run = "mariadb --no-defaults --protocol=socket -S " + zortest::DbSocket() + " -u $(id -un) " +
                            name + " -e \"" + sql + "\" >/dev/null";
    return std::system(run.c_str()) == 0;
}

class GMCmdE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!zortest::NeedDb()) GTEST_SKIP();
        m_Db = OwnDatabase();
        ASSERT_FALSE(m_Db.empty());
        run.Set("Db", "DBName", m_Db);
        run.WriteIni();
        ASSERT_TRUE(run.AddGate(kGate));
        m_Ini = run.Ini();
        std::filesystem::remove(run.Path("svrstartup.ini"));
        ASSERT_TRUE(sup.Create(run.Name().c_str()));
        StartServer();
    }
    void TearDown() override {
        sup.Close();
        if (!m_Db.empty()) OnOwn(m_Db, "DROP DATABASE " + m_Db);
    }
    void StartServer() {
        ASSERT_TRUE(run.Start("-d"));
        ASSERT_EQ(run.WaitExit(10000), 0);
        ASSERT_TRUE(sup.WaitFor("EvtID=\"1004\"", kStartMs));
        ASSERT_TRUE(sup.SendConfig(m_Ini, 4000));
        ASSERT_TRUE(sup.WaitFor("EvtID=\"1000\"", kStartMs)) << zortest::ReadFile(run.Path(kLog));
    }
    void StopServer() {
        ASSERT_TRUE(sup.RunChunk("SGetGlobalService():StopGame()", ++m_Request));
        ASSERT_TRUE(sup.WaitFor("RetCode=", 10000));
        ASSERT_TRUE(sup.WaitFor("Shutdown.ready", kStopMs));
        ASSERT_TRUE(run.WaitGone(kStopMs));
    }
    // Runs a chunk in the center's script (no answer unless it fails).
    void Chunk(const std::string& text) { EXPECT_TRUE(sup.RunChunk(text, ++m_Request)) << text; }
    // A center script expression's value, printed back to the supervisor.
    std::string Value(const std::string& expr) {
        Chunk("SGetGlobalService():CommonOP([[SGetGlobalService():AppendPrint(tostring(" + expr + "))]])");
        SSupMessage m;
        EXPECT_TRUE(sup.WaitFor("RetCode=\"0\"", 10000, &m)) << expr;
        std::string text = SSupervisor::Elem(m.xml, "P0");
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    // While the supervisor is linked the center's log lines reach it.
    bool Logged(const std::string& text, uint32_t ms = 10000) { return sup.WaitFor(text, ms); }

    e2e::SServerRun run;
    SSupervisor sup;
    std::string m_Ini;
    std::string m_Db;
    int32_t m_Request = 0;
};

TEST_F(GMCmdE2E, CommandsReachThePlayerStoredOnesRunOnceAndSettingsSurviveARestart) {
    const std::string account = e2e::Unique("gma"), role = e2e::Unique("gmr");
    {
        e2e::SPlayers players(run.Port());
        bot::SBot* b = players.Enter(account, role);
        ASSERT_NE(b, nullptr);
        const auto money = [&] {
            const auto values = players.Ask(*b, "E2EMoneyOf");
            return values && !values->empty() ? (*values)[0] : -1.0;
        };
        const double before = money();
        ASSERT_GE(before, 0);
        Chunk("GM:AddMoneyToPlayer('" + role + "', 50)");
        EXPECT_TRUE(players.Until([&] { return money() == before + 50; }, 10000))
            << "the command reached the player's world and paid him";
        EXPECT_TRUE(Logged("Call AddMoneyToPlayer func sucess!"));
        Chunk("GM:AddMoneyToPlayer('" + e2e::Unique("nobody") + "', 50)");
        EXPECT_TRUE(Logged("Call AddMoneyToPlayer func failed, because player is offline!"));
        ASSERT_TRUE(players.Run(*b, "quit")) << b->Error();

        // Stored while the role is away: it runs at the next login, and only then.
        ASSERT_TRUE(OnOwn(m_Db, "CALL AddGMCmd('" + role + "', 'GM:HaveNewReply(\\\"" + role + "\\\")')"));
        bot::SBot* again = players.Reenter(account, role);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(Logged("Call HaveNewReply func sucess!"));
        ASSERT_TRUE(players.Run(*again, "quit")) << again->Error();
        bot::SBot* third = players.Reenter(account, role);
        ASSERT_NE(third, nullptr);
        ASSERT_TRUE(players.Run(*third, "ping 1")) << third->Error();
        EXPECT_FALSE(Logged("Call HaveNewReply func sucess!", 3000)) << "it ran once";
        ASSERT_TRUE(players.Run(*third, "quit")) << third->Error();
    }

    // Switches 8 and 300 and value 3 survive a restart; the value reads as unsigned.
    Chunk("GM:FuncSwitchEnable(8, 1)");
    Chunk("GM:FuncSwitchEnable(300, 1)");
    Chunk("CGTask:ChgTaskVal(3, -1)");
    EXPECT_EQ(Value("CGTask:GetTaskUVal(3)"), "4294967295");
    StopServer();
    StartServer();
    EXPECT_EQ(Value("CGTask:GetTaskUVal(3)"), "4294967295");
    EXPECT_EQ(Value("GM:IsFuncSwitchEnable(8)"), "1");
    EXPECT_EQ(Value("GM:IsFuncSwitchEnable(300)"), "1");
    StopServer();
}

}  // namespace
