/*
 * Turns a received packet into text for a person. Describe branches on the packet's kind and
 * passes world messages to DescribeWorld, which walks kDecoders by the message's first byte and
 * takes the first text that is not empty. An empty string is therefore how a decoder says it
 * cannot read a body, and a message nobody reads still gets a line with its number and size. The
 * id of the own body travels along as self, so that Who can word the actors from the player's
 * side. IsNoise is separate and picks out routine messages without describing them.
 */
#include "tools/bot/zor_botdescribe.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "actor/zor_status.h"
#include "item/zor_playeritemviewer.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "league/zor_leagueproto.h"
#include "map/zor_map.h"
#include "map/zor_mapflagtracker.h"
#include "pet/zor_powerproto.h"
#include "player/zor_player.h"
#include "player/zor_playerachievement.h"
#include "player/zor_playerproto.h"
#include "player/zor_playershortcut.h"
#include "player/zor_playertitle.h"
#include "player/zor_wplayergifter.h"
#include "runtime/zor_bytecodec.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillproto.h"
#include "social/zor_aucproto.h"
#include "social/zor_chatproto.h"
#include "social/zor_friendproto.h"
#include "social/zor_mailproto.h"
#include "social/zor_teamproto.h"
#include "tools/bot/zor_botactivity.h"
#include "tools/bot/zor_botactormsg.h"
#include "tools/bot/zor_botarena.h"
#include "tools/bot/zor_botcallmeaning.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botformat.h"
#include "tools/bot/zor_botgboss.h"
#include "tools/bot/zor_botibshop.h"
#include "tools/bot/zor_botleague.h"
#include "tools/bot/zor_botmissle.h"
#include "tools/bot/zor_botplayermsg.h"
#include "tools/bot/zor_botpower.h"
#include "tools/bot/zor_botquiz.h"
#include "tools/bot/zor_botrace.h"
#include "tools/bot/zor_botrank.h"
#include "tools/bot/zor_botskill.h"
#include "tools/bot/zor_botsocialmsg.h"
#include "tools/bot/zor_botstall.h"
#include "tools/bot/zor_botstatusmsg.h"
#include "tools/bot/zor_bottask.h"

