/*
 * Serves requests from pools sorted by block size and falls back to malloc above the largest. The
 * byte in front of a block holds the index of its level, by which Free finds the owner, so the
 * order of the levels must not change between Create and Clear.
 */
#include "runtime/zor_memalloc.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "runtime/zor_blockalloc.h"

bool SMiniMemAlloc::Create(const SMINIMEM_ALLOC_LEVEL* levels, int32_t n) {
    if (m_created != 0 || (levels == nullptr && n > 0)) return false;
    // A count of zero or less creates no levels, and requests then go to the heap.
    int32_t count = std::min(std::max(n, 0), kMaxLevels);
    for (int32_t i = 0; i < count; ++i) {
        if (levels[i].size >= INT32_MAX) break;
        auto* level =
            new (std::nothrow) SMiniBlockAlloc(static_cast<int32_t>(levels[i].size + 1), levels[i].count);
        if (level == nullptr) break;
        level->TrimInSteps();
        m_levels[m_levelCount++] = {level, static_cast<int32_t>(levels[i].size + 1)};
    }
    // A break in the loop leaves fewer levels than asked for; they are destroyed, so Create may be
    // tried again.
    if (m_levelCount != count) {
        Clear();
        return false;
    }
    std::stable_sort(
        m_levels, m_levels + m_levelCount,
        [](const SMINIMEM_LEVEL_INFO& a, const SMINIMEM_LEVEL_INFO& b) { return a.size < b.size; });
    m_created = 1;
    return true;
}

void* SMiniMemAlloc::Alloc(size_t n) {
    if (m_created == 0 || n >= INT32_MAX) return nullptr;
    const int32_t need = static_cast<int32_t>(n + 1);
    // With levels 16 and 64 the block sizes are 17 and 65: a request of 16 takes the first, 17 the
    // second and 65 the heap. An exhausted level gives null without trying the next.
    auto* level = std::lower_bound(m_levels, m_levels + m_levelCount, need,
                                   [](const SMINIMEM_LEVEL_INFO& l, int32_t size) { return l.size < size; });
    uint8_t* block;
    uint8_t tag;
    if (level == m_levels + m_levelCount) {
        block = static_cast<uint8_t*>(std::malloc(n + 1));
        tag = kHeapTag;
    } else {
        block = static_cast<uint8_t*>(level->allocator->Alloc());
        tag = static_cast<uint8_t>(level - m_levels);
    }
    if (block == nullptr) return nullptr;
    block[0] = tag;
    return block + 1;
}

void SMiniMemAlloc::Free(void* p) {
    if (p == nullptr) return;
    uint8_t* block = static_cast<uint8_t*>(p) - 1;
    if (block[0] == kHeapTag) {
        std::free(block);
    } else if (block[0] < m_levelCount) {
        m_levels[block[0]].allocator->Free(block);
    }
}

bool SMiniMemAlloc::TrimStep(uint32_t maxBlocks, uint32_t& released) {
    released = 0;
    for (; m_trimLevel < m_levelCount; ++m_trimLevel) {
        SMiniBlockAlloc& level = *m_levels[m_trimLevel].allocator;
        const bool began = level.Trimming();
        if (level.TrimStep(maxBlocks, released)) return true;
        // A trim already under way has just ended, so the call stops here instead of starting on
        // the next level.
        if (began) {
            ++m_trimLevel;
            return true;
        }
    }
    m_trimLevel = 0;
    return false;
}

// Heap blocks are not tracked and outlive this call; their holders can still pass them to Free.
void SMiniMemAlloc::Clear() {
    for (int32_t i = 0; i < m_levelCount; ++i) delete m_levels[i].allocator;
    m_levelCount = 0;
    m_trimLevel = 0;
    m_created = 0;
}

uint64_t SMiniMemAlloc::GetMemUsed() const {
    uint64_t used = 0;
    for (int32_t i = 0; i < m_levelCount; ++i) used += m_levels[i].allocator->GetUsedMem();
    return used;
}
