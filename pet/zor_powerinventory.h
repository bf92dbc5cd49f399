// SPowerInventory: one room of a player's powers, a flat array of power ids by position (0 =
// empty) of a fixed capacity, of which positions 0..size - 1 are open. It holds ids only; the
// power list owns the powers. Called on the owning world core's thread only.
#pragma once

#include <cstdint>
#include <memory>

class SPowerInventory {
public:
    // Allocates capacity zeroed slots.
    void Create(int32_t capacity);
    void Destroy();
    // Zeroes the slots; size and least size become size (-1: the capacity); count 0.
    void Init(int32_t size);
    void Unit() {}
    void Clear();
    // The open size changes by delta within least size..capacity; false and nothing changes
    // otherwise.
    bool AddSize(int32_t delta);
    // The lowest empty open position, else -1.
    int32_t FindFreePos() const;
    // The id at an open position, else 0.
    uint32_t FindPowerIDbyPos(int32_t pos) const { return IsValidPos(pos) ? m_Slots[size_t(pos)] : 0; }
    bool PlacePower(int32_t pos, uint32_t id, int32_t playerIndex);
    bool PickUpPower(int32_t pos, uint32_t id);
    bool IsValidPos(int32_t pos) const { return pos >= 0 && pos < m_Size; }
    bool IsFull() const { return m_Count >= m_Size; }
    int32_t GetCapacity() const { return m_Capacity; }
    int32_t GetCount() const { return m_Count; }
    int32_t GetSize() const { return m_Size; }
    // A loaded open size: taken when it lies within the capacity.
    void SetSize(int32_t size) {
        if (size >= 0 && size <= m_Capacity) m_Size = size;
    }

private:
    std::unique_ptr<uint32_t[]> m_Slots;
    int32_t m_Capacity = 0;
    int32_t m_MinSize = 0;
    int32_t m_Count = 0;
    int32_t m_Size = 0;
};
