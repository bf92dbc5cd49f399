// The battle race steps and the reading of the family 143 pages.
#include "tools/bot/zor_botrace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Covers the battle race commands and the pages that answer them. Typed lines go through
// ParseSteps and must give exactly one gate call or be refused; hand-built bodies go through
// DescribeRaceMsg, which picks the page by the second byte. One message object is refilled for
// each page and keeps its kind and code throughout.
TEST(BotRace, StepsBecomeGateCalls) {
    struct Case {
        std::string line;
        std::vector<std::string> call;  // empty: refused
    };
    const Case cases[] = {
        {"br signup", {"BRSignup"}},
        {"br op 1 2 0 0 3", {"BRPlayerOp", "1", "2", "0", "0", "3"}},
        {"br wager 1 2 1 1 100", {"BRWager", "1", "2", "1", "1", "100"}},
        {"br award 0 3", {"BRRecWAward", "0", "3"}},
        {"br watch 2 0", {"BREnterWatch", "2", "0"}},
        {"br draw 1", {"BRDrawLots", "1"}},
        {"br qrank 2", {"BRSrhQulifyRank", "2"}},
        {"br match 1 2", {"BRSrhFinalsRaceInfo", "1", "2"}},
        {"br op 1 2 0 0", {}},
        {"br fly", {}},
    };
    for (const Case& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        const bool parsed = bot::ParseSteps(c.line, steps, error);
        EXPECT_EQ(parsed, !c.call.empty()) << c.line;
        // A refused line has no step to look at, and a line parsed against expectation has already
        // failed above, so both skip the checks that index steps[0].
        if (!parsed || c.call.empty()) continue;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].op, bot::SStepOp::kCall) << c.line;
        EXPECT_EQ(steps[0].args, c.call) << c.line;
    }
}

TEST(BotRace, PagesAreRead) {
    bot::SServerMsg msg;
    msg.kind = bot::SMsgKind::kWorld;
    msg.code = bot::kMsgBattleRace;
    msg.body = {143, 1, 1, 0, 2};
    std::string name = "carol";
    name.resize(17, '\0');
    msg.body.insert(msg.body.end(), name.begin(), name.end());
    std::string svr = "east";
    svr.resize(33, '\0');
    msg.body.insert(msg.body.end(), svr.begin(), svr.end());
    msg.body.insert(msg.body.end(), {0, 7, 0, 0, 0});
    EXPECT_EQ(bot::DescribeRaceMsg(msg), "battle race flowers and eggs: 1 rows\n  flowers 2 carol (east) 7");
    // The total and the rows sent are separate numbers: 9 places exist in the ranking while this
    // page carries none, and a page without rows is still valid.
    msg.body = {143, 0, 9, 0, 0};
    EXPECT_EQ(bot::DescribeRaceMsg(msg), "battle race qualifying ranking: 9 ranked, from 0, 0 rows");
    // One match: group 1 with 3 flowers and 400 premium wagered, group 2 empty.
    msg.body = {143, 3, 0, 1, 2, 9, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0x90, 1, 0, 0, 0, 0, 0, 0};
    // The literal gives 26 bytes and the zeros added here supply group 2, which therefore prints
    // as 0 throughout. In group 1 the bytes 0x90, 1 are 0x0190, the 400 premium.
    msg.body.resize(48, 0);
    EXPECT_EQ(bot::DescribeRaceMsg(msg),
              "battle race finals match: round 0, match 1\n"
              "  group 1: 1 wins, 3 flowers, 0 eggs, wagers 400 premium 0 bound\n"
              "  group 2: 0 wins, 0 flowers, 0 eggs, wagers 0 premium 0 bound");
    msg.body = {143, 0, 9, 0, 0};
    // The code still says battle race, so the empty text comes from the first byte alone: 142 is
    // not the family of these pages.
    msg.body[0] = 142;
    EXPECT_EQ(bot::DescribeRaceMsg(msg), "");
}

}  // namespace
