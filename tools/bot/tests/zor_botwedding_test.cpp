// The marriage, house, question and auction steps of the test client become the gate calls with the
// values the gate takes, or the family-21 packets of the auction, and a step with too few arguments
// or an unknown word is refused.
#include "tools/bot/zor_botwedding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zor_botcallsteps.h"

namespace {

TEST(BotWedding, StepsBecomeGateCalls) {
    bottest::ExpectCallSteps({
        {"wed engage", true, {"ReqEngage"}},
        {"wed accept 1", true, {"ReqAcceptMarrage", "1"}},
        {"wed type 1", true, {"RspSwitchWedType", "1"}},
        {"wed start 0", true, {"ReqStartWedding", "0"}},
        {"wed gift push 7", true, {"PushWedGift", "7"}},
        {"wed gift send 100 for the bride", true, {"RspSendGift", "100", "\"for the bride\""}},
        {"wed divorce", true, {"ReqDivorce"}},
        {"wed keep", true, {"ReqCancelDivorce"}},
        {"house up 2", true, {"ReqHouseLvUp", "2"}},
        {"house name Rose Cottage", true, {"ReqChgHouseName", "\"Rose Cottage\""}},
        {"gmq ask 0 the door is stuck", true, {"ReqCmtQue", "0", "\"the door is stuck\""}},
        {"gmq page 2", true, {"ReqGetQue", "2"}},
        {"gmq rate 5 1", true, {"ReqAssess", "5", "1"}},
        {"wed start", false, {}},
        {"wed gift send 100", false, {}},
        {"house", false, {}},
        {"gmq rate 5", false, {}},
        {"wed dance", false, {}},
    });
}

TEST(BotWedding, AuctionStepsSendTheirPackets) {
    constexpr int32_t kSword[4] = {0, 12, 1, 1};
    const struct {
        const char* text;
        bot::Bytes packet;
    } cases[] = {
        {"auc search 3", bot::AucSearchPacket(3)},
        {"auc sell 9 10 20 12", bot::AucSellPacket(9, 10, 20, 12)},
        {"auc buy 4 900", bot::AucPairPacket(2, 4, 900)},
        {"auc bid 4 800", bot::AucPairPacket(3, 4, 800)},
        {"auc cancel 4", bot::AucCancelPacket(4)},
        {"auc require 0 12 1 1 50 2 24", bot::AucRequirePacket(kSword, 50, 2, 24)},
    };
    for (const auto& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        ASSERT_TRUE(bot::ParseSteps(c.text, steps, error)) << c.text << ": " << error;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].op, bot::SStepOp::kSend) << c.text;
        EXPECT_EQ(steps[0].args[0], std::string(c.packet.begin(), c.packet.end())) << c.text;
    }
    EXPECT_EQ(bot::AucSellPacket(9, 10, 20, 12).size(), 18u);
    // A require: the template, 3 condition bytes, the price, the count, the hours, 2 conditions.
    const bot::Bytes req = bot::AucRequirePacket(kSword, 50, 2, 24);
    ASSERT_EQ(req.size(), 38u);
    EXPECT_EQ((std::vector<uint8_t>(req.begin(), req.begin() + 31)),
              (std::vector<uint8_t>{21, 6, 0, 0, 0, 0, 12, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                    50, 0, 0, 0, 2, 24, 0, 0, 0, 0}));
    EXPECT_EQ(bot::AucSearchPacket(0).size(), 100u);
    std::vector<bot::SStep> steps;
    std::string error;
    EXPECT_FALSE(bot::ParseSteps("auc sell 9 10", steps, error));
}

}  // namespace
