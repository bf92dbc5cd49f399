// SItemSlot and SItemSlotSet: the inlay slots an item owns by value, each empty (-1) or
// holding the item-pool index of the stone inlaid in it. The set owns the stones whose
// indices stand in its slots and destroys them through the item module when the slots are
// cleared; taking a stone out only empties its slot. Used on the owning item's world core
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class SItemSlot {
public:
    void Clear() { m_Stone = -1; }
    // Only -1 is empty: any other value, also one naming no live item, is occupied.
    bool IsEmpty() const { return m_Stone == -1; }
    int32_t Get() const { return m_Stone; }
    // Stores the index when it names a live item; false (slot unchanged) otherwise.
    bool Set(int32_t poolIndex);

private:
    int32_t m_Stone = -1;
};

class SItemSlotSet {
public:
    bool Init() { return true; }
    // Appends one empty slot; its index.
    int CreateSlot();
    // ClearSlots, then count empty slots (none for a count of 0 or less).
    void SetSlotCount(int count);
    // Puts a live stone into slot: false for a slot outside the set, a stone that is no
    // live item or a slot whose value names a live item.
    bool SetInlay(int slot, int32_t stonePoolIndex);
    // Empties the slot without destroying its stone; false outside the set.
    bool DistilInlay(int slot);
    // The slot's value; -1 outside the set.
    int32_t GetInlay(int slot) const;
    // True also outside the set.
    bool IsEmpty(int slot) const;
    // The lowest empty slot, or -1.
    int GetIdleSlotIdx() const;
    // The slots that are not empty.
    int CalcUsdSlotCount() const;
    int GetSlotCount() const { return int(m_Slots.size()); }
    // Destroys every stone that is still a live item, then removes every slot.
    void ClearSlots();
    void Unit() { ClearSlots(); }

private:
    bool InSet(int slot) const { return slot >= 0 && size_t(slot) < m_Slots.size(); }

    std::vector<SItemSlot> m_Slots;
};
