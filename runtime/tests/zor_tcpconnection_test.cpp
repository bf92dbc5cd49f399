/*
 * Drives one accepted server connection from both ends: the test thread polls the connection as
 * its owner, while a plain loopback socket plays the peer. The fixture starts a fresh server for
 * each test, connects the socket and takes the matching connection, so tests begin with an idle
 * link. Tests write frames, a 4-byte length followed by the body, on one end and check what the
 * other end reads. Since bytes arrive asynchronously, received data and loss of the link are
 * awaited by polling, not expected at once.
 */
#include "runtime/zor_tcpconnection.h"

#include <gtest/gtest.h>

#include <string>

#include "zor_nettest.h"
#include "zor_tcptest.h"

using namespace zortest;

namespace {

constexpr uint32_t kSmallMax = 256;  // largest packet of these tests' server

// Byte i is seed + 3 * i modulo 256, so Body(3, 1) is 1, 4, 7. A lost, repeated or shifted byte
// changes the comparison.
std::vector<uint8_t> Body(size_t n, uint8_t seed) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 3);
    return b;
}

// A server with a single connected client; the test thread plays the owning core.
class TcpConnection : public ::testing::Test {
protected:
    // The client must connect before TakeConnection, which only polls for a connection the server
    // has accepted. The rings hold 4096 bytes here, far above the 256-byte packet limit.
    void SetUp() override {
        server_.reset(SCreateServer());
        port_ = StartOnFreePort(server_.get(), 4, 2, 4096, kSmallMax);
        ASSERT_NE(port_, 0);
        client_ = ConnectLoopback(port_);
        ASSERT_GE(client_, 0);
        cnn_ = TakeConnection(server_.get());
        ASSERT_NE(cnn_, nullptr);
    }
    // Closes only the client; the server is closed and released by its deleter when the fixture is
    // destroyed after this. A test that closes the client itself sets client_ to -1 to prevent a
    // second close.
    void TearDown() override {
        if (client_ >= 0) close(client_);
    }

    // Polls the connection until a packet arrives or the limit passes.
    bool NextPacket(std::vector<uint8_t>& body) {
        const uint8_t* p = nullptr;
        uint32_t len = 0;
        if (!WaitFor([&] { return (p = cnn_->RecvPak(len)) != nullptr; })) return false;
        // Copied out, so the caller can compare the body after further RecvPak calls.
        body.assign(p, p + len);
        return true;
    }

    ServerPtr server_;
    uint16_t port_ = 0;
    int client_ = -1;
    IConnection* cnn_ = nullptr;
};

}  // namespace

// All cases run over the same connection, so bytes left over from one case would spoil the next.
TEST_F(TcpConnection, PacketsArriveWholeHoweverTheStreamIsCut) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint8_t>> bodies;
        size_t piece;  // bytes per write, 0 = everything in one write
    } cases[] = {
        {"empty packet between two", {Body(3, 1), {}, Body(5, 9)}, 0},
        {"largest body", {Body(kSmallMax, 7)}, 0},
        {"byte by byte", {Body(40, 2), Body(1, 4)}, 1},
        {"odd pieces across packets", {Body(100, 3), {}, Body(kSmallMax, 5), Body(17, 6)}, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> wire;
        for (const auto& b : c.bodies) {
            auto f = Frame(b);
            wire.insert(wire.end(), f.begin(), f.end());
        }
        // In the last case the wire holds 104 + 4 + 260 + 21 = 389 bytes: 55 writes of 7 bytes and
        // a final one of 4, which the std::min below cuts to size.
        size_t piece = c.piece == 0 ? wire.size() : c.piece;
        std::vector<std::vector<uint8_t>> got, expected;
        // RecvPak skips empty packets, so they must not appear in the result, yet their headers
        // still have to be consumed.
        for (const auto& b : c.bodies)
            if (!b.empty()) expected.push_back(b);
        uint32_t len = 0;
        auto collect = [&] {
            while (const uint8_t* p = cnn_->RecvPak(len)) got.emplace_back(p, p + len);
        };
        for (size_t at = 0; at < wire.size(); at += piece) {
            ASSERT_TRUE(WriteAll(client_, wire.data() + at, std::min(piece, wire.size() - at)));
            if (c.piece != 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
            collect();
        }
        // Waiting for "at least" lets surplus packets through to the equality check below, which
        // then reports them.
        ASSERT_TRUE(WaitFor([&] {
            collect();
            return got.size() >= expected.size();
        })) << c.name;
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(cnn_->RecvPak(len), nullptr) << c.name;
        EXPECT_EQ(len, 0u);
    }
}

// With a limit of 256, a body of 253 bytes is refused and one of 252 is taken, as the 4-byte
// header counts towards the limit.
TEST_F(TcpConnection, SendPakTakesAtMostTheLargestLessFour) {
    std::vector<uint8_t> big = Body(kSmallMax - 3, 1);
    EXPECT_FALSE(cnn_->SendPak(big.data(), kSmallMax - 3));
    big.pop_back();
    ASSERT_TRUE(cnn_->SendPak(big.data(), kSmallMax - 4));
    ASSERT_TRUE(cnn_->SendPak(nullptr, 0));
    ASSERT_TRUE(cnn_->SendPak("ok", 2));
    std::vector<uint8_t> got;
    // The first frame must be the 252-byte one: the refused packet may leave nothing in the
    // stream. The empty packet does go out, as a bare header.
    ASSERT_TRUE(ReadFrame(client_, got));
    EXPECT_EQ(got, big);
    ASSERT_TRUE(ReadFrame(client_, got));
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(ReadFrame(client_, got));
    EXPECT_EQ(std::string(got.begin(), got.end()), "ok");
}

TEST_F(TcpConnection, RawBytesPassUnframed) {
    ASSERT_TRUE(cnn_->Send("abc", 3));
    char got[3];
    ASSERT_TRUE(ReadAll(client_, got, 3));
    EXPECT_EQ(std::string(got, 3), "abc");
    ASSERT_TRUE(WriteAll(client_, "wxyz", 4));
    const uint8_t* p = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (p = cnn_->Recv(4)) != nullptr; }));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), 4), "wxyz");
}

