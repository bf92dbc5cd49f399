#include "runtime/zor_blockalloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

}  // namespace

bool SMiniBlockAlloc::Create(int32_t blockSize, int32_t countHint) {
    if (m_created != 0 || blockSize < 1) return false;
    const uint32_t page = 4096;
    uint32_t size = static_cast<uint32_t>(blockSize);
    if (size <= 7) {
        m_blocksPerPage = 511;
        m_pageSize = page;
    } else if (size + kPageLink <= page) {
        m_blocksPerPage = static_cast<int32_t>((page - kPageLink) / size);
        m_pageSize = page;
    } else {
        m_blocksPerPage = 1;
        m_pageSize = size + kPageLink;
    }
    m_maxPages = countHint < 0
                     ? -1
                     : static_cast<int32_t>((int64_t{countHint} + m_blocksPerPage - 1) / m_blocksPerPage);
    m_blockSize = size;
    m_created = 1;
    return true;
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
    return block;
}

void SMiniBlockAlloc::Free(void* block) {
    if (block == nullptr || m_created == 0) return;
    StoreLink(block, m_free);
    m_free = block;
}

void SMiniBlockAlloc::Clear() {
    while (m_pageList != nullptr) {
        void* next = LoadLink(m_pageList);
        std::free(m_pageList);
        m_pageList = next;
    }
    m_free = nullptr;
    m_pages = 0;
}
