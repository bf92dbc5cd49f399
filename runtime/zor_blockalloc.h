// SMiniBlockAlloc: a single-thread pool of fixed-size blocks with a free list, growing a
// page at a time from the general heap up to an optional page limit. Once more than half of
// its blocks lie free (a large logout), a free gives every page whose blocks are all free
// back to the heap, so the pool follows the blocks in use, not its high-water mark. Owned by
// one core and called on that core's thread only; it owns its pages.
#pragma once

#include <cstdint>

class SMiniBlockAlloc {
public:
    SMiniBlockAlloc() = default;
    // countHint -1 (any negative) sets no limit.
    SMiniBlockAlloc(int32_t blockSize, int32_t countHint) { Create(blockSize, countHint); }
    ~SMiniBlockAlloc() { Clear(); }
    SMiniBlockAlloc(const SMiniBlockAlloc&) = delete;
    SMiniBlockAlloc& operator=(const SMiniBlockAlloc&) = delete;

    // False when already created or blockSize < 1.
    bool Create(int32_t blockSize, int32_t countHint);
    // Null when the page limit is reached or the heap has no page.
    void* Alloc();
    // Null is ignored.
    void Free(void* block);
    // Gives back to the heap every page whose blocks are all free; the free list keeps the
    // rest in their order. Returns the pages given back.
    uint32_t Trim();
    // Frees every page; the pool stays created and grows again on the next Alloc.
    void Clear();

    uint64_t GetUsedMem() const { return uint64_t{m_pages} * m_pageSize; }
    uint32_t GetBlockSize() const { return m_blockSize; }
    int32_t GetPageNum() const { return m_blocksPerPage; }
    int32_t GetMaxPageNum() const { return m_maxPages; }

private:
    // A page starts with the link to the next page; its blocks follow.
    static constexpr uint32_t kPageLink = 8;
    // Page size, blocks per page and page limit for the block size and the count hint.
    void AutoCalBlockSize(int32_t countHint);
    bool Grow();
    // Free decides on Trim: more blocks free than in use, enough of them to be worth a walk,
    // and as many frees since the last trim as half the pool's blocks, so its cost is spread
    // over the frees that made it.
    bool ShouldTrim() const;

    uint32_t m_created = 0;
    void* m_free = nullptr;  // a free block's first 8 bytes hold the next free block
    void* m_pageList = nullptr;
    uint32_t m_pages = 0;
    uint32_t m_blockSize = 0;
    int32_t m_blocksPerPage = 0;
    uint32_t m_pageSize = 0;
    int32_t m_maxPages = 0;         // -1: no limit
    uint64_t m_live = 0;            // blocks handed out and not freed
    uint64_t m_freesSinceTrim = 0;  // for ShouldTrim
};
