// SMiniBlockAlloc: a single-thread pool of fixed-size blocks with a free list, growing a
// page at a time from the general heap up to an optional page limit. Once more than half of
// its blocks lie free (a large logout, a collection of script garbage), every page whose
// blocks are all free goes back to the heap, so the pool follows the blocks in use, not its
// high-water mark: by default at the free that crosses the mark, its cost spread over the
// frees that made it; for a pool whose owner's trimmer steps it (TrimInSteps), in bounded
// steps only (TrimStep), so that no free holds the core long. Owned by one core and called
// on that core's thread only; it owns its pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // One step of the trim: with none under way, begins one when more blocks lie free than
    // in use and enough of them to be worth the walk; else counts up to maxBlocks of the
    // blocks that were free when it began, on the pages that hold them, or, once all are
    // counted, gives back the pages all of whose blocks are free and hands the others' free
    // blocks out again (a page costing the step as much as a few blocks). The pages given back go to
    // released; true while the trim is still under way after the step. Between steps the pool
    // serves as ever: blocks freed meanwhile are not counted, and a counted block taken again
    // is uncounted, so a page with a block in use never goes back.
    bool TrimStep(uint32_t maxBlocks, uint32_t& released);
    bool Trimming() const { return !m_trimPages.empty(); }
    // Leaves every trim to TrimStep: a free never trims.
    void TrimInSteps() { m_inSteps = true; }
    // Frees every page (ending a trim under way); the pool stays created and grows again on
    // the next Alloc.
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
    // A trim begins when more blocks are free than in use and enough of them to be worth a walk.
    bool WorthTrim() const;
    // Free's trim, for a pool not trimmed in steps: once as many frees since the last trim as
    // half the pool's blocks made it worth one, the whole trim at once.
    void TrimOnFree();
    void BeginTrim();
    void CountStep(uint32_t maxBlocks);
    uint32_t ReleaseStep(uint32_t maxBlocks);
    // A block for Alloc while a trim holds the free blocks: one not yet counted, else one of a
    // counted page, which is then uncounted.
    void* TakeHeld();
    // The page list again from the pages grown during the trim and the trim's pages kept.
    void EndTrim();

    // A page of the trim, in address order: the free blocks counted on it, linked.
    struct STrimPage {
        uint8_t* page;  // null once given back
        void* head;
        void* tail;
        uint32_t idle;
    };

    uint32_t m_created = 0;
    void* m_free = nullptr;  // a free block's first 8 bytes hold the next free block
    void* m_pageList = nullptr;
    uint32_t m_pages = 0;
    uint32_t m_blockSize = 0;
    int32_t m_blocksPerPage = 0;
    uint32_t m_pageSize = 0;
    int32_t m_maxPages = 0;  // -1: no limit
    uint64_t m_live = 0;     // blocks handed out and not freed
    bool m_inSteps = false;
    uint64_t m_freesSinceTrim = 0;  // for TrimOnFree
    // The trim under way, when m_trimPages is not empty: the pages at its start with their
    // counted free blocks; the blocks free at its start not yet counted (m_free then holds
    // only those freed since); the next page to give back or hand out again; the pages grown
    // since its start, at the head of the page list.
    std::vector<STrimPage> m_trimPages;
    void* m_uncounted = nullptr;
    size_t m_trimAt = 0;
    uint32_t m_trimGrown = 0;
};
