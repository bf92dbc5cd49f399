// SNpcThreat: the threat list of one AI. One entry per actor that harmed or threatened the
// owner, keyed by actor id; threat decays each second and idle entries age out while the list
// is crowded. Queries erase the entries they meet that are no longer live for the owner.
// Called on the world core's thread that owns the actor's map only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "actor/zor_npcvalidater.h"

class SNpc;

class SNpcThreat {
public:
    struct SNpcThreatRec {
        SNpcValidater npc;
        int32_t threat = 0;
        uint64_t stamp = 0;
    };
    // One element of a ranking; the greater threat ranks first.
    struct SNpcThreatSort {
        int32_t index = -1;
        int32_t threat = 0;
    };

    void Init(int capacity, int idleLimit);
    void Unit();
    void ClearAll();

    void Contribute(int actorIndex, int amount);
    int GetNpcThreat(int ownerIndex, int actorIndex);
    void ClearNpcThreat(int actorIndex);
    uint32_t GetThreatTotal(int) const;

    // The decay of one second.
    void TimeTrigger1FPS();
    // One aging step of the think rhythm.
    void Active();
    void CheckLsFull();

    SNpc* FindThreatestToNpc(int ownerIndex);
    SNpc* FindThreatNpcRank(int ownerIndex, int rank);
    SNpc* FindThreatNpcRand(int ownerIndex);
    void CleanUpToNpc(int ownerIndex);
    void CleanUpInMap(int mapIndex);

    void SetDecay(int32_t decay) { m_Decay = decay; }
    int32_t GetDecay() const { return m_Decay; }
    size_t GetCount() const { return m_Recs.size(); }

private:
    std::map<uint32_t, SNpcThreatRec> m_Recs;
    uint64_t m_Age = 0;
    uint32_t m_IdleLimit = 0;
    uint32_t m_Capacity = 0;
    int32_t m_Decay = 0;
};