namespace bot {

namespace {

// World message ids the client reads (beside those of zor_botproto.h and zor_botcast.h).
constexpr uint8_t kMsgPong = 1;
constexpr uint8_t kMsgOwnPlayer = 4;
constexpr uint8_t kMsgKick = 9;
constexpr uint8_t kMsgCurMap = 11;
constexpr uint8_t kMsgSyncEnd = 24;
constexpr uint8_t kMsgFigure = 28;
constexpr uint8_t kMsgDetail = 29;
constexpr uint8_t kMsgCastResult = 87;
constexpr uint8_t kMsgMoney = 0x70;
constexpr uint8_t kMsgBindMoney = 0x71;
// Kinds of the damage message and the player bit of an actor's detail.
constexpr uint8_t kDamageSummary = 0, kDamageDetail = 1, kDamageHurt = 2;
// The top bit of the 16-bit field at byte 5 of the detail message; Detail looks at no other bit of
// it.
constexpr uint16_t kDetailPlayer = 0x8000;

// One row of a code table. The tables have no end mark, so each is passed to Find together with
// its std::size.
struct SMeaning {
    uint8_t code;
    const char* text;
};

// Codes 13 and 15 have no row, so Find gives them an empty text and Describe still prints their
// number.
constexpr SMeaning kResults[] = {
    {1, "done (login accepted, role created or deleted)"},
    {2, "refused by the platform, or the database failed"},
    {3, "the platform could not be asked, or the database refused the role"},
    {4, "the client's version is not the server's"},
    {5, "the account already has a session, or is moving between servers"},
    {6, "wrong password or exchange token"},
    {7, "the account already has 5 roles"},
    {8, "the role name is empty or refused"},
    {9, "not allowed (a war server, or a locked or undeletable role)"},
    {10, "the role name is taken"},
    {11, "the platform does not know the account"},
    {12, "the platform refused the login (code -1411)"},
    {14, "the role could not enter the game, or the signed login is out of time"},
    {16, "the platform refused the login (code -1433)"},
    {17, "the platform refused the role's creation or renaming"},
    {18, "login accepted while entering the game is closed"},
    {19, "entering the game is closed"},
};

// Reasons 7 and 8 have no row. The codes need not be contiguous or sorted, as Find compares each
// one.
constexpr SMeaning kKicks[] = {
    {0, "a message failed the protocol check"},
    {1, "idle: nothing sent for too long"},
    {2, "the world prepares to shut down"},
    {3, "the connection closed"},
    {4, "a part of the role's data failed to load"},
    {5, "the center refused a transfer"},
    {6, "no map could take the player"},
    {9, "logged out on the player's request"},
};

// Why a cast was refused (the codes of the cast checks, and 15 outside the fight state).
constexpr SMeaning kCastResults[] = {
    {1, "it failed"},
    {2, "the skill is cooling down"},
    {3, "the skill is not usable"},
    {4, "not enough mana"},
    {5, "not enough life"},
    {6, "it needs a target"},
    {7, "the target may not be attacked"},
    {8, "the weapon does not allow it"},
    {9, "the way to the target is blocked"},
    {10, "the target is out of reach"},
    {11, "the map forbids it"},
    {12, "its cost cannot be paid"},
    {13, "not enough strength"},
    {14, "the main talent does not allow it"},
    {15, "not in the fight state"},
};

// Names of the item list's position types (the room byte of an item message).
constexpr const char* kPlaces[] = {"equipment",       "bag",           "store",           "own trade offer",
                                   "partner's offer", "bag extension", "store extension", "task box",
                                   "premium box",     "sell box",      "stone room",      "shop trial",
                                   "mount bag",       "treasure bag",  "pet equipment"};

// A linear search that returns the first match. For an unlisted code the result is an empty text
// and never null, so callers can pass it straight to a %s.
const char* Find(const SMeaning* table, size_t n, uint8_t code) {
    for (size_t i = 0; i < n; ++i) {
        if (table[i].code == code) return table[i].text;
    }
    return "";
}

// Fields at byte offsets of the body, read through the byte codec; 0 (an empty text) past
// its end.
struct SReader {
    // The values are widened to 32 bits so that they fit %u and %d directly. Text copies the
    // characters into a string of its own, which therefore does not depend on the message body.
    SByteReader b;
    uint32_t U8(size_t at) { return b.At<uint8_t>(at); }
    uint32_t U16(size_t at) { return b.At<uint16_t>(at); }
    uint32_t U32(size_t at) { return b.At<uint32_t>(at); }
    int32_t I32(size_t at) { return b.At<int32_t>(at); }
    std::string Text(size_t at) { return std::string(b.TextAt(at, b.Size())); }
};

// The hurt kind names one victim and is answered at once. The summary and detail kinds share the
// list format: with skill 12, an entry of life 300 adds " life 300" after the victim, and a missed
// one adds " missed" in place of a life. Another kind is printed by its number.
std::string DescribeDamage(const SServerMsg& m, uint32_t self) {
    SDamageMsg d;
    if (!ReadDamage(m, d)) return "";
    if (d.kind == kDamageHurt)
        return "hurt: " + Who(d.victimId, self) + " reels from a hit of " + Who(d.attackerId, self);
    if (d.kind != kDamageSummary && d.kind != kDamageDetail) return Format("damage message kind %u", d.kind);
    std::string text =
        "damage by " + Who(d.attackerId, self) + " (skill " + std::to_string(d.sourceId) + "):";
    for (const SDamageEntry& e : d.entries)
        text += " " + Who(e.victimId, self) + (e.miss ? " missed" : " life " + std::to_string(e.life));
    return text;
}

// The body starts with the family byte, then the sub kind at byte 1 and a 32-bit id at byte 2.
// That id is the pet's for most kinds, but the view kind puts the player there and the cards kind
// has no id. Every path returns some text, so no later decoder of the same id would be tried.
std::string DescribeCreature(SReader& r, size_t size) {
    const uint32_t pet = r.U32(2);
    switch (r.U8(1)) {
        case creature_msg_whole:
        case creature_msg_reset:
            return Format("pet %u%s: template %u, actor template %u, level %u, \"%s\"", pet,
                          r.U8(1) == creature_msg_reset ? " reset" : "", r.U16(6), r.U32(8), r.U16(33),
                          r.Text(72).c_str());
        case creature_msg_unary:
            return Format("pet %u: %zu attributes changed", pet,
                          (size - kCrtMsgHeadSize) / kCrtMsgUnaryEntry);
        case creature_msg_compound:
            return Format("pet %u: %zu fighting values changed", pet,
                          (size - kCrtMsgHeadSize) / kCrtMsgCompoundEntry);
        case creature_msg_skills: {
            std::string text = Format("pet %u skills:", pet);
            // The number of skills follows from the body's length, and only whole ids are read:
            // ten bytes after the head give two ids, and the last two bytes are ignored.
            for (size_t at = kCrtMsgHeadSize; at + 4 <= size; at += 4) text += Format(" %u", r.U32(at));
            return text;
        }
        // Here the id at byte 2 is the player who shows the pet, and the pet's own id follows at
        // byte 6.
        case creature_msg_view:
            return Format("player %u shows pet %u", pet, r.U32(6));
        case creature_msg_equip:
            return Format("pet %u wears items %u %u %u %u", pet, r.U32(6), r.U32(10), r.U32(14), r.U32(18));
        // The card list starts right after the two leading bytes, without a pet id, so the value
        // already read as pet is not used.
        case creature_msg_cards:
            return Format("%zu pet cards", (size - 2) / kCrtMsgCardEntry);
        default:
            return Format("pet message %u (%zu bytes)", r.U8(1), size);
    }
}

// Mount messages have no sub kind: the message id itself tells them apart, and the mount's id
// follows directly at byte 1, one byte earlier than a pet's.
std::string DescribeRide(SReader& r, uint8_t code, size_t size) {
    const uint32_t ride = r.U32(1);
    switch (code) {
        case kMsgRideUnary:
            return Format("mount %u: %zu attributes changed", ride,
                          (size - kRideMsgHeadSize) / kRideMsgUnaryEntry);
        case kMsgRideCompound:
            return Format("mount %u: %zu values changed", ride,
                          (size - kRideMsgHeadSize) / kRideMsgCompoundEntry);
        case kMsgRideWhole:
            // The speed is the second 32-bit value of the compound block, hence the offset of 4
            // from its start.
            return Format("mount %u: template %u, level %u, colour %u, feed level %u, speed %d, \"%s\"", ride,
                          r.U16(ride_whole_template), r.U32(ride_whole_level), r.U8(ride_whole_color),
                          r.U8(ride_whole_feedlv), r.I32(ride_whole_compound + 4),
                          r.Text(ride_whole_name).c_str());
        case kMsgRideSkills: {
            std::string text = Format("mount %u skills:", ride);
            // As with pet skills, the length decides the count, but the ids start at
            // kRideMsgSkillsHead and not at the common mount head.
            for (size_t at = kRideMsgSkillsHead; at + 4 <= size; at += 4) text += Format(" %u", r.U32(at));
            return text;
        }
        // The decoder table sends only one further id here, kMsgRideView. It is read with the
        // offsets of the whole record, plus the viewer's id.
        default:
            return Format("player %u is shown mount %u: template %u, level %u", r.U32(ride_whole_viewer),
                          ride, r.U16(ride_whole_template), r.U32(ride_whole_level));
    }
}

// "NtyTRwd"(area, count, {n = item id}, highest announce level): what a treasure draw found.
std::string DescribeTreasureFind(const SClientCall& call) {
    // Area and count are both needed below; with fewer numbers the call is still reported, so the
    // result is never empty.
    if (call.values.size() < 2) return Format("call NtyTRwd with %zu numbers", call.values.size());
    // The count is printed as sent, while the ids come from the table, whose keys are dropped.
    // Numbers 3 and 2, table values 501 and 502 and a following 4 give "treasure of area 3: 2
    // items, ids 501 502, highest announce level 4".
    std::string text =
        "treasure of area " + Number(call.values[0]) + ": " + Number(call.values[1]) + " items";
    for (size_t i = 0; i < call.table.size(); ++i)
        text += (i == 0 ? ", ids " : " ") + Number(call.table[i].second);
    if (!call.after.empty()) text += ", highest announce level " + Number(call.after[0]);
    return text;
}

// Message 0x77: the saved suits, each with the item ids worn by part; empty parts are left out.
std::string DescribeSuits(SReader& r, size_t size) {
    const int32_t n = r.I32(1);
    // The number of complete records the body has room for. The comparison comes first because the
    // unsigned subtraction would wrap for a body shorter than the head.
    const size_t whole = size < kSuitListHead ? 0 : (size - kSuitListHead) / kSuitListSize;
    std::string text = Format("%d suits", n);
    // The loop ends at the smaller of the sent count and the complete records: a count of 5 in a
    // body with three suits prints "5 suits" and lists 0 to 2. The cast keeps the comparison
    // signed, so a negative count lists nothing.
    for (size_t i = 0; i < whole && int64_t(i) < n; ++i) {
        std::string parts;
        for (uint32_t part = 0; part < kSuitListSize / 4; ++part) {
            // Each suit is a run of 32-bit item ids, one for each part, so the part number is the
            // position within the record.
            const uint32_t id = r.U32(kSuitListHead + kSuitListSize * i + 4 * part);
            if (id != 0) parts += Format(" %u=%u", part, id);
        }
        text += "; suit " + std::to_string(i) + ":" + (parts.empty() ? " empty" : parts);
    }
    return text;
}

// The decoders of the world's messages, each called with the message and the own body's id.
using SDecode = std::string (*)(const SServerMsg&, uint32_t self);

// Gives a decoder that does not need the own id the signature of the table. F is a template
// argument, so each use is an ordinary function whose address can stand in the constexpr table.
template <std::string (*F)(const SServerMsg&)>
std::string Plain(const SServerMsg& m, uint32_t) {
    return F(m);
}

std::string Pong(const SServerMsg&, uint32_t) {
    return "pong";
}

std::string ClientCall(const SServerMsg& m, uint32_t) {
    // The boss board arrives under the same message id as other script calls, so it is tried
    // first; the general form below would accept it as a plain call.
    if (SBossBoard board; ReadBossBoard(m, board)) return DescribeBossBoard(board);
    SClientCall call;
    if (!ReadClientCall(m, call)) return "";
    // This call has a sentence of its own, which replaces the general name and argument form.
    if (call.name == "NtyTRwd") return DescribeTreasureFind(call);
    std::string text = "call " + call.name + "(";
    // Numbers come first and texts follow in quotes, with a comma before every argument but the
    // first: numbers 1 and 2 with the text Ann for a call Foo give call Foo(1, 2, "Ann").
    for (size_t i = 0; i < call.values.size(); ++i) text += (i != 0 ? ", " : "") + Number(call.values[i]);
    for (size_t i = 0; i < call.texts.size(); ++i)
        text += (i != 0 || !call.values.empty() ? ", \"" : "\"") + call.texts[i] + "\"";
    if (!call.table.empty()) {
        text += call.values.empty() ? "{" : ", {";
        for (size_t i = 0; i < call.table.size(); ++i)
            text += (i != 0 ? ", " : "") + Number(call.table[i].first) + "=" + Number(call.table[i].second);
        text += "}";
    }
    // CallMeaning returns an empty text for most names a server may use; then the line ends at the
    // bracket, without a colon.
    const std::string meaning = CallMeaning(call);
    return text + ")" + (meaning.empty() ? "" : ": " + meaning);
}

std::string OwnPlayer(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // The temporary string behind c_str() lives until the end of the full expression, so it is
    // still there while Format builds its result. The other decoders rely on the same rule.
    return Format("you are player %u, role %s", ActorIdOf(m), r.Text(55).c_str());
}

std::string Experience(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // The value is sent as two 32-bit halves, the low one first: low 0 and high 1 give 4294967296.
    // The high half must be widened before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return Format("experience %llu", static_cast<unsigned long long>(r.U32(1) | uint64_t(r.U32(5)) << 32));
}

std::string Kick(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // A reason without a row in kKicks leaves the end of the line empty, so the number is printed
    // too.
    return Format("kicked: reason %u, %s", r.U8(1), KickMeaning(uint8_t(r.U8(1))));
}

std::string CurMap(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // The map is a 16-bit field, so the line starts at the odd offset 3 and ends at byte 6. Byte 7
    // is not read, and the position follows from byte 8.
    return Format("you are on map %u line %u at %d, %d, %d", r.U16(1), r.U32(3), r.I32(8), r.I32(12),
                  r.I32(16));
}

std::string SyncAttr(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // Only the masked bits of byte 1 form the index; the rest of that byte is left out of the
    // text. The value at byte 2 is signed for every attribute.
    const uint32_t index = r.U8(1) & kSyncAttrIndexBits;
    if (index == kSyncIB) return Format("premium currency %d", r.I32(2));
    if (index == kSyncBindIB) return Format("bound premium currency %d", r.I32(2));
    return Format("attribute %u = %d", index, r.I32(2));
}

// Message 5: the role's base record (experience, fatigue, money, premium currency).
std::string BaseInfo(const SServerMsg& m, uint32_t) {
    // Read in sequence rather than by offset, so each read depends on those before it. The values
    // go into variables first, because the evaluation order of function arguments is unspecified
    // and would mix up the fields.
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(5);
    const uint64_t exp = in.U64();
    const uint32_t fatigue = in.U32();
    // These 20 bytes are not shown, but they have to be passed over to reach the money boxes.
    in.Skip(20);
    int32_t money[SPlayerItemList::kMoneyBoxes], bound[SPlayerItemList::kMoneyBoxes];
    // All boxes are read although only the first two are printed: stopping early would leave the
    // reader in the wrong place for the bound money and the premium currency.
    for (int32_t& v : money) v = in.I32();
    for (int32_t& v : bound) v = in.I32();
    const int32_t premium = in.I32(), boundPremium = in.I32();
    // One check after the last read covers the whole record, so a short body yields no text rather
    // than a partly filled one.
    if (!in.Ok()) return "";
    return Format(
        "your role: experience %llu, fatigue %u, money %d (store %d), bound money %d (store %d), premium "
        "currency %d (bound %d)",
        static_cast<unsigned long long>(exp), fatigue, money[0], money[1], bound[0], bound[1], premium,
        boundPremium);
}

std::string Fatigue(const SServerMsg& m, uint32_t) {
    SByteReader in(m.body.data(), m.body.size());
    const int32_t fatigue = in.Skip(1).I32();
    // A body too short for the value gives an empty text, which DescribeWorld reports as
    // undecodable.
    return in.Ok() ? Format("fatigue %d", fatigue) : "";
}

// The skill messages of the own body: a cooldown started or ended, the skill points, the skills.
std::string SkillMsg(const SServerMsg& m, uint32_t) {
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    if (m.code == kSkillMsgOp) {
        const uint16_t skill = in.U16();
        const uint8_t op = in.U8();
        // Only a started cooldown carries a duration, so the milliseconds are read inside this
        // branch; the end of a cooldown has just the skill and the operation.
        if (op == s2c_skill_op_cd) {
            const int32_t ms = in.I32();
            return in.Ok() ? Format("skill %u cools down for %d ms", skill, ms) : "";
        }
        // Another operation gives an empty text even when the body was read without trouble, so it
        // shows up as undecodable instead of being mistaken for a ready skill.
        return in.Ok() && op == s2c_skill_op_clear_cd ? Format("skill %u is ready", skill) : "";
    }
    // The two remaining ids both start with the skill points. The skills that follow in the
    // kSkillMsgAll form are only mentioned, not read.
    const uint32_t points = in.U32();
    if (!in.Ok()) return "";
    return Format("%u skill points%s", points, m.code == kSkillMsgAll ? " and the skills known" : "");
}

std::string SyncEnd(const SServerMsg&, uint32_t) {
    return "the world sent everything about you";
}

// Sent when the body is made, before it enters the game: its life and mana are not yet the
// role's (a new role gets its maxima on entering), so they are left to the messages after.
std::string OwnBase(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return Format("your body is actor %u: template %u level %u", ActorIdOf(m), r.U16(5), r.U8(7));
}

std::string InSight(const SServerMsg& m, uint32_t self) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // UnPackCoordEx works on a raw pointer and not on the reader, so the six packed bytes from 5
    // to 10 must be known to exist before the call.
    if (m.body.size() < 11) return "";
    int32_t x = 0, y = 0, z = 0;
    // The third unpacked value is not a height here, whatever its name: it is the template. The
    // height is the separate 16-bit field at byte 11, which is why the texts print z first and
    // U16(11) last.
    SMap::UnPackCoordEx(m.body.data() + 5, x, y, z);
    if (m.code == kMsgSpawnedPos)
        return Format("%s in sight: spawned as %d at %d, %d, %u", Who(ActorIdOf(m), self).c_str(), z, x, y,
                      r.U16(11));
    // Only this form reads a level, at byte 14; the spawned form above does not look for one.
    return Format("%s in sight: template %d level %u at %d, %d, %u", Who(ActorIdOf(m), self).c_str(), z,
                  r.U8(14), x, y, r.U16(11));
}

std::string Figure(const SServerMsg& m, uint32_t self) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // Life and mana are single bytes holding percentages, not points. The doubled percent signs
    // print one each.
    return Format("%s is \"%s\": life %u%% mana %u%%", Who(ActorIdOf(m), self).c_str(), r.Text(11).c_str(),
                  r.U8(7), r.U8(8));
}

