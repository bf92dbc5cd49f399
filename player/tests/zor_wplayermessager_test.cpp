// The client channel over loopback: batches and their layout, compression at the threshold,
// messages sent alone, the per-second packet limit, kicks for bad packets and idle clients.
#include "player/zor_wplayermessager.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "player/zor_player.h"
#include "runtime/tests/zor_tcptest.h"
#include "runtime/zor_compressor.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_centershrdata.h"
#include "server/zor_playermsg.h"
#include "server/zor_servercore.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t g_Now = 5;
uint32_t TestClock() {
    return g_Now;
}

Bytes Pattern(size_t n, bool random) {
    Bytes out(n);
    std::mt19937 rng(7);
    for (size_t i = 0; i < n; ++i) out[i] = random ? uint8_t(rng()) : uint8_t(i % 4);
    return out;
}

// A world core on the test thread (its compressor serves the batches), a loopback server
// and one client socket whose connection belongs to player slot 0.
class MessagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        m_Port = zortest::StartOnFreePort(m_Server.get(), 4, 1, 1 << 18, 32768);
        ASSERT_NE(m_Port, 0);
        m_Saved = g_Players.slots;
        g_Now = 5;
        Connect();
    }
    void TearDown() override {
        g_Players.slots = m_Saved;
        m_Player.reset();
        if (m_Client >= 0) close(m_Client);
    }
    void Connect() {
        if (m_Client >= 0) close(m_Client);
        m_Client = zortest::ConnectLoopback(m_Port, 3000);
        ASSERT_GE(m_Client, 0);
        IConnection* connection = zortest::TakeConnection(m_Server.get());
        ASSERT_NE(connection, nullptr);
        // The slot holds the new player before its Init reads the player through it.
        auto player = std::make_unique<SPlayer>(0, connection, "p", 1);
        g_Players.slots = {player.get()};
        m_Player = std::move(player);
        m_Player->Init(1, "uuid", nullptr);
        m_Player->GetMessager().SetClock(TestClock);
        m_Player->GetMessager().AttachWorld();
    }
    SWPlayerMessager& Messager() { return m_Player->GetMessager(); }
    Bytes Read() {
        Bytes body;
        EXPECT_TRUE(zortest::ReadFrame(m_Client, body));
        return body;
    }
    void WriteClient(const Bytes& body) {
        ASSERT_TRUE(zortest::WriteAll(m_Client, zortest::Frame(body).data(), body.size() + 4));
    }
    // The records of a batch packet, decompressed when it says so.
    Bytes Records(const Bytes& packet) {
        EXPECT_GE(packet.size(), 2u);
        Bytes records(packet.begin() + 2, packet.end());
        if (packet[1] == kS2CBatchPlain) return records;
        Bytes out(kNagleBuffSize);
        uint32_t n = uint32_t(out.size());
        EXPECT_TRUE(SGetCompressor()->DeCompress(out.data(), n, records.data(), uint32_t(records.size())));
        out.resize(n);
        return out;
    }

    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"scripts"}};  // the core reads "./scripts/..."
    zortest::STestWorldCore m_Core;
    zortest::SOnCore m_On{&m_Core};
    zortest::ServerPtr m_Server{SCreateServer()};
    uint16_t m_Port = 0;
    int m_Client = -1;
    std::unique_ptr<SPlayer> m_Player;
    std::vector<SPlayer*> m_Saved;
};

TEST_F(MessagerTest, TwoSendsInOnePassLeaveAsOneBatch) {
    const Bytes a = Pattern(10, true), b = Pattern(20, true);
    ASSERT_EQ(Messager().FlushNagleBuff(), 1);  // the delay counts from the last flush
    ASSERT_EQ(Messager().SendMsg(a.data(), 10, 0), 1);
    ASSERT_EQ(Messager().SendMsg(b.data(), 20, 0), 1);
    EXPECT_EQ(Messager().GetNagleUsed(), 36u);
    g_Now += 15;
    Messager().ProcessClientMsg();  // the delay has not passed
    EXPECT_EQ(Messager().GetNagleUsed(), 36u);
    g_Now += 1;
    Messager().ProcessClientMsg();
    EXPECT_EQ(Messager().GetNagleUsed(), 0u);
    Bytes expected = {0, 0, 10, 0};
    expected.insert(expected.end(), a.begin(), a.end());
    expected.insert(expected.end(), {20, 0});
    expected.insert(expected.end(), b.begin(), b.end());
    EXPECT_EQ(Read(), expected);
}

TEST_F(MessagerTest, BatchesAtTheThresholdAreCompressedOnlyWhenShorter) {
    const struct {
        size_t length;
        bool random;
        int32_t hint;
        uint8_t kind;
    } cases[] = {
        {123, false, 0, kS2CBatchPlain},       // 127 bytes: below the threshold
        {124, false, 0, kS2CBatchCompressed},  // 128 bytes
        {124, true, 0, kS2CBatchPlain},        // 128 bytes that do not shrink
        {100, false, 1, kS2CBatchCompressed},  // the hint compresses a small batch
        {6, true, 1, kS2CBatchPlain},
    };
    for (const auto& c : cases) {
        const Bytes msg = Pattern(c.length, c.random);
        ASSERT_EQ(Messager().SendMsg(msg.data(), uint32_t(c.length), c.hint), 1);
        ASSERT_EQ(Messager().FlushNagleBuff(), 1);
        const Bytes packet = Read();
        EXPECT_EQ(packet[1], c.kind) << c.length;
        Bytes expected = {uint8_t(c.length), 0};
        expected.insert(expected.end(), msg.begin(), msg.end());
        EXPECT_EQ(Records(packet), expected) << c.length;
        if (c.kind == kS2CBatchCompressed) {
            EXPECT_LT(packet.size(), c.length + 4);
        }
    }
}

