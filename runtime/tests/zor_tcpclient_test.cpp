#include "runtime/zor_tcpclient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "zor_tcptest.h"

namespace {

using zortest::EchoOwner;
using zortest::kLoopback;
using zortest::ServerPtr;
using zortest::WaitFor;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kMaxPak = 8192;

struct ClientDeleter {
    void operator()(IClient* c) const {
        c->Close();
        c->Release();
    }
};
using ClientPtr = std::unique_ptr<IClient, ClientDeleter>;

ClientPtr StartedPool(uint32_t count, uint32_t ringSize = 65536, uint32_t maxPak = kMaxPak) {
    ClientPtr pool(SCreateClient());
    EXPECT_TRUE(pool->Start(ringSize, ringSize, maxPak, count));
    return pool;
}

// An echo server on a free loopback port, or on the given one.
struct EchoServer {
    explicit EchoServer(uint16_t wanted = 0) : server(SCreateServer()) {
        if (wanted == 0) {
            port = zortest::StartOnFreePort(server.get(), 16, 2);
        } else if (server->Start(wanted, 16, 65536, 65536, kMaxPak, 2, kLoopback)) {
            port = wanted;
        }
        if (port != 0) echo = std::make_unique<EchoOwner>(server.get(), kMaxPak);
    }
    // Stops the owner before the server it reads from.
    void Stop() {
        echo.reset();
        server.reset();
    }
    ~EchoServer() { Stop(); }

    ServerPtr server;
    uint16_t port = 0;
    std::unique_ptr<EchoOwner> echo;
};

std::string Body(uint32_t peer, uint32_t i) {
    uint32_t n = i % 40 == 7 ? kMaxPak - 4 : (peer * 131 + i * 71) % 3000 + 1;
    std::string s(n, '\0');
    for (uint32_t j = 0; j < n; ++j) s[j] = static_cast<char>(peer * 31 + i * 7 + j);
    return s;
}

// Waits for the next packet and returns it as text; empty on the time limit.
std::string NextPacket(IConnection* c, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::string got;
    WaitFor(
        [&] {
            uint32_t len = 0;
            const uint8_t* p = c->RecvPak(len);
            if (p != nullptr) got.assign(reinterpret_cast<const char*>(p), len);
            return p != nullptr;
        },
        limit);
    return got;
}

TEST(TcpClient, ConnectionsExchangeFramedPackets) {
    EchoServer peer;
    ASSERT_NE(peer.port, 0);
    ClientPtr pool = StartedPool(3);
    std::vector<IConnection*> links;
    for (int i = 0; i < 3; ++i) {
        IConnection* c = pool->AllocateClient(kLoopback, peer.port, false);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->IsConnected());
        links.push_back(c);
    }
    const char* ip = nullptr;
    uint16_t port = 0;
    ASSERT_TRUE(links[0]->GetPeerInfo(ip, port));
    EXPECT_STREQ(ip, kLoopback);
    EXPECT_EQ(port, peer.port);
    ASSERT_TRUE(links[0]->GetLocalInfo(ip, port));
    EXPECT_STREQ(ip, kLoopback);
    EXPECT_NE(port, 0);
    EXPECT_FALSE(links[0]->SendPak(std::string(kMaxPak - 3, 'x').data(), kMaxPak - 3));

    // Every connection streams its packets (an empty one among them, which the peer skips)
    // while reading the echoes, which must come back whole and in order.
    constexpr uint32_t kPackets = 400;
    std::vector<uint32_t> sent(links.size(), 0), back(links.size(), 0);
    ASSERT_TRUE(links[1]->SendPak(nullptr, 0));
    auto end = Clock::now() + std::chrono::seconds(20);
    bool done = false;
    while (!done && Clock::now() < end) {
        done = true;
        for (uint32_t k = 0; k < links.size(); ++k) {
            while (sent[k] < kPackets) {
                std::string b = Body(k, sent[k]);
                if (!links[k]->SendPak(b.data(), static_cast<uint32_t>(b.size()))) break;
                ++sent[k];
            }
            uint32_t len = 0;
            while (const uint8_t* p = links[k]->RecvPak(len)) {
                ASSERT_EQ(std::string(reinterpret_cast<const char*>(p), len), Body(k, back[k])) << k;
                ++back[k];
            }
            done = done && back[k] == kPackets;
        }
        SThreadYield();
    }
    EXPECT_EQ(back, std::vector<uint32_t>(links.size(), kPackets));
    for (IConnection* c : links) EXPECT_TRUE(c->IsConnected());
}

