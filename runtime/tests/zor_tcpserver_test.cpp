#include "runtime/zor_tcpserver.h"

#include <gtest/gtest.h>

#include "zor_nettest.h"
#include "zor_tcptest.h"

using namespace zortest;

TEST(TcpServer, StartRefusesBadArgumentsAndASecondStart) {
    ServerPtr server(SCreateServer());
    uint16_t port = PickFreePort();
    struct Case {
        uint32_t slots, ring, maxPak, threads;
        const char* ip;
    } bad[] = {
        {10, 65536, 8192, 101, kLoopback},    // too many workers
        {100001, 65536, 8192, 1, kLoopback},  // too many connections
        {0, 65536, 8192, 1, kLoopback},       // no connection at all
        {10, 0, 8192, 1, kLoopback},          // no ring
        {10, 16388, 8192, 1, kLoopback},      // ring too small for the largest packet
        {10, 65536, 8192, 1, "127.0.0.999"},  // bind address that is no address
    };
    for (const Case& c : bad)
        EXPECT_FALSE(server->Start(port, c.slots, c.ring, c.ring, c.maxPak, c.threads, c.ip)) << c.slots;
    ASSERT_TRUE(server->Start(port, 1, 65536, 65536, 8192, 1, kLoopback));
    EXPECT_FALSE(server->Start(port, 1, 65536, 65536, 8192, 1, kLoopback));
    EXPECT_EQ(server->GetNewConnection(), nullptr);
}

// 500 clients each echo 1,000 packets through a core-like owner; one client beyond the
// slots is accepted and closed at once.
TEST(TcpServer, ManyClientsEchoWholePacketsInOrder) {
    const uint32_t clients = kSanitized ? 100 : 500;
    const uint32_t packets = 1000;
    ASSERT_TRUE(EnsureFileLimit(4 * clients + 256));
    ServerPtr server(SCreateServer());
    uint16_t port = StartOnFreePort(server.get(), clients, 4, 32768);
    ASSERT_NE(port, 0);
    EchoOwner owner(server.get(), kMaxPak);
    EchoCrowd crowd(packets, kMaxPak);
    ASSERT_TRUE(crowd.Connect(port, clients));
    ASSERT_TRUE(WaitFor([&] { return owner.Taken() == clients; }));

    int extra = ConnectLoopback(port);
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(SeesClose(extra));
    close(extra);

    EXPECT_TRUE(crowd.Run(4, std::chrono::seconds(120)));
    crowd.CloseAll();
    EXPECT_TRUE(WaitFor([&] { return owner.Closed() == clients; }));
    uint32_t sendCalls, recvCalls, errors;
    uint64_t sent, received;
    server->GetStatInfo(sendCalls, recvCalls, sent, received, errors);
    EXPECT_EQ(received, crowd.WireBytes(clients, false));
    EXPECT_EQ(sent, crowd.WireBytes(clients, true));  // empty packets are skipped, not echoed
    EXPECT_GE(sendCalls, 1u);
    EXPECT_GE(recvCalls, 1u);
}
