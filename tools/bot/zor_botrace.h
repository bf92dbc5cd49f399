// What the test client does and reads of the battle race: the steps "br ..." turned into calls of
// the world's gate functions (C2SGate.BR*), and the readable text of the battle race pages
// (family 143: the qualifying ranking, the flower and egg ranking, the finals bracket and one
// match's details). Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgBattleRace = 143;

// "br signup" | "br op R A G T C" | "br wager R A G T N" | "br award R A" | "br watch A T" |
// "br enter" | "br draw C" | "br qrank P" | "br oprank" | "br bracket" | "br match R A" |
// "br shop": the call step of the gate function; false, with the reason in error, for a wrong
// number of arguments or an unknown step.
bool ParseRaceStep(const std::vector<std::string>& args, SStep& step, std::string& error);
// The terminal's help lines of those steps.
const char* RaceStepHelp();
// The readable text of a battle race page; "" for any other message.
std::string DescribeRaceMsg(const SServerMsg& msg);

}  // namespace bot
