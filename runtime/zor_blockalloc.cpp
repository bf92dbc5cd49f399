#include "runtime/zor_blockalloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Blocks need not be aligned for a pointer, so links are copied bytewise.
void* LoadLink(const void* at) {
    void* p;
    std::memcpy(&p, at, sizeof p);
    return p;
}
void StoreLink(void* at, void* p) {
    std::memcpy(at, &p, sizeof p);
}

// A trim walks the pool only when at least this many pages' worth of blocks lie free.
constexpr uint64_t kTrimMinPages = 16;

}  // namespace

bool SMiniBlockAlloc::Create(int32_t blockSize, int32_t countHint) {
    if (m_created != 0 || blockSize < 1) return false;
    m_blockSize = static_cast<uint32_t>(blockSize);
    AutoCalBlockSize(countHint);
    m_created = 1;
    return true;
}

void SMiniBlockAlloc::AutoCalBlockSize(int32_t countHint) {
    const uint32_t page = 4096;
    if (m_blockSize <= 7) {
        m_blocksPerPage = 511;
        m_pageSize = page;
    } else if (m_blockSize + kPageLink <= page) {
        m_blocksPerPage = static_cast<int32_t>((page - kPageLink) / m_blockSize);
        m_pageSize = page;
    } else {
        m_blocksPerPage = 1;
        m_pageSize = m_blockSize + kPageLink;
    }
    m_maxPages = countHint < 0
                     ? -1
                     : static_cast<int32_t>((int64_t{countHint} + m_blocksPerPage - 1) / m_blocksPerPage);
}

bool SMiniBlockAlloc::Grow() {
    if (m_maxPages >= 0 && m_pages >= static_cast<uint32_t>(m_maxPages)) return false;
    auto* page = static_cast<uint8_t*>(std::malloc(m_pageSize));
    if (page == nullptr) return false;
    StoreLink(page, m_pageList);
    m_pageList = page;
    ++m_pages;
    // Thread the blocks in order, so the last block of the page ends up at the head.
    const uint32_t stride = std::max<uint32_t>(m_blockSize, 8);
    for (int32_t k = 0; k < m_blocksPerPage; ++k) {
        uint8_t* block = page + kPageLink + static_cast<size_t>(k) * stride;
        StoreLink(block, m_free);
        m_free = block;
    }
    return true;
}

void* SMiniBlockAlloc::Alloc() {
    if (m_created == 0 || (m_free == nullptr && !Grow())) return nullptr;
    void* block = m_free;
    m_free = LoadLink(block);
    ++m_live;
    return block;
}

void SMiniBlockAlloc::Free(void* block) {
    if (block == nullptr || m_created == 0) return;
    StoreLink(block, m_free);
    m_free = block;
    if (m_live > 0) --m_live;
    ++m_freesSinceTrim;
    if (ShouldTrim()) Trim();
}

bool SMiniBlockAlloc::ShouldTrim() const {
    const uint64_t total = uint64_t{m_pages} * uint64_t(m_blocksPerPage);
    const uint64_t idle = total - std::min(m_live, total);
    return idle > m_live && idle >= kTrimMinPages * uint64_t(m_blocksPerPage) &&
           m_freesSinceTrim * 2 >= total;
}

uint32_t SMiniBlockAlloc::Trim() {
    m_freesSinceTrim = 0;
    // The pages in address order, then each free block counted on the page that holds it.
    std::vector<uint8_t*> pages;
    pages.reserve(m_pages);
    for (void* p = m_pageList; p != nullptr; p = LoadLink(p)) pages.push_back(static_cast<uint8_t*>(p));
    std::sort(pages.begin(), pages.end());
    std::vector<uint32_t> idle(pages.size(), 0);
    std::vector<uint32_t> pageOf;  // of each free block, in free-list order
    for (void* b = m_free; b != nullptr; b = LoadLink(b)) {
        const auto at =
            std::upper_bound(pages.begin(), pages.end(), static_cast<uint8_t*>(b)) - pages.begin() - 1;
        pageOf.push_back(uint32_t(at));
        ++idle[size_t(at)];
    }
    auto gone = [&](size_t page) { return idle[page] == uint32_t(m_blocksPerPage); };
    // The free list without the blocks of the pages that go, in its order.
    void* head = nullptr;
    void** tail = &head;
    size_t k = 0;
    for (void* b = m_free; b != nullptr; b = LoadLink(b), ++k) {
        if (gone(pageOf[k])) continue;
        StoreLink(tail, b);
        tail = static_cast<void**>(b);
    }
    StoreLink(tail, nullptr);
    m_free = head;
    // The page list of the pages kept; the others go back to the heap.
    void* kept = nullptr;
    uint32_t given = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (gone(i)) {
            std::free(pages[i]);
            ++given;
            continue;
        }
        StoreLink(pages[i], kept);
        kept = pages[i];
    }
    m_pageList = kept;
    m_pages -= given;
    return given;
}

void SMiniBlockAlloc::Clear() {
    while (m_pageList != nullptr) {
        void* next = LoadLink(m_pageList);
        std::free(m_pageList);
        m_pageList = next;
    }
    m_free = nullptr;
    m_pages = 0;
    m_live = 0;
    m_freesSinceTrim = 0;
}
