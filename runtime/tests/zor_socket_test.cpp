#include "runtime/zor_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "zor_nettest.h"

TEST(Socket, StrToIPAndSkipSpace) {
    struct Case {
        const char* text;
        uint32_t hostOrder;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u}, {"10.1.2.3", 0x0A010203u}, {"0.0.0.0", 0u},   {"256.1.1.1", 0xFFFFFFFFu},
        {"1.2.3", 0xFFFFFFFFu},     {"abc", 0xFFFFFFFFu},      {"", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        uint32_t ip = SSockStrToIP(c.text);
        EXPECT_EQ(ip == 0xFFFFFFFFu ? ip : ntohl(ip), c.hostOrder) << c.text;
    }
    EXPECT_EQ(SSockStrToIP(nullptr), 0xFFFFFFFFu);
    EXPECT_STREQ(SSkipSpace(" \t \tx y"), "x y");
    EXPECT_STREQ(SSkipSpace(""), "");
}

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SSockInit());
        listener_ = SSockCreate(true);
        ASSERT_GE(listener_, 0);
        ASSERT_TRUE(SSockReuseAddr(listener_));
        port_ = zortest::PickFreePort();
        ASSERT_TRUE(SSockBind(listener_, port_, zortest::kLoopback));
        ASSERT_TRUE(SSockListen(listener_));
        client_ = SSockConnect(zortest::kLoopback, port_);
        ASSERT_GE(client_, 0);
        server_ = SSockAccept(listener_);
        ASSERT_GE(server_, 0);
    }
    void TearDown() override {
        SSockClose(client_);
        SSockClose(server_);
        SSockClose(listener_);
        SSockUninit();
    }
    int32_t listener_ = -1, client_ = -1, server_ = -1;
    uint16_t port_ = 0;
};

TEST_F(SocketPair, AddressesAreReportedAndCut) {
    char text[20];
    uint16_t port = 0;
    ASSERT_TRUE(SSockGetInfo(server_, text, sizeof(text), port));
    EXPECT_STREQ(text, "127.0.0.1");
    EXPECT_EQ(port, port_);
    ASSERT_TRUE(SSockGetPeerInfo(server_, text, sizeof(text), port));
    EXPECT_STREQ(text, "127.0.0.1");
    uint16_t clientPort = 0;
    ASSERT_TRUE(SSockGetInfo(client_, text, sizeof(text), clientPort));
    EXPECT_EQ(port, clientPort);
    char small[5];
    ASSERT_TRUE(SSockGetPeerInfo(server_, small, sizeof(small), port));
    EXPECT_STREQ(small, "127.");
    EXPECT_FALSE(SSockGetPeerInfo(listener_, text, sizeof(text), port));
}

TEST_F(SocketPair, NonBlockingTransferAndBrokenPeer) {
    ASSERT_TRUE(SSockNoBlocking(server_));
    ASSERT_TRUE(SSockNoDelay(server_));
    char buf[16];
    errno = 0;
    EXPECT_EQ(SSockRecv(server_, buf, sizeof(buf)), -1);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);

    ASSERT_EQ(SSockSend(client_, "hello", 5), 5);
    ASSERT_TRUE(zortest::WaitFor([&] { return SSockRecv(server_, buf, sizeof(buf)) == 5; }));
    EXPECT_EQ(std::string(buf, 5), "hello");

    // Sending into a connection the peer has reset fails with an error and raises no signal.
    zortest::CloseWithReset(client_);
    client_ = -1;
    ASSERT_TRUE(zortest::WaitFor([&] { return SSockSend(server_, "x", 1) < 0; }));
    EXPECT_TRUE(errno == EPIPE || errno == ECONNRESET);
}

