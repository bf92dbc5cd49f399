// The test client's team steps of loot and the replay vote.
#include "tools/bot/zor_botteam.h"

#include <gtest/gtest.h>

#include "zor_botcallsteps.h"

namespace {

TEST(BotTeam, LootAndVoteStepsBecomeCallsOfTheGateFunctions) {
    bottest::ExpectCallSteps({
        {"team roll 4294966297 1", true, {"TRoll", "4294966297", "1"}},
        {"team assign 12 77", true, {"TAssign", "12", "77"}},
        {"team vote 3 1", true, {"TVote", "3", "1"}},
        {"team roll 12", false, {}},
        {"team assign", false, {}},
        {"team vote 3", false, {}},
    });
}

}  // namespace
