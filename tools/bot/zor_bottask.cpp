/*
 * Turns typed task steps into an SStep, builds the request for an NPC's marks, and decodes task
 * messages. Decoding has two stages: ReadTaskMsg checks the body and fills an STaskMsg, and
 * DescribeTaskMsg prints that struct without touching the bytes. The meaning of the shared fields,
 * such as value and index, depends on kind, so a change to a kind's layout has to be made in both
 * functions.
 */
#include "tools/bot/zor_bottask.h"

#include <cstdio>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr uint8_t kFamilyTask = 19;
// The head is 8 bytes, made of message id, kind, progress and stamp, plus the 4096 bytes of
// counters, which gives 4104. A note has 4 bytes of task and 1 of flags, so params and timers must
// fill the 40 between.
constexpr size_t kFullHead = 4104, kFullNote = 45, kDoneCounters = 4096;

// Gate arguments are positional, and the fixed values stand between the step's own words and any
// further ones.
struct STaskStep {
    const char* word;
    const char* gate;
    size_t args;                     // words the step takes from the text
    std::vector<std::string> fixed;  // values the gate gets after them
};

const std::vector<STaskStep>& Steps() {
    // Built on the first call and shared afterwards; the language makes this initialization happen
    // once even with several threads.
    static const std::vector<STaskStep> steps = {
        {"talk", "DialogTo", 1, {}},        {"answer", "DlgInput", 1, {}},
        {"accept", "RspTaskRcv", 1, {"1"}}, {"refuse", "RspTaskRcv", 1, {"0"}},
        {"reward", "RspTaskRwd", 1, {}},
    };
    return steps;
}

}  // namespace

bool IsTaskStep(const std::string& word) {
    if (word == "npcstate") return true;
    for (const STaskStep& s : Steps()) {
        if (word == s.word) return true;
    }
    return false;
}

bool ParseTaskStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error) {
    if (word == "npcstate") {
        // Only the first argument is used; further ones are ignored.
        if (args.empty()) {
            error = "too few arguments: npcstate";
            return false;
        }
        step = {SStepOp::kNpcState, {args[0]}};
        return true;
    }
    for (const STaskStep& s : Steps()) {
        if (word != s.word) continue;
        if (args.size() < s.args) {
            error = "too few arguments: " + word;
            return false;
        }
        // The three inserts after this keep the gate's order. "accept 12" becomes RspTaskRcv, 12,
        // 1 and "refuse 12" becomes RspTaskRcv, 12, 0.
        step = {SStepOp::kCall, {s.gate}};
        step.args.insert(step.args.end(), args.begin(), args.begin() + long(s.args));
        step.args.insert(step.args.end(), s.fixed.begin(), s.fixed.end());
        step.args.insert(step.args.end(), args.begin() + long(s.args), args.end());
        // Supplies the choice when none was typed: "reward 12" sends 12, 0, while "reward 12 -1"
        // already has both values.
        if (word == "reward" && args.size() < 2) step.args.push_back("0");
        return true;
    }
    error = "unknown step: " + word;
    return false;
}

const char* TaskStepHelp() {
    return "  talk ACTOR                talk to the dialog NPC of that actor id\n"
           "  answer TEXT               answer the open dialogue (an option's number)\n"
           "  accept|refuse TASK        answer the task's receive window\n"
           "  reward TASK [CHOICE]      take the task's reward (CHOICE -1 goes back)\n"
           "  npcstate ACTOR            ask the task marks of an NPC (family 19)\n";
}

// Family, a zero byte and the four-byte actor id fill the 6 bytes exactly.
Bytes NpcStatePacket(uint32_t actorId) {
    Bytes p(6, 0);
    SByteWriter(p.data(), p.size()).U8(kFamilyTask).U8(0).U32(actorId);
    return p;
}

