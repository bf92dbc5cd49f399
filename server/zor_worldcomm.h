// SWorldCommunication: a world core's end of the world-center channel: the world-to-center
// cache, the intake of the center's packets and their routing by first byte (0 batch,
// 1 script call, 2..17 world module), and "SCallCenter" in the world's scripts.
// World core thread only.
#pragma once

#include <cstdint>

#include "server/zor_worldcenter.h"

struct lua_State;

constexpr const char* kC2SRpcScript = "./scripts/c2srpc.lua";

class SWorldCommunication {
public:
    // Runs "./scripts/c2srpc.lua", registers "SCallCenter", empties the cache.
    bool Init();
    void Unit() {}
    void ProcessCenterMsg();
    void ProcessCenterProtocol(const uint8_t* msg, uint32_t len);
    void ProcessPacked(const uint8_t* msg, uint32_t len);
    void ProcessCenterRPC(const uint8_t* msg, uint32_t len);
    bool SendMsgToCenter(const void* msg, uint32_t len) { return m_Cache.SendMsg(msg, len); }
    bool CacheMsgToCenter(const void* msg, uint32_t len) { return m_Cache.CacheMsg(msg, len); }
    bool FlushMsgToCenter() { return m_Cache.Flush(); }
    bool ChkCache() { return m_Cache.ChkCache(); }
    SChannelCache& GetCache() { return m_Cache; }

    static int SLAPICallCenterScript(lua_State* L);

private:
    SChannelCache m_Cache;
};

SWorldCommunication* SGetWorldCommunication();
bool SSendMsgToCenter(const void* msg, uint32_t len);
// The center script "SWCallBack"(this world's id, a, b); true when it was cached.
bool SCallCenterCB(const char* a, const char* b);
