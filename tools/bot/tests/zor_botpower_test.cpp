// The power steps of the test client: each becomes the family 23 request with the length the
// server accepts (sub 10 with its count and positions), a step with too few arguments or an
// unknown word is refused, and the type 142 messages read as lines.
#include "tools/bot/zor_botpower.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pet/zor_powerproto.h"
#include "runtime/zor_bytecodec.h"

namespace {

TEST(BotPower, StepsBecomeRequestsOfTheirExactLength) {
    std::vector<bot::SStep> steps;
    std::string error;
    ASSERT_TRUE(bot::ParseSteps(
        "power remove 7;power move 0 1 2 -1;power offer 3;power rouse 1;power take 0;power sell 2;"
        "power devour 5 6;power buy 1;power unlock 0 9;power devourall 1 4 2 3;power offerall 1;"
        "power takeall 0;power sellall 1;power wing 1;power view 9",
        steps, error))
        << error;
    const uint8_t subs[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    ASSERT_EQ(steps.size(), std::size(subs));
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& p = steps[i].args[0];
        EXPECT_EQ(steps[i].op, bot::SStepOp::kSend);
        ASSERT_GE(p.size(), 2u);
        EXPECT_EQ(uint8_t(p[0]), kPowerReqFamily);
        EXPECT_EQ(uint8_t(p[1]), subs[i]);
        const int32_t want = subs[i] == power_req_all_devour   ? 5 + 4 * 2
                             : subs[i] == power_req_equip_view ? 6
                                                               : kPowerReqLength[subs[i]];
        EXPECT_EQ(int32_t(p.size()), want) << int(subs[i]);
    }
    EXPECT_EQ(uint8_t(steps[1].args[0][5]), 0xff) << "-1, the first free position";
    for (const char* bad : {"power", "power move 0 1 2", "power fly 1"}) {
        std::vector<bot::SStep> none;
        EXPECT_FALSE(bot::ParseSteps(bad, none, error)) << bad;
    }
}

TEST(BotPower, MessagesReadAsLines) {
    const uint8_t add[] = {142, 0, 0, 1, 2, 3, 9, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0};
    EXPECT_EQ(bot::DescribePower(SByteReader(add, sizeof add)),
              "power 9: template 4 in room 1 position 2, level 3, exp 50");
    const uint8_t npc[] = {142, 7, 1, 1, 1};
    EXPECT_EQ(bot::DescribePower(SByteReader(npc, sizeof npc)),
              "offering NPC 1: can offer 1, roused by payment 1");
}

}  // namespace
