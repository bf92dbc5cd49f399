// Test support: a client script call (family 0) to a function of the world's gate table with
// number arguments, and a text last when given, handed to the world's player message path as
// the player's client would send it. False when the world refused the call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_playermsg.h"
#include "server/zor_scriptrpc.h"

namespace zortest {

inline bool SGateCall(int32_t playerIndex, const std::string& name, const std::vector<int>& values,
                      const char* text = nullptr) {
    std::string packet(1 + kC2SScriptNameField, '\0');
    packet.replace(1, name.size(), name);
    char packed[1024];
    SScriptValPacker packer(packed, sizeof packed);
    for (int v : values)
        if (!packer.PushVal(v)) return false;
    if (text != nullptr && !packer.PushVal(text)) return false;
    packet.append(packed, size_t(packer.GetPackedSize()));
    return SProcessPlayerMsg(playerIndex, reinterpret_cast<const uint8_t*>(packet.data()),
                             int32_t(packet.size()));
}

}  // namespace zortest
