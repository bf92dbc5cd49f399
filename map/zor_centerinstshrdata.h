// SCenterInstanceShrData: the six integers shared by the center and the worlds for one running
// copy of a map. The block lives inside the center's registration of the copy; the hosting
// world's map and every world's registration list hold its address until that world has
// answered the copy's unregistration. Slot 0 player count, 1 activity value, 2 recycle request,
// 3 no-recycle count (written by the hosting map; the center sets slot 2), 4 creation time and
// 5 sole-registration flag (written by the center before the copy is announced). Any thread
// reads and writes whole slots; a reader may see a value a moment old.
#pragma once

#include <atomic>
#include <cstdint>

enum SCenterInstShrSlot : int32_t {
    kInstShrPlayerCnt = 0,
    kInstShrActivity = 1,
    kInstShrRecycleReq = 2,
    kInstShrNoRecycleCnt = 3,
    kInstShrCreateTime = 4,
    kInstShrSoleReg = 5,
    kInstShrSlotNum = 6,
};

class SCenterInstanceShrData {
public:
    void Init() {
        for (std::atomic<int32_t>& slot : m_Slots) slot.store(0, std::memory_order_relaxed);
    }
    void Unit() {}
    // Other indexes are ignored.
    void ChgComData(int32_t index, int32_t value) {
        if (index >= 0 && index < kInstShrSlotNum) m_Slots[index].store(value, std::memory_order_relaxed);
    }
    // 0 for other indexes.
    int32_t GetComData(int32_t index) const {
        return index >= 0 && index < kInstShrSlotNum ? m_Slots[index].load(std::memory_order_relaxed) : 0;
    }

private:
    // Relaxed: each slot is a value of its own; no slot orders another.
    std::atomic<int32_t> m_Slots[kInstShrSlotNum] = {};
};
