// The client side of SWorldCommunication: the packet check, pings, client script calls,
// sends to a player and "SCallClient". They live with the player record because each reads
// the player pool; the channel itself is the server's.
#include <tolua++.h>

#include <cstring>
#include <lua.hpp>

#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptcallhelper.h"
#include "server/zor_playermsg.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"

namespace {

constexpr int32_t kCallClientBuffer = 8192;
constexpr const char* kPlayerType = "SPlayer";

}  // namespace

bool SWorldCommunication::ProcessPlayerMsg(int32_t playerIndex, const uint8_t* data, int32_t len) {
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return false;
    if (data == nullptr || len <= 0) return false;
    uint8_t family = data[0];
    if (family > kC2SLastFamily) return false;
    if (g_C2SProtoSize[family] != kC2SAnyLength && len != g_C2SProtoSize[family]) return false;
    SWPlayerSpyer& spyer = player->GetSpyer();
    if (spyer.IsNeedRecordProtocol()) spyer.RecordC2SProtocol(data, len);
    if (family == kC2SFamilyScript) return ProcessClientRPC(playerIndex, data, len);
    if (family == kC2SFamilyPing) return ProcessPing(playerIndex, data, len);
    if (SWorldCore* core = SGetWorldCore()) core->GetModuleMgr().ProcessClientMsg(playerIndex, data, len);
    return true;
}

bool SWorldCommunication::ProcessPing(int32_t playerIndex, const uint8_t* data, int32_t) {
    uint8_t answer[kC2SPingLength];
    SByteWriter(answer, sizeof answer).U8(kC2SFamilyPing).Bytes(data + 1, kC2SPingLength - 1);
    SendMsgToPlayer(playerIndex, answer, sizeof answer, 0);
    return true;
}

bool SWorldCommunication::ProcessClientRPC(int32_t playerIndex, const uint8_t* data, int32_t len) {
    if (len <= kC2SScriptNameField) return false;
    IScriptEnv* env = SGetScriptEnv();
    lua_State* L = env != nullptr ? env->GetState() : nullptr;
    if (L == nullptr) return false;
    // The name is copied: at most 31 characters, whatever the client put in byte 32.
    char name[kC2SScriptNameField];
    SByteReader(data, size_t(len)).Skip(1).Text(name, kC2SScriptNameField);
    int top = lua_gettop(L);
    // Only a function stored in the gate table itself: raw reads, no metatable, no path; and
    // never one of the server's functions that run the script text they are given.
    lua_pushstring(L, kC2SGateTable);
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_pushstring(L, name);
        lua_rawget(L, -2);
        found = lua_isfunction(L, -1) && !SIsScriptTextRunner(lua_tocfunction(L, -1));
    }
    bool called = false;
    if (found) {
        SScriptCallHelper call(env, -1, 0);
        SSCRIPTOBJARG self{g_Players.Get(playerIndex), kPlayerType};
        SSCRIPTPAKARG args{data + kC2SScriptNameField + 1, len - kC2SScriptNameField - 1};
        called = env->PushVal(self) && env->PushVal(args) && call.DoCall();
    }
    lua_settop(L, top);
    return called;
}

bool SWorldCommunication::SendMsgToPlayer(int32_t playerIndex, const void* msg, uint32_t len,
                                          uint32_t flags) {
    SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr && player->IsValid() && player->SendMsgToClient(msg, len, flags);
}

int SWorldCommunication::SLAPICallClientScript(lua_State* L) {
    IScriptEnv* env = SScriptStateToEnv(L);
    if (env == nullptr) return 0;
    int32_t sent = 0;
    tolua_Error error;
    if (env->GetTopIdx() >= 2 && tolua_isusertype(L, 1, kPlayerType, 0, &error) &&
        lua_type(L, 2) == LUA_TSTRING) {
        auto* player = static_cast<SPlayer*>(tolua_tousertype(L, 1, nullptr));
        uint8_t buf[kCallClientBuffer];
        int32_t len = SPackScriptCall(env, SS2CRPCPackHeader, 2, buf, kCallClientBuffer);
        if (player != nullptr && len >= 0)
            sent = SSendMsgToPlayer(player->GetIndex(), buf, static_cast<uint32_t>(len), 0) ? 1 : 0;
    }
    env->PushVal(sent);
    return 1;
}