// Kinds with a fixed layout are read first and then judged by the exact body size, so after false
// out may hold partial values and must not be used. When the first test fails, out is not touched.
bool ReadTaskMsg(const SServerMsg& msg, STaskMsg& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 2 || b[0] != kMsgTask) return false;
    SByteReader in(b.data(), b.size());
    in.Skip(1);
    out = STaskMsg{};
    out.kind = in.U8();
    switch (out.kind) {
        case 0: {
            // This test has to come before the counters are copied, because that copy uses the
            // body's iterators directly. Zero notes are allowed.
            if (b.size() < kFullHead || (b.size() - kFullHead) % kFullNote != 0) return false;
            out.progress = in.U16();
            out.stamp = in.U32();
            out.doneCnts.assign(b.begin() + 8, b.begin() + 8 + long(kDoneCounters));
            // The counters were copied past the reader, which still stands at byte 8, so it has to
            // be moved to the first note.
            in.Seek(kFullHead);
            while (in.Left() >= kFullNote) {
                STaskNote n;
                n.task = in.U32();
                for (int32_t& p : n.params) p = in.I32();
                for (uint32_t& t : n.timers) t = in.U32();
                n.flags = in.U8();
                out.notes.push_back(n);
            }
            return true;
        }
        case 1:
            out.task = in.U32();
            out.index = in.U32();
            out.value = in.U32();
            // The size counts the message id and the kind too: 2 + 3 * 4 = 14. The other fixed
            // kinds add up in the same way, for instance 2 + 4 + 1 + 4 = 11 for kind 8.
            return b.size() == 14;
        case 2:
            out.actor = in.U32();
            out.value = in.U8();
            return b.size() == 7;
        case 3: {
            out.index = in.U32();
            out.actor = in.U32();
            // The texts run to the end of the body without a count, and at least one is required.
            while (!in.AtEnd()) {
                const std::string_view text = in.CText();
                if (!in.Ok()) return false;
                out.texts.emplace_back(text);
            }
            return !out.texts.empty();
        }
        case 4:
            return b.size() == 2;
        case 7:
            out.task = in.U32();
            return b.size() == 6;
        case 8:
            out.task = in.U32();
            out.index = in.U8();
            out.value = in.I32();
            return b.size() == 11;
        case 9:
            out.task = in.U32();
            out.value = in.U8();
            out.doneCnt = in.U8();
            return b.size() == 8;
        case 11:
            out.task = in.U32();
            out.doneCnt = in.U8();
            return b.size() == 7;
        case 12:
            out.task = in.U16();
            out.value = in.U8();
            return b.size() == 5;
        case 13:
            out.task = in.U16();
            out.value = in.U32();
            return b.size() == 8;
        case 14:
            out.task = in.U32();
            out.value = in.U8();
            return b.size() == 7;
        default:
            // Other kinds are accepted with only kind set, so the description can still print
            // their number.
            return true;
    }
}

std::string DescribeTaskMsg(const SServerMsg& msg) {
    STaskMsg m;
    if (!ReadTaskMsg(msg, m)) return "task message (malformed)";
    // snprintf never writes past this buffer, so a longer line, such as a dialogue with many
    // options, is cut at 159 characters.
    char line[160];
    switch (m.kind) {
        case 0:
            std::snprintf(line, sizeof line, "task state: progress %u, %zu tasks in progress", m.progress,
                          m.notes.size());
            break;
        case 1:
            std::snprintf(line, sizeof line, "task %u timer %u at %lld", m.task, m.index, (long long)m.value);
            break;
        case 2:
            std::snprintf(line, sizeof line, "NPC %u task marks %lld", m.actor, (long long)m.value);
            break;
        case 3: {
            std::string options;
            // Starts at 1, as the first text is not an option, and the index doubles as the
            // printed number: texts of Hello, Buy, Leave give "[1] Buy [2] Leave".
            for (size_t i = 1; i < m.texts.size(); ++i)
                options += " [" + std::to_string(i) + "] " + m.texts[i];
            std::snprintf(line, sizeof line, "dialogue %u of NPC %u:%s", m.index, m.actor, options.c_str());
            break;
        }
        case 4:
            std::snprintf(line, sizeof line, "dialogue closed");
            break;
        case 7:
            std::snprintf(line, sizeof line, "task %u received", m.task);
            break;
        case 8:
            std::snprintf(line, sizeof line, "task %u param %u = %lld", m.task, m.index, (long long)m.value);
            break;
        case 9:
            std::snprintf(line, sizeof line, "task %u %s, done %u times", m.task,
                          m.value != 0 ? "completed" : "dropped", m.doneCnt);
            break;
        case 11:
            std::snprintf(line, sizeof line, "task %u done %u times", m.task, m.doneCnt);
            break;
        case 12:
            std::snprintf(line, sizeof line, "activity %u %s", m.task, m.value != 0 ? "enabled" : "disabled");
            break;
        case 13:
            std::snprintf(line, sizeof line, "task value %u = %lld", m.task, (long long)m.value);
            break;
        case 14:
            std::snprintf(line, sizeof line, "task %u flags %lld", m.task, (long long)m.value);
            break;
        default:
            std::snprintf(line, sizeof line, "task message kind %u", m.kind);
            break;
    }
    return line;
}

}  // namespace bot
