#include "runtime/zor_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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
