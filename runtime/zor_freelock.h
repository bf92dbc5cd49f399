// SFreeLock: a lock-free last-in, first-out stack of the integer indices
// 0 .. capacity - 1, the free list of the object pools. Push and Pop are safe from any
// number of threads at once; Create and Clear run while no other thread uses the stack.
// Pushing an index that is already on the stack corrupts it; callers never do so.
#pragma once

#include <atomic>
#include <cstdint>

class SFreeLock {
public:
    SFreeLock() = default;
    ~SFreeLock() { Clear(); }
    SFreeLock(const SFreeLock&) = delete;
    SFreeLock& operator=(const SFreeLock&) = delete;

    // fill pushes 0, 1, ..., capacity - 1, so the first Pop returns capacity - 1.
    bool Create(int32_t capacity, bool fill);
    // False for an index outside 0 .. capacity - 1.
    bool Push(int32_t index);
    // The top index, or -1 when empty.
    int32_t Pop();
    void Clear();
    // Pushes minus pops.
    int32_t GetFreeCount() const { return m_freeCount.load(); }
    int32_t GetCapacity() const { return m_capacity; }

private:
    static constexpr int32_t kInlineLinks = 20;

    // Head index in the low half, change counter in the high half. Every pop bumps the
    // counter, so a pop working from a stale head and link cannot succeed.
    static uint64_t Word(int32_t head, uint32_t tag) {
        return static_cast<uint32_t>(head) | (static_cast<uint64_t>(tag) << 32);
    }
    static int32_t HeadOf(uint64_t w) { return static_cast<int32_t>(static_cast<uint32_t>(w)); }
    static uint32_t TagOf(uint64_t w) { return static_cast<uint32_t>(w >> 32); }

    std::atomic<uint64_t> m_top{Word(-1, 0)};
    std::atomic<int32_t> m_freeCount{0};
    int32_t m_capacity = 0;
    // links[i] is the index below i; read by poppers racing a push, hence atomic.
    std::atomic<int32_t>* m_links = m_inline;
    std::atomic<int32_t> m_inline[kInlineLinks] = {};
};
