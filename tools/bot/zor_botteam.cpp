/*
 * Turns the words after "team" into one call step for a gate function. A table gives each
 * sub-command its gate, the number of words it takes and an optional fixed last value, and
 * ParseTeamStep looks the sub-command up there. Words go into the step as text, with no conversion
 * to numbers. The "text" form is handled ahead of the table because its word sits between fixed
 * values, which a row cannot express.
 */
#include "tools/bot/zor_botteam.h"

namespace bot {

namespace {

struct STeamForm {
    const char* sub;
    const char* gate;
    size_t args;        // words after the sub-command
    const char* fixed;  // values after them, or ""
};

// The gate function of each form and its arguments, in order.
constexpr STeamForm kForms[] = {
    {"create", "TCreate", 0, ""},       {"invite", "TInviteName", 1, ""},   {"inviteid", "TInviteId", 1, ""},
    {"accept", "TReplyInvite", 1, "1"}, {"refuse", "TReplyInvite", 1, "0"}, {"join", "TJoin", 1, ""},
    {"joinname", "TJoinName", 1, ""},   {"reply", "TReplyJoin", 2, ""},     {"leave", "TLeave", 0, ""},
    {"kick", "TKick", 1, ""},           {"dismiss", "TDismiss", 0, ""},     {"captain", "TSwitchCap", 1, ""},
    {"mode", "TSwitchMode", 1, ""},     {"pick", "TSwitchPickMode", 1, ""}, {"group", "TChgGroup", 2, ""},
    {"mark", "TMark", 2, ""},           {"flag", "TFlag", 4, ""},           {"summary", "TSummary", 1, ""},
    {"members", "TMemInfo", 1, ""},     {"search", "TSearchTeams", 2, ""},  {"editinfo", "TEditInfo", 0, ""},
    {"roll", "TRoll", 2, ""},           {"assign", "TAssign", 2, ""},       {"vote", "TVote", 2, ""},
};

}  // namespace

bool ParseTeamStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    // Has to come first, as args[0] is read right after it.
    if (args.empty()) {
        error = "too few arguments: team";
        return false;
    }
    // The team text: activity none, the text as one word.
    if (args[0] == "text") {
        if (args.size() < 2) {
            error = "too few arguments: team text";
            return false;
        }
        // The gate name comes first, then its seven values in order; the typed word is the fourth
        // of them.
        step = {SStepOp::kCall, {"TModify", "-1", "0", "0", args[1], "0", "0", "0"}};
        return true;
    }
    for (const STeamForm& form : kForms) {
        if (args[0] != form.sub) continue;
        // args still holds the sub-command, hence the 1: "flag" takes 4 words, so it needs 5
        // entries.
        if (args.size() < 1 + form.args) {
            error = "too few arguments: team " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {form.gate}};
        // The check above keeps this range inside args. Words past the form's count are dropped:
        // "team kick 12 34" sends only 12.
        step.args.insert(step.args.end(), args.begin() + 1, args.begin() + 1 + long(form.args));
        // Accept and refuse share a gate and differ in this value: "team accept 7" becomes
        // TReplyInvite, 7, 1 and "team refuse 7" becomes TReplyInvite, 7, 0.
        if (form.fixed[0] != 0) step.args.push_back(form.fixed);
        return true;
    }
    // No row matched. As on the other failing paths, step keeps what the caller had in it.
    error = "unknown step: team " + args[0];
    return false;
}

const char* TeamStepHelp() {
    return "  team create | leave | dismiss   make, leave or end a team\n"
           "  team invite NAME | inviteid ID  invite a player (a team is made first when needed)\n"
           "  team accept|refuse TEAM         answer an invitation of team TEAM\n"
           "  team join TEAM | joinname NAME  ask to join a team, or a named member's\n"
           "  team reply ASKER 0|1            the captain's answer to a join request\n"
           "  team kick ID | captain ID       remove a member, hand over the captaincy\n"
           "  team mode M | pick M            team mode (0 five, 1 thirty), loot pick mode\n"
           "  team text WORD | editinfo       the team text; the captain's edit information\n"
           "  team group ID G | mark T M      move a member to group G; set a mark\n"
           "  team flag MAP X Y Z             place the team flag\n"
           "  team summary|members TEAM       a team's summary or member list\n"
           "  team search PATTERN PAGE        the teams on the map\n"
           "  team roll ITEM 0|1|2            roll for a shared item: need, greed, pass\n"
           "  team assign ITEM TARGET         the captain gives a shared item (0: the picker)\n"
           "  team vote INVITE 1|0            answer the captain's replay invitation\n";
}

}  // namespace bot