std::string Detail(const SServerMsg& m, uint32_t self) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // Only the player bit is interpreted; for other actors the line merely notes that details
    // came.
    if ((r.U16(5) & kDetailPlayer) != 0) return Format("%s is a player", Who(ActorIdOf(m), self).c_str());
    return Format("%s details", Who(ActorIdOf(m), self).c_str());
}

std::string NpcRemove(const SServerMsg& m, uint32_t self) {
    return Format("%s out of sight", Who(ActorIdOf(m), self).c_str());
}

std::string PosAnswer(const SServerMsg& m, uint32_t self) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    const uint32_t id = ActorIdOf(m);
    // Who may word the own body as "you", so the verb is chosen to match the same comparison with
    // self.
    return Format("%s %s at %d, %d, %d", Who(id, self).c_str(), id == self ? "stand" : "stands", r.I32(5),
                  r.I32(9), r.I32(13));
}

std::string Death(const SServerMsg& m, uint32_t self) {
    // Reads by offset and not through ReadDeath, so the exact length is not required here and a
    // field past the end counts as 0. The height at byte 17 is not printed.
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return Format("%s died, killed by %s, at %d, %d", Who(ActorIdOf(m), self).c_str(),
                  Who(r.U32(5), self).c_str(), r.I32(9), r.I32(13));
}

