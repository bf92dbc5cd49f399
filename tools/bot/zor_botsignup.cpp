/*
 * Builds one gate call step from the words after "signup"; it sends nothing itself. A leading
 * "remote" only moves the index of the first real argument and picks the gate name, so both forms
 * share the same checks.
 */
#include "tools/bot/zor_botsignup.h"

namespace bot {

namespace {

constexpr size_t kMaxValues = 4;  // activity, parameter 0, parameter 1, replace

}  // namespace

bool IsSignupStep(const std::string& word) {
    return word == "signup";
}

bool ParseSignupStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    const bool remote = !args.empty() && args[0] == "remote";
    const size_t first = remote ? 1 : 0;
    const size_t count = args.size() - first;
    if (count == 1 && args[first] == "quit") {
        step = {SStepOp::kCall, {remote ? "ActRemoteQuit" : "ActQuit"}};
        return true;
    }
    if (count < 1 || count > kMaxValues) {
        error = "signup [remote] ACTIVITY [P1 P2 REPLACE] | signup [remote] quit";
        return false;
    }
    // Empty words and signs are refused here. The digits stay text and go into the call
    // unconverted, so no numeric range is applied.
    for (size_t i = first; i < args.size(); ++i) {
        if (args[i].empty() || args[i].find_first_not_of("0123456789") != std::string::npos) {
            error = "signup: not a number: " + args[i];
            return false;
        }
    }
    // For "signup remote 12 0 0 1", first is 1 and the step becomes ActRemoteSignup, 12, 0, 0, 1.
    step = {SStepOp::kCall, {remote ? "ActRemoteSignup" : "ActSignup"}};
    step.args.insert(step.args.end(), args.begin() + long(first), args.end());
    return true;
}

const char* SignupStepHelp() {
    return "  signup [remote] ACT [P1 P2 REPLACE]  sign up for activity ACT here (or across servers),\n"
           "                            replacing the current signup when REPLACE is 1; \"Sigup\" answers\n"
           "  signup [remote] quit      leave the activity's queue\n";
}

}  // namespace bot
