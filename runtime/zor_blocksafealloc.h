// SMiniBlockSafeAlloc: the process-wide indexed pool of fixed-size elements. It hands out
// an element together with its index, a stable slot number in 0 .. capacity - 1, and never
// grows beyond the capacity fixed by Create. The whole pool is reserved as address space at
// Create; memory is committed only as slots are touched, and a freed element of two pages
// or more gives all of its slot's pages back to the kernel (such slots are whole pages), so
// that resident memory follows the elements in use. Smaller elements share pages; those
// pages go back in a separate pass (TrimStep) once every element on them is free. Freed
// elements are taken again before a new page is carved, whichever thread freed them.
//
// Alloc, AllocIdx, Free, FreeIdx, the getters and TrimStep are safe from any thread at
// once; Create and Clear run while no other thread uses the pool. The pool owns its
// storage, not the objects its owners construct in it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class SMiniBlockSafeAlloc {
public:
    SMiniBlockSafeAlloc() = default;
    SMiniBlockSafeAlloc(int32_t blockSize, int32_t count) { Create(blockSize, count); }
    ~SMiniBlockSafeAlloc() { Clear(); }
    SMiniBlockSafeAlloc(const SMiniBlockSafeAlloc&) = delete;
    SMiniBlockSafeAlloc& operator=(const SMiniBlockSafeAlloc&) = delete;

    // Elements are counted in pages of 4096 bytes (or one element per page when an element
    // and its 4-byte index do not fit in 4096), so the capacity is count rounded up to whole
    // pages. False when already created, an argument is below 1 or the pool cannot be reserved.
    bool Create(int32_t blockSize, int32_t count);
    // Null / -1 when the pool is exhausted or not created.
    void* Alloc();
    int32_t AllocIdx();
    // False for a pointer or index that is not an element of this pool. Returning an element
    // twice corrupts the pool; owners never do so. A freed element may read zero afterwards.
    bool Free(void* element);
    bool FreeIdx(int32_t index);
    // Frees all storage and returns to the not-created state.
    void Clear();

    // The element of an index whose page has been carved, else null. The 4 bytes in front of
    // an element hold its index. Inline: owners look elements up on every step.
    void* GetBlock(int32_t index) const {
        if (m_created == 0 || index < 0 || index >= m_capacity) return nullptr;
        const int64_t carved = int64_t{m_nextPage.load()} * m_blocksPerPage;
        return index < carved ? Element(index) : nullptr;
    }
    int32_t GetCapacity() const { return m_capacity; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    uint32_t GetPageNum() const { return m_blocksPerPage; }
    uint32_t GetMaxPageNum() const { return m_maxPages; }
    uint64_t GetUsedMem() const;
    // Elements not in use (capacity less those handed out and not freed).
    int32_t GetFreeCount() const;

    // Where a stepped trim of the pools stands: the pool (by its place among the pools of
    // small elements) and the system page of it that the next step looks at first.
    struct STrimCursor {
        uint32_t pool = 0;
        int64_t page = 0;
    };
    // One step of the trim of the pools of small elements, run after a large logout by the
    // heap trim: looks at no more than maxPages system pages of one pool from the cursor on,
    // gives back to the kernel those whose elements are all free (they read zero when taken
    // again) and moves the cursor on. Its pages released go to released; false once every
    // pool has been passed. While a step runs it holds the free elements of its pages: a
    // taker that finds nothing else waits for them rather than being refused. Steps of several
    // threads' trims take turns: one that meets another under way does nothing this time
    // (true, the cursor kept), so that no caller waits for another's step.
    static bool TrimStep(STrimCursor& at, uint32_t maxPages, uint32_t& released);

    // Each slot is kHeader bytes, the last 4 of which hold the index, then the element,
    // rounded up so that every element is aligned as the general heap aligns.
    static constexpr size_t kHeader = 16;

private:
    // Threads spread over several free stacks that share one links array: a thread pushes
    // and pops on its own stack and takes from the others only when its own is empty and no
    // page is left to carve, so threads on different stacks do not contend.
    static constexpr int kShards = 16;
    // taken counts the elements handed out minus those freed on the shard's threads: a sum
    // over the shards, each written only where its threads already work.
    struct alignas(64) Shard {
        std::atomic<uint64_t> top;
        std::atomic<int32_t> taken;
    };

    uint8_t* Element(int32_t index) const {
        return m_slots + static_cast<size_t>(index) * m_stride + kHeader;
    }
    int32_t PopAny(int shard);
    bool Refill(int shard);
    int32_t Taken(int32_t index, int shard);
    void Release(int32_t index);
    uint32_t TrimFreePages(int64_t& page, uint32_t maxPages);
    void Register();
    void Unregister();

    uint32_t m_created = 0;
    uint8_t* m_slots = nullptr;  // reserved: capacity slots of m_stride bytes
    size_t m_reserved = 0;
    std::atomic<int32_t>* m_links = nullptr;  // reserved: one link per index, shared by the shards
    Shard m_shards[kShards] = {};
    std::atomic<int32_t> m_nextPage{0};
    // Trim steps begun and ended: odd while a step holds the free elements off the stacks,
    // when a taker that finds nothing waits instead of reporting the pool exhausted.
    std::atomic<uint32_t> m_trimSteps{0};
    size_t m_stride = 0;
    int32_t m_capacity = 0;
    uint32_t m_blockSize = 0;
    uint32_t m_blocksPerPage = 0;
    uint32_t m_maxPages = 0;
    // The pools of small elements, linked for TrimStep under its lock.
    SMiniBlockSafeAlloc* m_prevPool = nullptr;
    SMiniBlockSafeAlloc* m_nextPool = nullptr;
};