TEST_F(MessagerTest, AMessageTooLargeForABatchGoesAlone) {
    const Bytes small = Pattern(8, true), large = Pattern(8189, true);
    ASSERT_EQ(Messager().SendMsg(large.data(), uint32_t(large.size()), 0), 1);
    EXPECT_EQ(Read(), large);
    // A message that does not fit beside a waiting batch flushes it first.
    const Bytes big = Pattern(8180, true);
    ASSERT_EQ(Messager().SendMsg(small.data(), 8, 0), 1);
    ASSERT_EQ(Messager().SendMsg(big.data(), 8180, 0), 1);
    EXPECT_EQ(Records(Read()).size(), 10u);
    EXPECT_EQ(Messager().GetNagleUsed(), 8184u);
}

TEST_F(MessagerTest, PacketsBeyondTheSecondsLimitWaitForTheNextSecond) {
    const Bytes ping = {kC2SFamilyPing, 1, 2, 3, 4};
    for (int i = 0; i < 60; ++i) WriteClient(ping);
    // Each handled ping queues its 5-byte answer as one record.
    const uint32_t limit = kClientPacketsPerSecond + 1;
    ASSERT_TRUE(zortest::WaitFor([&] {
        Messager().ProcessClientMsg();
        return Messager().GetNagleUsed() >= 2 + 7 * limit;
    }));
    Messager().ProcessClientMsg();
    EXPECT_EQ(Messager().GetNagleUsed(), 2 + 7 * limit);
    g_Now += 1000;
    // The last pings may still be on their way from the network thread.
    ASSERT_TRUE(zortest::WaitFor([&] {
        Messager().ProcessClientMsg();
        return Messager().GetNagleUsed() >= 2u + 7 * 4;
    }));
    EXPECT_EQ(Records(Read()).size(), 7 * limit);
    EXPECT_EQ(Messager().GetNagleUsed(), 2u + 7 * 4);
}

TEST_F(MessagerTest, ABadFamilyOrLengthIsAnsweredWithAKick) {
    const Bytes bad[] = {
        {24, 0},                    // family above the last one
        {kC2SFamilyPing, 1, 2, 3},  // a ping of the wrong length
    };
    for (const Bytes& packet : bad) {
        Connect();
        const Bytes waiting = Pattern(12, true);
        ASSERT_EQ(Messager().SendMsg(waiting.data(), 12, 0), 1);
        WriteClient(packet);
        ASSERT_TRUE(zortest::WaitFor([&] {
            m_Player->MsgRoutine(SWPlayerMessager::ReadReceivePass(TestClock()));
            return m_Player->GetState() == kPlayerStateLogout;
        }));
        // The kick goes out alone; the waiting batch never does.
        EXPECT_EQ(Read(), (Bytes{kS2CKick, kKickProtocol})) << int(packet[0]);
        EXPECT_FALSE(Messager().IsConnecting());
    }
}

TEST(MessagerIdleTest, TheIdleKickNeedsItsSwitch) {
    const uint32_t saved = g_SysTime.load();
    for (int32_t on : {0, 1}) {
        g_CShrData.ChgComData(6734, on);
        g_SysTime.store(1000);
        coretest::SConnectionDouble connection;
        SPlayer player(0, &connection, "idle", 1);
        player.Init(1, "uuid", nullptr);
        const std::vector<SPlayer*> slots = g_Players.slots;
        g_Players.slots = {&player};
        player.GetMessager().AttachWorld();
        g_SysTime.store(1200);  // 200 s online, silent since entering
        player.MsgRoutine(SWPlayerMessager::ReadReceivePass(TestClock()));
        g_Players.slots = slots;
        EXPECT_EQ(player.GetState() == kPlayerStateLogout, on != 0) << on;
        EXPECT_EQ(connection.sent,
                  on != 0 ? std::vector<std::string>{"\x09\x01"} : std::vector<std::string>{});
    }
    g_CShrData.ChgComData(6734, 0);
    g_SysTime.store(saved);
}

// A connection that only counts the bytes sent to it.
class SCountingConnection : public coretest::SConnectionDouble {
public:
    bool SendPak(const void*, uint32_t n) override {
        bytes += n;
        return true;
    }

    uint64_t bytes = 0;
};

// The rate over the 3-second statistics window counts what was sent while statistics were on:
// 3 GiB sent before (past any 32-bit count) leave the rate of the window exact.
TEST(MessagerStatTest, TheSendRateCountsOnlyTheWindowAfterGigabytesSent) {
    g_Now = 5;
    SCountingConnection connection;
    SPlayer player(0, &connection, "stat", 1);
    const std::vector<SPlayer*> slots = g_Players.slots;
    g_Players.slots = {&player};
    player.Init(1, "uuid", nullptr);
    SWPlayerMessager& messager = player.GetMessager();
    messager.SetClock(TestClock);
    messager.AttachWorld();
    const Bytes block(1 << 20, 7);  // too large for a batch: each goes alone
    for (int i = 0; i < 3 * 1024; ++i)
        ASSERT_EQ(messager.SendMsg(block.data(), uint32_t(block.size()), 0), 1);
    ASSERT_EQ(connection.bytes, uint64_t(3) << 30);

    player.SetNetStatOption(1);
    for (int i = 0; i < 6; ++i) ASSERT_EQ(messager.SendMsg(block.data(), uint32_t(block.size()), 0), 1);
    for (int second = 1; second <= 3; ++second) {
        g_Now += 1000;
        player.MsgRoutine(SWPlayerMessager::ReadReceivePass(TestClock()));
        EXPECT_EQ(messager.GetBytesPerSecond(), second < 3 ? 0 : 2 << 20) << second;
    }
    g_Players.slots = slots;
}

}  // namespace