std::string ObjAdd(const SServerMsg& m, uint32_t) {
    SGroundObj obj;
    if (!ReadGroundObj(m, obj)) return "";
    static const char* const kKinds[] = {"?", "an item", "money", "a status"};
    const uint32_t id = ActorIdOf(m);
    // The mask keeps the index within the four names whatever the kind byte holds: 2 is money, and
    // 5 would read as 1, an item. The id is repeated at the end as a command ready to type.
    return Format("ground object %u (%s) at %d, %d, %d: call Pickup %u", id, kKinds[obj.kind & 3], obj.pos[0],
                  obj.pos[1], obj.pos[2], id);
}

std::string ObjRemove(const SServerMsg& m, uint32_t) {
    return Format("ground object %u gone", ActorIdOf(m));
}

std::string Item(const SServerMsg& m, uint32_t) {
    SHeldItem item;
    if (!ReadHeldItem(m, item)) return "";
    // ReadHeldItem supplies the item's main fields; the cell at bytes 14 and 16 is read here
    // directly from the body.
    SReader r{SByteReader(m.body.data(), m.body.size())};
    const uint32_t place = item.room;
    // Empty until SetBotData has been called, or for a template in no table; the bracketed name is
    // then left out.
    const std::string& name = BotData().ItemName(item.genre, item.detail, item.particular);
    // The room byte comes from the message, so it is compared with the table's size before it is
    // used as an index: 0 to 14 have names, 15 and above read "unknown place".
    return Format("item %u: %d/%d/%d level %d in the %s, cell %u, %u, count %d%s", item.id, item.genre,
                  item.detail, item.particular, item.level,
                  place < std::size(kPlaces) ? kPlaces[place] : "unknown place", r.U16(14), r.U8(16),
                  item.count, name.empty() ? "" : (" (" + name + ")").c_str());
}

