// SNpcValidater: a weak reference to an actor by its id and pool index, checked against the
// actor pool whenever it is read.
#pragma once

#include <cstdint>

class SNpc;

// A weak reference to an actor: valid while the slot holds the same id.
class SNpcValidater {
public:
    SNpcValidater() = default;
    SNpcValidater(uint32_t id, int32_t index) : m_Id(id), m_Index(index) {}

    void Clear() {
        m_Id = 0;
        m_Index = -1;
    }
    uint32_t GetId() const { return m_Id; }
    int32_t GetIndex() const { return m_Index; }
    // The slot is live with the same id and not destroy-pending.
    bool IsValid() const;
    // IsValid, and the actor stands on the valid map mapIndex.
    bool IsValidInMap(int32_t mapIndex) const;
    // The actor npcIndex is live and this one shares its map.
    bool IsValidToNpc(int32_t npcIndex) const;
    // The referenced actor, or null when the reference is stale.
    SNpc* Get() const;

private:
    uint32_t m_Id = 0;
    int32_t m_Index = -1;
};
