/*
 * Turns typed league steps into gate calls, and league packets into short readable text.
 * ParseLeagueStep looks the sub-word up in kLeagueSteps, whose letter string gives both the number
 * of arguments and which of them are quoted. DescribeLeagueMsg reads a few packets field by field,
 * gives the record count for those named in kLists, and falls back to the sub number and size for
 * the rest. Both directions are driven by tables, so a plain new step or list is mostly a new row.
 */
#include "tools/bot/zor_botleague.h"

#include <cstdarg>
#include <cstdio>

#include "league/zor_leagueproto.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// A step: its sub-word, the gate it calls and its arguments, 'n' a number and 's' a text.
struct SLeagueStep {
    const char* sub;
    const char* gate;
    // One letter for each argument, in the order typed, which is also the order sent; its length
    // is the exact count required, and an empty string means the step takes none.
    const char* args;
};

// Each sub-word stands here once. ParseLeagueStep relies on that, as it gives up on a wrong count
// without trying later rows.
constexpr SLeagueStep kLeagueSteps[] = {
    {"create", "LgCrt", "ss"},          {"apply", "LgApply", "ss"},         {"respond", "LgRespond", "s"},
    {"quit", "LgQuit", "s"},            {"invite", "LgInvite", "ss"},       {"kick", "LgKick", "sn"},
    {"promote", "LgPromot", "sn"},      {"demote", "LgDemot", "sn"},        {"resign", "LgResign", "n"},
    {"bulletin", "LgModBulletin", "s"}, {"declare", "LgModDeclaration", "s"}, {"store", "LgStoreGold", "n"},
    {"build", "LgBuild", "n"},          {"pray", "LgExchange", ""},         {"collect", "LgReceiveExchgItem", ""},
    {"members", "LgSrhMem", "nnnn"},    {"core", "LgSrhCoreMem", "s"},      {"list", "LgSrhLgLs", "nssnnnnn"},
    {"land", "LgApplyLand", "nn"},      {"home", "LgToSelfHouse", ""},      {"war", "LgToWarMap", ""},
    {"applications", "LgSrhAppIn", "nnn"}, {"answer", "LgReplyApplyIn", "nns"}, {"invited", "LgReplyInvite", "nss"},
    {"signup", "LgSignupWar", "nn"},    {"pairings", "LgSrhWarAgainst", "nn"},
};

std::string Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Cuts the text at 511 characters and adds no newline, so callers that build several lines put the
// newline in front of each further one.
std::string Line(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The names of the client subs that carry a record list after a header of head bytes.
struct SListName {
    uint8_t sub;
    const char* what;
};
// A row here also needs its place in kPlayerReplies, which DescribeLeagueMsg works out from the
// sub number; subs 26 to 37 run without a gap for that reason.
constexpr SListName kLists[] = {
    {22, "offline join applications"}, {23, "offline land applications"}, {26, "members"},
    {27, "core members"},              {28, "former members"},            {29, "member statistics"},
    {30, "history"},                   {31, "join applications"},         {32, "land applications"},
    {33, "leader applications"},       {34, "land applicants"},           {35, "war signups"},
    {36, "war ranking"},               {37, "war pairings"},
};

}  // namespace

bool IsLeagueStep(const std::string& word) {
    return word == "league";
}

// Only the count is checked, not whether an 'n' argument is a number. On false, error is set and
// step is left as it was.
bool ParseLeagueStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    for (const SLeagueStep& s : kLeagueSteps) {
        if (args.empty() || args[0] != s.sub) continue;
        const std::string kinds = s.args;
        if (args.size() != 1 + kinds.size()) {
            error = "wrong number of arguments: league " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {s.gate}};
        // Quotes are added only where the text does not already begin with one. For "league kick
        // bob 0" the letters "sn" give LgKick with "bob" in quotes and then 0 bare.
        for (size_t i = 0; i < kinds.size(); ++i)
            step.args.push_back(kinds[i] == 's' && args[1 + i].front() != '"' ? "\"" + args[1 + i] + "\"" : args[1 + i]);
        return true;
    }
    // Reached with no sub-word at all as well, which is why args is tested again before its first
    // entry is used.
    error = "unknown step: league" + (args.empty() ? std::string() : " " + args[0]);
    return false;
}

