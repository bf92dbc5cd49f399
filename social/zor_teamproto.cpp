/*
 * Packs and unpacks the fixed-layout team messages field by field, so the order of the calls is
 * the wire format. The record writers append to a writer the caller owns, while the message
 * writers fill a caller's buffer and return the length, or 0 if the writer reports failure.
 */
#include "social/zor_teamproto.h"

#include "runtime/zor_bytecodec.h"

namespace teamproto {

// Sex takes the high four bits of the shared byte and role the low four: sex 1 with role 2 gives
// 0x12. The fixed fields take 9 bytes and the name 17, which makes 26.
void SMemberRecord::Write(SByteWriter& out) const {
    out.U32(playerId).U8(profession).U8(uint8_t((sex << 4) | (role & 0x0F))).U8(figure).U8(group).U8(mark);
    out.Text(name, kNameField);
}

void SRuntimeBlock::Write(SByteWriter& out) const {
    out.U8(level).U8(life).U8(mana).U32(map).U8(line).I32(x).I32(y).I32(z).U32(combat).U8(flags);
    out.U32(flagMap).I32(flagX).I32(flagY);
}

// The buffer must hold kUpdateRegLen bytes. Pick mode and team mode share a byte, so each must
// stay within 0 to 15: modes 2 and 1 travel as 0x21.
size_t SUpdateReg::Write(uint8_t* out) const {
    SByteWriter w(out, kUpdateRegLen);
    w.U8(kCenterModule).U8(kCUpdateReg).U32(team).U8(uint8_t(members));
    w.U8(uint8_t((pickMode << 4) | (teamMode & 0x0F))).U8(uint8_t(pickLine)).U32(levelSum);
    return w.Ok() ? w.Pos() : 0;
}

// Longer messages are accepted and their tail ignored. The two id bytes are skipped unchecked, so
// the caller must have routed the message already.
bool SUpdateReg::Read(const uint8_t* msg, size_t len, SUpdateReg& out) {
    if (msg == nullptr || len < kUpdateRegLen) return false;
    SByteReader in(msg, len);
    in.Skip(2);
    out.team = in.U32();
    out.members = in.U8();
    const uint8_t modes = in.U8();
    out.pickMode = modes >> 4;
    out.teamMode = modes & 0x0F;
    out.pickLine = in.U8();
    out.levelSum = in.U32();
    return in.Ok();
}

// The type is signed on the wire: the default -1 travels as 0xFF.
size_t SEdit::Write(uint8_t* out) const {
    SByteWriter w(out, kEditLen);
    w.U8(kCenterModule).U8(kCEdit).U32(team).I8(int8_t(type)).U32(id).U8(uint8_t(level));
    w.Text(text, kTextField).U8(uint8_t(s4)).U8(uint8_t(s5)).U8(uint8_t(s6));
    return w.Ok() ? w.Pos() : 0;
}

// Map ids and the position are cut to 16 bits, so values above 65535 do not survive the trip.
size_t SEnterMsg::Write(uint8_t* out) const {
    SByteWriter w(out, kEnterLen);
    w.U8(kWorldModule).U8(kWEnter).U32(team).U16(uint16_t(mapId)).U8(uint8_t(level)).U8(uint8_t(mode));
    w.U16(uint16_t(position)).U8(uint8_t(create));
    for (int32_t value : data) w.I32(value);
    w.U16(uint16_t(sourceMapId)).U32(sourceInstanceId);
    return w.Ok() ? w.Pos() : 0;
}

bool SEnterMsg::Read(const uint8_t* msg, size_t len, SEnterMsg& out) {
    if (msg == nullptr || len < kEnterLen) return false;
    SByteReader in(msg, len);
    in.Skip(2);
    out.team = in.U32();
    out.mapId = in.U16();
    out.level = in.U8();
    out.mode = in.U8();
    out.position = in.U16();
    out.create = in.U8();
    for (int32_t& value : out.data) value = in.I32();
    out.sourceMapId = in.U16();
    out.sourceInstanceId = in.U32();
    return in.Ok();
}

}  // namespace teamproto
