// The test client's compound steps.
#include "tools/bot/zor_botcompound.h"

#include <gtest/gtest.h>

namespace {

TEST(BotCompound, StepsBecomeCallsOfTheGateFunctions) {
    const struct {
        const char* text;
        bool ok;
        std::vector<std::string> args;  // the call's name and numbers
    } cases[] = {
        {"compound open 1", true, {"OpenCompound", "1"}},
        {"compound rule 0 0 5 6", true, {"ReqCompound", "0", "0", "5", "6"}},
        {"compound batch 0 3", true, {"ReqCompoundBatch", "0", "3"}},
        {"compound rule 0 0", false, {}},                  // no material
        {"compound rule 0 0 1 2 3 4 5 6 7 8", false, {}},  // eight materials
        {"compound open", false, {}},
        {"compound melt 1", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        EXPECT_EQ(bot::ParseSteps(c.text, steps, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(steps.size(), 1u) << c.text;
        EXPECT_EQ(steps[0].op, bot::SStepOp::kCall) << c.text;
        EXPECT_EQ(steps[0].args, c.args) << c.text;
    }
}

}  // namespace
