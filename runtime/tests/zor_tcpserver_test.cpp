/*
 * Tests the server as a whole: argument checks, accepting, slot limits, traffic counters and
 * restarting. Real loopback clients connect to it, and either an echo owner on its own thread or
 * the test thread itself takes the accepted connections. Where an echo owner is used, it must be
 * destroyed before the server closes, because its thread keeps calling the server and its
 * connections.
 */
#include "runtime/zor_tcpserver.h"

#include <gtest/gtest.h>

#include "zor_nettest.h"
#include "zor_tcptest.h"

using namespace zortest;

// The refused starts and the good one use the same server object, so a failed Start must leave it
// able to start later. The ring of 16388 bytes is 2 * 8192 + 4, which is still refused.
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
    const uint32_t clients = 500;
    const uint32_t packets = 1000;
    // Both ends of each connection live in this process, so 500 clients alone need 1,000
    // descriptors; the limit asked for is 4 * 500 + 256 = 2,256.
    ASSERT_TRUE(EnsureFileLimit(4 * clients + 256));
    ServerPtr server(SCreateServer());
    uint16_t port = StartOnFreePort(server.get(), clients, 4, 32768);
    ASSERT_NE(port, 0);
    // Declared after the server, so it is destroyed first and its thread has joined before the
    // server closes.
    EchoOwner owner(server.get(), kMaxPak);
    EchoCrowd crowd(packets, kMaxPak);
    ASSERT_TRUE(crowd.Connect(port, clients));
    // All slots must be occupied before the extra client connects, or it could get one of them.
    ASSERT_TRUE(WaitFor([&] { return owner.Taken() == clients; }));

    int extra = ConnectLoopback(port);
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(SeesClose(extra));
    close(extra);

    EXPECT_TRUE(crowd.Run(4, std::chrono::seconds(120)));
    crowd.CloseAll();
    // The counters are read only after the owner has shut down every connection, when no echo is
    // left in progress.
    EXPECT_TRUE(WaitFor([&] { return owner.Closed() == clients; }));
    uint32_t sendCalls, recvCalls, errors;
    uint64_t sent, received;
    server->GetStatInfo(sendCalls, recvCalls, sent, received, errors);
    // Both totals include the 4-byte headers. Each client sends 20 empty packets (i = 3, 53, ...
    // 953), so received exceeds sent by 500 * 20 * 4 = 40,000 bytes.
    EXPECT_EQ(received, crowd.WireBytes(clients, false));
    EXPECT_EQ(sent, crowd.WireBytes(clients, true));  // empty packets are skipped, not echoed
    EXPECT_GE(sendCalls, 1u);
    EXPECT_GE(recvCalls, 1u);
}

namespace {

// The client's local port is what the server sees as the peer port, which lets a test match an
// accepted connection to its socket.
uint16_t LocalPort(int fd) {
    sockaddr_in addr{};
    socklen_t size = sizeof(addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    return ntohs(addr.sin_port);
}

uint16_t PeerPortOf(IConnection* c) {
    const char* ip = nullptr;
    uint16_t port = 0;
    c->GetPeerInfo(ip, port);
    return port;
}

// Sends one packet from the client and expects the owner's echo.
bool RoundTrip(int client, const std::string& text) {
    std::vector<uint8_t> body(text.begin(), text.end()), back;
    return WriteAll(client, Frame(body).data(), body.size() + 4) && ReadFrame(client, back) && back == body;
}

}  // namespace

TEST(TcpServer, ConnectionsComeInAcceptOrderAlsoWhenAlreadyGone) {
    ServerPtr server(SCreateServer());
    uint16_t port = StartOnFreePort(server.get(), 4, 2);
    ASSERT_NE(port, 0);
    int a = ConnectLoopback(port);
    int b = ConnectLoopback(port);
    int gone = ConnectLoopback(port);
    ASSERT_TRUE(a >= 0 && b >= 0 && gone >= 0);
    // Read before the close, since the descriptor cannot be queried afterwards.
    uint16_t gonePort = LocalPort(gone);
    close(gone);

    IConnection* first = TakeConnection(server.get());
    IConnection* second = TakeConnection(server.get());
    IConnection* third = TakeConnection(server.get());
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    EXPECT_EQ(PeerPortOf(first), LocalPort(a));
    EXPECT_EQ(PeerPortOf(second), LocalPort(b));
    EXPECT_EQ(PeerPortOf(third), gonePort);
    EXPECT_EQ(server->GetNewConnection(), nullptr);
    uint32_t len = 0;
    // The loss shows only after some delay, so the owner keeps reading until the connection
    // reports it.
    EXPECT_TRUE(WaitFor([&] {
        third->RecvPak(len);
        return !third->IsConnected();
    }));
    EXPECT_TRUE(first->IsConnected());
    third->Shutdown();
    close(a);
    close(b);
}

TEST(TcpServer, CloseThenStartOnTheSamePort) {
    ServerPtr server(SCreateServer());
    uint16_t port = StartOnFreePort(server.get(), 8, 2);
    ASSERT_NE(port, 0);
    for (int round = 0; round < 2; ++round) {
        int client = -1;
        {
            // The inner block ends the owner before Close, while client stays open to observe the
            // server closing its end.
            EchoOwner owner(server.get(), kMaxPak);
            client = ConnectLoopback(port);
            ASSERT_GE(client, 0);
            EXPECT_TRUE(RoundTrip(client, "round " + std::to_string(round)));
        }
        server->Close();
        EXPECT_TRUE(SeesClose(client)) << "Close ends the accepted connections";
        close(client);
        // The server closed first, so the old connection may still linger in TCP on this port;
        // Start must succeed regardless. Round 1 then echoes through the restarted server.
        ASSERT_TRUE(server->Start(port, 8, 65536, 65536, kMaxPak, 2, kLoopback)) << round;
    }
}
