/*
 * Turns typed chat, mail and friend words into one step each. ParseSocialStep branches on the
 * word: chat and most mail steps build a packet and wrap it with SendStep, while "mail open" and
 * the friend steps become gate calls. Friend steps come from a table that ParseFriendStep expands
 * into call arguments.
 */
#include "tools/bot/zor_botsocial.h"

#include <cstdlib>
#include <sstream>

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr uint8_t kFamilyChat = 18;
constexpr uint8_t kFamilyMail = 20;
constexpr size_t kName = 17;
constexpr size_t kTitle = 256;
constexpr uint8_t kPlaceAny = 15;

std::string Join(const std::vector<std::string>& args, size_t from) {
    std::string text;
    for (size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return text;
}

// The packet is copied by its iterators because it can contain zero bytes, where a C string would
// end.
SStep SendStep(const Bytes& packet) {
    return {SStepOp::kSend, {std::string(packet.begin(), packet.end())}};
}

// Reading stops at the first character that is not a digit, so "12x" gives 12 and a word without a
// leading number gives 0.
uint32_t Number(const std::string& text) {
    return uint32_t(std::strtoul(text.c_str(), nullptr, 10));
}

}  // namespace

Bytes RoomChatPacket(uint32_t room, const std::string& text) {
    // Family, operation and room take 1 + 1 + 4 = 6 bytes and one more ends the text, so "hi"
    // makes a 9-byte packet.
    Bytes p(6 + text.size() + 1);
    SByteWriter(p.data(), p.size()).U8(kFamilyChat).U8(0).U32(room).CText(text);
    return p;
}

Bytes PrivateChatPacket(const std::string& target, const std::string& text) {
    // The name has a fixed 17-byte field, so the text starts at byte 19 however short the name is.
    Bytes p(2 + kName + text.size() + 1);
    SByteWriter(p.data(), p.size()).U8(kFamilyChat).U8(1).Text(target, kName).CText(text);
    return p;
}

Bytes MailListPacket(uint8_t page) {
    Bytes p(4 + kTitle);
    SByteWriter(p.data(), p.size()).U8(kFamilyMail).U8(0).U8(page).U8(0).Zero(kTitle);
    return p;
}

Bytes MailIdPacket(uint8_t sub, uint32_t mailId) {
    Bytes p(6);
    SByteWriter(p.data(), p.size()).U8(kFamilyMail).U8(sub).U32(mailId);
    return p;
}

Bytes MailTakePacket(int32_t index) {
    Bytes p(9);
    SByteWriter(p.data(), p.size()).U8(kFamilyMail).U8(3).I32(index).U8(kPlaceAny).U8(0xFF).U8(0xFF);
    return p;
}

Bytes MailSendPacket(const std::string& receiver, const std::string& title, uint32_t money, uint32_t price,
                     const std::vector<uint32_t>& items, const std::string& text) {
    // The fixed part is 2 + 17 + 256 for family, operation, name and title, 8 for money and price,
    // 1 for the count, 24 for six ids and 2 for the text length: 310. It must follow any change to
    // the writes below.
    Bytes p(310 + text.size() + 1);
    SByteWriter out(p.data(), p.size());
    out.U8(kFamilyMail).U8(6).Text(receiver, kName).Text(title, kTitle).U32(money).U32(price);
    out.U8(uint8_t(items.size()));
    // Unused id slots are written as 0, which keeps the text length at byte 308.
    for (size_t i = 0; i < 6; ++i) out.U32(i < items.size() ? items[i] : 0);
    // The stored length includes the byte that ends the text: "hi" is sent as 3.
    out.I16(int16_t(text.size() + 1)).CText(text);
    return p;
}

