// Script calls over the cross-server link, built in a buffer of Room bytes on the caller's stack:
// to the parent war server, and to one child server's link slot. False when the call cannot be
// built or sent (or the slot is negative). Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"

template <int32_t Room, class... V>
bool SCrossCallParent(const char* name, V... values) {
    uint8_t buf[Room];
    const uint32_t len = SPackRPCCall(SG2WSRPCPackHeader, buf, Room, name, values...);
    return len != 0 && SSendMsgToParentSvr(buf, len);
}

template <int32_t Room, class... V>
bool SCrossCallChild(int32_t slot, const char* name, V... values) {
    if (slot < 0) return false;
    uint8_t buf[Room];
    const uint32_t len = SPackRPCCall(SWS2GRPCPackHeader, buf, Room, name, values...);
    return len != 0 && SSendMsgToChildSvr(uint32_t(slot), buf, len);
}
