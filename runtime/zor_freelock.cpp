#include "runtime/zor_freelock.h"

#include "runtime/zor_vmem.h"

// Large link arrays are reserved memory: only the links of indices actually pushed get committed.
bool SFreeLock::Create(int32_t capacity, bool fill) {
    Clear();
    if (capacity < 0) return false;
    if (capacity > kInlineLinks) {
        void* mem = SReserveMemory(sizeof(std::atomic<int32_t>) * static_cast<size_t>(capacity));
        if (mem == nullptr) return false;
        m_links = static_cast<std::atomic<int32_t>*>(mem);
    }
    m_capacity = capacity;
    if (fill) {
        for (int32_t i = 0; i < capacity; ++i) Push(i);
    }
    return true;
}

bool SFreeLock::Push(int32_t index) {
    if (index < 0 || index >= m_capacity) return false;
    PushTo(m_top, m_links, index);
    m_freeCount.fetch_add(1);
    return true;
}

int32_t SFreeLock::Pop() {
    int32_t head = PopFrom(m_top, m_links);
    if (head >= 0) m_freeCount.fetch_sub(1);
    return head;
}

void SFreeLock::Clear() {
    if (m_links != m_inline)
        SReleaseMemory(m_links, sizeof(std::atomic<int32_t>) * static_cast<size_t>(m_capacity));
    m_links = m_inline;
    for (auto& link : m_inline) link.store(0, std::memory_order_relaxed);
    m_freeCount.store(0);
    m_capacity = 0;
    m_top.store(kEmptyTop);
}
