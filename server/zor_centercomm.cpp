#include "server/zor_centercomm.h"

#include <lua.hpp>
#include <string>

#include "server/zor_centercore.h"
#include "server/zor_runnermgr.h"
#include "server/zor_scriptrpc.h"

namespace {

constexpr int32_t kCallWorldBuffer = 8192;

struct SSvrInfo {
    uint32_t type = 0;
    uint32_t id = 0;
    std::string name;
} g_SvrInfo;

}  // namespace

void SC2WMessager::Init(uint32_t runnerId) {
    m_RunnerId = runnerId;
    SetFrameState(kWorldStateNone);
    m_Cache.Init(runnerId, kCenterToWorld);
}

uint8_t* SC2WMessager::GetMsgFrom(uint32_t& len) {
    len = 0;
    IRunnerMgr* mgr = g_RunnerMgr;
    return mgr != nullptr ? mgr->RecvMsgFrom(m_RunnerId, len) : nullptr;
}

bool SCenterCommunication::Init() {
    m_WorldCount = SGetWorldNum();
    if (m_WorldCount < 1) return false;
    m_Messagers = std::make_unique<SC2WMessager[]>(static_cast<size_t>(m_WorldCount));
    for (int32_t w = 0; w < m_WorldCount; ++w) m_Messagers[w].Init(static_cast<uint32_t>(w + 1));
    IScriptEnv* env = SGetScriptEnv();
    static const luaL_Reg kFunctions[] = {{"SCallWorld", &SCenterCommunication::SLAPICallWorldScript},
                                          {nullptr, nullptr}};
    return env != nullptr && env->Register(nullptr, kFunctions);
}

void SCenterCommunication::Unit() {
    m_Messagers.reset();
    m_WorldCount = 0;
}

SC2WMessager* SCenterCommunication::GetMessager(uint32_t worldId) {
    if (worldId < 1 || worldId > static_cast<uint32_t>(m_WorldCount)) return nullptr;
    return &m_Messagers[worldId - 1];
}

const SC2WMessager* SCenterCommunication::GetMessager(uint32_t worldId) const {
    return const_cast<SCenterCommunication*>(this)->GetMessager(worldId);
}

void SCenterCommunication::ProcessWorldMsg() {
    bool any = true;
    while (any) {
        any = false;
        for (int32_t w = 0; w < m_WorldCount; ++w) {
            uint32_t len = 0;
            uint8_t* msg = m_Messagers[w].GetMsgFrom(len);
            if (msg == nullptr) continue;
            any = true;
            ProcessWorldProtocol(static_cast<uint32_t>(w), msg, len);
        }
    }
    for (int32_t w = 0; w < m_WorldCount; ++w) m_Messagers[w].FlushMsgToWorld();
}

void SCenterCommunication::ProcessWorldProtocol(uint32_t worldIndex, const uint8_t* msg, uint32_t len) {
    if (msg == nullptr || len == 0) return;
    uint8_t kind = msg[0];
    if (kind == kChannelMsgBatch) {
        ProcessPack(worldIndex, msg, len);
    } else if (kind == kChannelMsgRPC) {
        ProcessRPC(msg, len);
    } else if (kind <= 9) {
        if (SCenterCore* core = SGetCenterCore()) {
            core->GetModuleMgr().ProcessWorldMsg(worldIndex + 1, msg, static_cast<int32_t>(len));
        }
    }
}

void SCenterCommunication::ProcessPack(uint32_t worldIndex, const uint8_t* msg, uint32_t len) {
    SUnpackBatch<kCenterUnpackRoom>(SGetCompressor(), msg, len, [&](const uint8_t* record, uint32_t n) {
        ProcessWorldProtocol(worldIndex, record, n);
    });
}

void SCenterCommunication::ProcessRPC(const uint8_t* msg, uint32_t len) {
    SProcessScriptRPC(SGetScriptEnv(), msg, len, 1);
}

bool SCenterCommunication::SendMsgToWorld(uint32_t target, const void* msg, uint32_t len) {
    if (target == kAllWorlds) {
        for (int32_t w = 0; w < m_WorldCount; ++w) m_Messagers[w].SendMsgTo(msg, len);
        return true;
    }
    SC2WMessager* messager = GetMessager(target);
    return messager != nullptr && messager->SendMsgTo(msg, len);
}

void SCenterCommunication::NotifyWorldState(uint32_t worldId, uint32_t state) {
    SC2WMessager* messager = GetMessager(worldId);
    if (messager == nullptr) return;
    messager->SetFrameState(static_cast<enW2CFrameStateCode>(state));
    SCenterCore* core = SGetCenterCore();
    if (core == nullptr) return;
    if (state == kWorldStateReady) core->GetModuleMgr().OnWorldConnect(worldId);
    if (state == kWorldStateShutdown) core->GetModuleMgr().OnWorldDisconnect(worldId);
}

bool SCenterCommunication::AllInState(enW2CFrameStateCode state) const {
    for (int32_t w = 0; w < m_WorldCount; ++w) {
        if (m_Messagers[w].GetFrameState() != state) return false;
    }
    return true;
}

int SCenterCommunication::SLAPICallWorldScript(lua_State* L) {
    IScriptEnv* env = SScriptStateToEnv(L);
    if (env == nullptr) return 0;
    uint32_t worldId = 0;
    int32_t sent = 0;
    if (env->GetTopIdx() >= 2 && env->ToVal(1, worldId) && lua_type(L, 2) == LUA_TSTRING) {
        uint8_t buf[kCallWorldBuffer];
        int32_t len = SPackScriptCall(env, SC2WRPCPackHeader, 2, buf, kCallWorldBuffer);
        if (len >= 0) sent = SSendMsgToWorld(worldId, buf, static_cast<uint32_t>(len)) ? 1 : 0;
    }
    env->PushVal(sent);
    return 1;
}

void SNotiWorldState(uint32_t worldId, uint32_t state) {
    if (SCenterCommunication* comm = SGetCenterCommunication()) comm->NotifyWorldState(worldId, state);
}

SCenterCommunication* SGetCenterCommunication() {
    SCenterCore* core = SGetCenterCore();
    return core != nullptr ? &core->GetCommunication() : nullptr;
}

bool SSendMsgToWorld(uint32_t target, const void* msg, uint32_t len) {
    SCenterCommunication* comm = SGetCenterCommunication();
    return comm != nullptr && comm->SendMsgToWorld(target, msg, len);
}

void SSetSvrInfo(uint32_t type, uint32_t id, const char* name) {
    g_SvrInfo = SSvrInfo{type, id, name != nullptr ? name : ""};
}

uint32_t SGetSvrType() {
    return g_SvrInfo.type;
}

bool SIsCurSvrDataLimit() {
    return g_SvrInfo.type == 1;
}

uint32_t SGetSvrId() {
    return g_SvrInfo.id;
}

const char* SGetSvrName() {
    return g_SvrInfo.name.c_str();
}
