// SMapTally: what the players of one map took from its ground and spent there, counted for
// the map's statistics: picked-up money (bound and unbound), picked-up items that reach the
// item log level, and the fatigue drop value spent. Held by value in SMap and zeroed with it.
// Touched only on the thread of the world core that owns the map.
#pragma once

#include <cstdint>

class SMapTally {
public:
    // Money picked up here; bound selects the bound-money sum. Sums are 64-bit so that many
    // large pick-ups never wrap.
    void AddPickedMoney(int32_t amount, bool bound) { (bound ? m_PickedBindMoney : m_PickedMoney) += amount; }
    void AddPickedItem() { ++m_PickedItems; }
    // Fatigue drop value spent by a player standing here (a positive amount).
    void AddSpentDrop(int32_t amount) { m_SpentDrop += uint32_t(amount); }

    int64_t GetPickedMoney() const { return m_PickedMoney; }
    int64_t GetPickedBindMoney() const { return m_PickedBindMoney; }
    uint32_t GetPickedItems() const { return m_PickedItems; }
    uint32_t GetSpentDrop() const { return m_SpentDrop; }

private:
    int64_t m_PickedMoney = 0;
    int64_t m_PickedBindMoney = 0;
    uint32_t m_PickedItems = 0;
    uint32_t m_SpentDrop = 0;  // a 32-bit counter, beside the map's experience counter
};