// The layout matters to StepHelpOf: a line that names a step starts after exactly two spaces, and
// a deeper one belongs to the step above it. A continuation line moved to the step column would be
// taken for a step of its own.
const char* LeagueStepHelp() {
    return "  league create NAME TEXT    found a league (the league window must be open)\n"
           "  league apply NAME REASON   ask to join league NAME\n"
           "  league respond NAME        support league NAME while it is being founded\n"
           "  league quit REASON         leave the own league\n"
           "  league invite WHO NAME     invite WHO into the own league NAME\n"
           "  league kick|promote|demote WHO V   kick WHO, or move WHO one position up or down (V the member\n"
           "                             list to show again: 0 members, 1 core members, 2 statistics)\n"
           "  league resign V            step down from the own position to member\n"
           "  league applications START FIELD SORT   a page of the join applications to the own league\n"
           "  league answer OP YES NAME  accept (YES 1) or refuse (0) NAME's join application OP\n"
           "  league invited YES WHO NAME        accept (YES 1) or refuse (0) WHO's invitation into NAME\n"
           "  league bulletin|declare TEXT       change the league's bulletin or declaration\n"
           "  league store GOLD          store GOLD in the league for contribution\n"
           "  league build B             upgrade building B (0 league .. 5 college)\n"
           "  league pray|collect        draw a prayer item, collect the drawn one\n"
           "  league members START CORE FIELD SORT   a page of the own league's members\n"
           "  league core NAME           the core members of league NAME\n"
           "  league list START A B SORT P5 P6 P7 P8 search the league list\n"
           "  league land AREA LAND      apply for land; league home: travel to the own house\n"
           "  league signup GOLD AGAIN   sign the own league up for the war with GOLD of its funds (AGAIN 1 adds\n"
           "                             to a signup)\n"
           "  league pairings LEVEL TAG  the war's matches of LEVEL (-1 the own league's)\n"
           "  league war                 enter the league war map\n";
}

// Returns text for every league packet of two bytes or more, known or not; "" therefore means the
// message belongs to another family or is too short to have a sub.
std::string DescribeLeagueMsg(const SServerMsg& msg) {
    if (msg.kind != SMsgKind::kWorld || msg.body.size() < 2 || msg.body[0] != leagueproto::kClientFamily) return "";
    SByteReader in(msg.body.data(), msg.body.size());
    const uint8_t sub = msg.body[1];
    switch (sub) {
        // The names fill fixed fields of 17 bytes, so the leader starts at 2 + 17 = 19 and the
        // level at 19 + 17 = 36.
        case leagueproto::kS2CInfoAll:
            return Line("league %s, leader %s, level %u", std::string(in.TextAt(2, 17)).c_str(),
                        std::string(in.TextAt(19, 17)).c_str(), in.At<uint8_t>(36));
        case leagueproto::kS2CPlayerInfo:
            return Line("league position %u", in.At<uint8_t>(2));
        case leagueproto::kS2CPlayerLeave:
            return "left the league";
        case leagueproto::kS2CBaseEvent:
            return Line("league event %d (%d)", in.At<int32_t>(2), in.At<int32_t>(6));
        case leagueproto::kS2CSrhLgLs: {
            const uint8_t rows = in.At<uint8_t>(5);
            std::string out = Line("league list: result %d, start %u, sort %u, %u leagues", in.At<int8_t>(2),
                                   in.At<uint8_t>(3), in.At<uint8_t>(4), rows);
            // Rows start after the 6-byte head. The second test compares the end of row r with the
            // body, so a row cut short is left out although the headline still shows the announced
            // number.
            for (size_t r = 0; r < rows && 6 + (r + 1) * leagueproto::kSrhLgRecord <= msg.body.size(); ++r) {
                const size_t at = 6 + r * leagueproto::kSrhLgRecord;
                out += Line("\n  %s (leader %s) level %d, %d members", std::string(in.TextAt(at, 17)).c_str(),
                            std::string(in.TextAt(at + 17, 17)).c_str(), in.At<int16_t>(at + 34),
                            in.At<int16_t>(at + 36));
            }
            return out;
        }
        default:
            break;
    }
    for (const SListName& list : kLists) {
        if (list.sub != sub) continue;
        // Entry 1 belongs to sub 22, entry 2 to sub 23, and from sub 26 on the entries follow in
        // order: sub 26 uses entry 3 and sub 31 uses 31 - 26 + 3 = 8. A list numbered outside that
        // run needs its own case here.
        const leagueproto::SPlayerReplyLayout& layout = leagueproto::kPlayerReplies[sub == 22   ? 1
                                                                                    : sub == 23 ? 2
                                                                                                : sub - 26 + 3];
        // The count is the last byte of the head, which itself starts after the family and sub
        // bytes; a head of 3 bytes would put it at byte 4.
        return Line("league %s: %u records", list.what, in.At<uint8_t>(2 + layout.head - 1));
    }
    // Keeps an undescribed packet visible by its sub and size.
    return Line("league message %u (%zu bytes)", sub, msg.body.size());
}

}  // namespace bot
