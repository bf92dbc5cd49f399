// The test port picker: what a parallel run of tests may rely on.
#include "zor_nettest.h"

#include <gtest/gtest.h>

#include "runtime/zor_socket.h"

namespace {

// A listener on 127.0.0.1:port as the servers make one; -1 when it cannot listen.
int32_t Listen(uint16_t port) {
    const int32_t fd = SSockCreate(true);
    if (fd >= 0 && SSockReuseAddr(fd) && SSockBind(fd, port, zortest::kLoopback) && SSockListen(fd))
        return fd;
    SSockClose(fd);
    return -1;
}

}  // namespace

TEST(PickFreePort, ReadsTheKernelsRangeTextOrKeepsTheDefault) {
    const struct {
        const char* text;
        uint32_t low, high;
    } cases[] = {
        {"32768\t60999\n", 32768, 60999}, {"1024 65535", 1024, 65535}, {"61000 32768", 32768, 60999},
        {"40000 70000", 32768, 60999},    {"", 32768, 60999},          {nullptr, 32768, 60999},
    };
    for (const auto& c : cases) {
        const zortest::SPortRange r = zortest::ParsePortRange(c.text);
        EXPECT_EQ(r.low, c.low) << (c.text != nullptr ? c.text : "null");
        EXPECT_EQ(r.high, c.high) << (c.text != nullptr ? c.text : "null");
    }
}

// A picked port lies outside the range the kernel hands to outgoing connections, and a server
// listens on it.
TEST(PickFreePort, APortOutsideTheEphemeralRangeThatAListenerTakes) {
    const zortest::SPortRange range = zortest::ReadEphemeralRange();
    for (int pick = 0; pick < 3; ++pick) {
        const uint16_t port = zortest::PickFreePort();
        ASSERT_NE(port, 0);
        EXPECT_TRUE(port < range.low || port > range.high) << port;
        const int32_t listener = Listen(port);
        EXPECT_GE(listener, 0) << port;
        SSockClose(listener);
    }
}
