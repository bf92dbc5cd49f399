// The test client's activity signup steps: "signup" with an activity (and the two parameters and
// the replace flag), on this server's center or, with "remote", across servers, and the quits, as
// client script calls of the sample's gate (ActSignup, ActRemoteSignup, ActQuit, ActRemoteQuit).
// The answers arrive as the script call "Sigup" (activity, reason). Plain functions; safe from any
// thread.
#pragma once

#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"

namespace bot {

bool IsSignupStep(const std::string& word);
// False (error set) for a wrong form.
bool ParseSignupStep(const std::vector<std::string>& args, SStep& step, std::string& error);
const char* SignupStepHelp();

}  // namespace bot
