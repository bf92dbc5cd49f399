/*
 * Turns the words after "compound" into a call step through a small table of sub-commands, each
 * with its gate function and argument range. A new row is enough for a new sub-command to parse;
 * the help text is kept separately.
 */
#include "tools/bot/zor_botcompound.h"

namespace bot {

namespace {

struct SCompoundStep {
    const char* sub;
    const char* gate;
    size_t minArgs;  // numbers the step needs
    size_t maxArgs;
};

constexpr SCompoundStep kCompoundSteps[] = {
    {"open", "OpenCompound", 1, 1},
    {"rule", "ReqCompound", 3, 9},
    {"batch", "ReqCompoundBatch", 2, 2},
};

}  // namespace

bool ParseCompoundStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                       std::string& error) {
    if (word != "compound" || args.empty()) {
        error = "unknown step: " + word + (args.empty() ? "" : " " + args[0]);
        return false;
    }
    for (const SCompoundStep& s : kCompoundSteps) {
        if (args[0] != s.sub) continue;
        // The leading 1 is the sub-command itself: rule takes ROW, SRC and one to seven materials,
        // so args holds 4 to 10 entries.
        if (args.size() < 1 + s.minArgs || args.size() > 1 + s.maxArgs) {
            error = "wrong number of arguments: compound " + args[0];
            return false;
        }
        // The gate's name becomes the step's first argument: open 2 gives {OpenCompound, 2}. args
        // must not be step.args itself, which is overwritten here before the copy.
        step = {SStepOp::kCall, {s.gate}};
        step.args.insert(step.args.end(), args.begin() + 1, args.end());
        return true;
    }
    error = "unknown step: compound " + args[0];
    return false;
}

const char* CompoundStepHelp() {
    return "  compound open SHOP         open compound shop SHOP (1, 2 or 6)\n"
           "  compound rule ROW SRC M..  carry out the shop's rule ROW with source item SRC and up to\n"
           "                             seven material item ids\n"
           "  compound batch ROW TIMES   carry out rule ROW TIMES times with materials from the bag\n";
}

}  // namespace bot