namespace {

// A friend step as a call of the gate's friend function: the words needed after the step's
// own, and each value of the call in order, an argument index or a fixed value after '=' (an
// index may carry a default after '=').
struct SFriendStep {
    const char* sub;
    const char* gate;
    // Counts the step's own word too, so 2 asks for one word after it.
    size_t need;
    std::vector<std::string> values;
};

// Index 0 is the step's own word, so "1" is the first word after it. "friend accept NAME 3"
// becomes FrdReply 1 NAME 3; without the 3, "2=1" supplies group 1.
const std::vector<SFriendStep>& FriendSteps() {
    static const std::vector<SFriendStep> steps = {
        {"add", "FrdAdd", 2, {"1", "2=1"}},
        {"accept", "FrdReply", 2, {"=1", "1", "2=1"}},
        {"refuse", "FrdReply", 2, {"=0", "1", "=1"}},
        {"remove", "FrdRmv", 2, {"1"}},
        {"group", "FrdCrtGrp", 2, {"1"}},
        {"rename", "FrdRenGrp", 3, {"1", "2"}},
        {"ungroup", "FrdDelGrp", 2, {"1"}},
        {"feel", "FrdFeel", 2, {"1"}},
        {"prevent", "FrdPrevent", 2, {"1"}},
    };
    return steps;
}

// Reads args[0] at once, so the caller must have checked that args is not empty.
bool ParseFriendStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    for (const SFriendStep& f : FriendSteps()) {
        if (args[0] != f.sub) continue;
        if (args.size() < f.need) {
            error = "too few arguments: friend " + args[0];
            return false;
        }
        step = {SStepOp::kCall, {f.gate}};
        for (const std::string& v : f.values) {
            // A leading '=' marks a fixed value. Without any '=', eq is npos and the whole text is
            // the index.
            const size_t eq = v.find('=');
            if (eq == 0) {
                step.args.push_back(v.substr(1));
                continue;
            }
            const size_t at = size_t(std::stoul(v.substr(0, eq)));
            // The need of a row must be greater than each of its indexes without a default.
            // Otherwise eq + 1 wraps to 0 and the index's own text would be passed as the value.
            step.args.push_back(at < args.size() ? args[at] : v.substr(eq + 1));
        }
        return true;
    }
    error = "unknown step: friend " + args[0];
    return false;
}

}  // namespace

bool ParseSocialStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                     std::string& error) {
    const auto need = [&](size_t n) {
        if (args.size() >= n) return true;
        error = "too few arguments: " + word + (args.empty() ? "" : " " + args[0]);
        return false;
    };
    if (word == "say") {
        if (!need(2)) return false;
        step = SendStep(RoomChatPacket(Number(args[0]), Join(args, 1)));
        return true;
    }
    if (word == "tell") {
        if (!need(2)) return false;
        step = SendStep(PrivateChatPacket(args[0], Join(args, 1)));
        return true;
    }
    if (word == "friend") return need(1) && ParseFriendStep(args, step, error);
    // For a bare "mail", need has already written the reason, and the empty test keeps it from
    // being overwritten.
    if (word != "mail" || !need(1)) {
        if (error.empty()) error = "unknown step: " + word;
        return false;
    }
    // A sub-step with too few words makes its condition false and falls to the last branch, which
    // keeps the reason from need. This relies on error being empty on entry: older text would hide
    // the "unknown step" message.
    const std::string& sub = args[0];
    if (sub == "open") {
        step = {SStepOp::kCall, {"OpenMail"}};
    } else if (sub == "list") {
        step = SendStep(MailListPacket(uint8_t(args.size() > 1 ? Number(args[1]) : 0)));
    } else if (sub == "money") {
        step = SendStep(Bytes{kFamilyMail, 2});
    } else if (sub == "take" && need(2)) {
        step = SendStep(MailTakePacket(int32_t(std::strtol(args[1].c_str(), nullptr, 10))));
    } else if ((sub == "read" || sub == "delete" || sub == "return") && need(2)) {
        step = SendStep(MailIdPacket(sub == "read" ? 1 : sub == "delete" ? 4 : 5, Number(args[1])));
    } else if (sub == "send" && need(7)) {
        std::vector<uint32_t> items;
        // The ids are one word, so "11,12" gives two items and "-" gives none. The title is also
        // one word; everything from args[6] on is the text.
        if (args[4] != "-") {
            std::istringstream ids(args[4]);
            for (std::string id; std::getline(ids, id, ',');) items.push_back(Number(id));
        }
        step = SendStep(
            MailSendPacket(args[1], args[5], Number(args[2]), Number(args[3]), items, Join(args, 6)));
    } else {
        if (error.empty()) error = "unknown step: mail " + sub;
        return false;
    }
    return true;
}

const char* SocialStepHelp() {
    return "  say ROOM TEXT              chat in room ROOM (2 global, 3 local, 4 map, ...)\n"
           "  tell NAME TEXT             a private message to the player NAME\n"
           "  friend add NAME [GROUP]    ask NAME to be a friend (group 1 unless given)\n"
           "  friend accept|refuse NAME [GROUP]\n"
           "                             answer NAME's friend request\n"
           "  friend remove NAME         remove the friend NAME\n"
           "  friend group NAME | rename ID NAME | ungroup ID\n"
           "                             make, rename or delete a friend group\n"
           "  friend feel TEXT | prevent 0|1\n"
           "                             set the mood text, block strangers\n"
           "  mail open                  open the mail window\n"
           "  mail list [PAGE]           ask for a page of the mailbox\n"
           "  mail read|delete|return ID open, delete or return the listed mail ID\n"
           "  mail money                 take the money of the open mail\n"
           "  mail take INDEX            take attachment INDEX of the open mail\n"
           "  mail send NAME MONEY PRICE IDS TITLE TEXT\n"
           "                             send a mail (IDS - or item ids joined by ,)\n";
}

}  // namespace bot
