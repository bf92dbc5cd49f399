// The check the tests of the gate-call steps share: each step text parses (or is refused with a
// reason) into one call step of the gate function's name and numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

namespace bottest {

struct SCallStepCase {
    const char* text;
    bool ok;
    std::vector<std::string> args;  // the call's name and numbers
};

inline void ExpectCallSteps(const std::vector<SCallStepCase>& cases) {
    for (const SCallStepCase& c : cases) {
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

}  // namespace bottest