std::string ItemAttr(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return Format("item %u: attribute %u = %d", ActorIdOf(m), r.U8(5), r.I32(6));
}

std::string ItemRemove(const SServerMsg& m, uint32_t) {
    return Format("item %u gone", ActorIdOf(m));
}

std::string MoveItem(const SServerMsg&, uint32_t) {
    return "item moved";
}

std::string CastResult(const SServerMsg& m, uint32_t self) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // The refusal code is byte 6, not the byte right after the actor's id. It is printed as a
    // number as well, since an unlisted code has an empty text.
    return Format("cast of %s refused: %s (%u)", Who(ActorIdOf(m), self).c_str(),
                  Find(kCastResults, std::size(kCastResults), uint8_t(r.U8(6))), r.U8(6));
}

std::string Money(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    // The three amounts are signed 32-bit values side by side after the message id; the bound
    // money message has the same layout without the trade offer.
    return Format("money: bag %d, store %d, trade offer %d", r.I32(1), r.I32(5), r.I32(9));
}

std::string BindMoney(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return Format("bound money: bag %d, store %d", r.I32(1), r.I32(5));
}

std::string Suits(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return DescribeSuits(r, m.body.size());
}

std::string Creature(const SServerMsg& m, uint32_t) {
    // Arena messages share the pet family's id, so they are asked for first. DescribeCreature has
    // a text for every sub kind, so in the opposite order the arena text would never be reached.
    if (std::string arena = DescribeArenaMsg(m); !arena.empty()) return arena;
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return DescribeCreature(r, m.body.size());
}

