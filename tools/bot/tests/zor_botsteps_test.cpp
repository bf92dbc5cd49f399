// The bot's step list: again runs the steps before it the given number of times more and then
// goes on; an again that reaches before the first step or lacks a count is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

namespace {

TEST(BotSteps, AgainRunsTheStepsBeforeItNMoreTimesThenGoesOn) {
    std::vector<bot::SStep> steps;
    std::string error;
    ASSERT_TRUE(bot::ParseSteps("sight;wait 0;again 2 3;items;again 1 0", steps, error)) << error;
    bot::SBot b(1, "a", "pw", 1, 0);
    std::vector<char> trail;  // s for each sight run, i for each items run
    b.OnText([&](const std::string& line) { trail.push_back(line.find("in sight") != std::string::npos ? 's' : 'i'); });
    b.SetSteps(steps);
    uint64_t now = 1000;
    for (int i = 0; i < 100 && b.Busy(); ++i) b.Poll(now += 1000, nullptr);
    EXPECT_TRUE(b.Done()) << b.Error();
    EXPECT_EQ(std::string(trail.begin(), trail.end()), "ssssi");
}

TEST(BotSteps, AgainOutsideTheListOrWithoutACountIsRefused) {
    for (const char* bad : {"again 1 2", "sight;again 2 1", "sight;again 0 1", "sight;again 1", "sight;again 1 x",
                            "sight;again -1 2", "sight;again 1 99999999999999999999"}) {
        std::vector<bot::SStep> steps;
        std::string error;
        EXPECT_FALSE(bot::ParseSteps(bad, steps, error)) << bad;
    }
}

}  // namespace
