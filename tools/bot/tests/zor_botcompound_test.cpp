// The test client's compound steps.
#include "tools/bot/zor_botcompound.h"

#include <gtest/gtest.h>

#include "zor_botcallsteps.h"

namespace {

// Feeds step texts to ExpectCallSteps with the gate function and arguments expected of each, or
// false where the step must be refused: a rule needs at least one material, and eight are too
// many.
TEST(BotCompound, StepsBecomeCallsOfTheGateFunctions) {
    bottest::ExpectCallSteps({
        {"compound open 1", true, {"OpenCompound", "1"}},
        {"compound rule 0 0 5 6", true, {"ReqCompound", "0", "0", "5", "6"}},
        {"compound batch 0 3", true, {"ReqCompoundBatch", "0", "3"}},
        {"compound rule 0 0", false, {}},                  // no material
        {"compound rule 0 0 1 2 3 4 5 6 7 8", false, {}},  // eight materials
        {"compound open", false, {}},
        {"compound melt 1", false, {}},
    });
}

}  // namespace