std::string Power(const SServerMsg& m, uint32_t) {
    return DescribePower(SByteReader(m.body.data(), m.body.size()));
}

std::string IBShop(const SServerMsg& m, uint32_t) {
    return DescribeIBShop(m.body);
}

std::string Ride(const SServerMsg& m, uint32_t) {
    SReader r{SByteReader(m.body.data(), m.body.size())};
    return DescribeRide(r, m.code, m.body.size());
}

// The item messages beside the item itself: its inlaid stones, its random attributes replaced
// or waiting to be, a treasure draw's result and the secret shop's offers.
std::string ItemExtra(const SServerMsg& m, uint32_t) {
    // The five ids routed here fall into two shapes: the treasure result and the secret shop have
    // no item id, and the other three start with one. The first two must therefore return before
    // the id is read.
    SByteReader in(m.body.data(), m.body.size());
    in.Skip(1);
    if (m.code == kS2CTreasureResult) {
        // The name is a field of fixed width, so the byte to pass over and the count after it are
        // at the same place whatever the name's length. The finds themselves are not listed.
        const std::string name(in.TextView(kTreasureNameSize));
        in.Skip(1);
        const uint8_t n = in.U8();
        return in.Ok() ? Format("treasure draw of %s: %u finds", name.c_str(), n) : "";
    }
    if (m.code == kS2CSecretShop) {
        const uint8_t n = in.U8();
        return in.Ok() ? Format("the secret shop offers %u goods", n) : "";
    }
    const uint32_t id = in.U32();
    if (!in.Ok()) return "";
    if (m.code == kS2CItemInlay) return Format("item %u: %u stone slots", id, in.U8());
    // Of the two ids left at this point, kS2CItemBatches means the attributes were replaced; the
    // other one means they were drawn and still wait.
    return Format("item %u: random attributes %s", id,
                  m.code == kS2CItemBatches ? "replaced" : "drawn, waiting");
}

// Message 0x73: another player's equipment as asked for, with the sections it holds.
std::string EquipView(const SServerMsg& m, uint32_t) {
    SByteReader in(m.body.data(), m.body.size());
    const uint32_t id = in.At<uint32_t>(1);
    // A bit mask of the sections present in the body. It sits at a fixed offset, so it is known
    // before a section is read.
    const uint32_t sections = in.At<uint32_t>(kEquipViewPresentAt);
    if (!in.Ok()) return "";
    std::string text = Format("equipment of player %u", id);
    // Name and level exist only if the base section was sent, and only they are read in detail.
    // For the other sections the text gives just the names.
    if ((sections & kViewBase) != 0) {
        // The reads by offset above do not serve as a position for sequential reading, so the
        // reader is set to the end of the head before the name is taken.
        in.Seek(size_t(kEquipViewHead));
        const std::string name(in.TextView(kEquipViewNameField));
        const uint8_t level = in.U8();
        if (!in.Ok()) return "";
        text += Format(": %s, level %u", name.c_str(), level);
    }
    static constexpr struct {
        uint32_t bit;
        const char* name;
    } kSections[] = {{kViewBase, "base"},       {kViewAppearance, "looks"},
                     {kViewBattle, "battle"},   {kViewElement, "elements"},
                     {kViewEquip, "equipment"}, {kViewPetMount, "pet and mount"}};
    text += "; sections";
    // Names follow the table's order, not the body's. With the base and equipment bits set the
    // line ends in "; sections base equipment".
    for (const auto& section : kSections)
        if ((sections & section.bit) != 0) text += std::string(" ") + section.name;
    return text;
}

