// The test client's part of leagues: the steps "league ..." turned into calls of the world's
// league gate functions, and the readable text of the league packets (family 134). Plain
// functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

bool IsLeagueStep(const std::string& word);
// "league SUB ARGS...": SUB one of the subs of LeagueStepHelp; false, with the reason in error,
// for an unknown sub or a wrong number of arguments. Texts go quoted, numbers as they stand.
bool ParseLeagueStep(const std::vector<std::string>& args, SStep& step, std::string& error);
const char* LeagueStepHelp();
// The readable text of a league packet; "" for any other message.
std::string DescribeLeagueMsg(const SServerMsg& msg);

}  // namespace bot
