/*
 * Turns the raw body of a missile message into one of two flat structs. Both readers work alike:
 * they derive the one permitted length from the first byte, refuse anything else, clear the
 * output, then walk the fields in wire order with a single cursor. Nothing is kept between calls.
 */
#include "tools/bot/zor_botmissle.h"

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

}  // namespace

// When this returns false, out keeps its old content, because the reset comes after the length
// test.
bool ReadMissle(const SServerMsg& msg, SMissleMsg& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.empty()) return false;
    // Each length is the sum of the fields its case reads, so the two must change together. For
    // kMsgMissleBasic: 1 type, 4 id, 12 position, 2 speed, 2 zSpeed and 1 flag make 22. A 0 marks
    // a foreign first byte.
    const size_t want = b[0] == kMsgMissleAll         ? 47
                        : b[0] == kMsgMissleAllLine   ? 52
                        : b[0] == kMsgMissleBasicLine ? 27
                        : b[0] == kMsgMissleBasic     ? 22
                        : b[0] == kMsgMissleRmv       ? 6
                                                      : 0;
    if (want == 0 || b.size() != want) return false;
    out = SMissleMsg{};
    out.kind = b[0];
    SByteReader r(b.data(), b.size());
    r.Skip(1);
    r.Read(out.missleId);
    switch (out.kind) {
        case kMsgMissleAll: {
            // Read takes its width from the variable. This kind sends the age in 2 bytes, the
            // move-line kind in 4, hence the 16-bit local.
            uint16_t age = 0;
            r.Read(out.templateId)
                .Read(out.skillId)
                .Read(out.pos)
                .Read(out.dir)
                .Read(out.speed)
                .Read(out.zSpeed);
            r.Read(out.launcherId).Read(out.targetId).Read(age);
            out.age = age;
            break;
        }
        case kMsgMissleAllLine:
            r.Read(out.templateId)
                .Read(out.skillId)
                .Read(out.launcherId)
                .Read(out.targetId)
                .Read(out.age)
                .Read(out.scale);
            r.Read(out.rotation)
                .Read(out.pos)
                .Read(out.condVel)
                .Read(out.cond)
                .Read(out.frame)
                .Read(out.speedBoundsValid);
            break;
        case kMsgMissleBasicLine:
            r.Read(out.pos).Read(out.condVel).Read(out.cond).Read(out.frame).Read(out.speedBoundsValid);
            break;
        case kMsgMissleBasic:
            r.Read(out.pos).Read(out.speed).Read(out.zSpeed).Read(out.speedBoundsValid);
            break;
        // Only kMsgMissleRmv arrives here, as the length test has refused unknown kinds.
        default:
            r.Read(out.rmvKind);
            break;
    }
    return true;
}

bool ReadMissleLaunch(const SServerMsg& msg, SMissleLaunchMsg& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.empty()) return false;
    const size_t want = b[0] == kMsgMissleLaunch       ? 29
                        : b[0] == kMsgMissleLaunchPos  ? 41
                        : b[0] == kMsgMissleFromMissle ? 32
                                                       : 0;
    if (want == 0 || b.size() != want) return false;
    out = SMissleLaunchMsg{};
    out.kind = b[0];
    SByteReader r(b.data(), b.size());
    r.Skip(1);
    // This kind has its own order, position before p, and carries neither skill nor cast time.
    if (out.kind == kMsgMissleFromMissle) {
        r.Read(out.carrierId).Read(out.pos).Read(out.p).Read(out.seed).Read(out.launchKind);
        return true;
    }
    r.Read(out.casterId).Read(out.skillId).Read(out.p);
    // These 12 bytes are the whole difference between the lengths 29 and 41.
    if (out.kind == kMsgMissleLaunchPos) r.Read(out.pos);
    r.Read(out.hitIndex).Read(out.castTime).Read(out.seed).Read(out.pursuitDir).Read(out.launchKind);
    return true;
}

}  // namespace bot
