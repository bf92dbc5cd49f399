// The battle race module's sending helpers: script calls to every world of this center, to the
// parent war server, to one child server or to every child, society messages and game events.
// Center core thread only.
#pragma once

#include <cstdint>

#include "runtime/zor_uuid.h"
#include "server/zor_centercomm.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace brsend {

constexpr int32_t kRoom = 4096;

template <class... V>
bool ToWorld(uint32_t world, const char* name, V... values) {
    uint8_t buf[kRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRoom, name, values...);
    return len != 0 && SSendMsgToWorld(world, buf, len);
}

template <class... V>
bool ToWorlds(const char* name, V... values) {
    return ToWorld(kAllWorlds, name, values...);
}

template <class... V>
bool ToParent(const char* name, V... values) {
    uint8_t buf[kRoom];
    const uint32_t len = SPackRPCCall(SG2WSRPCPackHeader, buf, kRoom, name, values...);
    return len != 0 && SSendMsgToParentSvr(buf, len);
}

template <class... V>
bool ToChild(int32_t slot, const char* name, V... values) {
    if (slot < 0) return false;
    uint8_t buf[kRoom];
    const uint32_t len = SPackRPCCall(SWS2GRPCPackHeader, buf, kRoom, name, values...);
    return len != 0 && SSendMsgToChildSvr(uint32_t(slot), buf, len);
}

template <class... V>
void ToChildren(const char* name, V... values) {
    SGCrossSvr* cross = SGetCrossSvr();
    const int32_t count = cross != nullptr ? cross->GetChildCnt() : 0;
    for (int32_t slot = 0; slot < count; ++slot) ToChild(slot, name, values...);
}

// A game event of the battle race with up to two roles, a value and a count.
inline void GameLog(int32_t event, const char* role1, const char* role2, int64_t value, int32_t count) {
    ILogicLoger* loger = SGetLoger();
    if (loger == nullptr) return;
    const SLUUID a(role1 != nullptr ? role1 : "");
    const SLUUID b(role2 != nullptr ? role2 : "");
    loger->CommonLog(event, role1 != nullptr ? &a : nullptr, role2 != nullptr ? &b : nullptr, nullptr, value, count,
                     nullptr, 0, -1);
}

inline void DebugLog(const char* text) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, 0, 1, 1);
}

}  // namespace brsend
