// SCallCenterRpc: a world's script call to the center ("Module:Method" and its values), packed
// and sent on the center channel; false when it does not fit the channel's 10240-byte message
// or the channel refuses it.
#pragma once

#include <cstdint>

#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcomm.h"

template <class... Values>
bool SCallCenterRpc(const char* name, Values... values) {
    constexpr int32_t kRoom = 10240;
    uint8_t buf[kRoom];
    const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, kRoom, name, values...);
    return len != 0 && SSendMsgToCenter(buf, len);
}
