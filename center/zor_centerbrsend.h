// The battle race module's sending helpers: script calls to every world of this center, to the
// parent war server, to one child server or to every child, game events and debug lines, and the
// look-ups of online players and texts they need. Center core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosscall.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_rpcpack.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"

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
    return SCrossCallParent<kRoom>(name, values...);
}

// A call to the parent war server packed to be sent later (SSendMsgToParentSvr); empty when it
// cannot be built.
template <class... V>
std::vector<uint8_t> ParentCall(const char* name, V... values) {
    uint8_t buf[kRoom];
    const uint32_t len = SPackRPCCall(SG2WSRPCPackHeader, buf, kRoom, name, values...);
    return std::vector<uint8_t>(buf, buf + len);
}

template <class... V>
bool ToChild(int32_t slot, const char* name, V... values) {
    return SCrossCallChild<kRoom>(slot, name, values...);
}

template <class... V>
void ToChildren(const char* name, V... values) {
    SGCrossSvr* cross = SGetCrossSvr();
    const int32_t count = cross != nullptr ? cross->GetChildCnt() : 0;
    for (int32_t slot = 0; slot < count; ++slot) ToChild(slot, name, values...);
}

// A game event of the battle race with up to two roles, a value and a count.
inline void GameLog(int32_t event, const char* role1, const char* role2, int64_t value, int32_t count) {
    SCommonLog(event, role1, role2, nullptr, value, count, nullptr, 0, -1);
}

// The online player of an id or a role UUID text; null when none.
inline SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

inline SCPlayer* OnlineByUUID(const char* roleId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr && roleId != nullptr && roleId[0] != 0 ? players->FindPlayerByUUID(roleId)
                                                                     : nullptr;
}

// The text of a string id; "" when missing.
inline const char* Text(int32_t id) {
    const SStringRes* res = SGetStringRes();
    const char* text = res != nullptr ? res->Id2String(uint32_t(id)) : nullptr;
    return text != nullptr ? text : "";
}

// A player's base values as the race keeps them.
struct SBase {
    int32_t level, prof, sex, combat;
};

inline SBase BaseOf(SCPlayer* p) {
    SCWPlayerShrData* shr = p->GetShrData();
    return {p->GetLevel(), shr->GetWorldShrIData(player_shrw_job), shr->GetWorldShrIData(player_shrw_sex),
            shr->GetWorldShrIData(player_shrw_combat_val)};
}

inline void DebugLog(const char* text) {
    SSysDbgLog(text, kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
}

}  // namespace brsend
