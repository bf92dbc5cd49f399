// The test client's league steps and its text of the league packets.
#include "tools/bot/zor_botleague.h"

#include <gtest/gtest.h>

#include "zor_botcallsteps.h"

namespace {

// Checks the league words of the step language against the gate function calls they become, then
// the text made from league packets. The step rows go through ExpectCallSteps, while the packet
// rows are wrapped here as world messages and given to DescribeLeagueMsg.
TEST(BotLeague, StepsBecomeCallsOfTheGateFunctions) {
    // Names are quoted even when they look like numbers: in "league apply 12 hi" the 12 is sent as
    // a string. An empty name given as "" is still an argument.
    bottest::ExpectCallSteps({
        {"league apply 12 hi", true, {"LgApply", "\"12\"", "\"hi\""}},
        {"league store 20000", true, {"LgStoreGold", "20000"}},
        {"league kick bob 0", true, {"LgKick", "\"bob\"", "0"}},
        {"league promote bob 1", true, {"LgPromot", "\"bob\"", "1"}},
        {"league resign 2", true, {"LgResign", "2"}},
        {"league resign", false, {}},
        {"league pray", true, {"LgExchange"}},
        {"league signup 10000 0", true, {"LgSignupWar", "10000", "0"}},
        {"league pairings -1 7", true, {"LgSrhWarAgainst", "-1", "7"}},
        {"league core \"\"", true, {"LgSrhCoreMem", "\"\""}},
        {"league list 0 a b 1 0 0 0 0", true, {"LgSrhLgLs", "0", "\"a\"", "\"b\"", "1", "0", "0", "0", "0"}},
        {"league answer 7 1 bob", true, {"LgReplyApplyIn", "7", "1", "\"bob\""}},
        {"league invited 0 ann Iron", true, {"LgReplyInvite", "0", "\"ann\"", "\"Iron\""}},
        {"league apply Lions", false, {}},
        {"league dance", false, {}},
    });
}

// The league rows start with 134 and a sub id; the row with 133 must give an empty text.
TEST(BotLeague, PacketsReadAsText) {
    const struct {
        bot::Bytes body;
        std::string text;
    } cases[] = {
        {{134, 21, 4}, "league position 4"},
        {{134, 24}, "left the league"},
        {{134, 25, 0, 0, 1, 0}, "league list: result 0, start 0, sort 1, 0 leagues"},
        {{134, 26, 0, 0, 9, 0, 0}, "league members: 0 records"},
        {{134, 27, 2}, "league core members: 2 records"},
        {{133, 1}, ""},
    };
    for (const auto& c : cases) {
        bot::SServerMsg msg;
        msg.kind = bot::SMsgKind::kWorld;
        // The code repeats the first byte of the body, so no row may have an empty one.
        msg.code = c.body[0];
        msg.body = c.body;
        EXPECT_EQ(bot::DescribeLeagueMsg(msg), c.text);
    }
}

}  // namespace
