// The test client's part of powers: the steps "power ..." turned into the family 23 requests
// with their exact lengths, and the text of the type 142 messages that answer them. Plain
// functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_bot.h"

namespace bot {

// "power remove ID" | "power move FROMROOM FROMPOS TOROOM TOPOS" | "power offer|rouse NPC" |
// "power take|sell ENTRY" | "power devour A B" | "power buy ROW" | "power unlock ROOM POS" |
// "power devourall FLAG QUALITY [POS...]" | "power offerall|takeall|sellall FLAG" |
// "power wing FLAG" | "power view ID": the send step of the request; false, with the reason
// in error, for another word or too few arguments.
bool ParsePowerStep(const std::vector<std::string>& args, SStep& step, std::string& error);
// The terminal's help lines of those steps.
const char* PowerStepHelp();
// A type 142 message (body from its type byte on) as one line.
std::string DescribePower(SByteReader body);

}  // namespace bot
