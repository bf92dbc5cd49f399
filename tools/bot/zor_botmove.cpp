#include "tools/bot/zor_botmove.h"

#include <cstring>

namespace bot {

namespace {

void Put16(Bytes& p, size_t at, uint32_t v) {
    p[at] = uint8_t(v);
    p[at + 1] = uint8_t(v >> 8);
}

void Put32(Bytes& p, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Little-endian reads of a message's bytes; the callers check the length first.
class SReader {
public:
    explicit SReader(const Bytes& b) : m_B(b) {}
    uint8_t U8(size_t at) const { return m_B[at]; }
    uint16_t U16(size_t at) const { return uint16_t(m_B[at] | m_B[at + 1] << 8); }
    int32_t I32(size_t at) const {
        uint32_t v;
        std::memcpy(&v, m_B.data() + at, 4);
        return int32_t(v);
    }
    void Pos(size_t at, int32_t out[3]) const {
        for (int i = 0; i < 3; ++i) out[i] = I32(at + size_t(4 * i));
    }
    void Vel(size_t at, int16_t out[3]) const {
        for (int i = 0; i < 3; ++i) out[i] = int16_t(U16(at + size_t(2 * i)));
    }
    // A packed coordinate: x in 17 bits, y in 17 bits, then a value, least significant first.
    void Coord(size_t at, size_t bytes, int32_t out[3]) const {
        uint64_t bits = 0;
        for (size_t i = 0; i < bytes; ++i) bits |= uint64_t(m_B[at + i]) << (8 * i);
        out[0] = int32_t(bits & 0x1FFFF);
        out[1] = int32_t(bits >> 17 & 0x1FFFF);
        out[2] = int32_t(bits >> 34);
    }

private:
    const Bytes& m_B;
};

// The length of each kind; fly messages are told apart by their sub-kind.
size_t LengthOf(uint8_t kind, const Bytes& b) {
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
            return b.size() > 5 && b[5] == 0 ? 34 : 10;
        case kMsgMotion:
            return 25;
        default:
            return 0;
    }
}

}  // namespace

Bytes JumpPacket(uint16_t dir, uint16_t jumpDir, int32_t x, int32_t y, int32_t z, uint8_t kind,
                 uint8_t param) {
    Bytes p(19, 0);
    p[0] = 6;
    Put16(p, 1, dir);
    Put16(p, 3, jumpDir);
    Put32(p, 5, uint32_t(x));
    Put32(p, 9, uint32_t(y));
    Put32(p, 13, uint32_t(z));
    p[17] = kind;
    p[18] = param;
    return p;
}

Bytes JumpDirPacket(uint16_t dir, uint16_t arg) {
    Bytes p(5, 0);
    p[0] = 7;
    Put16(p, 1, dir);
    Put16(p, 3, arg);
    return p;
}

Bytes DodgePacket(uint16_t dir, uint8_t actDir, uint8_t distType) {
    Bytes p(5, 0);
    p[0] = 9;
    Put16(p, 1, dir);
    p[3] = actDir;
    p[4] = distType;
    return p;
}

bool ReadMoveMsg(const SServerMsg& msg, SMoveMsg& out) {
    out = SMoveMsg{};
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.size() < 5) return false;
    const uint8_t kind = b[0];
    const size_t length = LengthOf(kind, b);
    if (length == 0 || b.size() < length) return false;
    const SReader r(b);
    out.kind = kind;
    out.actorId = uint32_t(r.I32(1));
    switch (kind) {
        case kMsgRunFull:
        case kMsgWalk:
        case kMsgRunFlagFull:
            out.facing = r.U16(5);
            r.Coord(7, 6, out.dest);
            break;
        case kMsgRunShort:
        case kMsgRunFlagShort:
            out.facing = r.U16(5);
            r.Coord(7, 5, out.dest);
            out.dest[2] = 0;
            break;
        case kMsgJumpStart:
        case kMsgJumpDir:
            out.facing = r.U16(5);
            r.Pos(7, out.pos);
            r.Vel(19, out.vel);
            if (kind == kMsgJumpStart) {
                out.level = uint8_t(r.U8(25) >> 4);
                out.flags = uint8_t(r.U8(25) & 0xF);
            } else {
                out.chained = r.U8(25);
            }
            break;
        case kMsgDodge:
            out.chained = r.U8(21);
            [[fallthrough]];
        case kMsgBigTurn:
            out.facing = r.U16(5);
            out.dir = r.U8(7);
            out.flags = r.U8(8);
            r.Pos(9, out.pos);
            break;
        case kMsgFly:
            out.dir = r.U8(5);
            if (out.dir == 0) {
                r.Pos(6, out.pos);
                r.Pos(18, out.dest);
                out.value = r.I32(30);
            } else {
                out.value = r.I32(6);
            }
            break;
        case kMsgMotion:
            out.level = r.U8(5);
            out.flags = r.U8(6);
            r.Pos(7, out.pos);
            r.Vel(19, out.vel);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace bot
