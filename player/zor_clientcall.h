// SSendClientCall: a server-to-client script call (world-to-client message 2) to one player:
// the header of the call's name and its values packed in order in one 4096-byte buffer.
// Packing stops at the first value that does not fit; what was packed still goes out. A null
// text is packed as the empty text, SClientNil as nil, a span of texts as its texts in order.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcore.h"

struct SClientNil {};
// A table of (key, value) pairs, packed in order.
struct SClientTable {
    std::span<const std::pair<int32_t, int32_t>> pairs;
};

constexpr int32_t kClientCallBuffer = 4096;

inline bool SPackClientVal(SScriptValPacker& packer, int32_t value) {
    return packer.PushVal(int(value));
}
inline bool SPackClientVal(SScriptValPacker& packer, uint32_t value) {
    return packer.PushVal(value);
}
inline bool SPackClientVal(SScriptValPacker& packer, const char* text) {
    return packer.PushVal(text != nullptr ? text : "");
}
inline bool SPackClientVal(SScriptValPacker& packer, SClientNil) {
    return packer.PushVal();
}
inline bool SPackClientVal(SScriptValPacker& packer, SClientTable table) {
    if (!packer.BeginPushTable()) return false;
    for (const auto& [key, value] : table.pairs) {
        if (!packer.PushVal(int(key)) || !packer.PushVal(int(value))) return false;
    }
    return packer.EndPushTable();
}
inline bool SPackClientVal(SScriptValPacker& packer, std::span<const char* const> texts) {
    for (const char* text : texts) {
        if (!SPackClientVal(packer, text)) return false;
    }
    return true;
}

// Packs the call into buf of kClientCallBuffer bytes; its length, -1 when the header cannot be
// written. A call sent to many players is packed once.
template <class... Values>
int32_t SPackClientCall(uint8_t* buf, const char* name, Values... values) {
    const int32_t header = SS2CRPCPackHeader(name, buf, kClientCallBuffer);
    if (header < 0) return -1;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    (void)(SPackClientVal(packer, values) && ...);
    return header + packer.GetPackedSize();
}

// False when the header cannot be written or the message cannot be queued.
template <class... Values>
bool SSendClientCall(int32_t playerIndex, const char* name, Values... values) {
    uint8_t buf[kClientCallBuffer];
    const int32_t length = SPackClientCall(buf, name, values...);
    return length >= 0 && SSendMsgToPlayer(playerIndex, buf, uint32_t(length), 0);
}
