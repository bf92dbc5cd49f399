/*
 * Builds call steps from the "rank" and "star" words and decodes the messages of the two matching
 * families. ParseRankStep chooses the gate function and fills in defaults for some arguments left
 * out. Incoming messages enter at DescribeRankMsg, which picks DescribeRank or DescribeStar by the
 * family byte; these try the Read functions in turn, and each of those accepts a message by its
 * sub byte and length. The Read functions also work alone, as they check kind and family
 * themselves. Fields are read at fixed offsets, so the order of reads within a decoder does not
 * matter.
 */
#include "tools/bot/zor_botrank.h"

#include <cstdio>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr size_t kRecLen = 56;
constexpr size_t kPageHead = 16;
// The own-rank message: 13 bytes of head and one record laid out as in a page, 69 in all.
constexpr size_t kSelfLen = 13 + kRecLen;
constexpr size_t kScoreSyncLen = 7;
constexpr size_t kFortuneLen = 15;
constexpr size_t kStampLen = 26;
constexpr size_t kMatchLen = 86;
constexpr size_t kMatchRec = 28;
constexpr size_t kNameField = 17;
constexpr size_t kInstHead = 10;
constexpr size_t kInstMember = 24;
constexpr int kSigns = 12;

const char* const kSignNames[kSigns] = {"Capricorn", "Aquarius", "Pisces", "Aries", "Taurus",  "Gemini",
                                        "Cancer",    "Leo",      "Virgo",  "Libra", "Scorpio", "Sagittarius"};

// The parameter is unsigned, so one comparison covers the range: 0 gives Capricorn, and 12 or
// more, such as 255, gives "none".
std::string SignName(uint32_t sign) {
    return sign < uint32_t(kSigns) ? kSignNames[sign] : "none";
}

// Reads a name field at an absolute offset, moving the reader there first. The buffer has one byte
// more than the field, so a name that fills all 17 still ends in a zero.
std::string Text(SByteReader& r, size_t at) {
    char text[kNameField + 1] = {};
    r.Seek(at).Text(text, kNameField);
    return text;
}

// Decodes the 56 bytes from at: place at 0, two texts of 17 at 2 and 19, profession at 36, score
// at 40. Bytes 38, 39 and 48 to 55 are not read. The caller must have checked the length.
SRankRecord Record(SByteReader& r, size_t at) {
    SRankRecord rec;
    rec.place = r.At<uint16_t>(at);
    rec.name = Text(r, at + 2);
    rec.text = Text(r, at + 19);
    rec.profession = r.At<int16_t>(at + 36);
    rec.score = r.At<int64_t>(at + 40);
    return rec;
}

void Call(std::vector<std::string> values, SStep& step) {
    step = {SStepOp::kCall, std::move(values)};
}

std::string DescribeRank(const SServerMsg& msg) {
    const Bytes& b = msg.body;
    SByteReader r(b.data(), b.size());
    char line[160];
    SRankPage page;
    // The readers accept different sub bytes (0 and 4, then 2, then 1 and 3), so at most one
    // succeeds and their order is free.
    if (ReadRankPage(msg, page)) {
        if (page.kind == 4) {
            // ReadRankPage adds exactly one record for kind 4, so index 0 exists.
            const SRankRecord& own = page.records[0];
            std::snprintf(line, sizeof line, "own rank in list %u, score type %u: %s", page.list,
                          page.scoreType, own.place == 0 ? "not ranked" : "");
            std::string text = line;
            if (own.place != 0)
                text +=
                    "place " + std::to_string(own.place) + ", " + own.name + " " + std::to_string(own.score);
            return text;
        }
        std::snprintf(line, sizeof line,
                      "rank page of list %u, score type %u (version %u, tag %u), %zu places:", page.list,
                      page.scoreType, page.version, page.tag, page.records.size());
        std::string text = line;
        for (const SRankRecord& rec : page.records)
            text += " " + std::to_string(rec.place) + ". " + rec.name + " " + std::to_string(rec.score);
        return text;
    }
    uint32_t slot = 0, value = 0;
    if (ReadScoreSync(msg, slot, value))
        return "score slot " + std::to_string(slot) + " = " + std::to_string(value);
    SInstGroup group;
    if (ReadInstGroup(msg, group)) {
        std::snprintf(line, sizeof line, "%s of instance key %u:",
                      group.kind == 1 ? "best-time group" : "first kill", group.key);
        std::string text = line;
        for (const std::string& name : group.names) text += " " + name;
        return text;
    }
    const uint8_t kind = b.size() >= 2 ? b[1] : 0xFF;
    if (kind == 8 && b.size() >= 9) return "activity ranking: " + std::to_string(b[8]) + " records";
    return "";
}

