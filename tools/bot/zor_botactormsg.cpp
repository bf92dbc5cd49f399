/*
 * Reads actor messages from their raw bodies and words them for the log. The bodies share a start,
 * one byte and then the actor's id, so the readers skip 1 and take the id first. DescribeActorMsg
 * tries the readers with values first, ReadActorMove and then ReadLifeMana, goes on to the few
 * codes with their own wording, and ends at the kChanges table, which needs nothing but the id.
 * Functions here keep no state between calls.
 */
#include "tools/bot/zor_botactormsg.h"

#include "actor/zor_actorproto.h"
#include "map/zor_map.h"
#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_botformat.h"

namespace bot {

namespace {

bool IsRun(uint8_t code) {
    return code == kNpcMsgWalk || code == kNpcMsgRunFull || code == kNpcMsgRunShort ||
           code == kNpcMsgRunFlagFull || code == kNpcMsgRunFlagShort;
}

// A run's destination: six packed bytes with the distance for the long forms, five without.
bool RunDest(const SServerMsg& m, int32_t& x, int32_t& y) {
    // The packed destination starts at offset 7, so a long form needs 13 bytes and a short one 12.
    // Take gives null when they are not there, and the null check has to come before unpacking.
    // The third unpacked value, v, is not passed on.
    const bool full = m.code == kNpcMsgWalk || m.code == kNpcMsgRunFull || m.code == kNpcMsgRunFlagFull;
    SByteReader in(m.body.data(), m.body.size());
    const uint8_t* coord = in.Skip(7).Take(full ? 6 : 5);
    if (coord == nullptr) return false;
    int32_t v = 0;
    if (full)
        SMap::UnPackCoordEx(coord, x, y, v);
    else
        SMap::UnPackCoord(coord, x, y, v);
    return true;
}

// The messages that only say what changed on an actor, by id.
constexpr struct {
    uint8_t code;
    const char* what;
} kChanges[] = {
    {kNpcMsgUnary, "attributes changed"},
    {kNpcMsgCompound, "fighting values changed"},
    {kNpcMsgRange, "ranges changed"},
    {kNpcMsgSpecialLines, "stun line changed"},
    {kNpcMsgDizzCancel, "no longer dizzy"},
    {kNpcMsgDir, "turns"},
    {kNpcMsgWantedDir, "turns"},
    {kNpcMsgDirAndWanted, "turns"},
    {kNpcMsgBodyFigure, "looks changed"},
    {kNpcMsgBodyTitle, "titles changed"},
    {kNpcMsgPlayerDetail, "player details"},
    {kNpcMsgBodyEF, "shows an effect"},
    {kNpcMsgType, "changes its kind"},
    {kNpcMsgCastEF, "casts an effect"},
};

}  // namespace

// Runs carry a packed destination, the other moves two plain 32-bit numbers. Those start at offset
// 5, or at 7 for a jump, which has two more bytes in front. The outputs may already be written
// when the result is false, so callers must look at the result first.
bool ReadActorMove(const SServerMsg& m, uint32_t& id, int32_t& x, int32_t& y) {
    SByteReader in(m.body.data(), m.body.size());
    id = in.Skip(1).U32();
    if (IsRun(m.code)) return in.Ok() && RunDest(m, x, y);
    if (m.code == kNpcMsgJump) in.Skip(2);
    if (m.code != kNpcMsgForcePos && m.code != kNpcMsgJump && m.code != kNpcMsgHurtaway) return false;
    x = in.I32();
    y = in.I32();
    return in.Ok();
}

// The fields are read before the code is checked, so on false the outputs hold values that mean
// nothing.
bool ReadLifeMana(const SServerMsg& m, uint32_t& id, int32_t& life, int32_t& mana) {
    SByteReader in(m.body.data(), m.body.size());
    id = in.Skip(1).U32();
    life = in.I32();
    mana = in.I32();
    return m.code == kNpcMsgManaLife && in.Ok();
}

std::string DescribeActorMsg(const SServerMsg& m, uint32_t self) {
    SByteReader in(m.body.data(), m.body.size());
    const uint32_t id = in.Skip(1).U32();
    // A body under five bytes has no full id, so there is no actor to name.
    if (!in.Ok()) return "";
    const std::string who = Who(id, self);
    int32_t x = 0, y = 0;
    uint32_t moved = 0;
    if (ReadActorMove(m, moved, x, y)) {
        const char* how = m.code == kNpcMsgWalk       ? "walks"
                          : m.code == kNpcMsgForcePos ? "is moved"
                          : m.code == kNpcMsgJump     ? "jumps"
                          : m.code == kNpcMsgHurtaway ? "is knocked"
                                                      : "runs";
        return Format("%s %s to %d, %d", who.c_str(), how, x, y);
    }
    int32_t life = 0, mana = 0;
    // moved is merely a place for the id here; who was already built from the same bytes.
    if (ReadLifeMana(m, moved, life, mana)) return Format("%s: life %d, mana %d", who.c_str(), life, mana);
    switch (m.code) {
        case kNpcMsgStopRun:
            return who + " stops";
        case kNpcMsgRevive:
            return who + (id == self ? " revive" : " revives");
        case kNpcMsgLevelUp: {
            // The reader still stands right behind the id, since the calls above used readers of
            // their own; the level is the byte at offset 5.
            const uint8_t level = in.U8();
            return in.Ok() ? Format("%s %s level %u", who.c_str(), id == self ? "reach" : "reaches", level)
                           : "";
        }
        case kNpcMsgPercents: {
            const uint8_t life = in.U8(), mana = in.U8();
            return in.Ok() ? Format("%s: life %u%%, mana %u%%", who.c_str(), life, mana) : "";
        }
        default:
            break;
    }
    for (const auto& c : kChanges)
        if (c.code == m.code) return who + ": " + c.what;
    return "";
}

}  // namespace bot
