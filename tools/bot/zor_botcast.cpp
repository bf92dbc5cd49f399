/*
 * Copies two fixed-size actor messages into structs, field by field from known byte offsets. Both
 * readers first pass IsWorldOf, which settles kind, id and exact length, so the offsets need no
 * further checks; on false, out keeps its old content.
 */
#include "tools/bot/zor_botcast.h"

#include "map/zor_map.h"
#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr size_t kCastAtSize = 28, kDeathSize = 32;

bool IsWorldOf(const SServerMsg& msg, uint8_t id, size_t size) {
    // The length is compared before body[0] is read, so an empty body is never indexed.
    return msg.kind == SMsgKind::kWorld && msg.body.size() == size && msg.body[0] == id;
}

// The field at byte at of a body whose length was checked.
template <class T>
void At(const Bytes& b, size_t at, T& v) {
    // The width read is that of the target field, so changing a field's type in the struct changes
    // the bytes taken.
    v = SByteReader(b.data(), b.size()).At<T>(at);
}

}  // namespace

bool ReadCastAt(const SServerMsg& msg, SCastAtMsg& out) {
    if (!IsWorldOf(msg, kMsgCastAt, kCastAtSize)) return false;
    const Bytes& b = msg.body;
    out = SCastAtMsg{};
    At(b, 1, out.actorId);
    At(b, 5, out.enhance);
    At(b, 6, out.p2);
    At(b, 10, out.target);
    At(b, 14, out.p4);
    At(b, 18, out.z);
    // The last six bytes, 22 to 27, hold x, y and the skill id packed together.
    SMap::UnPackCoordEx(b.data() + 22, out.x, out.y, out.skill);
    return true;
}

bool ReadDeath(const SServerMsg& msg, SDeathMsg& out) {
    if (!IsWorldOf(msg, kMsgDeath, kDeathSize)) return false;
    const Bytes& b = msg.body;
    out = SDeathMsg{};
    At(b, 1, out.actorId);
    At(b, 5, out.killerId);
    for (size_t i = 0; i < 3; ++i) At(b, 9 + 4 * i, out.pos[i]);
    for (size_t i = 0; i < 3; ++i) At(b, 21 + 2 * i, out.fall[i]);
    At(b, 27, out.gravity);
    At(b, 29, out.facing);
    At(b, 31, out.flags);
    return true;
}

}  // namespace bot