TEST_F(TcpConnection, AddressesAreKeptAfterThePeerResets) {
    const char* ip = nullptr;
    uint16_t port = 0;
    ASSERT_TRUE(cnn_->GetLocalInfo(ip, port));
    EXPECT_STREQ(ip, kLoopback);
    EXPECT_EQ(port, port_);
    ASSERT_TRUE(cnn_->GetPeerInfo(ip, port));
    EXPECT_STREQ(ip, kLoopback);
    // The client's own port is read while its socket is still open; it is compared again after the
    // reset, when the socket can no longer be asked.
    sockaddr_in mine{};
    socklen_t size = sizeof(mine);
    getsockname(client_, reinterpret_cast<sockaddr*>(&mine), &size);
    EXPECT_EQ(port, ntohs(mine.sin_port));

    // 14 is the 4-byte header plus 10 bytes of body. The temporary frame lives until the end of
    // the full expression, so its data stays valid during the write.
    ASSERT_TRUE(WriteAll(client_, Frame(Body(10, 1)).data(), 14));
    CloseWithReset(client_);
    client_ = -1;
    uint32_t len = 0;
    // The result of RecvPak is ignored on purpose: whether the packet sent just before the reset
    // still arrives is not part of this test.
    ASSERT_TRUE(WaitFor([&] {
        cnn_->RecvPak(len);
        return !cnn_->IsConnected();
    }));
    EXPECT_FALSE(cnn_->SendPak("x", 1));
    EXPECT_EQ(cnn_->RecvPak(len), nullptr);
    ASSERT_TRUE(cnn_->GetPeerInfo(ip, port));
    EXPECT_STREQ(ip, kLoopback);
    EXPECT_EQ(port, ntohs(mine.sin_port));
    cnn_->Shutdown();
}

// A peer that announces a body above the largest packet gets its earlier packets
// delivered, then the connection reports itself gone and its owner's shut-down closes it.
TEST_F(TcpConnection, OversizedAnnouncementEndsTheConnection) {
    std::vector<uint8_t> wire = Frame(Body(8, 3));
    // One above the limit, 257, followed by just 20 bytes of body: the connection has to end on
    // the announced length alone, without waiting for the rest.
    uint32_t tooLong = kSmallMax + 1;
    const auto* t = reinterpret_cast<const uint8_t*>(&tooLong);
    wire.insert(wire.end(), t, t + 4);
    wire.insert(wire.end(), 20, 0xAB);
    ASSERT_TRUE(WriteAll(client_, wire.data(), wire.size()));

    std::vector<uint8_t> got;
    ASSERT_TRUE(NextPacket(got));
    EXPECT_EQ(got, Body(8, 3));
    uint32_t len = 0;
    // Each poll must also return no packet, so none of the 0xAB bytes may be delivered as a body.
    ASSERT_TRUE(WaitFor([&] {
        EXPECT_EQ(cnn_->RecvPak(len), nullptr);
        return !cnn_->IsConnected();
    }));
    EXPECT_FALSE(cnn_->SendPak("x", 1));
    cnn_->Shutdown();
    EXPECT_TRUE(SeesClose(client_));

    // The slot is recycled: a new client is served normally.
    int again = ConnectLoopback(port_);
    ASSERT_GE(again, 0);
    IConnection* next = TakeConnection(server_.get());
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(WriteAll(again, Frame(Body(4, 1)).data(), 8));
    const uint8_t* p = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (p = next->RecvPak(len)) != nullptr; }));
    EXPECT_EQ(std::vector<uint8_t>(p, p + len), Body(4, 1));
    close(again);
}
