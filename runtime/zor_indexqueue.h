// SIndexQueue: a bounded lock-free first-in, first-out queue of integer indices for any
// number of producer and consumer threads. The socket model queues the slots with pending
// events here, so that under load the slot that waited longest is served first.
// Create and Clear run while no other thread uses the queue; Push, Pop and IsEmpty are
// safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>

class SIndexQueue {
public:
    SIndexQueue() = default;
    ~SIndexQueue() { Clear(); }
    SIndexQueue(const SIndexQueue&) = delete;
    SIndexQueue& operator=(const SIndexQueue&) = delete;

    // Room for at least capacity indices; false when capacity is 0 or memory is short.
    bool Create(uint32_t capacity);
    void Clear();
    // False when the queue is full (or not created). A producer that meets a cell still
    // being released by a consumer of the previous round waits for it.
    bool Push(int32_t index);
    // The oldest index, or -1 when empty.
    int32_t Pop();
    // A snapshot: may be stale by the time the caller acts on it.
    bool IsEmpty() const {
        return m_tail.load(std::memory_order_acquire) == m_head.load(std::memory_order_acquire);
    }

private:
    // A cell's sequence tells whose turn it is: pos when free for the producer at pos,
    // pos + 1 when filled for the consumer at pos.
    struct Cell {
        std::atomic<uint64_t> seq{0};
        int32_t value = -1;
    };

    Cell* m_cells = nullptr;
    uint64_t m_mask = 0;
    alignas(64) std::atomic<uint64_t> m_tail{0};  // next position to fill
    alignas(64) std::atomic<uint64_t> m_head{0};  // next position to take
};
