/*
 * Keeps a room's slots, open size and count in step. Create allocates, Init opens the room, and
 * PlacePower and PickUpPower then change a slot and the count together, which IsFull relies on.
 */
#include "pet/zor_powerinventory.h"

#include <algorithm>

#include "player/zor_player.h"

void SPowerInventory::Create(int32_t capacity) {
    m_Capacity = std::max(capacity, 0);
    m_Slots = std::make_unique<uint32_t[]>(size_t(m_Capacity));
    Clear();
}

void SPowerInventory::Destroy() {
    m_Slots.reset();
    m_Capacity = 0;
    m_Count = 0;
    m_Size = 0;
    m_MinSize = 0;
}

void SPowerInventory::Init(int32_t size) {
    Clear();
    m_Size = size == -1 ? m_Capacity : std::clamp(size, 0, m_Capacity);
    // The starting size is also the floor, so AddSize can never shrink the room below it.
    m_MinSize = m_Size;
    m_Count = 0;
}

void SPowerInventory::Clear() {
    std::fill_n(m_Slots.get(), size_t(m_Capacity), 0u);
}

bool SPowerInventory::AddSize(int32_t delta) {
    // The sum is taken in 64 bits so that a large delta cannot overflow before the range test.
    const int64_t size = int64_t(m_Size) + delta;
    if (size < m_MinSize || size > m_Capacity) return false;
    m_Size = int32_t(size);
    return true;
}

int32_t SPowerInventory::FindFreePos() const {
    for (int32_t pos = 0; pos < m_Size; ++pos) {
        if (m_Slots[size_t(pos)] == 0) return pos;
    }
    return -1;
}

bool SPowerInventory::PlacePower(int32_t pos, uint32_t id, int32_t playerIndex) {
    const SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid() || !IsValidPos(pos) || id == 0 || m_Slots[size_t(pos)] != 0)
        return false;
    m_Slots[size_t(pos)] = id;
    ++m_Count;
    return true;
}

bool SPowerInventory::PickUpPower(int32_t pos, uint32_t id) {
    // The id must match, so a stale request cannot empty a slot that now holds another power.
    if (!IsValidPos(pos) || id == 0 || m_Slots[size_t(pos)] != id) return false;
    m_Slots[size_t(pos)] = 0;
    --m_Count;
    return true;
}
