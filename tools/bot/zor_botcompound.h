// The test client's part of compounding: the steps "compound ..." turned into calls of the
// world's compound gate functions, answered by the server-to-client script calls
// "OpenCompound" and "CompoundResult". Plain functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

namespace bot {

// "compound open SHOP" | "compound rule ROW SRC M1 [M2 .. M7]" | "compound batch ROW TIMES": the
// call step of the gate function; false, with the reason in error, for another word or too few
// arguments.
bool ParseCompoundStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                       std::string& error);
// The terminal's help lines of those steps.
const char* CompoundStepHelp();

}  // namespace bot
