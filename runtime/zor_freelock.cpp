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
    uint64_t top = m_top.load();
    // The tag stays; a concurrent pop changes it and makes this exchange retry, which is harmless.
    do {
        m_links[index].store(HeadOf(top), std::memory_order_relaxed);
    } while (!m_top.compare_exchange_weak(top, Word(index, TagOf(top))));
    m_freeCount.fetch_add(1);
    return true;
}

int32_t SFreeLock::Pop() {
    uint64_t top = m_top.load();
    int32_t head;
    do {
        head = HeadOf(top);
        if (head < 0) return -1;
    } while (!m_top.compare_exchange_weak(
        top, Word(m_links[head].load(std::memory_order_relaxed), TagOf(top) + 1)));
    m_freeCount.fetch_sub(1);
    return head;
}

void SFreeLock::Clear() {
    if (m_links != m_inline)
        SReleaseMemory(m_links, sizeof(std::atomic<int32_t>) * static_cast<size_t>(m_capacity));
    m_links = m_inline;
    for (auto& link : m_inline) link.store(0, std::memory_order_relaxed);
    m_freeCount.store(0);
    m_capacity = 0;
    m_top.store(Word(-1, 0));
}
