#include "runtime/zor_ipcstream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_shm.h"
#include "zor_childhold.h"
#include "zor_shmnames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kSegment = 8192;
constexpr uint32_t kMaxPacket = 1024;

// Polls the stream until a packet arrives or the limit passes (a packet can take two calls).
uint8_t* RecvWithin(SIPCStream& s, uint32_t& len, std::chrono::milliseconds limit) {
    auto end = Clock::now() + limit;
    do {
        if (uint8_t* p = s.RecvPak(len)) return p;
    } while (Clock::now() < end);
    return nullptr;
}

std::vector<uint8_t> Packet(uint32_t i) {
    std::vector<uint8_t> p(1 + (i * 37) % 1000);
    for (size_t j = 0; j < p.size(); ++j) p[j] = static_cast<uint8_t>(i + j);
    return p;
}

// The opening side: sends every packet back until the one-byte packet 0xEE ends it.
int EchoUntilEnd(const std::string& name) {
    SIPCStream s;
    if (!s.Open(name.c_str())) return 2;
    auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        uint32_t len = 0;
        uint8_t* p = s.RecvPak(len);
        if (p == nullptr) continue;
        if (len == 1 && p[0] == 0xEE) return 0;
        while (!s.SendPak(p, len))
            if (Clock::now() >= end) return 3;
    }
    return 4;
}

TEST(IPCStream, TwoProcessesExchangePacketsAcrossTheRingEnd) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    SIPCStream creator;
    ASSERT_TRUE(creator.Create(name.c_str(), kSegment, kMaxPacket));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(EchoUntilEnd(name));

    // About 1.5 MB through rings of about 7 KB: both wrap hundreds of times.
    constexpr uint32_t kCount = 3000;
    uint32_t sent = 0, received = 0;
    auto end = Clock::now() + std::chrono::seconds(20);
    while (received < kCount && Clock::now() < end) {
        if (sent < kCount) {
            std::vector<uint8_t> p = Packet(sent);
            if (creator.SendPak(p.data(), static_cast<uint32_t>(p.size()))) ++sent;
        }
        uint32_t len = 0;
        if (uint8_t* p = creator.RecvPak(len)) {
            std::vector<uint8_t> want = Packet(received);
            ASSERT_EQ(len, want.size()) << received;
            ASSERT_EQ(std::memcmp(p, want.data(), len), 0) << received;
            ++received;
        }
    }
    EXPECT_EQ(received, kCount);
    const uint8_t stop = 0xEE;
    while (!creator.SendPak(&stop, 1) && Clock::now() < end) {
    }
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= end + std::chrono::seconds(1)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(IPCStream, DirectionsAreCrosswiseAndCloseRemovesOnlyWhatItCreated) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    SIPCStream creator, opener;
    ASSERT_TRUE(creator.Create(name.c_str(), kSegment, kMaxPacket));
    ASSERT_TRUE(opener.Open(name.c_str()));
    ASSERT_TRUE(creator.SendPak("down", 4));
    ASSERT_TRUE(opener.SendPak("up!", 3));
    uint32_t len = 0;
    uint8_t* p = RecvWithin(opener, len, std::chrono::milliseconds(100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), len), "down");
    p = RecvWithin(creator, len, std::chrono::milliseconds(100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), len), "up!");

    std::string wr = name + "_WR";
    opener.Close();
    EXPECT_GE(SShmOpen(wr.c_str()), 0);
    EXPECT_FALSE(opener.SendPak("x", 1));
    EXPECT_EQ(opener.RecvPak(len), nullptr);
    creator.Close();
    EXPECT_EQ(SShmOpen(wr.c_str()), -1);
    EXPECT_EQ(SShmOpen((name + "_RD").c_str()), -1);
}

// One opener at a time: a second consumer would take the first one's packets. A child of the
// creator, which inherits its attachments, opens nothing.
TEST(IPCStream, ASecondOpenerIsRefusedWhileTheFirstHoldsTheStream) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    SIPCStream creator, second;
    ASSERT_TRUE(creator.Create(name.c_str(), kSegment, kMaxPacket));
    {
        zortest::SChildHold forked([] { return true; });
        ASSERT_TRUE(forked.Taken());
        EXPECT_EQ(SIPCStream::HeldBy(name.c_str()), 0);
    }
    {
        zortest::SChildHold first([&] {
            static SIPCStream opened;  // open until the child ends
            return opened.Open(name.c_str());
        });
        ASSERT_TRUE(first.Taken());
        EXPECT_EQ(SIPCStream::HeldBy(name.c_str()), first.Pid());
        EXPECT_FALSE(second.Open(name.c_str()));
        first.Release();
        EXPECT_EQ(SIPCStream::HeldBy(name.c_str()), 0);
    }
    EXPECT_TRUE(second.Open(name.c_str()));
}

TEST(IPCStream, CreatingAgainTakesTheSegmentsAndEmptiesTheirRings) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    SIPCStream first, second, opener;
    ASSERT_TRUE(first.Create(name.c_str(), kSegment, kMaxPacket));
    ASSERT_TRUE(opener.Open(name.c_str()));
    ASSERT_TRUE(first.SendPak("stale", 5));
    ASSERT_TRUE(second.Create(name.c_str(), kSegment, kMaxPacket));
    uint32_t len = 0;
    EXPECT_EQ(RecvWithin(opener, len, std::chrono::milliseconds(20)), nullptr);
    ASSERT_TRUE(second.SendPak("fresh", 5));
    uint8_t* p = RecvWithin(opener, len, std::chrono::milliseconds(100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p), len), "fresh");
}

TEST(IPCStream, OpenRefusesWhatNoCreatorLaidOut) {
    std::string name = zortest::FreeShmName();
    ASSERT_FALSE(name.empty());
    SIPCStream s;
    EXPECT_FALSE(s.Open(name.c_str()));  // nothing there
    EXPECT_FALSE(s.IsOpen());
    EXPECT_FALSE(s.Open(nullptr));

    // Segments of our own under the names, but without a ring in them.
    int wr = SShmCreate((name + "_WR").c_str(), kSegment);
    int rd = SShmCreate((name + "_RD").c_str(), kSegment);
    ASSERT_GE(wr, 0);
    ASSERT_GE(rd, 0);
    EXPECT_FALSE(s.Open(name.c_str()));
    s.Close();
    SShmClose(wr);
    SShmClose(rd);
}

TEST(IPCStream, CreateFailures) {
    const struct {
        const char* what;
        size_t nameLength;
        uint32_t size;
        uint32_t maxPacket;
    } cases[] = {
        {"a cut name leaves the two suffixes equal", 254, kSegment, kMaxPacket},
        {"ring too small for two largest packets", 0, 2 * kMaxPacket + 36, kMaxPacket},
    };
    for (const auto& c : cases) {
        std::string name = zortest::FreeShmName(c.nameLength);
        ASSERT_FALSE(name.empty()) << c.what;
        SIPCStream s;
        EXPECT_FALSE(s.Create(name.c_str(), c.size, c.maxPacket)) << c.what;
        EXPECT_FALSE(s.SendPak("x", 1)) << c.what;
        s.Close();
        // Nothing is left under the names either attempt used.
        for (const char* suffix : {"_", "_WR", "_RD"})
            EXPECT_TRUE(zortest::ShmKeyFree(zortest::ShmSegmentKey(name, suffix))) << c.what;
    }
}

}  // namespace
