/*
 * Builds the jump and dodge requests and decodes movement messages about actors. The builders fill
 * a zeroed buffer, sized by SNpcCmdLength, from front to back. The reader goes the other way with
 * fixed offsets: LengthOf gives the least size for the kind, and only after that test are the
 * kind's fields read.
 */
#include "tools/bot/zor_botmove.h"

#include "actor/zor_actorproto.h"
#include "map/zor_map.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

// A position of three 32-bit values at byte at, or a velocity of three 16-bit ones.
void Pos(SByteReader& r, size_t at, int32_t (&out)[3]) {
    r.Seek(at).Read(out);
}
void Vel(SByteReader& r, size_t at, int16_t (&out)[3]) {
    r.Seek(at).Read(out);
}

// The length of each kind; fly messages are told apart by their sub-kind.
size_t LengthOf(uint8_t kind, const Bytes& b) {
    // The result bounds the highest offset ReadMoveMsg touches for the kind, so a field added
    // there may need a larger number here. A 0 means the kind is unknown.
    switch (kind) {
        case kMsgRunFull:
        case kMsgWalk:
        case kMsgRunFlagFull:
            return 13;
        case kMsgRunShort:
        case kMsgRunFlagShort:
            return 12;
        case kMsgJumpStart:
        case kMsgJumpDir:
            return 26;
        case kMsgDodge:
            return 22;
        case kMsgBigTurn:
            return 21;
        case kMsgFly:
            // Sub-kind 0 carries two positions and a speed: 6 + 12 + 12 + 4 = 34. The others carry
            // one value after the sub-kind: 6 + 4 = 10. The size test keeps b[5] from being read
            // in a 5-byte body, which then fails against 10.
            return b.size() > 5 && b[5] == 0 ? 34 : 10;
        case kMsgMotion:
            return 25;
        default:
            return 0;
    }
}

}  // namespace

// The fields take 1 + 2 + 2 + 12 + 1 + 1 = 19 bytes, written without gaps, so their order is the
// wire layout.
Bytes JumpPacket(uint16_t dir, uint16_t jumpDir, int32_t x, int32_t y, int32_t z, uint8_t kind,
                 uint8_t param) {
    Bytes p(size_t(SNpcCmdLength(kNpcCmdJump)), 0);
    SByteWriter(p.data(), p.size())
        .U8(kNpcCmdJump)
        .U16(dir)
        .U16(jumpDir)
        .I32(x)
        .I32(y)
        .I32(z)
        .U8(kind)
        .U8(param);
    return p;
}

Bytes JumpDirPacket(uint16_t dir, uint16_t arg) {
    Bytes p(size_t(SNpcCmdLength(kNpcCmdJumpDir)), 0);
    SByteWriter(p.data(), p.size()).U8(kNpcCmdJumpDir).U16(dir).U16(arg);
    return p;
}

Bytes DodgePacket(uint16_t dir, uint8_t actDir, uint8_t distType) {
    Bytes p(size_t(SNpcCmdLength(kNpcCmdDodge)), 0);
    SByteWriter(p.data(), p.size()).U8(kNpcCmdDodge).U16(dir).U8(actDir).U8(distType);
    return p;
}

// Unlike the missile readers, this clears out before any test, so a refused message leaves all
// fields 0. Bytes beyond the kind's length are accepted and ignored.
bool ReadMoveMsg(const SServerMsg& msg, SMoveMsg& out) {
    out = SMoveMsg{};
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 5) return false;
    const uint8_t kind = b[0];
    const size_t length = LengthOf(kind, b);
    if (length == 0 || b.size() < length) return false;
    SByteReader r(b.data(), b.size());
    out.kind = kind;
    out.actorId = r.At<uint32_t>(1);
    switch (kind) {
        case kMsgRunFull:
        case kMsgWalk:
        case kMsgRunFlagFull:
            out.facing = r.At<uint16_t>(5);
            SMap::UnPackCoordEx(b.data() + 7, out.dest[0], out.dest[1], out.dest[2]);
            break;
        case kMsgRunShort:
        case kMsgRunFlagShort:
            out.facing = r.At<uint16_t>(5);
            SMap::UnPackCoord(b.data() + 7, out.dest[0], out.dest[1], out.dest[2]);
            // The short form has no distance, so whatever UnPackCoord put in the third value is
            // dropped.
            out.dest[2] = 0;
            break;
        case kMsgJumpStart:
        case kMsgJumpDir:
            out.facing = r.At<uint16_t>(5);
            Pos(r, 7, out.pos);
            Vel(r, 19, out.vel);
            if (kind == kMsgJumpStart) {
                // One byte holds two values: 0x35 gives level 3 and flags 5.
                out.level = uint8_t(r.At<uint8_t>(25) >> 4);
                out.flags = uint8_t(r.At<uint8_t>(25) & 0xF);
            } else {
                out.chained = r.At<uint8_t>(25);
            }
            break;
        case kMsgDodge:
            // Byte 21 exists only in a dodge, one past the end of a 21-byte big turn. The rest of
            // the layout is common to both, hence the fall through.
            out.chained = r.At<uint8_t>(21);
            [[fallthrough]];
        case kMsgBigTurn:
            out.facing = r.At<uint16_t>(5);
            out.dir = r.At<uint8_t>(7);
            out.flags = r.At<uint8_t>(8);
            Pos(r, 9, out.pos);
            break;
        case kMsgFly:
            out.dir = r.At<uint8_t>(5);
            if (out.dir == 0) {
                Pos(r, 6, out.pos);
                Pos(r, 18, out.dest);
                out.value = r.At<int32_t>(30);
            } else {
                out.value = r.At<int32_t>(6);
            }
            break;
        case kMsgMotion:
            out.level = r.At<uint8_t>(5);
            out.flags = r.At<uint8_t>(6);
            Pos(r, 7, out.pos);
            Vel(r, 19, out.vel);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace bot