// Every message the client reads, by its id; an id of several decoders (families that share a
// first byte) tries them in order until one reads the message.
constexpr struct {
    // Compared with the message's first byte. An id needs a row here to be decoded at all; several
    // rows with one id are tried from top to bottom.
    uint8_t id;
    // Must return an empty text for a body it cannot read, as that is the only sign that lets the
    // search go on.
    SDecode decode;
} kDecoders[] = {
    {kMsgPong, Pong},
    {kMsgClientCall, ClientCall},
    {kMsgOwnPlayer, OwnPlayer},
    {kMsgExp, Experience},
    {kMsgKick, Kick},
    {kMsgCurMap, CurMap},
    {kMsgSyncAttr, SyncAttr},
    {kMsgSyncEnd, SyncEnd},
    {kS2CBaseInfo, BaseInfo},
    {kS2CFatigue, Fatigue},
    {kSkillMsgOp, SkillMsg},
    {kSkillMsgPoint, SkillMsg},
    {kSkillMsgAll, SkillMsg},
    {kMsgOwnBase, OwnBase},
    {kMsgNpcPos, InSight},
    {kMsgSpawnedPos, InSight},
    {kMsgFigure, Figure},
    {kMsgDetail, Detail},
    {kMsgNpcRemove, NpcRemove},
    {kMsgPosAnswer, PosAnswer},
    {kMsgDeath, Death},
    {kNpcMsgWalk, DescribeActorMsg},
    {kNpcMsgRunFull, DescribeActorMsg},
    {kNpcMsgRunShort, DescribeActorMsg},
    {kNpcMsgRunFlagFull, DescribeActorMsg},
    {kNpcMsgRunFlagShort, DescribeActorMsg},
    {kNpcMsgStopRun, DescribeActorMsg},
    {kNpcMsgForcePos, DescribeActorMsg},
    {kNpcMsgJump, DescribeActorMsg},
    {kNpcMsgHurtaway, DescribeActorMsg},
    {kNpcMsgRevive, DescribeActorMsg},
    {kNpcMsgLevelUp, DescribeActorMsg},
    {kNpcMsgManaLife, DescribeActorMsg},
    {kNpcMsgPercents, DescribeActorMsg},
    {kNpcMsgUnary, DescribeActorMsg},
    {kNpcMsgCompound, DescribeActorMsg},
    {kNpcMsgRange, DescribeActorMsg},
    {kNpcMsgSpecialLines, DescribeActorMsg},
    {kNpcMsgDizzCancel, DescribeActorMsg},
    {kNpcMsgDir, DescribeActorMsg},
    {kNpcMsgWantedDir, DescribeActorMsg},
    {kNpcMsgDirAndWanted, DescribeActorMsg},
    {kNpcMsgBodyFigure, DescribeActorMsg},
    {kNpcMsgBodyTitle, DescribeActorMsg},
    {kNpcMsgPlayerDetail, DescribeActorMsg},
    {kNpcMsgBodyEF, DescribeActorMsg},
    {kNpcMsgType, DescribeActorMsg},
    {kNpcMsgCastEF, DescribeActorMsg},
    {kMsgDamage, DescribeDamage},
    {kMsgObjAdd, ObjAdd},
    {kMsgObjRemove, ObjRemove},
    {kMsgItem, Item},
    {kMsgItemAttr, ItemAttr},
    {kMsgItemRemove, ItemRemove},
    {kMsgMoveItem, MoveItem},
    {kMsgCastResult, CastResult},
    {kMsgMoney, Money},
    {kMsgBindMoney, BindMoney},
    {kS2CSuitList, Suits},
    {kS2CEquipView, EquipView},
    {kS2CItemInlay, ItemExtra},
    {kS2CItemBatches, ItemExtra},
    {kS2CItemPendingBatches, ItemExtra},
    {kS2CTreasureResult, ItemExtra},
    {kS2CSecretShop, ItemExtra},
    {kS2CDialog, DescribePlayerMsg},
    {kS2CDelayedAction, DescribePlayerMsg},
    {kS2CPrayAll, DescribePlayerMsg},
    {SPlayerAchievement::kS2CAllAchievements, DescribePlayerMsg},
    {SPlayerTitle::kS2CAllTitles, DescribePlayerMsg},
    {SPlayerShortCut::kS2CShortcuts, DescribePlayerMsg},
    {SWPlayerGifter::kS2CActivityList, DescribePlayerMsg},
    {SMapFlagTracker::kMsgId, DescribePlayerMsg},
    {SPlayerItemViewer::kS2CItemView, DescribePlayerMsg},
    {kS2CGroupCoolDown, DescribePlayerMsg},
    {kS2CRemovePlace, DescribePlayerMsg},
    {kS2CStallGoods, DescribeStallMsg},
    {kMsgCastAt, DescribeFightMsg},
    {kMsgMissleLaunch, DescribeFightMsg},
    {kMsgMissleLaunchPos, DescribeFightMsg},
    {kMsgMissleFromMissle, DescribeFightMsg},
    {kMsgMissleAll, DescribeFightMsg},
    {kMsgMissleAllLine, DescribeFightMsg},
    {kMsgMissleBasicLine, DescribeFightMsg},
    {kMsgMissleRmv, DescribeFightMsg},
    {kMsgMissleBasic, DescribeFightMsg},
    {kS2CShopAvailability, Plain<DescribeShopMsg>},
    {kS2CShopRefresh, Plain<DescribeShopMsg>},
    {kMsgCreature, Creature},
    {kPowerMsgType, Power},
    {ibshop::kMsgKind, IBShop},
    {kMsgRideUnary, Ride},
    {kMsgRideCompound, Ride},
    {kMsgRideWhole, Ride},
    {kMsgRideSkills, Ride},
    {kMsgRideView, Ride},
    {kMsgTask, Plain<DescribeTaskMsg>},
    {chatproto::kFamily, DescribeChatMsg},
    {teamproto::kFamily, DescribeTeamMsg},
    {frdproto::kClientFamily, DescribeFriendMsg},
    {mailproto::kFamily, DescribeMailMsg},
    {aucproto::kToClientFamily, DescribeAucMsg},
    {kMsgRank, Plain<DescribeRankMsg>},
    {kMsgStar, Plain<DescribeRankMsg>},
    {leagueproto::kClientFamily, Plain<DescribeLeagueMsg>},
    {kMsgTreasureBowl, Plain<DescribeActivityMsg>},
    {kMsgRechargeRank, Plain<DescribeActivityMsg>},
    {kMsgSignin, Plain<DescribeActivityMsg>},
    {kMsgQuizQuestion, Plain<DescribeQuizMsg>},
    {kMsgVerifyPicture, Plain<DescribeQuizMsg>},
    {kMsgBattleRace, Plain<DescribeRaceMsg>},
    {kStatusMsgSnapshot, DescribeStatusMsg},
    {kStatusMsgAddAround, DescribeStatusMsg},
    {kStatusMsgAddOwn, DescribeStatusMsg},
    {kStatusMsgRmv, DescribeStatusMsg},
    {kStatusMsgChg, DescribeStatusMsg},
};

