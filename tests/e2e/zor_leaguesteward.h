// The league founding of the end-to-end tests at the sample's steward (template 21, by the gate of
// map 1), where level-1 roles found a league for 100 gold (a new role's first earnings,
// zor_botearn.h) with one supporter, and what a bot reads of its league from family 134.
// Used on the test's thread only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/bot/zor_bot.h"
#include "zor_botplayers.h"
#include "zor_serverrun.h"

namespace e2e {

// The sample's founding gold (league_create_gold).
constexpr int kLeagueFoundingGold = 100;
// Opens the league window at the steward.
::testing::AssertionResult OpenLeagueWindow(SPlayers& players, bot::SBot& b);
// Runs the league step ("create NAME anvil"), again while the world refuses it as within the
// request window of the player's last one (200 ms, also from the entry on).
bool LeagueStep(SPlayers& players, bot::SBot& b, const std::string& step);
// The last league position the bot was told; -1 when none.
int LeaguePosition(const bot::SBot& b);
// The name of the last full league record the bot got; "" when none.
std::string LeagueName(const bot::SBot& b);
// Whether the full record or an attribute message told the bot its league is usable.
bool LeagueUsable(const bot::SBot& b);

}  // namespace e2e
