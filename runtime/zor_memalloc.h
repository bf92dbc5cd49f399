// SMiniMemAlloc: a multi-size allocator over several SMiniBlockAlloc levels, with the
// general heap for requests larger than every level. One byte in front of each block
// names its level (255: the heap). Its levels are trimmed only by its owner's steps
// (TrimStep), never by a free. Single-thread: owned by one core.
#pragma once

#include <cstddef>
#include <cstdint>

class SMiniBlockAlloc;

struct SMINIMEM_ALLOC_LEVEL {
    uint32_t size;  // largest request the level serves
    int32_t count;  // count hint of the level's pool, -1 for no limit
};

struct SMINIMEM_LEVEL_INFO {
    SMiniBlockAlloc* allocator;
    int32_t size;  // block size: the level's request size + 1
};

class SMiniMemAlloc {
public:
    static constexpr int32_t kMaxLevels = 255;

    SMiniMemAlloc() = default;
    SMiniMemAlloc(const SMINIMEM_ALLOC_LEVEL* levels, int32_t n) { Create(levels, n); }
    ~SMiniMemAlloc() { Clear(); }
    SMiniMemAlloc(const SMiniMemAlloc&) = delete;
    SMiniMemAlloc& operator=(const SMiniMemAlloc&) = delete;

    // One level per entry (at most kMaxLevels), kept in ascending size. False when already created.
    bool Create(const SMINIMEM_ALLOC_LEVEL* levels, int32_t n);
    // From the smallest level that fits, else the heap; null when that level is exhausted
    // or the allocator is not created.
    void* Alloc(size_t n);
    // Null is ignored.
    void Free(void* p);
    // One step of the trim of the levels' pools, level after level (SMiniBlockAlloc::TrimStep,
    // a level not worth a trim passed over in the same step); the pages given back go to
    // released. False once every level has been passed: the next step begins again with the first.
    bool TrimStep(uint32_t maxBlocks, uint32_t& released);
    // Destroys every level; the allocator is not created any more.
    void Clear();
    // Bytes of the levels' pages; heap blocks are not counted.
    uint64_t GetMemUsed() const;

private:
    static constexpr uint8_t kHeapTag = 255;

    uint32_t m_created = 0;
    int32_t m_levelCount = 0;
    int32_t m_trimLevel = 0;  // the level TrimStep is at
    SMINIMEM_LEVEL_INFO m_levels[kMaxLevels] = {};
};
