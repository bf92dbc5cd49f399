/*
 * Turns typed quiz, verification and duel words into call steps, and two world messages into
 * readable text. On the way out, ParseQuizStep looks the words up in the table from Steps() and
 * fills a step whose first argument is the gate function's name. On the way in, DescribeQuizMsg
 * lets ReadQuizQuestion check and decode a question before it formats the fields. The two
 * directions share no changing state.
 */
#include "tools/bot/zor_botquiz.h"

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// Sixteen fixed bytes, then one entry per ranked player: a 17-byte name field and a 4-byte score,
// hence 21.
constexpr size_t kQuestionHead = 16;
constexpr size_t kRankEntry = 21;
constexpr size_t kNameField = 17;
constexpr size_t kPictureLen = 4099;

struct SQuizStep {
    const char* word;
    const char* sub;
    const char* gate;
    size_t args;             // the arguments the step takes from the text
    // They go behind the typed ones: "duel accept Bob" becomes ReplyInvite, Bob, 1, and refuse
    // puts 0 in that place.
    std::vector<int> fixed;  // numbers the gate gets after them
};

// A local static, because the vectors in the rows rule out a constexpr table. It is built on the
// first call, and the language guards that against two threads entering at once.
const std::vector<SQuizStep>& Steps() {
    static const std::vector<SQuizStep> steps = {
        {"quiz", "close", "ReqChgAnswerState", 0, {0, 0}},
        {"quiz", "answer", "ReqAnswerQuestion", 2, {}},
        {"quiz", "prop", "ReqUseProp", 2, {}},
        {"verify", "answer", "RspVerification", 4, {}},
        {"verify", "change", "RspChgBmp", 0, {}},
        {"verify", "close", "RspCloseVerify", 0, {}},
        {"duel", "invite", "ReqFight", 1, {}},
        {"duel", "name", "ReqFightByName", 1, {}},
        {"duel", "accept", "ReplyInvite", 1, {1}},
        {"duel", "refuse", "ReplyInvite", 1, {0}},
    };
    return steps;
}

}  // namespace

bool IsQuizStep(const std::string& word) {
    return word == "quiz" || word == "verify" || word == "duel";
}

bool ParseQuizStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error) {
    // Opening the panel tells the question already known, none by default.
    if (word == "quiz" && !args.empty() && args[0] == "open" && args.size() <= 2) {
        step = {SStepOp::kCall, {"ReqChgAnswerState", "1", args.size() == 2 ? args[1] : "0"}};
        return true;
    }
    for (const SQuizStep& s : Steps()) {
        if (word != s.word || args.empty() || args[0] != s.sub) continue;
        // args holds the sub word too, so "quiz answer 5 2" has three words for s.args = 2. The
        // texts are passed on with no check of their range or form.
        if (args.size() != 1 + s.args) {
            error = "wrong number of arguments: " + word + " " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {s.gate}};
        step.args.insert(step.args.end(), args.begin() + 1, args.end());
        for (int v : s.fixed) step.args.push_back(std::to_string(v));
        return true;
    }
    error = "unknown step: " + word + (args.empty() ? "" : " " + args[0]);
    return false;
}

const char* QuizStepHelp() {
    return "  quiz open [Q] | quiz close   follow the quiz (knowing question Q) or stop following it\n"
           "  quiz answer Q POS            answer question Q with the choice at position POS (0..3)\n"
           "  quiz prop PROP Q             use prop 0 (double score) or 1 (remove a wrong choice)\n"
           "  verify answer C0 C1 C2 C3    the four character codes read off the picture\n"
           "  verify change | verify close another picture, or give up the challenge\n"
           "  duel invite ID | duel name NAME   invite a player of this map to a duel\n"
           "  duel accept|refuse NAME      answer the duel invitation of that player\n";
}

bool ReadQuizQuestion(const SServerMsg& msg, SQuizQuestion& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < kQuestionHead || b[0] != kMsgQuizQuestion || b[1] != 0)
        return false;
    SByteReader r(b.data(), b.size());
    const size_t n = r.At<uint8_t>(7);
    // The count in byte 7 must account for the whole body: two ranked players need 16 + 21 * 2 =
    // 58 bytes. This keeps the entry reads below inside the body, and since out is written
    // afterwards, a refused message leaves it unchanged.
    if (b.size() != kQuestionHead + kRankEntry * n) return false;
    out.id = r.At<uint32_t>(2);
    out.number = r.At<uint8_t>(6);
    out.elapsed = r.At<uint32_t>(8);
    for (size_t p = 0; p < 4; ++p) out.order[p] = r.At<uint8_t>(12 + p);
    out.ranks.clear();
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kQuestionHead + kRankEntry * i;
        out.ranks.emplace_back(std::string(r.TextAt(at, kNameField - 1)), r.At<uint32_t>(at + kNameField));
    }
    return true;
}

std::string DescribeQuizMsg(const SServerMsg& msg) {
    if (msg.code == kMsgVerifyPicture) {
        if (msg.body.size() != kPictureLen || msg.body[1] != 0) return "verification message";
        return "verification picture, " + std::to_string(msg.body[2]) + " tries left";
    }
    if (msg.code != kMsgQuizQuestion) return "";
    SQuizQuestion q;
    if (!ReadQuizQuestion(msg, q)) return "quiz message";
    std::string text = "quiz question " + std::to_string(q.number) + " (id " +
                       (q.id == 0xFFFFFFFF ? std::string("none") : std::to_string(q.id)) + ") for " +
                       std::to_string(q.elapsed) + " s, choices";
    // Each position shows the letter of its table choice: order 2, 0, 3, 1 gives "c a d b". The
    // mask keeps larger bytes within a to d.
    for (uint8_t c : q.order) text += std::string(" ") + char('a' + (c & 3));
    text += "; ranking:";
    if (q.ranks.empty()) text += " empty";
    for (const auto& [name, score] : q.ranks) text += " " + name + "=" + std::to_string(score);
    return text;
}

}  // namespace bot
