/*
 * Translates typed power commands into request packets, and power messages into readable lines.
 * Commands with a fixed shape are rows of one table, whose field letters drive both the argument
 * count and the packing; devourall has a list of its own length and is built by hand. The finished
 * packet travels as the text of a send step. The answers are read at fixed offsets counted from
 * the type byte.
 */
#include "tools/bot/zor_botpower.h"

#include <cstdio>
#include <cstdlib>

#include "pet/zor_powerproto.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// A row is the whole definition of a command. With "bbbc", move needs four arguments and gives 2 +
// 4 = 6 bytes; with "ww", devour gives 2 + 8 = 10.
struct SPowerStep {
    const char* name;
    SPowerReqSub sub;
    const char* fields;  // one letter per argument: b u8, c i8, w u32, i i32
};

constexpr SPowerStep kSteps[] = {
    {"remove", power_req_rmv, "w"},         {"move", power_req_move, "bbbc"},
    {"offer", power_req_offer, "b"},        {"rouse", power_req_rouse, "b"},
    {"take", power_req_pickup, "b"},        {"sell", power_req_sell, "b"},
    {"devour", power_req_devour, "ww"},     {"buy", power_req_buy, "i"},
    {"unlock", power_req_unlock, "bb"},     {"offerall", power_req_all_offer, "b"},
    {"takeall", power_req_all_pickup, "b"}, {"sellall", power_req_all_sell, "b"},
    {"wing", power_req_visible, "b"},       {"view", power_req_equip_view, "w"},
};

// Formats may hold at most six %u and nothing else, since the arguments are always passed as six
// unsigned numbers; those a format does not use are ignored. The text is cut at 159 characters.
std::string Line(const char* format, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0,
                 uint32_t e = 0, uint32_t f = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d, e, f);
    return text;
}

}  // namespace

// On failure step is left alone and error is set; on success error is left alone. Arguments beyond
// those a table row needs are ignored.
bool ParsePowerStep(const std::vector<std::string>& args, SStep& step, std::string& error) {
    if (args.empty()) {
        error = "too few arguments: power";
        return false;
    }
    // The second byte is a placeholder until the command is known and packet[1] gets its sub id.
    std::vector<uint8_t> packet{kPowerReqFamily, 0};
    uint8_t buf[4];
    const auto put = [&](char kind, const std::string& text) {
        // A word that is no number becomes 0, as strtol gives it.
        const long v = std::strtol(text.c_str(), nullptr, 10);
        const size_t n = kind == 'w' || kind == 'i' ? 4 : 1;
        SByteWriter(buf, 4).U32(uint32_t(v));
        // All widths share one 4-byte buffer, and a narrow field takes its first byte, which
        // relies on the low byte being written first. So -1 goes out as 0xFF, and 300 as 44.
        packet.insert(packet.end(), buf, buf + n);
    };
    if (args[0] == "devourall") {
        if (args.size() < 3) {
            error = "too few arguments: power devourall";
            return false;
        }
        packet[1] = power_req_all_devour;
        put('b', args[1]);
        put('b', args[2]);
        // The count of positions goes in front of them. "devourall 1 3 7 9" has five words, so the
        // count is 2 and the packet 2 + 2 + 1 + 8 = 13 bytes. With no positions the count is 0 and
        // nothing follows.
        packet.push_back(uint8_t(args.size() - 3));
        for (size_t i = 3; i < args.size(); ++i) put('i', args[i]);
        // The string is built from a range, not from a C string, because the packet may contain
        // zero bytes that would end it early.
        step = {SStepOp::kSend, {std::string(packet.begin(), packet.end())}};
        return true;
    }
    for (const SPowerStep& s : kSteps) {
        if (args[0] != s.name) continue;
        const std::string fields = s.fields;
        // The command word itself is args[0], hence the 1 added to the number of fields.
        if (args.size() < 1 + fields.size()) {
            error = "too few arguments: power " + args[0];
            return false;
        }
        packet[1] = s.sub;
        for (size_t i = 0; i < fields.size(); ++i) put(fields[i], args[1 + i]);
        step = {SStepOp::kSend, {std::string(packet.begin(), packet.end())}};
        return true;
    }
    error = "unknown step: power " + args[0];
    return false;
}

// Returns a literal, so the caller must not free it. A new table row needs its line here as well,
// for nothing ties the two together.
const char* PowerStepHelp() {
    return "  power remove ID            remove the power of that id\n"
           "  power move FR FP TR TP     move a power from room FR position FP to TR TP (-1 first free)\n"
           "  power offer|rouse NPC      offer at or rouse the offering NPC 0..4\n"
           "  power take|sell ENTRY      take or sell the extra-store entry\n"
           "  power devour A B           let the powers A and B devour one another\n"
           "  power buy ROW              buy the fragment shop's row\n"
           "  power unlock ROOM POS      open positions of a room up to POS\n"
           "  power devourall FLAG Q [P...]  devour the store into its best power below quality Q\n"
           "  power offerall|takeall|sellall FLAG\n"
           "  power wing FLAG            show or hide the wing\n"
           "  power view ID              view the powers of the player of that id\n";
}

// Byte 0 is the type, byte 1 the sub-kind that picks the layout, and the fields start at 2. The
// lambdas widen bytes to 32 bits to fit Line.
std::string DescribePower(SByteReader body) {
    const auto u8 = [&](size_t at) { return uint32_t(body.At<uint8_t>(at)); };
    const auto u32 = [&](size_t at) { return body.At<uint32_t>(at); };
    switch (body.At<uint8_t>(1)) {
        case power_msg_add:
            return Line("power %u: template %u in room %u position %u, level %u, exp %u", u32(6), u32(10),
                        u8(3), u8(4), u8(5), u32(14));
        case power_msg_rmv:
            return Line("power %u removed, reason %u", u32(2), u32(6));
        case power_msg_move:
            return Line("power moved from room %u position %u to room %u position %u", u8(2), u8(3), u8(4),
                        u8(5));
        case power_msg_attr:
            return Line("power %u: attribute %u is %u", u32(3), u8(2), u32(7));
        case power_msg_list_attr:
            return Line("power list attribute %u is %u", u8(2), u32(3));
        case power_msg_room_size:
            return Line("power room %u open up to position %u", u8(2), u8(3));
        case power_msg_list:
            // The power_rec offsets count from the start of the record, which lies behind the type
            // and sub-kind, hence the 2 added to each.
            return Line("power list: %u extra-store entries, %u powers, wing level %u, fragments %u",
                        u8(2 + power_rec_exstore_cnt), u8(2 + power_rec_power_cnt),
                        u8(2 + power_rec_wingerlv), u32(2 + power_rec_fragment));
        case power_msg_npc:
            return Line("offering NPC %u: can offer %u, roused by payment %u", u8(2), u8(3), u8(4));
        case power_msg_exstore_add:
            return Line("extra store: template %u added", u32(2));
        case power_msg_exstore_rmv:
            return Line("extra store: entry %u left", u8(2));
        case power_msg_equip_view:
            return Line("powers of player %u: wing level %u, %u equipped, score %u", u32(2), u8(7), u8(9),
                        u32(22));
        default:
            // An unknown sub-kind still prints its number and size, so it is noticed in the
            // output.
            return Line("power message %u (%u bytes)", u8(1), uint32_t(body.Size()));
    }
}

}  // namespace bot
