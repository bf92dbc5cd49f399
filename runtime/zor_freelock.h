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

    // The stack operations over a top word and a links array of their own, for several
    // stacks that share one links array (an index is on at most one of them at a time).
    // The index is not checked. The top word holds the head index in its low half and a
    // change counter in its high half; every pop bumps the counter, so a pop working from a
    // stale head and link cannot succeed.
    static constexpr uint64_t kEmptyTop = 0xFFFFFFFFu;
    static void PushTo(std::atomic<uint64_t>& top, std::atomic<int32_t>* links, int32_t index) {
        PushChainTo(top, links, index, index);
    }
    // Pushes a chain linked through links, head to tail, as a whole; a head of -1 pushes nothing.
    static void PushChainTo(std::atomic<uint64_t>& top, std::atomic<int32_t>* links, int32_t head,
                            int32_t tail) {
        if (head < 0) return;
        uint64_t t = top.load();
        // The counter stays; a concurrent pop changes it and makes this exchange retry, which is harmless.
        do {
            links[tail].store(HeadOf(t), std::memory_order_relaxed);
        } while (!top.compare_exchange_weak(t, Word(head, TagOf(t))));
    }
    static int32_t PopFrom(std::atomic<uint64_t>& top, std::atomic<int32_t>* links) {
        uint64_t t = top.load();
        int32_t head;
        do {
            head = HeadOf(t);
            if (head < 0) return -1;
        } while (
            !top.compare_exchange_weak(t, Word(links[head].load(std::memory_order_relaxed), TagOf(t) + 1)));
        return head;
    }
    // Empties the stack, returning its chain's head (-1 when it was empty). The counter moves
    // on, so a pop that read the old head cannot succeed.
    static int32_t TakeAllFrom(std::atomic<uint64_t>& top) {
        uint64_t t = top.load();
        while (!top.compare_exchange_weak(t, Word(-1, TagOf(t) + 1))) {
        }
        return HeadOf(t);
    }

private:
    static constexpr int32_t kInlineLinks = 20;

    static uint64_t Word(int32_t head, uint32_t tag) {
        return static_cast<uint32_t>(head) | (static_cast<uint64_t>(tag) << 32);
    }
    static int32_t HeadOf(uint64_t w) { return static_cast<int32_t>(static_cast<uint32_t>(w)); }
    static uint32_t TagOf(uint64_t w) { return static_cast<uint32_t>(w >> 32); }

    std::atomic<uint64_t> m_top{kEmptyTop};
    std::atomic<int32_t> m_freeCount{0};
    int32_t m_capacity = 0;
    // links[i] is the index below i; read by poppers racing a push, hence atomic.
    std::atomic<int32_t>* m_links = m_inline;
    std::atomic<int32_t> m_inline[kInlineLinks] = {};
};
