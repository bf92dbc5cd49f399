// SCenterCommunication: the center core's end of the world-center channel. It owns one
// SC2WMessager (the center-to-world cache and the world's reported state) per world, takes
// the worlds' packets fairly (one per world per round), routes each message by its first
// byte (0 batch, 1 script call, 2..9 center module) and sends to one world or to all.
// Center thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "server/zor_worldcenter.h"

struct lua_State;

enum enW2CFrameStateCode : uint32_t { kWorldStateNone = 0, kWorldStateReady = 1, kWorldStateShutdown = 2 };

constexpr uint32_t kAllWorlds = 0xFFFFFFFE;  // -2: every world

class SC2WMessager {
public:
    void Init(uint32_t runnerId);
    void Unit() { m_RunnerId = 0; }
    // The center-to-world cache of this world: the channel's steps (SChannelCache) on the
    // world's runner id with the center's log lines and compression statistics.
    bool SendMsgTo(const void* msg, uint32_t len) { return m_Cache.SendMsg(msg, len); }
    bool CacheOneMsgToWorld(const void* msg, uint32_t len) { return m_Cache.CacheOneMsg(msg, len); }
    bool CacheMsgToWorld(const void* msg, uint32_t len) { return m_Cache.CacheMsg(msg, len); }
    bool FlushMsgToWorld() { return m_Cache.Flush(); }
    bool CachePackToWorld() { return m_Cache.CachePack(); }
    bool CacheCompressToWorld() { return m_Cache.CacheCompress(); }
    bool DoSendToWorld(const void* data, uint32_t len) { return m_Cache.DoSend(data, len); }
    uint8_t* GetMsgFrom(uint32_t& len);
    SChannelCache& GetCache() { return m_Cache; }
    enW2CFrameStateCode GetFrameState() const { return m_FrameState; }
    void SetFrameState(enW2CFrameStateCode state) { m_FrameState = state; }

private:
    SChannelCache m_Cache;
    enW2CFrameStateCode m_FrameState = kWorldStateNone;
    uint32_t m_RunnerId = 0;
};

class SCenterCommunication {
public:
    // The messagers of the SGetWorldNum() worlds and "SCallWorld" in the center's scripts.
    bool Init();
    void Unit();
    void ProcessWorldMsg();
    void ProcessWorldProtocol(uint32_t worldIndex, const uint8_t* msg, uint32_t len);
    void ProcessPack(uint32_t worldIndex, const uint8_t* msg, uint32_t len);
    void ProcessRPC(const uint8_t* msg, uint32_t len);
    // target 1..N, or kAllWorlds (then always true).
    bool SendMsgToWorld(uint32_t target, const void* msg, uint32_t len);
    void NotifyWorldState(uint32_t worldId, uint32_t state);
    bool IsAllWorldStartupReady() const { return AllInState(kWorldStateReady); }
    bool IsAllWorldShutdownReady() const { return AllInState(kWorldStateShutdown); }
    // The messager of world 1..N; null for any other id.
    SC2WMessager* GetMessager(uint32_t worldId);
    const SC2WMessager* GetMessager(uint32_t worldId) const;

    static int SLAPICallWorldScript(lua_State* L);

private:
    bool AllInState(enW2CFrameStateCode state) const;

    std::unique_ptr<SC2WMessager[]> m_Messagers;
    int32_t m_WorldCount = 0;
};

SCenterCommunication* SGetCenterCommunication();
// The center script's SNotiWorldState(world id, state): NotifyWorldState of the center core.
void SNotiWorldState(uint32_t worldId, uint32_t state);
bool SSendMsgToWorld(uint32_t target, const void* msg, uint32_t len);

// This server's type (0 game server, 1 war server), id and name from the start-up
// configuration; start-up sets them on the main thread before any runner starts, every
// thread may read them afterwards.
void SSetSvrInfo(uint32_t type, uint32_t id, const char* name);
uint32_t SGetSvrType();
// True on a war server, where features that write player data are refused.
bool SIsCurSvrDataLimit();
uint32_t SGetSvrId();
const char* SGetSvrName();
