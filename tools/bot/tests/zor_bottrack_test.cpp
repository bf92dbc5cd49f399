// What the client keeps of what the server told it, read back through the listing steps: an
// equipped item leaves the bag (the move message swaps places), another actor's run moves it in
// sight and its death marks it, and the status shows the role's money, level and experience
// against the next level's need, and life and mana of the maxima the server synchronised.
// The server's messages come from a scripted connection, one message a packet, as the world
// sends a message outside a batch.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "map/zor_map.h"
#include "npc/zor_npcaction.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_tcpconnection.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botdata.h"

namespace {

constexpr uint32_t kSelf = 4000;

// A connection that hands out the packets queued and keeps those sent.
class SScriptedConnection : public IConnection {
public:
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void* data, uint32_t n) override {
        sent.emplace_back(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + n);
        return true;
    }
    const uint8_t* RecvPak(uint32_t& len) override {
        if (queued.empty()) return len = 0, nullptr;
        current = std::move(queued.front());
        queued.pop_front();
        len = uint32_t(current.size());
        return current.data();
    }
    bool Send(const void*, uint32_t) override { return true; }
    const uint8_t* Recv(uint32_t) override { return nullptr; }
    void Shutdown() override {}
    bool IsConnected() const override { return true; }
    bool GetPeerInfo(const char*&, uint16_t&) const override { return false; }
    bool GetLocalInfo(const char*&, uint16_t&) const override { return false; }

    std::deque<bot::Bytes> queued;
    std::vector<bot::Bytes> sent;
    bot::Bytes current;
};

template <class Write>
bot::Bytes Msg(size_t n, Write write) {
    bot::Bytes b(n, 0);
    SByteWriter w(b.data(), b.size());
    write(w);
    b.resize(w.Pos());
    return b;
}

// A held item (message 104): flag, id, genre, detail, particular, level, place, cell, durability,
// bind, count.
bot::Bytes Item(uint32_t id, uint8_t genre, uint16_t detail, uint16_t particular, uint8_t place, uint16_t x) {
    return Msg(40, [&](SByteWriter& w) {
        w.U8(bot::kMsgItem).U8(0).U32(id).U8(genre).U16(detail).U16(particular).U16(1).U8(place).U16(x).U8(0);
        w.Zero(9).U16(1).Zero(4);
    });
}

class BotTrack : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bot::SBotData data;
        ASSERT_TRUE(data.Load(zortest::SourcePath("sample")));
        bot::SetBotData(std::move(data));
    }
    // Takes the messages in, then runs the steps, whose answers arrive after they start, and
    // gives the lines the listing steps printed.
    std::vector<std::string> Play(const std::string& text, std::vector<bot::Bytes> messages,
                                  std::vector<bot::Bytes> answers = {}) {
        std::vector<bot::SStep> steps;
        std::string error;
        EXPECT_TRUE(bot::ParseSteps(text, steps, error)) << error;
        for (bot::Bytes& m : messages) link.queued.push_back(std::move(m));
        while (!link.queued.empty()) b.Poll(now += 1000, nullptr);
        std::vector<std::string> lines;
        b.OnText([&](const std::string& line) { lines.push_back(line); });
        b.SetSteps(steps);
        b.Poll(now += 1000, nullptr);
        for (bot::Bytes& m : answers) link.queued.push_back(std::move(m));
        for (int i = 0; i < 50 && b.Busy(); ++i) b.Poll(now += 1000, nullptr);
        EXPECT_TRUE(b.Done()) << b.Error();
        return lines;
    }
    bot::SBot b{1, "a", "pw", 1, 0};
    SScriptedConnection link;
    uint64_t now = 1000;
    void SetUp() override { b.Adopt(&link); }
};

// The own body (25): template, level 1, life 100 and mana 50 before the maxima are known.
bot::Bytes OwnBody() {
    return Msg(
        64, [](SByteWriter& w) { w.U8(bot::kMsgOwnBase).U32(kSelf).U16(2).U8(1).U16(100).U16(50).U32(0); });
}

TEST_F(BotTrack, AnEquippedItemLeavesTheBag) {
    const auto lines =
        Play("items", {OwnBody(), Item(7, 0, 12, 3, 1, 0), Item(8, 1, 1, 1, 1, 1), Msg(9, [](SByteWriter& w) {
                           w.U8(bot::kMsgMoveItem).U8(1).U16(0).U8(0).U8(0).U16(13).U8(0);
                       })});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "  item 7: 0/12/3 level 1 in the equipment, cell 13, 0, count 1 (Short Sword)");
    EXPECT_EQ(lines[2], "  item 8: 1/1/1 level 1 in the bag, cell 1, 0, count 1 (Red Potion)");
}

TEST_F(BotTrack, SightFollowsRunsAndDeaths) {
    uint8_t coord[6];
    SMap::PakCoordEx(7000, 6100, 11, coord);
    const bot::Bytes inSight =
        Msg(20, [&](SByteWriter& w) { w.U8(bot::kMsgNpcPos).U32(9001).Bytes(coord, 6).U16(0).U8(1); });
    uint8_t dest[6];
    SMap::PakCoordEx(7400, 6500, 400, dest);
    const bot::Bytes run = Msg(13, [&](SByteWriter& w) { w.U8(',').U32(9001).U16(0).Bytes(dest, 6); });
    SNpcAction::SDoing doing;
    uint8_t death[64];
    const uint32_t n = SNpcAction::PackDeath(death, 9001, kSelf, {7400, 6500, 0}, doing, 0, 1);
    const auto lines = Play("sight", {OwnBody(), inSight, run, bot::Bytes(death, death + n)});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "  actor 9001 template 11 at 7400, 6500, dead");
}

TEST_F(BotTrack, TheStatusShowsWhatTheServerSynchronised) {
    const auto lines = Play(
        "status",
        {OwnBody(),
         // Life and mana maxima (compound attributes 0 and 1) by the members the own client gets:
         // base, append and percent, (percent + 100) * (base + append) / 100; then life and mana,
         // money.
         Msg(40,
             [](SByteWriter& w) {
                 w.U8(35).U32(kSelf).U8(0).U8(7).I32(800).I32(200).I32(0).U8(1).U8(7).I32(150).I32(50).I32(
                     100);
             }),
         Msg(20, [](SByteWriter& w) { w.U8(32).U32(kSelf).I32(880).I32(400).I32(0).I32(0); }),
         Msg(13, [](SByteWriter& w) { w.U8(0x70).I32(55).I32(5).I32(0); }),
         Msg(9, [](SByteWriter& w) { w.U8(bot::kMsgExp).U64(30); })},
        {Msg(17, [](SByteWriter& w) { w.U8(bot::kMsgPosAnswer).U32(kSelf).I32(6400).I32(6100).I32(1); })});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "status: level 1, experience 30 of 100 for level 2");
    EXPECT_EQ(lines[1], "  life 880 of 1000, mana 400 of 400");
    EXPECT_EQ(lines[2], "  money 55 in the bag, 5 in store; bound money 0 in the bag, 0 in store");
    EXPECT_EQ(lines[4], "  map 0 line 0 at 6400, 6100, 1");
}

}  // namespace
