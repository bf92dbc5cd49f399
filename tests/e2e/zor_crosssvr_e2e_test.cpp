// A war server and a game server, two zorsvr processes on their own copies of the sample:
// the game server connects to the war server's gate, registers as the war server's hosted
// node and the link stays up on its pings past the silence limit (shortened to 15 s, three
// pings), while a connection that stays silent is dropped.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/zor_testfile.h"
#include "zor_crosspair.h"
#include "zor_serverrun.h"

namespace {

constexpr const char* kReady = "Server Start ready ...";
constexpr const char* kSilenceLimitS = "15";

// A loopback connection to the port that sends nothing; its local port through port, -1 when
// it cannot connect.
int ConnectSilent(int gatePort, uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(gatePort));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

using e2e::SystemLogRows;
using e2e::WaitForRows;

TEST(CrossSvrE2E, GameServerRegistersAtItsWarServerAndStaysLinked) {
    if (!zortest::NeedDb()) GTEST_SKIP();
    const std::string childUp = "Child:127.0.0.1:% Idx:0 Connected%";
    const std::string childDown = "Child Idx:0 Disconnected loose connection%";
    const std::string parentUp = "Parent Connected%";
    int ups = SystemLogRows(childUp), downs = SystemLogRows(childDown), parents = SystemLogRows(parentUp);
    ASSERT_GE(ups, 0) << "the log database cannot be queried";

    e2e::SServerRun war, game;
    for (e2e::SServerRun* run : {&war, &game}) run->Set("Cross", "SilenceLimit", kSilenceLimitS);
    e2e::SetCrossPair(war, game, 0);
    const std::string ini = war.Ini(), key = "WarGatePort=";
    const int gatePort = std::atoi(ini.c_str() + ini.find(key) + key.size());

    ASSERT_TRUE(war.Start());
    ASSERT_TRUE(war.WaitForText("stdout.txt", kReady)) << war.StartReport();
    EXPECT_TRUE(war.WaitForText("svrrunnig.log", "[War]:Child Cnt:1"));
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.WaitForText("stdout.txt", kReady)) << game.StartReport();
    EXPECT_TRUE(game.WaitForText("svrrunnig.log", "[GameServer]Parent:IP:127.0.0.1 Port:"));

    EXPECT_TRUE(WaitForRows(parentUp, parents + 1, e2e::kWaitMs));
    EXPECT_TRUE(WaitForRows(childUp, ups + 1, e2e::kWaitMs));
    // A connection opened after the child registered and silent since is dropped past the
    // silence limit; the pings have kept the child registered longer: no loss is logged.
    uint16_t silentPort = 0;
    const int silent = ConnectSilent(gatePort, silentPort);
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(
        WaitForRows("Child 127.0.0.1:" + std::to_string(silentPort) + " Duplicate connect: bTimeout 1%", 1,
                    e2e::kWaitMs));
    close(silent);
    EXPECT_EQ(SystemLogRows(childDown), downs);
    EXPECT_EQ(SystemLogRows(childUp), ups + 1);

    ASSERT_TRUE(game.SendLine("q"));
    EXPECT_EQ(game.WaitExit(e2e::kWaitMs), 0);
    // The war server notices the lost child.
    EXPECT_TRUE(WaitForRows(childDown, downs + 1, e2e::kWaitMs));
    ASSERT_TRUE(war.SendLine("q"));
    EXPECT_EQ(war.WaitExit(e2e::kWaitMs), 0);
}

}  // namespace
