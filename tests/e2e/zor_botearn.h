// Money earned in the end-to-end tests the way a new role of the sample earns it: the elder's
// first task ("First steps", one wolf, 100 money) and the money the wolves east of Greenvale's
// gate drop, picked up from the ground. Used on the test's thread only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"

namespace e2e {

// A wolf of the sample's pack near (10000, 7000) that b sees alive; 0 when none.
uint32_t LiveWolf(const bot::SBot& b);
// Slashes the wolf until it dies by b's hand, asking where it stands and running beside it
// before each slash; false when it does not die of b.
bool KillWolf(SPlayers& players, bot::SBot& b, uint32_t wolf);
// b, a new role in Greenvale, gets at least sum money in its bag: it takes the elder's "First
// steps", runs to the wolves, kills them and picks up the money they drop until the task counts
// its wolf and the reward makes up the sum (rising at the gate when the wolves kill it), hands
// the task in at the elder and comes back by the gate (6000, 6000).
::testing::AssertionResult EarnMoney(SPlayers& players, bot::SBot& b, int32_t sum);

}  // namespace e2e
