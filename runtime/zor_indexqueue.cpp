#include "runtime/zor_indexqueue.h"

#include <new>
#include <thread>

bool SIndexQueue::Create(uint32_t capacity) {
    if (m_cells != nullptr || capacity == 0) return false;
    uint64_t size = 1;
    while (size < capacity) size <<= 1;
    m_cells = new (std::nothrow) Cell[size];
    if (m_cells == nullptr) return false;
    for (uint64_t i = 0; i < size; ++i) m_cells[i].seq.store(i, std::memory_order_relaxed);
    m_mask = size - 1;
    m_tail.store(0);
    m_head.store(0);
    return true;
}

void SIndexQueue::Clear() {
    delete[] m_cells;
    m_cells = nullptr;
    m_mask = 0;
    m_tail.store(0);
    m_head.store(0);
}

bool SIndexQueue::Push(int32_t index) {
    if (m_cells == nullptr) return false;
    uint64_t pos = m_tail.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = m_cells[pos & m_mask];
        uint64_t seq = cell.seq.load(std::memory_order_acquire);
        int64_t lag = static_cast<int64_t>(seq - pos);
        if (lag == 0) {
            if (m_tail.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                cell.value = index;
                cell.seq.store(pos + 1, std::memory_order_release);
                return true;
            }
        } else if (lag < 0) {
            // The cell is still taken from a round ago: either the queue is full, or a
            // consumer that already claimed it is about to release it; wait for the latter.
            if (static_cast<int64_t>(pos - m_head.load(std::memory_order_acquire)) >
                static_cast<int64_t>(m_mask))
                return false;
            std::this_thread::yield();
            pos = m_tail.load(std::memory_order_relaxed);
        } else {
            pos = m_tail.load(std::memory_order_relaxed);
        }
    }
}

int32_t SIndexQueue::Pop() {
    if (m_cells == nullptr) return -1;
    uint64_t pos = m_head.load(std::memory_order_relaxed);
    for (;;) {
        Cell& cell = m_cells[pos & m_mask];
        uint64_t seq = cell.seq.load(std::memory_order_acquire);
        int64_t lag = static_cast<int64_t>(seq - (pos + 1));
        if (lag == 0) {
            if (m_head.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
                int32_t index = cell.value;
                cell.seq.store(pos + m_mask + 1, std::memory_order_release);
                return index;
            }
        } else if (lag < 0) {
            return -1;  // not filled yet: empty
        } else {
            pos = m_head.load(std::memory_order_relaxed);
        }
    }
}
