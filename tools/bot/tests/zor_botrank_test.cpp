// The rank and constellation steps of the test client become the gate calls with the values the
// gate takes, a step with too few arguments or an unknown word is refused, and the family 132
// and 138 messages read back as the server packed them and as readable lines.
#include "tools/bot/zor_botrank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_botdescribe.h"
#include "zor_botworldmsg.h"

namespace {

using bottest::World;

// Tests the rank and constellation commands on their way out and the matching server messages on
// their way in. Commands are parsed into gate calls with defaults filled in. Messages are packed
// with SByteWriter at fixed offsets, wrapped by World, then checked twice: field by field through
// a reader, and as the line that Describe prints. Several cases cut a byte off a good message to
// show that the length must agree with the count.
TEST(BotRank, StepsBecomeGateCalls) {
    // Arguments left out are still sent. The short list request ends in three zeros, while a third
    // number, as in `rank 2 2 7`, is passed on and followed by 1. `star finish` without a number
    // sends -1.
    const struct {
        const char* text;
        std::vector<std::string> call;
    } cases[] = {
        {"rank 1 1", {"RspReqRkLs", "1", "1", "0", "0", "0"}},
        {"rank 2 2 7", {"RspReqRkLs", "2", "2", "7", "1", "0"}},
        {"rank insttime 5", {"ReqInstTime", "5", "0"}},
        {"rank firstkill 5", {"ReqFirstKill", "5", "0"}},
        {"rank act 9", {"RspSrhAR", "9", "0"}},
        {"rank quiet 1", {"ChgCOLMsg", "1"}},
        {"star birthday 1990 1 20", {"ReqSetBirthday", "1990", "1", "20"}},
        {"star fortune", {"ReqRefreshFortune"}},
        {"star match", {"ReqSpeedMatch"}},
        {"star stamp 4 1", {"ReqStampStarEx", "4", "1"}},
        {"star finish", {"ReqSpeedFinish", "-1"}},
        {"star finish 2", {"ReqSpeedFinish", "2"}},
    };
    for (const auto& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        ASSERT_TRUE(bot::ParseSteps(c.text, steps, error)) << c.text << ": " << error;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].op, bot::SStepOp::kCall) << c.text;
        EXPECT_EQ(steps[0].args, c.call) << c.text;
    }
    for (const char* bad :
         {"rank", "rank 1", "rank act", "star", "star birthday 1990 1", "star stamp 4", "star fly"}) {
        std::vector<bot::SStep> none;
        std::string error;
        EXPECT_FALSE(bot::ParseSteps(bad, none, error)) << bad;
        // A refusal must also say why, as the message is all that the person typing gets to see.
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// A rank record of 56 bytes at `at`.
void Record(bot::Bytes& b, size_t at, uint16_t place, const char* name, int64_t score) {
    // The fields take 2 + 17 + 17 + 2 + 2 + 8 = 48 of the 56 bytes. The other 8 keep what the
    // buffer held, so callers pass a zeroed one.
    SByteWriter w(b.data() + at, 56);
    w.U16(place).Text(name, 17).Text("", 17).I16(2).I16(0).I64(score);
}

TEST(BotRank, PagesOwnRanksAndScoresReadAsPacked) {
    bot::Bytes page(16 + 56 * 2, 0);
    // The header fills 16 bytes, so the records start at 16 and at 16 + 56 = 72, the offsets used
    // below.
    SByteWriter(page.data(), 16).U8(132).U8(0).U16(7).U8(1).U16(2).U8(2).U32(2).U32(9);
    Record(page, 16, 1, "alice", 900);
    Record(page, 72, 2, "bob", 800);
    bot::SRankPage read;
    ASSERT_TRUE(bot::ReadRankPage(World(page), read));
    EXPECT_EQ(read.version, 7u);
    EXPECT_EQ(read.list, 2u);
    EXPECT_EQ(read.scoreType, 2u);
    EXPECT_EQ(read.tag, 9u);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1].name, "bob");
    EXPECT_EQ(read.records[1].score, 800);
    EXPECT_EQ(bot::Describe(World(page)),
              "rank page of list 2, score type 2 (version 7, tag 9), 2 places: 1. alice 900 2. bob 800");
    page.pop_back();
    EXPECT_FALSE(bot::ReadRankPage(World(page), read)) << "a length that is not its count's";

    bot::Bytes self(69, 0);
    // An own rank has a shorter header of 13 bytes and then one record: 13 + 56 = 69.
    SByteWriter(self.data(), 13).U8(132).U8(4).U8(1).U16(1).U32(1).U32(0);
    Record(self, 13, 31, "carol", 5);
    ASSERT_TRUE(bot::ReadRankPage(World(self), read));
    EXPECT_EQ(read.kind, 4);
    // The same object held alice and bob before. Finding carol first shows that a read replaces
    // old records instead of adding to them.
    EXPECT_EQ(read.records[0].place, 31u);
    EXPECT_EQ(bot::Describe(World(self)), "own rank in list 1, score type 1: place 31, carol 5");

    // The slot is one byte and the value four, low byte first: 0x39, 0x05 is 0x0539 = 1337.
    const bot::Bytes sync = {132, 2, 43, 0x39, 0x05, 0, 0};
    uint32_t slot = 0, value = 0;
    ASSERT_TRUE(bot::ReadScoreSync(World(sync), slot, value));
    EXPECT_EQ(slot, 43u);
    EXPECT_EQ(value, 1337u);
    EXPECT_EQ(bot::Describe(World(sync)), "score slot 43 = 1337");

    // An instance's best-time group: [132][1], the key, the count, 24 bytes a member.
    bot::Bytes group(10 + 24 * 2, 0);
    SByteWriter(group.data(), 10).U8(132).U8(1).U32(262146).I32(2);
    std::memcpy(&group[10], "dana", 4);
    // Names start 24 bytes apart after the 10-byte header, so the second is at 10 + 24 = 34. The
    // zeroed buffer ends each name.
    std::memcpy(&group[34], "ed", 2);
    bot::SInstGroup members;
    ASSERT_TRUE(bot::ReadInstGroup(World(group), members));
    EXPECT_EQ(members.key, 262146u);
    EXPECT_EQ(members.names, (std::vector<std::string>{"dana", "ed"}));
    EXPECT_EQ(bot::Describe(World(group)), "best-time group of instance key 262146: dana ed");
    // Sub 3 is read by the same function as sub 1, and the byte removed next leaves the second
    // member incomplete.
    group[1] = 3;
    group.pop_back();
    EXPECT_FALSE(bot::ReadInstGroup(World(group), members)) << "a first kill shorter than its count";
}

