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
// A page given back or handed out again in a trim step costs the step what counting this many
// blocks does (a free to the heap, or a splice).
constexpr uint32_t kPageWork = 16;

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
    if (Trimming()) ++m_trimGrown;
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
    if (m_created == 0) return nullptr;
    void* block = m_free;
    if (block != nullptr) {
        m_free = LoadLink(block);
    } else if ((!Trimming() || (block = TakeHeld()) == nullptr) && Grow()) {
        block = m_free;
        m_free = LoadLink(block);
    }
    if (block == nullptr) return nullptr;
    ++m_live;
    return block;
}

void SMiniBlockAlloc::Free(void* block) {
    if (block == nullptr || m_created == 0) return;
    StoreLink(block, m_free);
    m_free = block;
    if (m_live > 0) --m_live;
    if (!m_inSteps) TrimOnFree();
}

void SMiniBlockAlloc::TrimOnFree() {
    ++m_freesSinceTrim;
    if (Trimming() || m_freesSinceTrim * 2 < uint64_t{m_pages} * uint64_t(m_blocksPerPage) || !WorthTrim())
        return;
    uint32_t released = 0;
    while (TrimStep(UINT32_MAX, released)) {
    }
}

bool SMiniBlockAlloc::WorthTrim() const {
    const uint64_t total = uint64_t{m_pages} * uint64_t(m_blocksPerPage);
    const uint64_t idle = total - std::min(m_live, total);
    return idle > m_live && idle >= kTrimMinPages * uint64_t(m_blocksPerPage);
}

bool SMiniBlockAlloc::TrimStep(uint32_t maxBlocks, uint32_t& released) {
    released = 0;
    if (m_created == 0) return false;
    if (!Trimming()) {
        if (!WorthTrim()) return false;
        BeginTrim();
    } else if (m_uncounted != nullptr) {
        CountStep(std::max<uint32_t>(maxBlocks, 1));
    } else {
        released = ReleaseStep(std::max<uint32_t>(maxBlocks, 1));
    }
    return Trimming();
}

// The free list as it stands becomes the blocks to count; the pages in address order, so
// that each block is found on its page by a binary search.
void SMiniBlockAlloc::BeginTrim() {
    m_trimPages.reserve(m_pages);
    for (void* p = m_pageList; p != nullptr; p = LoadLink(p))
        m_trimPages.push_back({static_cast<uint8_t*>(p), nullptr, nullptr, 0});
    std::sort(m_trimPages.begin(), m_trimPages.end(),
              [](const STrimPage& a, const STrimPage& b) { return a.page < b.page; });
    m_uncounted = m_free;
    m_free = nullptr;
    m_freesSinceTrim = 0;
    m_trimAt = 0;
    m_trimGrown = 0;
}

// Every uncounted block was free at the trim's start, so it lies on one of the trim's pages.
void SMiniBlockAlloc::CountStep(uint32_t maxBlocks) {
    for (uint32_t k = 0; k < maxBlocks && m_uncounted != nullptr; ++k) {
        auto* block = static_cast<uint8_t*>(m_uncounted);
        m_uncounted = LoadLink(block);
        auto at = std::upper_bound(m_trimPages.begin(), m_trimPages.end(), block,
                                   [](const uint8_t* b, const STrimPage& p) { return b < p.page; });
        STrimPage& page = *(at - 1);
        StoreLink(block, page.head);
        page.head = block;
        if (page.tail == nullptr) page.tail = block;
        ++page.idle;
    }
}

// A page all of whose blocks are counted free goes back; the counted blocks of any other
// page go onto the free list in one splice.
uint32_t SMiniBlockAlloc::ReleaseStep(uint32_t maxBlocks) {
    const size_t pages = std::max<uint32_t>(1, maxBlocks / kPageWork);
    uint32_t given = 0;
    for (size_t k = 0; k < pages && m_trimAt < m_trimPages.size(); ++k, ++m_trimAt) {
        STrimPage& page = m_trimPages[m_trimAt];
        if (page.idle == uint32_t(m_blocksPerPage)) {
            std::free(page.page);
            page.page = nullptr;
            --m_pages;
            ++given;
        } else if (page.head != nullptr) {
            StoreLink(page.tail, m_free);
            m_free = page.head;
        }
        page.head = page.tail = nullptr;
        page.idle = 0;
    }
    if (m_trimAt == m_trimPages.size()) EndTrim();
    return given;
}

// Once nothing is left to count, the pages before m_trimAt hold no counted block any more,
// and a page whose list is empty has none to give: the search moves the cursor past both.
void* SMiniBlockAlloc::TakeHeld() {
    if (m_uncounted != nullptr) {
        void* block = m_uncounted;
        m_uncounted = LoadLink(block);
        return block;
    }
    for (; m_trimAt < m_trimPages.size(); ++m_trimAt) {
        STrimPage& page = m_trimPages[m_trimAt];
        if (page.head == nullptr) continue;
        void* block = page.head;
        page.head = LoadLink(block);
        if (page.head == nullptr) page.tail = nullptr;
        --page.idle;
        return block;
    }
    return nullptr;
}

// The pages grown since the trim began lie at the head of the page list, linked as ever;
// the trim's pages kept follow them. At the trim's end no block is held any more.
void SMiniBlockAlloc::EndTrim() {
    void* kept = nullptr;
    for (auto it = m_trimPages.rbegin(); it != m_trimPages.rend(); ++it) {
        if (it->page == nullptr) continue;
        StoreLink(it->page, kept);
        kept = it->page;
    }
    if (m_trimGrown == 0) {
        m_pageList = kept;
    } else {
        void* last = m_pageList;
        for (uint32_t k = 1; k < m_trimGrown; ++k) last = LoadLink(last);
        StoreLink(last, kept);
    }
    std::vector<STrimPage>().swap(m_trimPages);
    m_trimAt = 0;
    m_trimGrown = 0;
}

void SMiniBlockAlloc::Clear() {
    // The blocks a trim under way still holds go with their pages.
    if (Trimming()) EndTrim();
    m_uncounted = nullptr;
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
