/*
 * Turns a server message's body into readable text, with further lines for list entries, or into
 * an empty string when the body does not fit the layout its sub-id calls for. The Describe
 * functions walk the body with an SByteReader: they pass over the first byte, take the second as
 * the sub-id, read the fields in wire order and use Ok() to reject a short body. The helpers in
 * the unnamed namespaces consume their part from the reader they are handed, so the caller's
 * position moves with them. Texts sent as ids go through ResText, which, like the item names,
 * draws on BotData().
 */
#include "tools/bot/zor_botsocialmsg.h"

#include <iterator>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_stringres.h"
#include "social/zor_aucproto.h"
#include "social/zor_chatproto.h"
#include "social/zor_friendproto.h"
#include "social/zor_mailproto.h"
#include "social/zor_teamproto.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botformat.h"
#include "tools/bot/zor_botplayermsg.h"

namespace bot {

namespace {

// The chat rooms by their script constants' order (chat_room_id_*).
constexpr const char* kRooms[] = {"?",    "system", "global", "local",   "map",
                                  "team", "level",  "league", "speaker", "combat"};

// The table is used only for numbers inside it: 3 gives "local", while 12 is past its end and
// prints as "room 12".
std::string Room(uint32_t room) {
    return room < std::size(kRooms) ? kRooms[room] : "room " + std::to_string(room);
}

// The NUL-ended texts behind the fixed fields; false when one is missing.
template <size_t N>
bool Args(SByteReader& in, std::string (&out)[N]) {
    // N is deduced from the caller's array, so the array's length decides how many texts are read:
    // four for system messages and banners, seven for league messages. The loop does not stop at a
    // missing text; the one Ok() behind it stands for all of them.
    for (std::string& arg : out) arg = std::string(in.CText());
    return in.Ok();
}

// Copies the view into a string of its own, so the result does not depend on the message body
// staying alive.
std::string Text(SByteReader& in, size_t field) {
    return std::string(in.TextView(field));
}

}  // namespace

// Each case spells out its own order of fixed fields, with the NUL-ended texts behind them. Of the
// functions here only this one uses self, which it hands to Who() together with the speaking
// actor's id.
std::string DescribeChatMsg(const SServerMsg& m, uint32_t self) {
    using namespace chatproto;
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    const uint8_t sub = in.U8();
    switch (sub) {
        case kPackSysMsgId: {
            in.Skip(2);  // domain and result code
            const uint32_t id = in.U32();
            in.Skip(8);  // parameter, show time, display, option
            std::string a[4];
            // A missing argument drops the whole message, so this test stands before the text is
            // built.
            if (!Args(in, a)) return "";
            return "system: " + ResText(id, {a[0], a[1], a[2], a[3]});
        }
        case kPackSysMsg: {
            in.Skip(4);
            const std::string text(in.CText());
            return in.Ok() ? "system: " + text : "";
        }
        case kPackNpcTalkId: {
            // Declarators of one declaration are evaluated from left to right, so the actor is
            // read before the id. Two reads written as arguments of one call would have no such
            // order.
            const uint32_t actor = in.U32(), id = in.U32();
            return in.Ok() ? Who(actor, self) + " says: " + ResText(id, {}) : "";
        }
        case kPackNpcTalk: {
            const uint32_t actor = in.U32();
            const std::string text(in.CText());
            return in.Ok() ? Who(actor, self) + " says: " + text : "";
        }
        // Both forms share one layout, except that the id form has a four-byte string id in front
        // of the room and takes its words from ResText, while the other ends in a NUL-ended text.
        // The id must be read only in its own form, or the room number would be taken for it.
        case kPackRoomMsgId:
        case kPackRoomMsg: {
            const std::string name = Text(in, kNameField);
            in.Skip(1);  // the sender's profession and game-master flag
            const uint32_t id = sub == kPackRoomMsgId ? in.U32() : 0;
            const uint32_t room = in.U32();
            in.Skip(4);
            const std::string text = sub == kPackRoomMsgId ? ResText(id, {}) : std::string(in.CText());
            return in.Ok() ? "[" + Room(room) + "] " + name + ": " + text : "";
        }
        case kPackPrivate: {
            const std::string name = Text(in, kNameField);
            // The low bit of the first byte tells whether the message was kept, the upper four
            // bits of the second tell its direction. A second byte of 0x10 gives 1 and prints
            // "NAME tells you", while 0x0F gives 0 and prints "you tell NAME".
            const uint8_t offline = in.U8() & 1, received = in.U8() >> 4;
            in.Skip(4);
            const std::string text(in.CText());
            if (!in.Ok()) return "";
            return (received != 0 ? name + " tells you: " : "you tell " + name + ": ") + text +
                   (offline != 0 ? " (kept while offline)" : "");
        }
        case kPackBanner: {
            const uint32_t id = in.U32();
            in.Skip(8);
            std::string a[4];
            // Args() is the condition, so the array is filled before ResText gets its elements.
            return Args(in, a) ? "banner: " + ResText(id, {a[0], a[1], a[2], a[3]}) : "";
        }
        case kPackTyping: {
            const std::string name = Text(in, kNameField);
            const uint8_t state = in.U8();
            return in.Ok() ? name + (state != 0 ? " is typing" : " stopped typing") : "";
        }
        case kPackLgSysMsgId: {
            const uint32_t id = in.U32();
            in.Skip(3);
            std::string a[7];
            return Args(in, a) ? "league: " + ResText(id, {a[0], a[1], a[2], a[3], a[4], a[5], a[6]}) : "";
        }
        default:
            return "";
    }
}

namespace {

// One 26-byte member record: "NAME (player ID, captain, group G)".
std::string Member(SByteReader& in) {
    // The fields before the name take 9 bytes, which leaves 17 of the record's 26 for the name.
    // Ok() is not tested here: a caller either tests it afterwards or makes sure beforehand that
    // whole records remain.
    const uint32_t id = in.U32();
    in.Skip(1);
    // Only the low four bits count as the role, so 0x12 gives 2, the captain.
    const uint8_t role = in.U8() & 0x0F;
    in.Skip(1);
    const uint8_t group = in.U8();
    in.Skip(1);
    const std::string name = Text(in, teamproto::kNameField);
    return Format("%s (player %u%s, group %u)", name.c_str(), id, role == 2 ? ", captain" : "", group);
}

}  // namespace

// Fixed layouts are read and then tested with Ok(); lists of records are tested by the length that
// remains before a record is read or counted. The second parameter is not used.
std::string DescribeTeamMsg(const SServerMsg& m, uint32_t) {
    using namespace teamproto;
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    switch (in.U8()) {
        case kPackAddMember: {
            const std::string member = Member(in);
            return in.Ok() ? "team: " + member + " joins" : "";
        }
        case kPackJoin: {
            const uint32_t team = in.U32();
            const uint8_t modes = in.U8();
            in.Skip(3);
            // The loop below runs to the end of the body without testing Ok(), so the rest has to
            // be whole records: at 26 bytes each, three members are 78 bytes, and one byte more
            // rejects the message. An empty rest passes and prints "nobody else".
            if (!in.Ok() || in.Left() % kMemberRecord != 0) return "";
            // One byte packs two values: 0x12 has 1 in its upper half, printed as "thirty", and 2
            // in its lower half, printed as "your captaincy".
            std::string text =
                Format("you are in team %u (%s, %s), with", team, (modes >> 4) != 0 ? "thirty" : "five",
                       (modes & 0x0F) == 2 ? "your captaincy" : "a member");
            if (in.AtEnd()) text += " nobody else";
            // The separator is a blank before the first member and a comma from the second on.
            // Member() moves the reader forward, and that is what ends the loop.
            for (const char* sep = " "; !in.AtEnd(); sep = ", ") text += sep + Member(in);
            return text;
        }
        case kPackRuntime: {
            const uint32_t id = in.U32();
            const uint8_t level = in.U8(), life = in.U8(), mana = in.U8();
            const uint32_t map = in.U32();
            in.Skip(1);
            // The coordinates are signed, so a position below zero keeps its sign in the text.
            const int32_t x = in.I32(), y = in.I32();
            in.Skip(8);
            const uint8_t flags = in.U8();
            if (!in.Ok()) return "";
            return Format("team member %u: level %u, life %u%%, mana %u%%, map %u at %d, %d%s", id, level,
                          life, mana, map, x, y, (flags & kRuntimeDead) != 0 ? ", dead" : "");
        }
        case kPackGamble:
        case kPackAssign: {
            // The switch consumed the sub-id without storing it, so it is looked up in the body
            // again. Both messages start with the item id and differ here in the command they
            // suggest: for item 500 "team roll 500 0|1|2" or "team assign 500 TARGET".
            const bool roll = m.body[1] == kPackGamble;
            const uint32_t item = in.U32();
            if (!in.Ok()) return "";
            return roll ? Format("team: a roll opens for item %u: team roll %u 0|1|2", item, item)
                        : Format("team: item %u waits for the captain: team assign %u TARGET", item, item);
        }
        case kPackChgGroup: {
            const uint32_t id = in.U32();
            const uint8_t group = in.U8();
            return in.Ok() ? Format("team: player %u moves to group %u", id, group) : "";
        }
        case kPackEdit: {
            // Read as a signed byte, so 0xFF prints as activity -1.
            const int8_t type = in.I8();
            const uint32_t id = in.U32();
            const uint8_t level = in.U8();
            const std::string text = Text(in, kTextField);
            return in.Ok() ? Format("team text \"%s\" (activity %d, id %u, level %u)", text.c_str(), type, id,
                                    level)
                           : "";
        }
        case kPackSummary: {
            in.Skip(4);
            const std::string text = Text(in, kTextField);
            in.Skip(1);
            // The member count comes from the length alone, as the records are not decoded.
            // Without the remainder test the division would round a broken tail down to a
            // plausible count.
            if (!in.Ok() || in.Left() % kSummaryRecord != 0) return "";
            return Format("team summary \"%s\": %zu members", text.c_str(), in.Left() / kSummaryRecord);
        }
        case kPackMemInfo: {
            in.Skip(5);
            if (!in.Ok() || in.Left() % kMemInfoRecord != 0) return "";
            return Format("team member list: %zu members", in.Left() / kMemInfoRecord);
        }
        case kPackActivity: {
            const uint8_t n = in.U8();
            // This message carries its own count, so the rest must match it exactly; with a count
            // of 0 nothing may follow.
            return in.Ok() && in.Left() == n * kActivityRecord ? Format("%u teams of the activity", n) : "";
        }
        default:
            return "";
    }
}

namespace {

// One 34-byte friend entry: "NAME (group G, online, level L, map M)".
std::string Friend(SByteReader& in, bool withGroup) {
    // Without the group the entry also lacks its last 7 bytes, so 34 bytes become 23. As in
    // Member(), testing Ok() is left to the caller.
    const std::string name = Text(in, frdproto::kNameField);
    const uint32_t group = withGroup ? in.U32() : 0;
    const uint8_t state = in.U8(), level = in.U8();
    const uint32_t map = in.U32();
    in.Skip(withGroup ? 7 : 0);
    // The temporary string made for the group lives until the full expression ends, so its c_str()
    // stays valid while Format reads it. The upper half of state decides the presence: 0x10 is
    // online, 0x0F is offline.
    return Format("%s (%s%s, level %u, map %u)", name.c_str(),
                  withGroup ? ("group " + std::to_string(group) + ", ").c_str() : "",
                  (state >> 4) != 0 ? "online" : "offline", level, map);
}

}  // namespace

std::string DescribeFriendMsg(const SServerMsg& m, uint32_t) {
    using namespace frdproto;
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    switch (in.U8()) {
        case kCenterSyncAll: {
            const uint8_t groups = in.U8(), friends = in.U8();
            const std::string mood = Text(in, kMoodField);
            // The two counts must account for every remaining byte, because the loops below do not
            // test Ok() again. Either count may be zero.
            if (!in.Ok() || in.Left() != size_t(groups) * kGroupEntry + size_t(friends) * kFriendEntry)
                return "";
            std::string text =
                Format("friends: %u groups, %u friends, mood \"%s\"", groups, friends, mood.c_str());
            for (uint8_t i = 0; i < groups; ++i) {
                // The name lies before the id in the entry, so it is read in a statement of its
                // own; two reads inside one argument list would have no fixed order.
                const std::string name = Text(in, kGroupNameField);
                text += Format("\n  group %u \"%s\"", in.U32(), name.c_str());
            }
            for (uint8_t i = 0; i < friends; ++i) text += "\n  friend " + Friend(in, true);
            return text;
        }
        case kCenterAddFriend: {
            const std::string entry = Friend(in, true);
            return in.Ok() ? "new friend " + entry : "";
        }
        case kCenterUpdateFriend: {
            const std::string entry = Friend(in, false);
            return in.Ok() ? "friend " + entry : "";
        }
        default:
            return "";
    }
}

std::string DescribeMailMsg(const SServerMsg& m, uint32_t) {
    using namespace mailproto;
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    switch (in.U8()) {
        case kMsgNewCount: {
            const uint16_t n = in.U16();
            return in.Ok() ? Format("mail: %u new", n) : "";
        }
        case kMsgNewMail: {
            in.Skip(1);
            const std::string sender = Text(in, kNameField), title = Text(in, kTitleField);
            return in.Ok() ? "new mail from " + sender + ": \"" + title + "\"" : "";
        }
        case kMsgList: {
            const uint8_t page = in.U8();
            const int16_t rows = in.I16();
            const uint16_t last = in.U16();  // the last page there is
            // The count is signed on the wire, and its sign is tested before the cast: -1 turned
            // into size_t would be a huge number. The loop then relies on d.Read() taking
            // kListRecordLen bytes for each row.
            if (!in.Ok() || rows < 0 || in.Left() != size_t(rows) * kListRecordLen) return "";
            std::string text = Format("mail page %u of pages 0..%u: %d mails", page, last, rows);
            for (int16_t i = 0; i < rows; ++i) {
                SMailBasicDesc d;
                d.Read(in);
                text +=
                    Format("\n  mail %u from %s: \"%s\", money %d, price %d, %s, %s", d.id, d.sender, d.title,
                           d.money, d.price, d.hasPlus != 0 ? "with attachment" : "no attachment",
                           d.state == Maildef::mail_state_opened ? "read" : "unread");
            }
            return text;
        }
        case kMsgMail: {
            const uint32_t id = in.U32();
            const uint16_t length = in.U16(), plus = in.U16();
            const std::string content(in.TextView(length));
            // Behind the content there must be exactly the announced number of attachment bytes,
            // in whole records. The attachments are only counted, not decoded.
            if (!in.Ok() || in.Left() != plus || plus % kRecordLen != 0) return "";
            return Format("mail %u: \"%s\", %zu attachments", id, content.c_str(), plus / kRecordLen);
        }
        case kMsgMoney: {
            const uint32_t id = in.U32();
            return in.Ok() ? Format("mail %u: its money taken", id) : "";
        }
        case kMsgPlus: {
            const uint32_t id = in.U32(), index = in.U32();
            return in.Ok() ? Format("mail %u: attachment %u taken", id, index) : "";
        }
        // Nothing further is read for these two, so there is no Ok() to test.
        case kMsgDeleted:
            return "mail deleted";
        case kMsgReturned:
            return "mail returned";
        default:
            return "";
    }
}

// Both sub-ids share an 8-byte head with page, match count and row count; the sub-id then picks
// the row layout, 0 for sales and 1 for requests.
std::string DescribeAucMsg(const SServerMsg& m, uint32_t) {
    using namespace aucproto;
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    const uint8_t sub = in.U8();
    const uint16_t page = in.U16(), matches = in.U16();
    const uint8_t rows = in.U8();
    in.Skip(1);
    // A sub-id above 1 also gets a length here, but the next test rejects it before any row is
    // read.
    const size_t rowLen = sub == 0 ? kSaleRecordLen : kReqRecordLen;
    if (!in.Ok() || sub > 1 || in.Left() != rows * rowLen) return "";
    std::string text =
        Format("auction %s page %u: %u of %u matches", sub == 0 ? "sales" : "requests", page, rows, matches);
    for (uint8_t r = 0; r < rows; ++r) {
        // Each row gets its own reader over rowLen bytes, so fields left unread at the end of a
        // row do not shift the next one.
        SByteReader row(in.Take(rowLen), rowLen);
        const uint32_t id = row.U32();
        const std::string seller = Text(row, kRoleNameField);
        if (sub == 0) {
            // The item record is taken as one block and read by offsets, which leaves the row
            // reader right behind it, at the price.
            const uint8_t* record = row.Take(kItemRecordLen);
            SByteReader item(record, kItemRecordLen);
            const int32_t genre = item.At<uint8_t>(kRecGenreAt), detail = item.At<uint16_t>(kRecDetailAt);
            const int32_t particular = item.At<uint16_t>(kRecParticularAt);
            const int32_t price = row.I32(), buyout = row.I32(), left = row.I32();
            const std::string& name = BotData().ItemName(genre, detail, particular);
            // The id is passed twice, first as the sale's label and last inside the suggested
            // command.
            text += Format(
                "\n  sale %u by %s: %s (%d/%d/%d), price %d, buy-out %d, %d s left: auc buy|bid %u PRICE", id,
                seller.c_str(), name.empty() ? "an item" : name.c_str(), genre, detail, particular, price,
                buyout, left, id);
        } else {
            const std::string wanted = Text(row, kReqRecordText);
            row.Skip(1);
            // A request sends the time left before the price, while a sale sends it after both
            // prices.
            const int32_t left = row.I32(), price = row.I32();
            const uint8_t count = row.U8();
            text += Format("\n  request %u by %s: item %s, %u for %d, %d s left", id, seller.c_str(),
                           wanted.c_str(), count, price, left);
        }
    }
    return text;
}

std::string ResText(uint32_t id, std::initializer_list<std::string> args) {
    const std::string& pattern = BotData().Text(id);
    if (!pattern.empty()) return SFillResText(pattern.c_str(), args, chatproto::kTextField * 2);
    // Fallback for an id without a pattern: id 7 with the arguments "Bob" and three empty strings
    // gives message 7 "Bob". Empty ones are left out because callers pass a fixed number of
    // arguments, used or not.
    std::string text = "message " + std::to_string(id);
    for (const std::string& arg : args)
        if (!arg.empty()) text += " \"" + arg + "\"";
    return text;
}

}  // namespace bot
