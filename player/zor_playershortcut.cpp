/*
 * Packs the slots into one layout shared by Save, which puts it after two lead bytes, and
 * SyncShortcut, which puts it after the message byte; Load reads it back and then syncs the
 * client.
 */
#include "player/zor_playershortcut.h"

#include <algorithm>
#include <cstring>

#include "player/zor_clientcall.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr int32_t kSlotBytes = 9;

}  // namespace

void SPlayerShortCut::Pack(uint8_t* out) const {
    SByteWriter p(out, size_t(kSlotBytes) * kSlotNum);
    for (const SSlot& slot : m_Slots) {
        p.U8(uint8_t(slot[0]));
        for (int v = 1; v <= 4; ++v) p.U16(uint16_t(slot[size_t(v)]));
    }
}

bool SPlayerShortCut::SwitchShortcut(uint32_t page) const {
    return SSendClientCall(m_PlayerIndex, "SwtShortcut", page);
}

// The two bytes before the slots stay as the caller left them.
bool SPlayerShortCut::Save(uint8_t* buffer) const {
    Pack(buffer + 2);
    return true;
}

bool SPlayerShortCut::Load(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) return true;
    // A length of 100 holds (100 - 2) / 9 = 10 whole records; the 8 bytes left over are dropped.
    const int32_t whole = length < 2 + kSlotBytes ? 0 : (length - 2) / kSlotBytes;
    const int32_t n = std::min(whole, int32_t(kSlotNum));
    for (int32_t s = 0; s < n; ++s) {
        SByteReader r(data + 2 + kSlotBytes * s, kSlotBytes);
        SSlot& slot = m_Slots[size_t(s)];
        slot[0] = r.U8();
        for (int v = 1; v <= 4; ++v) slot[size_t(v)] = r.U16();
    }
    SyncShortcut();
    return true;
}

bool SPlayerShortCut::SyncShortcut() const {
    uint8_t msg[kMsgSize];
    msg[0] = kS2CShortcuts;
    Pack(msg + 1);
    return SSendMsgToPlayer(m_PlayerIndex, msg, kMsgSize, 1);
}
