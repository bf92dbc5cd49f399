// The test client's part of teams: the steps "team ..." turned into calls of the world's team
// gate functions. Plain functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

namespace bot {

// "team create" | "team invite NAME" | "team inviteid ID" | "team accept TEAM" |
// "team refuse TEAM" | "team join TEAM" | "team joinname NAME" | "team reply ASKER 0|1" |
// "team leave" | "team kick ID" | "team dismiss" | "team captain ID" | "team mode M" |
// "team pick M" | "team text WORD" | "team group ID G" | "team mark TARGET M" |
// "team flag MAP X Y Z" | "team summary TEAM" | "team members TEAM" | "team search PATTERN PAGE" |
// "team roll ITEM CHOICE" | "team assign ITEM TARGET" | "team vote INVITE ANSWER":
// the call step of the gate; false, with the reason in error, for another form.
bool ParseTeamStep(const std::vector<std::string>& args, SStep& step, std::string& error);
const char* TeamStepHelp();

}  // namespace bot
