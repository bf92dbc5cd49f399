// The activity signup steps become the sample gate's calls.
#include "tools/bot/zor_botsignup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs signup lines through ParseSteps and compares each with the gate call it should become, or
// expects a refusal where the call is empty.
TEST(BotSignup, StepsBecomeGateCalls) {
    struct Case {
        std::string line;
        std::vector<std::string> call;  // empty: refused
    };
    // Up to three numbers may follow the activity: `signup 2 7 8 1` passes and a fourth is
    // refused. The remote forms have their own functions, and words or negative numbers are no
    // activity.
    const Case cases[] = {
        {"signup 2", {"ActSignup", "2"}},
        {"signup 2 7 8 1", {"ActSignup", "2", "7", "8", "1"}},
        {"signup remote 2", {"ActRemoteSignup", "2"}},
        {"signup quit", {"ActQuit"}},
        {"signup remote quit", {"ActRemoteQuit"}},
        {"signup", {}},
        {"signup remote", {}},
        {"signup 2 1 1 1 1", {}},
        {"signup two", {}},
        {"signup -2", {}},
    };
    for (const Case& c : cases) {
        std::vector<bot::SStep> steps;
        std::string error;
        const bool parsed = bot::ParseSteps(c.line, steps, error);
        EXPECT_EQ(parsed, !c.call.empty()) << c.line;
        if (!parsed) continue;
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].op, bot::SStepOp::kCall) << c.line;
        EXPECT_EQ(steps[0].args, c.call) << c.line;
    }
}

}  // namespace
