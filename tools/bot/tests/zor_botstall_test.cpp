// The test client's shop, stall and throw steps and its quoted call texts.
#include "tools/bot/zor_botstall.h"

#include <gtest/gtest.h>

#include "zor_botcallsteps.h"

namespace {

TEST(BotStall, StepsBecomeCallsOfTheGateFunctions) {
    // Each row holds a step, whether it parses, and the resulting call with its values. The words
    // of a stall name are joined and quoted, so its leading 42 stays part of the text.
    bottest::ExpectCallSteps({
        {"shop open 1", true, {"OpenShop", "1"}},
        {"shop buy 1 45", true, {"ShopBuy", "1", "45"}},
        {"shop buyback 9 1", true, {"ShopBuyBack", "9", "1"}},
        {"shop repair 9", true, {"ShopRepair", "9"}},
        {"stall open 601", true, {"OpenStall", "601"}},
        {"stall close", true, {"CloseStall"}},
        {"stall add 9 7", true, {"StallAdd", "9", "7"}},
        {"stall buy 9 3", true, {"StallBuy", "9", "3"}},
        {"stall name 42 cheap potions", true, {"StallName", "\"42 cheap potions\""}},
        {"stall buy 9", false, {}},
        {"stall name", false, {}},
        {"shop open", false, {}},
        {"stall dance", false, {}},
    });
}

TEST(BotStall, AThrowIsTheFamily16RequestAndQuotedWordsAreTexts) {
    // The id follows the family byte with its lowest byte first, so 0x01020304 ends as 4, 3, 2, 1.
    EXPECT_EQ(bot::ThrowPacket(0x01020304), (bot::Bytes{16, 4, 3, 2, 1}));
    std::vector<bot::SStep> steps;
    std::string error;
    ASSERT_TRUE(bot::ParseSteps("throw 258", steps, error)) << error;
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].op, bot::SStepOp::kSend);
    // The length 5 is given because the bytes contain zeros, where a plain literal would be cut
    // short; 258 is 0x0102, hence 2, 1, 0, 0.
    EXPECT_EQ(steps[0].args[0], std::string("\x10\x02\x01\x00\x00", 5));
    EXPECT_FALSE(bot::ParseSteps("throw", steps, error));

    bot::Bytes packed;
    ASSERT_TRUE(bot::PackValues({"\"12\"", "12", "\"\""}, packed));
    EXPECT_EQ(packed, (bot::Bytes{'s', 2, 0, '1', '2', 0, 'u', 12, 0, 0, 0, 's', 0, 0, 0}));
}

}  // namespace
