// SWPlayerSyncMgr: the sync facet of a world player: answers the client's requests for an
// actor's position, at most once per 300 ms. Called on the player's world core thread only.
#pragma once

#include <cstdint>

class SWPlayerSyncMgr {
public:
    static constexpr uint32_t kPosReqInterval = 300;

    void Init(int32_t playerIndex) {
        m_PlayerIndex = playerIndex;
        m_LastPosReq = 0;
        m_Answered = false;
    }
    // Sends the actor's reset position ('M') to the player unless the last answer is less
    // than 300 ms old; nothing for an actor not in this world. True when it was sent.
    bool ReqSyncNpcPos(uint32_t actorId);
    bool ReqSyncNpcPos(uint32_t actorId, uint32_t nowMs);

private:
    int32_t m_PlayerIndex = -1;
    uint32_t m_LastPosReq = 0;  // millisecond clock of the last answer
    bool m_Answered = false;
};