std::string DescribeStar(const SServerMsg& msg) {
    const Bytes& b = msg.body;
    SByteReader r(b.data(), b.size());
    char line[200];
    SFortune fortune;
    if (ReadFortune(msg, fortune)) {
        std::snprintf(line, sizeof line,
                      "fortune %u and %u, status %d, drawn at %u; speed matches %s, %s, %s", fortune.lucky[0],
                      fortune.lucky[1], fortune.status, fortune.time, SignName(fortune.match[0]).c_str(),
                      SignName(fortune.match[1]).c_str(), SignName(fortune.match[2]).c_str());
        return line;
    }
    SStampState stamp;
    if (ReadStampState(msg, stamp)) {
        std::snprintf(line, sizeof line, "stamps: level %u, used today %u, reserve %u, stamped", stamp.level,
                      stamp.used, stamp.reserve);
        std::string text = line;
        for (int s = 0; s < kSigns; ++s) text += " " + std::to_string(stamp.stamped[s]);
        if (stamp.end != 0)
            text += "; " + SignName(stamp.sign) + " star " + std::to_string(stamp.star) + " until " +
                    std::to_string(stamp.end);
        return text;
    }
    const uint8_t kind = b.size() >= 2 ? b[1] : 0xFF;
    if (kind == 1 && b.size() == kMatchLen) {
        std::string text = "speed match:";
        // Records start at 2, 30 and 58; a slot with an empty name is passed over.
        for (size_t i = 0; i < 3; ++i) {
            const size_t at = 2 + kMatchRec * i;
            const std::string name = Text(r, at + 8);
            if (name.empty()) continue;
            text += " " + name + " (profession " + std::to_string(r.At<uint32_t>(at)) + ", level " +
                    std::to_string(r.At<uint32_t>(at + 4)) + ")";
        }
        return text;
    }
    // Entries of one byte and a 4-byte value: a body of 12 bytes holds two, at 2 and 7, and one of
    // 2 bytes gives the heading alone.
    if (kind == 3 && b.size() >= 2 && (b.size() - 2) % 5 == 0) {
        std::string text = "constellation values:";
        for (size_t at = 2; at + 5 <= b.size(); at += 5)
            text += " " + std::to_string(b[at]) + "=" + std::to_string(r.At<uint32_t>(at + 1));
        return text;
    }
    return "";
}

}  // namespace

bool ParseRankStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error) {
    const std::string sub = args.empty() ? "" : args[0];
    // n counts the sub word too, and a branch calls this before it indexes args directly. It sets
    // a minimum: words beyond those used are ignored.
    const auto need = [&](size_t n) {
        if (args.size() >= n) return true;
        error = "too few arguments: " + word + (sub.empty() ? "" : " " + sub);
        return false;
    };
    const auto arg = [&](size_t i, const char* fallback) { return i < args.size() ? args[i] : fallback; };
    if (word == "rank") {
        if (sub == "insttime" || sub == "firstkill") {
            if (!need(2)) return false;
            Call({sub == "insttime" ? "ReqInstTime" : "ReqFirstKill", args[1], "0"}, step);
        } else if (sub == "act") {
            if (!need(2)) return false;
            Call({"RspSrhAR", args[1], "0"}, step);
        } else if (sub == "quiet") {
            if (!need(2)) return false;
            Call({"ChgCOLMsg", args[1]}, step);
        } else {
            if (!need(2)) return false;
            // The word after "rank" is the list itself here. "rank 3 7" sends 3, 7, 0, 0, 0, while
            // "rank 3 7 12" sends 3, 7, 12, 1, 0: the fourth value tells whether a version was
            // typed.
            Call({"RspReqRkLs", args[0], args[1], arg(2, "0"), args.size() > 2 ? "1" : "0", "0"}, step);
        }
        return true;
    }
    if (word != "star") {
        error = "unknown step: " + word;
        return false;
    }
    if (sub == "birthday") {
        if (!need(4)) return false;
        Call({"ReqSetBirthday", args[1], args[2], args[3]}, step);
    } else if (sub == "fortune") {
        Call({"ReqRefreshFortune"}, step);
    } else if (sub == "match") {
        Call({"ReqSpeedMatch"}, step);
    } else if (sub == "stamp") {
        if (!need(3)) return false;
        Call({"ReqStampStarEx", args[1], args[2]}, step);
    } else if (sub == "finish") {
        Call({"ReqSpeedFinish", arg(1, "-1")}, step);
    } else {
        error = sub.empty() ? "too few arguments: star" : "unknown step: star " + sub;
        return false;
    }
    return true;
}

