// A war server and a game server, two zorsvr processes on their own copies of the sample:
// the game server connects to the war server's gate, registers as the war server's hosted
// node and the link stays up on its pings past the silence limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/zor_testfile.h"
#include "zor_serverrun.h"

namespace {

constexpr uint32_t kStartMs = 60000, kStopMs = 60000;
constexpr const char* kReady = "Server Start ready ...";

// Rows of the log database's system log whose text matches pattern; -1 when the query fails.
int SystemLogRows(const std::string& pattern) {
    const std::string socket = zortest::DbSocket();
    if (socket.empty()) return -1;
    std::string cmd =
        "mariadb --socket=" + socket +
        " -N -B -uzorath -pzorath zorath_log -e \"SELECT COUNT(*) FROM system_log WHERE text LIKE '" +
        pattern + "'\" 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    if (out == nullptr) return -1;
    int rows = -1;
    if (fscanf(out, "%d", &rows) != 1) rows = -1;
    pclose(out);
    return rows;
}

bool WaitForRows(const std::string& pattern, int atLeast, uint32_t ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (SystemLogRows(pattern) < atLeast) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return true;
}

TEST(CrossSvrE2E, GameServerRegistersAtItsWarServerAndStaysLinked) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    // The hosted node's databases are opened on the client's default port: the private one.
    setenv("MYSQL_TCP_PORT", std::to_string(e2e::DbPort()).c_str(), 1);
    const std::string childUp = "Child:127.0.0.1:% Idx:0 Connected%";
    const std::string childDown = "Child Idx:0 Disconnected loose connection%";
    const std::string parentUp = "Parent Connected%";
    int ups = SystemLogRows(childUp), downs = SystemLogRows(childDown), parents = SystemLogRows(parentUp);
    ASSERT_GE(ups, 0) << "the log database cannot be queried";

    std::string gate = std::to_string(e2e::FreePort());
    e2e::SServerRun war, game;
    war.Set("Basesetting", "SvrType", "1");
    war.Set("Basesetting", "SvrId", "900");
    war.Set("Cross", "WarSvrId", "900");
    war.Set("Cross", "WarGatePort", gate);
    war.Set("Cross", "WarHostGameSvrCnt", "1");
    const char* node[][2] = {{"SvrId", "1"},          {"SvrIp", "127.0.0.1"},     {"Name", "Sample"},
                             {"DBHost", "127.0.0.1"}, {"DBUser", "zorath"},       {"DBPwd", "zorath"},
                             {"DBName", "zorath"},    {"LOGDBHost", "127.0.0.1"}, {"LOGDBUser", "zorath"},
                             {"LOGDBPwd", "zorath"},  {"LOGDBName", "zorath_log"}};
    for (auto& kv : node) war.Set("GNode0", kv[0], kv[1]);
    war.Set("GNode0", "ClientPort", std::to_string(game.Port()));
    war.WriteIni();
    game.Set("Cross", "WarSvrId", "900");
    game.Set("Cross", "WarSvrIp", "127.0.0.1");
    game.Set("Cross", "WarGatePort", gate);
    game.Set("Cross", "WarClientPort", std::to_string(war.Port()));
    game.WriteIni();

    ASSERT_TRUE(war.Start());
    ASSERT_TRUE(war.WaitForText("stdout.txt", kReady, kStartMs)) << war.StartReport();
    EXPECT_TRUE(war.WaitForText("svrrunnig.log", "[War]:Child Cnt:1", 1000));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForText("stdout.txt", kReady, kStartMs)) << game.StartReport();
    EXPECT_TRUE(game.WaitForText("svrrunnig.log", "[GameServer]Parent:IP:127.0.0.1 Port:" + gate, 1000));

    EXPECT_TRUE(WaitForRows(parentUp, parents + 1, 20000));
    EXPECT_TRUE(WaitForRows(childUp, ups + 1, 20000));
    // Past the 30-second silence limit the pings keep the child registered: no loss is logged.
    EXPECT_FALSE(WaitForRows(childDown, downs + 1, 35000));
    EXPECT_EQ(SystemLogRows(childDown), downs);
    EXPECT_EQ(SystemLogRows(childUp), ups + 1);

    ASSERT_TRUE(game.SendLine("q"));
    EXPECT_EQ(game.WaitExit(kStopMs), 0);
    // The war server notices the lost child.
    EXPECT_TRUE(WaitForRows(childDown, downs + 1, 40000));
    ASSERT_TRUE(war.SendLine("q"));
    EXPECT_EQ(war.WaitExit(kStopMs), 0);
}

}  // namespace