TEST(TcpClient, AllocationTakesFreeConnectionsAndShutdownGivesThemBack) {
    EchoServer peer;
    ASSERT_NE(peer.port, 0);
    uint16_t dead = zortest::PickFreePort();
    ClientPtr pool = StartedPool(2);

    // A failed synchronous connect returns the connection to the pool at once.
    EXPECT_EQ(pool->AllocateClient(kLoopback, dead, false), nullptr);
    IConnection* a = pool->AllocateClient(kLoopback, peer.port, false);
    ASSERT_NE(a, nullptr);
    IConnection* b = pool->AllocateClient(kLoopback, dead, true);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsConnected());
    EXPECT_EQ(pool->AllocateClient(kLoopback, peer.port, false), nullptr);  // all in use

    // Shutting down a connection that is still trying to connect ends the attempts and frees it.
    b->Shutdown();
    IConnection* again = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (again = pool->AllocateClient(kLoopback, peer.port, false)) != nullptr; }));
    EXPECT_EQ(again, b);
    EXPECT_TRUE(again->IsConnected());
    EXPECT_TRUE(a->IsConnected());
    ASSERT_TRUE(again->SendPak("ping", 4));
    EXPECT_EQ(NextPacket(again), "ping");
}

TEST(TcpClient, LostConnectionStaysDownUntilTheOwnerAllocatesAgain) {
    auto peer = std::make_unique<EchoServer>();
    uint16_t port = peer->port;
    ASSERT_NE(port, 0);
    ClientPtr pool = StartedPool(1);
    IConnection* c = pool->AllocateClient(kLoopback, port, false);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->SendPak("one", 3));
    EXPECT_EQ(NextPacket(c), "one");

    peer.reset();  // the server closes every connection
    ASSERT_TRUE(WaitFor([&] { return !c->IsConnected(); }));
    EXPECT_FALSE(c->SendPak("lost", 4));
    peer = std::make_unique<EchoServer>(port);
    ASSERT_EQ(peer->port, port);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(c->IsConnected());  // never reconnected by the pool

    c->Shutdown();
    IConnection* fresh = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (fresh = pool->AllocateClient(kLoopback, port, false)) != nullptr; }));
    ASSERT_TRUE(fresh->SendPak("two", 3));
    EXPECT_EQ(NextPacket(fresh), "two");
}

// Counts the attempts of a pending connect by what each one does first: it drops the
// packets queued so far, so a full send ring takes packets again.
uint32_t CountDrops(IConnection* c, std::chrono::milliseconds span) {
    const std::string filler(1000, 'f');
    auto fill = [&] {
        while (c->SendPak(filler.data(), static_cast<uint32_t>(filler.size()))) {
        }
    };
    fill();
    uint32_t drops = 0;
    for (auto end = Clock::now() + span; Clock::now() < end;) {
        if (c->SendPak(filler.data(), static_cast<uint32_t>(filler.size()))) {
            ++drops;
            fill();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return drops;
}

TEST(TcpClient, AsyncConnectRetriesWithPausesUntilThePeerComesUp) {
    uint16_t port = zortest::PickFreePort();
    ClientPtr pool = StartedPool(1, 8192, 2048);
    IConnection* c = pool->AllocateClient(kLoopback, port, true);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsConnected());

    // With nobody listening, attempts fail at once; a second apart they give two or three
    // drops in 2.5 s, where retrying on every pass would give hundreds.
    uint32_t drops = CountDrops(c, std::chrono::milliseconds(2500));
    EXPECT_LE(drops, 4u);
    // A loaded machine may hold the connect thread back past the window; a retry still comes.
    if (drops == 0) drops = CountDrops(c, std::chrono::milliseconds(10000));
    EXPECT_GE(drops, 1u);
    EXPECT_FALSE(c->IsConnected());

    // The peer comes up: the next attempt connects with no call by the owner, and the
    // packets queued while connecting were dropped.
    EchoServer peer(port);
    ASSERT_EQ(peer.port, port);
    ASSERT_TRUE(WaitFor([&] { return c->IsConnected(); }, std::chrono::seconds(5)));
    ASSERT_TRUE(c->SendPak("fresh", 5));
    EXPECT_EQ(NextPacket(c), "fresh");
    EXPECT_EQ(NextPacket(c, std::chrono::milliseconds(100)), "");
}

TEST(TcpClient, StartAndClose) {
    ClientPtr idle(SCreateClient());
    idle->Close();  // never started: nothing to do
    EXPECT_EQ(idle->AllocateClient(kLoopback, 1, false), nullptr);

    const struct {
        uint32_t sendSize, recvSize, maxPak, count;
    } bad[] = {{0, 4096, 1024, 1},
               {4096, 0, 1024, 1},
               {4096, 4096, 0, 1},
               {4096, 4096, 1024, 0},
               {2048, 4096, 1024, 1}};
    for (const auto& b : bad) EXPECT_FALSE(idle->Start(b.sendSize, b.recvSize, b.maxPak, b.count));

    EchoServer peer;
    ASSERT_NE(peer.port, 0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(idle->Start(65536, 65536, kMaxPak, 2)) << round;
        EXPECT_FALSE(idle->Start(65536, 65536, kMaxPak, 2)) << round;
        IConnection* c = idle->AllocateClient(kLoopback, peer.port, false);
        ASSERT_NE(c, nullptr) << round;
        ASSERT_TRUE(c->SendPak("round", 5));
        EXPECT_EQ(NextPacket(c), "round") << round;
        idle->Close();
    }
}

}  // namespace
