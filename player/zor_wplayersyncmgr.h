// SWPlayerSyncMgr: the actors known to a world player's client, a facet of its player record held by
// value. The zones report actors coming into and going out of the player's sight; appearances wait in a
// set ordered by actor id and go out a few per 10 Hz tick (at most 9 steps and a cost of 55, 4 per full
// state and 1 per removal), and a removal that could not be queued is retried after a countdown. The
// player's own body is never in the set. Called on the player's world core thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "player/zor_playerfacet.h"

// One waiting actor of the set.
struct SNpcSyncRegistry {
    int32_t npcIndex = -1;
    uint8_t kind = 0;       // 0 appearance pending, 1 removal pending
    uint8_t flag = 0;       // the removal message's flag
    uint8_t countdown = 0;  // ticks before the next removal attempt
};

class SWPlayerSyncMgr : public SPlayerFacet {
public:
    static constexpr uint32_t kPosReqInterval = 300;
    static constexpr int kTickSteps = 8;  // a pass ends once more steps than this were counted
    static constexpr int kTickCost = 55;  // no full state is sent above this cost
    static constexpr int kTotalCost = 4;
    static constexpr int kRemoveCost = 1;
    static constexpr uint8_t kRemoveRetryTicks = 10;
    static constexpr uint8_t kPendingAppear = 0;
    static constexpr uint8_t kPendingRemove = 1;

    void Init(int32_t playerIndex);
    // Forgets every actor without sending anything.
    void Unit();

    // An actor (not the own body) visible to a player with a body comes into sight: queued, or
    // with immediate sent whole at once. A waiting entry of it is dropped first.
    void AddNpcInClient(int32_t npcIndex, int32_t immediate);
    // An actor goes out of sight: a waiting appearance is dropped unsent, else the removal goes
    // out now or, when it cannot be queued, waits 10 ticks.
    void RmvNpcInClient(int32_t npcIndex, int32_t flag);
    void OnNpcLeaveMap(int32_t npcIndex);
    // The player left its map: the client drops its actors itself, nothing is sent.
    void OnLeaveMap() { RemoveAllClientNpc(); }
    void RemoveAllClientNpc();
    // Drops the waiting entry of an actor, sending a waiting removal first.
    void RemoveDlySync(uint32_t actorId);
    // The waiting entry of an actor, or null.
    const SNpcSyncRegistry* FindNpcInDlySyncSet(uint32_t actorId) const;
    size_t GetDlySyncCount() const { return m_Pending.size(); }
    // Sends the actor's position to the player unless the last answer is less than 300 ms old;
    // nothing for an actor not in this world. True when it was sent.
    bool ReqSyncNpcPos(uint32_t actorId);
    bool ReqSyncNpcPos(uint32_t actorId, uint32_t nowMs);
    // An actor's message to the player's client with the compression hint; the affinity level
    // and the value are not used.
    bool SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int32_t affinity,
                             int32_t value, uint32_t compressHint);
    // The script call "RG"(text) that hides actors on the client; nothing for an empty text.
    bool HideNpcInClient(const char* text);
    // The 10 Hz pass over the waiting entries.
    void Active();

private:
    using SPending = std::map<uint32_t, SNpcSyncRegistry>;
    // Erases an entry, moving the cursor off it.
    void Erase(SPending::iterator it);
    bool SendRemove(uint32_t actorId, uint8_t flag) const;

    SPending m_Pending;
    SPending::iterator m_Cursor = m_Pending.end();  // where the next pass goes on
    uint32_t m_LastPosReq = 0;                      // millisecond clock of the last answer
    bool m_Answered = false;
};