TEST_F(SocketPair, ClosedPeerIsSeenWithoutTakingData) {
    EXPECT_FALSE(SSockIsClosed(server_));
    ASSERT_EQ(SSockSend(client_, "abc", 3), 3);
    ASSERT_TRUE(zortest::WaitFor([&] {
        char b;
        return recv(server_, &b, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    }));
    EXPECT_FALSE(SSockIsClosed(server_)) << "unread data";
    SSockClose(client_);
    client_ = -1;
    char buf[8];
    EXPECT_EQ(SSockRecv(server_, buf, sizeof buf), 3) << "the look took nothing";
    ASSERT_TRUE(zortest::WaitFor([&] { return SSockIsClosed(server_); }));
    EXPECT_TRUE(SSockIsClosed(-1));
}

// Each option setter turns its option on and off again, as the system reads it back.
TEST_F(SocketPair, OptionSetters) {
    auto read = [&](int level, int name) {
        int value = -1;
        socklen_t len = sizeof value;
        EXPECT_EQ(getsockopt(client_, level, name, &value, &len), 0);
        return value;
    };
    struct Case {
        const char* name;
        bool (*set)(int32_t, bool);
        int level, option;
    };
    const Case cases[] = {{"cork", SSockCork, IPPROTO_TCP, TCP_CORK},
                          {"keep-alive", SSockKeepAlive, SOL_SOCKET, SO_KEEPALIVE}};
    for (const Case& c : cases) {
        ASSERT_TRUE(c.set(client_, true)) << c.name;
        EXPECT_NE(read(c.level, c.option), 0) << c.name;
        ASSERT_TRUE(c.set(client_, false)) << c.name;
        EXPECT_EQ(read(c.level, c.option), 0) << c.name;
        EXPECT_FALSE(c.set(-1, true)) << c.name;
    }
    auto lingering = [&] {
        linger value{};
        socklen_t len = sizeof value;
        EXPECT_EQ(getsockopt(client_, SOL_SOCKET, SO_LINGER, &value, &len), 0);
        return std::make_pair(value.l_onoff != 0, value.l_linger);
    };
    ASSERT_TRUE(SSockLiner(client_, true, 3));
    EXPECT_EQ(lingering(), std::make_pair(true, 3));
    ASSERT_TRUE(SSockLiner(client_, false, 3));
    EXPECT_FALSE(lingering().first) << "the system keeps the old time, unused";
    // The system keeps twice the size asked for, for its own bookkeeping.
    ASSERT_TRUE(SSockBuffMax(client_, 16384));
    EXPECT_EQ(read(SOL_SOCKET, SO_SNDBUF), 2 * 16384);
    EXPECT_EQ(read(SOL_SOCKET, SO_RCVBUF), 2 * 16384);
    EXPECT_FALSE(SSockBuffMax(-1, 16384));
}

TEST(Socket, DatagramsCarryTheirSender) {
    int32_t a = SSockCreate(false), b = SSockCreate(false);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_TRUE(SSockBind(a, 0, zortest::kLoopback));
    ASSERT_TRUE(SSockBind(b, 0, zortest::kLoopback));
    char text[20];
    uint16_t portA = 0, portB = 0;
    ASSERT_TRUE(SSockGetInfo(a, text, sizeof text, portA));
    ASSERT_TRUE(SSockGetInfo(b, text, sizeof text, portB));
    const uint32_t loopback = SSockStrToIP(zortest::kLoopback);
    char buf[16];
    errno = 0;
    EXPECT_EQ(SSockRecvFrom(b, buf, sizeof buf, nullptr, nullptr), -1) << "nothing there, no wait";
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    ASSERT_EQ(SSockSendTo(a, "ping", 4, loopback, portB), 4);
    uint32_t from = 0;
    uint16_t fromPort = 0;
    int64_t got = -1;
    ASSERT_TRUE(
        zortest::WaitFor([&] { return (got = SSockRecvFrom(b, buf, sizeof buf, &from, &fromPort)) >= 0; }));
    EXPECT_EQ(std::string(buf, static_cast<size_t>(got)), "ping");
    EXPECT_EQ(from, loopback);
    EXPECT_EQ(fromPort, portA);
    SSockClose(a);
    SSockClose(b);
}

TEST(Socket, AddressTextAndNames) {
    struct Case {
        uint32_t hostOrder;
        size_t len;
        bool ok;
        const char* text;
    } cases[] = {
        {0x7F000001u, 20, true, "127.0.0.1"},
        {0x0A010203u, 20, true, "10.1.2.3"},
        {0xFFFFFFFFu, 20, true, "255.255.255.255"},
        {0xC0A80001u, 5, true, "192."},
        {0x7F000001u, 0, false, ""},
    };
    for (const Case& c : cases) {
        char buf[20] = "";
        EXPECT_EQ(SSockIPToStr(htonl(c.hostOrder), buf, c.len), c.ok) << c.text;
        EXPECT_STREQ(buf, c.text);
    }
    EXPECT_FALSE(SSockIPToStr(0, nullptr, 20));
    const uint32_t loopback = SSockStrToIP("127.0.0.1");
    EXPECT_EQ(SSockGetIPByName("127.0.0.1"), loopback);
    EXPECT_EQ(ntohl(SSockGetIPByName("localhost")) >> 24, 127u) << "a loopback address";
    EXPECT_EQ(SSockGetIPByName(""), 0xFFFFFFFFu);
    EXPECT_EQ(SSockGetIPByName(nullptr), 0xFFFFFFFFu);
}

TEST(Socket, FailuresReturnMinusOneOrFalse) {
    uint16_t port = zortest::PickFreePort();
    EXPECT_EQ(SSockConnect(zortest::kLoopback, port), -1);
    EXPECT_EQ(SSockConnect("not an address", port), -1);
    EXPECT_EQ(SSockConnect(nullptr, port), -1);
    int32_t fd = SSockCreate(true);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(SSockBind(fd, port, "999.0.0.1"));
    EXPECT_TRUE(SSockBind(fd, port, zortest::kLoopback));
    SSockClose(fd);
    int32_t udp = SSockCreate(false);
    EXPECT_GE(udp, 0);
    SSockClose(udp);
    EXPECT_EQ(SSockAccept(-1), -1);
}

namespace {

// The local port the kernel handed a connect to 127.0.0.1:port (a non-blocking attempt, reset
// at once, so that no TIME_WAIT keeps the port from the next connect); 0 when it handed none.
uint16_t HandedPort(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(addr);
    const bool tried = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 ||
                       errno == EINPROGRESS || errno == ECONNREFUSED;
    const bool read = tried && getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0;
    zortest::CloseWithReset(fd);
    return read ? ntohs(addr.sin_port) : 0;
}

}  // namespace

// On one host a connect to a port of the kernel's ephemeral range that nothing listens on may be
// handed that very port as its own, and meets itself. The test binds every other port of the
// range the kernel tries first (those at an even distance from its start) for a moment, so that
// the connects are soon handed the port: none comes back connected.
TEST(Socket, AConnectHandedThePortItCallsIsRefused) {
    const zortest::SPortRange range = zortest::ReadEphemeralRange();
    const uint32_t size = range.high - range.low + 1;
    ASSERT_TRUE(zortest::EnsureFileLimit(size / 2 + 512));
    const uint16_t port = static_cast<uint16_t>(range.low + (size / 2 & ~1u));
    std::vector<int32_t> held;
    for (uint32_t at = 0; at < size; at += 2) {
        const uint16_t other = static_cast<uint16_t>(range.low + at);
        const int32_t fd = other == port ? -1 : SSockCreate(true);
        if (fd >= 0 && SSockBind(fd, other, zortest::kLoopback))
            held.push_back(fd);
        else
            SSockClose(fd);
    }
    uint32_t probes = 1;
    while (probes <= size && HandedPort(port) != port) ++probes;
    bool refused = probes <= size;
    EXPECT_TRUE(refused) << "the kernel never handed " << port;
    for (uint32_t attempt = 0; refused && attempt < 8 * probes + 64; ++attempt) {
        const int32_t fd = SSockConnect(zortest::kLoopback, port);
        refused = fd < 0 && errno == ECONNREFUSED;
        EXPECT_TRUE(refused) << "attempt " << attempt << " came back connected to itself on " << port;
        SSockClose(fd);
    }
    for (int32_t fd : held) SSockClose(fd);
}

// A listener that accepts nothing still completes as many connects as its backlog asks for:
// a burst past the default 128 is queued, not dropped.
TEST(Socket, ListenQueueHoldsTheBacklog) {
    constexpr uint32_t kBurst = 400;
    ASSERT_TRUE(zortest::EnsureFileLimit(kBurst + 64));
    const uint16_t port = zortest::PickFreePort();
    const int32_t listener = SSockCreate(true);
    ASSERT_TRUE(SSockBind(listener, port, zortest::kLoopback));
    ASSERT_TRUE(SSockListen(listener, kBurst));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> clients;
    for (uint32_t i = 0; i < kBurst; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        clients.push_back({fd, POLLOUT, 0});
        const int rc = connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS) << errno;
    }
    // A connect the queue dropped waits for the client's SYN retry (a second or more).
    uint32_t connected = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (connected < kBurst && std::chrono::steady_clock::now() < deadline) {
        poll(clients.data(), clients.size(), 50);
        connected = 0;
        for (const pollfd& p : clients) {
            int err = -1;
            socklen_t len = sizeof(err);
            if ((p.revents & POLLOUT) && getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0)
                ++connected;
        }
    }
    EXPECT_EQ(connected, kBurst);
    for (const pollfd& p : clients) close(p.fd);
    SSockClose(listener);
}
