/*
 * Routes what arrives from the center and sends this world's messages and script calls back.
 * ProcessCenterMsg drains the ring into ProcessCenterProtocol, which picks a handler by the first
 * byte; a batch goes through ProcessPacked, which feeds each record back into the same routing.
 * Outgoing calls are packed into a stack buffer and handed to SSendMsgToCenter, which finds the
 * cache through the calling thread's world core and so fails off a world.
 */
#include "server/zor_worldcomm.h"

#include <lua.hpp>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_runnermgr.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcore.h"

namespace {

// Below kChannelLargestMsg (15356), so a call that fills this buffer still fits an empty cache as
// one record.
constexpr int32_t kCallCenterBuffer = 10240;

}  // namespace

bool SWorldCommunication::Init() {
    IScriptEnv* env = SGetScriptEnv();
    static const luaL_Reg kFunctions[] = {{"SCallCenter", &SWorldCommunication::SLAPICallCenterScript},
                                          {"SCallClient", &SWorldCommunication::SLAPICallClientScript},
                                          {nullptr, nullptr}};
    return env != nullptr && env->DoFile(kC2SRpcScript) && env->Register(nullptr, kFunctions);
}

void SWorldCommunication::ProcessCenterMsg() {
    IRunnerMgr* mgr = g_RunnerMgr;
    if (mgr != nullptr) {
        uint32_t len = 0;
        while (uint8_t* msg = mgr->RecvMsgFrom(0, len)) ProcessCenterProtocol(msg, len);
    }
    // Runs after the intake, so answers cached by the handlers can leave in the same pass.
    ChkCache();
}

void SWorldCommunication::ProcessCenterProtocol(const uint8_t* msg, uint32_t len) {
    if (msg == nullptr || len == 0) return;
    uint8_t kind = msg[0];
    if (kind == kChannelMsgBatch) {
        ProcessPacked(msg, len);
    } else if (kind == kChannelMsgRPC) {
        // Kinds above 17 match no branch and are dropped without a log line.
        ProcessCenterRPC(msg, len);
    } else if (kind <= 17) {
        if (SWorldCore* core = SGetWorldCore())
            core->GetModuleMgr().ProcessCenterMsg(msg, static_cast<int32_t>(len));
    }
}

void SWorldCommunication::ProcessPacked(const uint8_t* msg, uint32_t len) {
    // A record may point into the thread's inflate room, which a later batch overwrites, so
    // handlers must not keep the pointer after they return.
    SUnpackBatch<kWorldUnpackRoom>(SGetCompressor(), msg, len, [&](const uint8_t* record, uint32_t n) {
        ProcessCenterProtocol(record, n);
    });
}

void SWorldCommunication::ProcessCenterRPC(const uint8_t* msg, uint32_t len) {
    SProcessScriptRPC(SGetScriptEnv(), msg, len, 1);
}

int SWorldCommunication::SLAPICallCenterScript(lua_State* L) {
    IScriptEnv* env = SScriptStateToEnv(L);
    if (env == nullptr) return 0;
    int32_t sent = 0;
    // lua_type, unlike lua_isstring, does not accept a number as the function name.
    if (env->GetTopIdx() >= 1 && lua_type(L, 1) == LUA_TSTRING) {
        uint8_t buf[kCallCenterBuffer];
        int32_t len = SPackScriptCall(env, SW2CRPCPackHeader, 1, buf, kCallCenterBuffer);
        // The script gets 1 once the call is cached, which does not yet mean that the center
        // received it.
        if (len >= 0) sent = SSendMsgToCenter(buf, static_cast<uint32_t>(len)) ? 1 : 0;
    }
    env->PushVal(sent);
    return 1;
}

SWorldCommunication* SGetWorldCommunication() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetCommunication() : nullptr;
}

bool SSendMsgToCenter(const void* msg, uint32_t len) {
    SWorldCommunication* comm = SGetWorldCommunication();
    return comm != nullptr && comm->SendMsgToCenter(msg, len);
}

bool SCallCenterCB(const char* text1, const char* text2) {
    uint8_t buf[kCallCenterBuffer];
    int32_t header = SW2CRPCPackHeader("SWCallBack", buf, kCallCenterBuffer);
    if (header < 0) return false;
    SScriptValPacker packer(buf + header, kCallCenterBuffer - header);
    packer.PushVal(SGetCurWorldId());
    packer.PushVal(text1 != nullptr ? text1 : "");
    packer.PushVal(text2 != nullptr ? text2 : "");
    return SSendMsgToCenter(buf, static_cast<uint32_t>(header + packer.GetPackedSize()));
}
