// SWorldCommunication: a world core's end of the world-center channel and the gate of its
// players' client packets. Towards the center: the world-to-center cache, the intake of the
// center's packets and their routing by first byte (0 batch, 1 script call, 2..17 world
// module), "SCallCenter" in the world's scripts. Towards the players: the check of every
// client packet against g_C2SProtoSize, pings, client script calls into the table
// "C2SGate", the module dispatch, sends to a player and "SCallClient". World core thread
// only.
#pragma once

#include <cstdint>

#include "server/zor_worldcenter.h"

struct lua_State;

constexpr const char* kC2SRpcScript = "./scripts/c2srpc.lua";
constexpr const char* kC2SGateTable = "C2SGate";

class SWorldCommunication {
public:
    // The cache is ready from construction, so that the core's first log lines are kept.
    SWorldCommunication() { m_Cache.Init(0, kWorldToCenter); }

    // Runs "./scripts/c2srpc.lua" and registers "SCallCenter" and "SCallClient"; false when
    // either fails.
    bool Init();
    void Unit() {}
    void ProcessCenterMsg();
    void ProcessCenterProtocol(const uint8_t* msg, uint32_t len);
    void ProcessPacked(const uint8_t* msg, uint32_t len);
    void ProcessCenterRPC(const uint8_t* msg, uint32_t len);
    // The world-to-center cache: the channel's steps (SChannelCache) towards runner 0 with
    // the world's log lines.
    bool SendMsgToCenter(const void* msg, uint32_t len) { return m_Cache.SendMsg(msg, len); }
    bool CacheOneMsgToCenter(const void* msg, uint32_t len) { return m_Cache.CacheOneMsg(msg, len); }
    bool CacheMsgToCenter(const void* msg, uint32_t len) { return m_Cache.CacheMsg(msg, len); }
    bool FlushMsgToCenter() { return m_Cache.Flush(); }
    bool CachePackToCenter() { return m_Cache.CachePack(); }
    bool CacheCompressToCenter() { return m_Cache.CacheCompress(); }
    bool DoSendToCenter(const void* data, uint32_t len) { return m_Cache.DoSend(data, len); }
    bool ChkCache() { return m_Cache.ChkCache(); }
    SChannelCache& GetCache() { return m_Cache; }

    // The client packet check and dispatch; false for a bad packet.
    bool ProcessPlayerMsg(int32_t playerIndex, const uint8_t* data, int32_t len);
    bool ProcessPing(int32_t playerIndex, const uint8_t* data, int32_t len);
    // Calls the function of "C2SGate" named by the packet with the player and the packed
    // values; false when the name is not a function of that table itself, the values cannot
    // be unpacked or the script fails.
    bool ProcessClientRPC(int32_t playerIndex, const uint8_t* data, int32_t len);
    // False for a slot outside the pool, an empty slot or a player that is not valid.
    bool SendMsgToPlayer(int32_t playerIndex, const void* msg, uint32_t len, uint32_t flags);

    static int SLAPICallCenterScript(lua_State* L);
    static int SLAPICallClientScript(lua_State* L);

private:
    SChannelCache m_Cache;
};

SWorldCommunication* SGetWorldCommunication();
bool SSendMsgToCenter(const void* msg, uint32_t len);
// The center script "SWCallBack"(this world's id, text1, text2); true when it was cached.
bool SCallCenterCB(const char* text1, const char* text2);