TEST(BotRank, ConstellationMessagesReadAsPacked) {
    bot::Bytes fortune(15, 0);
    // The three closing bytes are the speed matches: 3 reads as Aries and 255 as none.
    SByteWriter(fortune.data(), fortune.size())
        .U8(138)
        .U8(0)
        .U8(5)
        .U8(9)
        .I32(0)
        .U32(1700000000)
        .U8(3)
        .U8(255)
        .U8(255);
    bot::SFortune f;
    ASSERT_TRUE(bot::ReadFortune(World(fortune), f));
    EXPECT_EQ(f.lucky[1], 9u);
    EXPECT_EQ(f.match[0], 3);
    EXPECT_EQ(bot::Describe(World(fortune)),
              "fortune 5 and 9, status 0, drawn at 1700000000; speed matches Aries, none, none");

    bot::Bytes stamp(26, 0);
    SByteWriter w(stamp.data(), stamp.size());
    w.U8(138).U8(2).U16(1).U16(2).U16(0);
    // Twelve stamp bytes follow the 8-byte head, so index 4 lies at 12 and the closing six bytes
    // start at 8 + 12 = 20.
    stamp[8 + 4] = 1;
    SByteWriter(stamp.data() + 20, 6).U32(1700000002).U8(4).U8(1);
    bot::SStampState s;
    ASSERT_TRUE(bot::ReadStampState(World(stamp), s));
    EXPECT_EQ(s.level, 1u);
    EXPECT_EQ(s.used, 2u);
    EXPECT_EQ(s.stamped[4], 1);
    EXPECT_EQ(s.end, 1700000002u);
    EXPECT_EQ(bot::Describe(World(stamp)),
              "stamps: level 1, used today 2, reserve 0, stamped 0 0 0 0 1 0 0 0 0 0 0 0; Taurus star 1 "
              "until 1700000002");

    // After the two leading bytes come pairs of a one-byte key and a four-byte value with no count
    // in front, so 12 bytes hold (12 - 2) / 5 = 2 pairs.
    const bot::Bytes shown = {138, 3, 1, 2, 0, 0, 0, 7, 1, 0, 0, 0};
    EXPECT_EQ(bot::Describe(World(shown)), "constellation values: 1=2 7=1");
}

}  // namespace
