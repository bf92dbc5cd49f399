/*
 * Maps the words after "br" to call steps and prints the battle race pages as text. ParseRaceStep
 * finds the sub word in kSteps and puts the gate name ahead of the typed arguments.
 * DescribeRaceMsg picks a page layout by the message's second byte and walks the body with one
 * forward reader, so the order and widths of its reads and skips are the layout itself. Row loops
 * check that a whole row is left before starting it, so a message cut short yields fewer rows.
 */
#include "tools/bot/zor_botrace.h"

#include <cstdio>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

struct SRaceStep {
    const char* sub;
    const char* gate;
    size_t args;
};

constexpr SRaceStep kSteps[] = {
    {"signup", "BRSignup", 0},
    {"op", "BRPlayerOp", 5},
    {"wager", "BRWager", 5},
    {"award", "BRRecWAward", 2},
    {"watch", "BREnterWatch", 2},
    {"enter", "BREnterMatch", 0},
    {"draw", "BRDrawLots", 1},
    {"qrank", "BRSrhQulifyRank", 1},
    {"oprank", "BRSrhPlyOpRank", 0},
    {"bracket", "BRSrhFinalsAgainst", 0},
    {"match", "BRSrhFinalsRaceInfo", 2},
    {"shop", "BROpenScoreShop", 0},
};

constexpr size_t kNameField = 17;
constexpr size_t kSvrField = 33;

// Takes the next field bytes and moves the reader past them. The zeroed buffer of 64 exceeds both
// widths in use, 17 and 33, which keeps the text terminated; a field of 64 or more would need a
// larger one.
std::string Name(SByteReader& r, size_t field) {
    char text[64] = {};
    r.Text(text, field);
    return text;
}

}  // namespace

bool ParseRaceStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    for (const SRaceStep& s : kSteps) {
        if (args.empty() || args[0] != s.sub) continue;
        if (args.size() != 1 + s.args) {
            error = "wrong number of arguments: br " + args[0];
            return false;
        }
        // "award 2 5" becomes BRRecWAward, 2, 5; the numbers stay text and are not checked here.
        step = {SStepOp::kCall, {s.gate}};
        step.args.insert(step.args.end(), args.begin() + 1, args.end());
        return true;
    }
    error = "unknown step: br" + (args.empty() ? std::string() : " " + args[0]);
    return false;
}

const char* RaceStepHelp() {
    return "  br signup | br enter          sign up for qualifying, or enter your finals match\n"
           "  br op R A G T C               C flowers (T 0) or eggs (T 1) on group G of match A, round R\n"
           "  br wager R A G T N            wager N in premium currency (T 0) or bound money (T 1)\n"
           "  br award R A | br draw C      collect a wager award, or draw lots (C 1: check only)\n"
           "  br watch A T                  watch match A paying in game money (T 0) or premium (T 1)\n"
           "  br qrank P | br oprank | br bracket | br match R A | br shop   rankings, bracket, shop\n";
}

std::string DescribeRaceMsg(const SServerMsg& msg) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 3 || b[0] != kMsgBattleRace) return "";
    SByteReader r(b.data(), b.size());
    r.Skip(2);
    std::string out;
    // Holds one heading or row at a time; snprintf cuts what does not fit, and each piece is
    // copied to out before the buffer is reused.
    char line[160];
    switch (b[1]) {
        case 0: {
            // Declarators are evaluated left to right, so the three bytes are read in this order.
            // The same reads inside the snprintf argument list would have no fixed order.
            const uint32_t total = r.U8(), offset = r.U8(), n = r.U8();
            std::snprintf(line, sizeof line, "battle race qualifying ranking: %u ranked, from %u, %u rows",
                          total, offset, n);
            out = line;
            // A row is 2 + 17 + 33 + 6 + 12 = 70 bytes. The heading shows the count as sent, even
            // when fewer whole rows follow.
            for (uint32_t i = 0; i < n && r.Left() >= 70; ++i) {
                const uint32_t rank = r.U16();
                const std::string name = Name(r, kNameField), svr = Name(r, kSvrField);
                r.Skip(4 + 2);
                const uint32_t wins = r.U32(), losses = r.U32(), score = r.U32();
                std::snprintf(line, sizeof line, "\n  %u %s (%s) %u:%u %u", rank, name.c_str(), svr.c_str(),
                              wins, losses, score);
                out += line;
            }
            return out;
        }
        case 1: {
            const uint32_t n = r.U16();
            std::snprintf(line, sizeof line, "battle race flowers and eggs: %u rows", n);
            out = line;
            for (uint32_t i = 0; i < n && r.Left() >= 56; ++i) {
                const uint32_t rank = r.U8();
                const std::string name = Name(r, kNameField), svr = Name(r, kSvrField);
                const uint32_t kind = r.U8(), count = r.U32();
                std::snprintf(line, sizeof line, "\n  %s %u %s (%s) %u", kind == 0 ? "flowers" : "eggs", rank,
                              name.c_str(), svr.c_str(), count);
                out += line;
            }
            return out;
        }
        case 2: {
            const uint32_t n = r.U8();
            std::snprintf(line, sizeof line, "battle race finals bracket: %u matches", n);
            out = line;
            // A match is two groups of 17 + 40 bytes and a closing byte: 2 * 57 + 1 = 115. Rows
            // are numbered from 0 by their place in the message.
            for (uint32_t i = 0; i < n && r.Left() >= 115; ++i) {
                std::string groups[2];
                for (std::string& g : groups) {
                    g = Name(r, kNameField);
                    r.Skip(kSvrField + 4 + 3);
                }
                const uint32_t decided = r.U8();
                std::snprintf(line, sizeof line, "\n  %u: %s - %s, won by %u", i, groups[0].c_str(),
                              groups[1].c_str(), decided);
                out += line;
            }
            return out;
        }
        case 3: {
            const uint32_t round = r.U8(), against = r.U8();
            std::snprintf(line, sizeof line, "battle race finals match: round %u, match %u", round, against);
            out = line;
            // A group takes 5 skipped bytes, 1 for the wins and 4 * 4 for the amounts, 22 in all.
            // The group number printed is the loop's own, not one read from the message.
            for (uint32_t group = 1; group <= 2 && r.Left() >= 22; ++group) {
                r.Skip(1 + 4);
                const uint32_t wins = r.U8(), flowers = r.U32(), eggs = r.U32(), premium = r.U32(),
                               bound = r.U32();
                std::snprintf(line, sizeof line,
                              "\n  group %u: %u wins, %u flowers, %u eggs, wagers %u premium %u bound", group,
                              wins, flowers, eggs, premium, bound);
                out += line;
            }
            return out;
        }
        default:
            return "";
    }
}

}  // namespace bot
