// SWPlayerSyncMgr: the actors known to a world player's client, a facet of its player record held by value;
// the map adds and drops actors as they come into and leave the zones around the body, and the facet answers
// the client's requests for an actor's position, at most once per 300 ms. Called on the player's world core
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>

#include "player/zor_playerfacet.h"

class SWPlayerSyncMgr : public SPlayerFacet {
public:
    static constexpr uint32_t kPosReqInterval = 300;

    // The facet's 10 Hz step of the player pass.
    void Active() {}
    // Sends the actor's reset position ('M') to the player unless the last answer is less
    // than 300 ms old; nothing for an actor not in this world. True when it was sent.
    bool ReqSyncNpcPos(uint32_t actorId);
    bool ReqSyncNpcPos(uint32_t actorId, uint32_t nowMs);

    // An actor (pool index) enters / leaves the client's view; the second argument is the
    // representation, unused by the view itself.
    void AddNpcInClient(int32_t npc, int) { m_InClient.insert(npc); }
    void RmvNpcInClient(int32_t npc, int) { m_InClient.erase(npc); }
    bool IsNpcInClient(int32_t npc) const { return m_InClient.count(npc) != 0; }
    size_t GetClientNpcCount() const { return m_InClient.size(); }
    // The client forgot its map and everything on it.
    void ClearClient() { m_InClient.clear(); }

private:
    uint32_t m_LastPosReq = 0;  // millisecond clock of the last answer
    bool m_Answered = false;
    std::set<int32_t> m_InClient;  // actor pool indexes the client shows
};