std::string DescribeWorld(const SServerMsg& m, uint32_t self) {
    for (const auto& d : kDecoders) {
        if (d.id != m.code) continue;
        // An empty text does not end the search: a later row with the same id gets its turn, and
        // the fallback below is reached only when none of them answered.
        if (std::string text = d.decode(m, self); !text.empty()) return text;
    }
    // The second byte often tells the messages of a family apart, so it is shown where the body
    // has one; the length check guards body[1].
    if (m.body.size() >= 2)
        return Format("world message %u sub %u (%zu bytes): undecodable", m.code, m.body[1], m.body.size());
    return Format("world message %u (%zu bytes): undecodable", m.code, m.body.size());
}

}  // namespace

// The result points at a string literal, so it stays valid without an owner; an unlisted code
// gives an empty text, never null.
const char* ResultMeaning(uint8_t code) {
    return Find(kResults, std::size(kResults), code);
}

const char* KickMeaning(uint8_t reason) {
    return Find(kKicks, std::size(kKicks), reason);
}

std::string Describe(const SServerMsg& m, uint32_t selfId) {
    switch (m.kind) {
        case SMsgKind::kResult:
            return Format("result %u value %d: %s", m.code, m.value, ResultMeaning(m.code));
        case SMsgKind::kQueue:
            return Format("queue position %d", m.value);
        case SMsgKind::kRoleList: {
            // The first number counts the roles in this message and the second is the total the
            // server reported, so the two may differ when the list is split into pages.
            std::string text = "roles " + std::to_string(m.roles.size()) + " of " + std::to_string(m.total) +
                               " page " + std::to_string(m.page) + (m.compressed ? " (compressed)" : "");
            for (const SRoleEntry& r : m.roles) {
                // Each role takes an indented line of its own, so this is a text of several lines.
                // Only a deletable value with all bits set is marked deletable; any other value
                // adds nothing.
                text += "\n  " + r.name + " prof " + std::to_string(r.profession) + " level " +
                        std::to_string(r.level) + " map " + std::to_string(r.lastMap) +
                        (r.deletable == 0xFFFFFFFFu ? " deletable" : "") + (r.locked != 0 ? " locked" : "");
            }
            return text;
        }
        case SMsgKind::kRedirect:
            return Format("redirect to %s:%u", m.address.c_str(), m.port);
        case SMsgKind::kWorld:
            return DescribeWorld(m, selfId);
        // Kinds without a case end here too, so a kind added to the enum is called unreadable
        // until it gets one.
        default:
            return Format("unreadable packet (%zu bytes)", m.body.size());
    }
}

// Tells routine traffic from messages worth showing. Only world messages qualify; results, queue
// positions, role lists and redirects are never noise.
bool IsNoise(const SServerMsg& m) {
    if (m.kind != SMsgKind::kWorld) return false;
    SByteReader in(m.body.data(), m.body.size());
    // Only a pong that carries the keep-alive stamp is noise. One with another stamp answers a
    // ping sent for its own sake and stays visible.
    if (m.code == kMsgPong) return in.At<uint32_t>(1) == kKeepAliveStamp;
    // Only the runtime pack of the team family counts; invitations and other team messages under
    // the same first byte are not noise.
    if (m.code == teamproto::kFamily) return in.At<uint8_t>(1) == teamproto::kPackRuntime;
    if (m.code == kNpcMsgDir || m.code == kNpcMsgWantedDir || m.code == kNpcMsgDirAndWanted) return true;
    SClientCall call;
    // The id is compared first, so the call is parsed only for script calls. One that cannot be
    // parsed is not noise and remains visible as undecodable.
    if (m.code != kMsgClientCall || !ReadClientCall(m, call)) return false;
    // The names must match exactly, including case; every other script call is shown.
    return call.name == "UpgSync" || call.name == "GRkInfo" || call.name == "SSchkRet";
}

}  // namespace bot