const char* RankStepHelp() {
    return "  rank LIST TYPE [VERSION]  a page of rank list LIST's score type TYPE (VERSION: the one held)\n"
           "  rank insttime|firstkill KEY  the clear times or first kills of an instance key\n"
           "  rank act MAP              the activity ranking of a map\n"
           "  rank quiet 0|1            1: no first-place announcements\n"
           "  star birthday Y M D       set the birthday (once)\n"
           "  star fortune              draw the day's fortune\n"
           "  star match                ask a speed match\n"
           "  star stamp SIGN K         stamp star K of a sign (0..11)\n"
           "  star finish [HOURS]       cut the running stamp short (-1 all) for premium currency\n";
}

bool ReadRankPage(const SServerMsg& msg, SRankPage& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 2 || b[0] != kMsgRank) return false;
    SByteReader r(b.data(), b.size());
    // The reset comes before the length checks, so a false return for this family leaves out
    // cleared with kind set. The other readers here leave their outputs untouched on failure.
    out = SRankPage{};
    out.kind = b[1];
    if (out.kind == 4) {
        if (b.size() != kSelfLen) return false;
        out.dataType = b[2];
        out.list = r.At<uint16_t>(3);
        out.scoreType = r.At<uint32_t>(5);
        out.value = r.At<uint32_t>(9);
        out.records.push_back(Record(r, 13));
        return true;
    }
    // The size test guards the read of b[7], the record count, which must then match the length
    // exactly: 3 records need 16 + 56 * 3 = 184 bytes.
    if (out.kind != 0 || b.size() < kPageHead || b.size() != kPageHead + kRecLen * b[7]) return false;
    out.version = r.At<uint16_t>(2);
    out.dataType = b[4];
    out.list = r.At<uint16_t>(5);
    out.scoreType = r.At<uint32_t>(8);
    out.tag = r.At<uint32_t>(12);
    for (size_t i = 0; i < b[7]; ++i) out.records.push_back(Record(r, kPageHead + kRecLen * i));
    return true;
}

bool ReadInstGroup(const SServerMsg& msg, SInstGroup& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < kInstHead || b[0] != kMsgRank || (b[1] != 1 && b[1] != 3))
        return false;
    SByteReader r(b.data(), b.size());
    const int32_t count = r.At<int32_t>(6);
    // A negative count is refused before the cast, which would turn it into a huge size. Three
    // members need 10 + 24 * 3 = 82 bytes; the name fills the first 17 of each 24.
    if (count < 0 || b.size() != kInstHead + kInstMember * size_t(count)) return false;
    out = SInstGroup{};
    out.kind = b[1];
    out.key = r.At<uint32_t>(2);
    for (int32_t i = 0; i < count; ++i) out.names.push_back(Text(r, kInstHead + kInstMember * size_t(i)));
    return true;
}

bool ReadScoreSync(const SServerMsg& msg, uint32_t& slot, uint32_t& value) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() != kScoreSyncLen || b[0] != kMsgRank || b[1] != 2)
        return false;
    SByteReader r(b.data(), b.size());
    slot = b[2];
    value = r.At<uint32_t>(3);
    return true;
}

bool ReadFortune(const SServerMsg& msg, SFortune& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() != kFortuneLen || b[0] != kMsgStar || b[1] != 0)
        return false;
    SByteReader r(b.data(), b.size());
    out.lucky[0] = b[2];
    out.lucky[1] = b[3];
    out.status = r.At<int32_t>(4);
    out.time = r.At<uint32_t>(8);
    // The sign bytes are stored as sent, with no range check; SignName deals with values of 12 and
    // up when they are printed.
    for (int i = 0; i < 3; ++i) out.match[i] = b[12 + i];
    return true;
}

bool ReadStampState(const SServerMsg& msg, SStampState& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() != kStampLen || b[0] != kMsgStar || b[1] != 2) return false;
    SByteReader r(b.data(), b.size());
    out.level = r.At<uint16_t>(2);
    out.used = r.At<uint16_t>(4);
    out.reserve = r.At<uint16_t>(6);
    // Twelve bytes, one per sign, fill 8 to 19. The offsets 20, 24 and 25 below and kStampLen
    // depend on that count, so they must change together with kSigns.
    for (int s = 0; s < kSigns; ++s) out.stamped[s] = b[8 + s];
    out.end = r.At<uint32_t>(20);
    out.sign = b[24];
    out.star = b[25];
    return true;
}

std::string DescribeRankMsg(const SServerMsg& msg) {
    // The branches of DescribeRank and DescribeStar that decode without a Read function rely on
    // this kind check and on the family tests below; they repeat neither.
    if (msg.kind != SMsgKind::kWorld || msg.body.empty()) return "";
    if (msg.body[0] == kMsgRank) return DescribeRank(msg);
    if (msg.body[0] == kMsgStar) return DescribeStar(msg);
    return "";
}

}  // namespace bot
