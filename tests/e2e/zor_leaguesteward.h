// The league founding of the end-to-end tests: a server copy of the sample where level-1 roles
// found and use leagues (1,000 gold, one supporter), with a steward at the start of map 1 whose
// dialogue opens the league window, and what a bot reads of its league from family 134.
// Used on the test's thread only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"
#include "zor_serverrun.h"

namespace e2e {

// A test gate function: "E2ELgGold" earns the caller the founding's 1,000 gold.
extern const char* const kLeagueGoldGate;
// Changes the copy's league settings and adds the steward (the elder's template with dialogue 2)
// to map 1's spawns; failures are reported to the running test.
void AddLeagueSteward(const SServerRun& run);
// Gives b the founding's gold (the gate above is needed) and opens the league window at the
// steward.
::testing::AssertionResult OpenLeagueWindow(SPlayers& players, bot::SBot& b);
// The last league position the bot was told; -1 when none.
int LeaguePosition(const bot::SBot& b);
// The name of the last full league record the bot got; "" when none.
std::string LeagueName(const bot::SBot& b);

}  // namespace e2e
