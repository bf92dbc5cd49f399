// SWPlayerSyncMgr: the actors known to a world player's client, a facet of its player record held by value;
// it answers the client's requests for an actor's position, at most once per 300 ms. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>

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

private:
    uint32_t m_LastPosReq = 0;  // millisecond clock of the last answer
    bool m_Answered = false;
};
