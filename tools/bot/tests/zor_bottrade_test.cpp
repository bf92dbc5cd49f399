// The test client's trade steps, its family 13 move and its reading of the server's script
// calls.
#include "tools/bot/zor_bottrade.h"

#include <gtest/gtest.h>

#include <cstring>

#include "zor_botcallsteps.h"

namespace {

TEST(BotTrade, StepsBecomeCallsOfTheGateFunctions) {
    bottest::ExpectCallSteps({
        {"trade invite 7", true, {"ReqTrade", "7"}},
        {"trade accept 7", true, {"RspTrade", "7", "1"}},
        {"trade refuse 7 3", true, {"RspTrade", "7", "0", "3"}},
        {"trade money 100", true, {"TradeMoney", "100"}},
        {"trade confirm", true, {"TradeDecide"}},
        {"view item 7 9", true, {"ViewItem", "7", "9"}},
        // The gate's view takes mask, tag and value: the ones left out go with their defaults.
        {"view equip 7 16", true, {"ViewEquip", "7", "16", "0", "0"}},
        {"view equip 7", true, {"ViewEquip", "7", "63", "0", "0"}},
        {"view equip 7 16 2 9", true, {"ViewEquip", "7", "16", "2", "9"}},
        {"trade invite", false, {}},  // no id
        {"trade dance", false, {}},
        {"juggle", false, {}},
    });
}

TEST(BotTrade, MovesAndClientCallsAreByteExact) {
    EXPECT_EQ(bot::MovePlacePacket(1, 258, 3, 4), (bot::Bytes{13, 1, 2, 1, 0, 0, 3, 4, 0, 0, 0}));
    // "StartTrade": kind 2, the name's length, the name and its zero, then 'u' and 'i' values.
    bot::SServerMsg msg;
    msg.kind = bot::SMsgKind::kWorld;
    msg.body = {2, 10};
    for (char ch : std::string("StartTrade")) msg.body.push_back(uint8_t(ch));
    msg.body.push_back(0);
    for (const auto& [tag, v] : {std::pair{'u', 4000000000u}, {'i', 5u}, {'i', uint32_t(-200)}}) {
        msg.body.push_back(uint8_t(tag));
        msg.body.resize(msg.body.size() + 4);
        std::memcpy(msg.body.data() + msg.body.size() - 4, &v, 4);
    }
    ASSERT_EQ(msg.body.size(), 28u);
    bot::SClientCall call;
    ASSERT_TRUE(bot::ReadClientCall(msg, call));
    EXPECT_EQ(call.name, "StartTrade");
    EXPECT_EQ(call.values, (std::vector<double>{4000000000.0, 5, -200}));
    msg.body[12] = 'x';  // no terminator
    EXPECT_FALSE(bot::ReadClientCall(msg, call));
    msg.body = {2};
    EXPECT_FALSE(bot::ReadClientCall(msg, call));
}

}  // namespace
