/*
 * Tests the debugger's framed connections over loopback, with both ends in one process. The
 * fixture opens a server on a free port, connects tool to it and polls until the server hands out
 * peer, the other end of the same connection. Tests send through tool and receive through peer,
 * mostly by way of RecvWait, since Recv returns 0 while no frame is ready.
 */
#include "script/zor_scriptdbgnet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "zor_dbgtestkit.h"

namespace {

class DbgNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = CreateScriptDbgNetServer();
        int port = zortest::PickFreePort();
        ASSERT_TRUE(server->Open("127.0.0.1", port));
        EXPECT_FALSE(server->Open("127.0.0.1", port));  // already open
        tool = CreateScriptDbgNetConnection("127.0.0.1", port);
        ASSERT_NE(tool, nullptr);
        // AcceptConnection gives null until the connection has come in, so it is polled for about
        // 5 seconds.
        for (int i = 0; i < 5000 && peer == nullptr; ++i) {
            peer = server->AcceptConnection();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_NE(peer, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when either end may still be null.
        if (peer != nullptr) peer->Release();
        if (tool != nullptr) tool->Release();
        server->Release();
    }
    // Receives on the server's side until a frame arrives, the peer closes or 10 s pass.
    int RecvWait(uint8_t* buffer, int capacity) {
        // 0 stands for both a timeout and a closed peer, so tests that expect a close check
        // IsConnecting afterwards.
        for (int i = 0; i < 10000 && peer->IsConnecting(); ++i) {
            int n = peer->Recv(buffer, capacity);
            if (n > 0) return n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 0;
    }

    IScriptDbgNetServer* server = nullptr;
    IScriptDbgNetConnection* tool = nullptr;
    IScriptDbgNetConnection* peer = nullptr;
};

TEST_F(DbgNetTest, FramesArriveWholeAndInOrder) {
    // The longest body Send accepts; one byte more is refused in the next test.
    std::vector<uint8_t> big(65535, 7);
    EXPECT_TRUE(tool->Send("ab", 2));
    EXPECT_TRUE(tool->Send(big.data(), 65535));
    std::vector<uint8_t> buffer(65535);
    // Both frames were sent before any receive, yet the first call must return just the 2 bytes of
    // its own frame.
    ASSERT_EQ(RecvWait(buffer.data(), 65535), 2);
    EXPECT_EQ(buffer[0], 'a');
    ASSERT_EQ(RecvWait(buffer.data(), 65535), 65535);
    EXPECT_EQ(buffer[65534], 7);
    EXPECT_EQ(peer->Recv(buffer.data(), 65535), 0);  // nothing more waiting
    EXPECT_TRUE(peer->IsConnecting());
}

TEST_F(DbgNetTest, SendRefusesEmptyAndOverLongBodies) {
    std::vector<uint8_t> body(65536, 1);
    EXPECT_FALSE(tool->Send(nullptr, 4));
    EXPECT_FALSE(tool->Send(body.data(), 0));
    EXPECT_FALSE(tool->Send(body.data(), 65536));
    // A refused Send must put nothing on the wire. Had one leaked out, the receives below would
    // see another length or a second frame.
    EXPECT_TRUE(tool->Send(body.data(), 1));  // only this one reaches the peer
    uint8_t buffer[8];
    EXPECT_EQ(RecvWait(buffer, sizeof buffer), 1);
    EXPECT_EQ(peer->Recv(buffer, sizeof buffer), 0);
}

// A frame that can never fit the receiver's buffer ends the connection instead of waiting
// forever, and nothing is written past the buffer.
TEST_F(DbgNetTest, FrameLongerThanTheBufferClosesTheConnection) {
    std::vector<uint8_t> body(40000, 0x5A);
    ASSERT_TRUE(tool->Send(body.data(), 40000));
    // Recv is told of 16384 bytes, and the 64 beyond them are a guard zone. The filler 0xEE
    // differs from the body's 0x5A, so any stray write shows.
    std::vector<uint8_t> buffer(16384 + 64, 0xEE);
    EXPECT_EQ(RecvWait(buffer.data(), 16384), 0);
    // Tells the close apart from a mere timeout, which would also have returned 0.
    EXPECT_FALSE(peer->IsConnecting());
    for (size_t i = 16384; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
    EXPECT_EQ(buffer[0], 0xEE);  // the body was never taken
}

TEST_F(DbgNetTest, ClosedPeerClearsConnected) {
    tool->Release();
    // Keeps TearDown from releasing it a second time.
    tool = nullptr;
    uint8_t buffer[8];
    EXPECT_EQ(RecvWait(buffer, sizeof buffer), 0);
    EXPECT_FALSE(peer->IsConnecting());
}

// Uses no fixture, as no connection is ever made.
TEST(DbgNetOpenTest, BadAddressesFail) {
    IScriptDbgNetServer* server = CreateScriptDbgNetServer();
    EXPECT_FALSE(server->Open("not-an-address", zortest::PickFreePort()));
    EXPECT_FALSE(server->Open(nullptr, zortest::PickFreePort()));
    // Ports end at 65535.
    EXPECT_FALSE(server->Open("127.0.0.1", 70000));
    server->Release();
    // Nothing listens.
    EXPECT_EQ(CreateScriptDbgNetConnection("127.0.0.1", zortest::PickFreePort()), nullptr);
}

}  // namespace
