#include "runtime/zor_blocksafealloc.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/zor_freelock.h"
#include "runtime/zor_vmem.h"

namespace {

constexpr int kRefillAttempts = 32;
constexpr uint32_t kPageSize = 4096;
// Slots of at least this many bytes span whole pages of their own and give them all back
// when freed; smaller ones share pages with their neighbours, and their frees are too
// frequent for a system call.
constexpr size_t kDecommitStride = 2 * kPageSize;

// The free stack a thread works on, fixed at its first pool call: the one with the fewest
// live threads, so that threads running at the same time get stacks of their own.
constexpr int kMaxShards = 64;
std::atomic<int32_t> g_threadsOnShard[kMaxShards];
thread_local int t_shard = -1;

struct ShardRelease {
    ~ShardRelease() { g_threadsOnShard[t_shard].fetch_sub(1); }
};

int AssignShard(int shards) {
    for (;;) {
        int best = 0;
        int32_t fewest = g_threadsOnShard[0].load();
        for (int s = 1; s < shards; ++s) {
            int32_t n = g_threadsOnShard[s].load();
            if (n < fewest) {
                fewest = n;
                best = s;
            }
        }
        if (g_threadsOnShard[best].compare_exchange_strong(fewest, fewest + 1)) {
            t_shard = best;
            thread_local ShardRelease release;  // gives the stack back when the thread ends
            (void)release;
            return best;
        }
    }
}

int ThreadShard(int shards) {
    return t_shard >= 0 ? t_shard : AssignShard(shards);
}

// The pools TrimAllPools walks; both have constant initialisation and no destructor work,
// so pools that are globals themselves may register and unregister at any time.
constinit std::mutex g_poolsLock;
constinit SMiniBlockSafeAlloc* g_pools = nullptr;

}  // namespace

bool SMiniBlockSafeAlloc::Create(int32_t blockSize, int32_t count) {
    static_assert(kShards <= kMaxShards);
    if (m_created != 0 || blockSize < 1 || count < 1) return false;
    uint64_t slot = uint64_t{static_cast<uint32_t>(blockSize)} + 4;
    uint64_t perPage = slot <= kPageSize ? kPageSize / slot : 1;
    uint64_t pages = (static_cast<uint64_t>(count) + perPage - 1) / perPage;
    uint64_t capacity = pages * perPage;
    if (capacity > INT32_MAX) return false;
    size_t stride = kHeader + (static_cast<size_t>(blockSize) + kHeader - 1) / kHeader * kHeader;
    // A large slot rounded up to whole pages shares none with its neighbours, so a free one
    // holds no resident page (costing at most a page of address space per slot).
    if (stride >= kDecommitStride) stride = (stride + kPageSize - 1) / kPageSize * kPageSize;
    size_t reserved = capacity * stride;
    auto* slots = static_cast<uint8_t*>(SReserveMemory(reserved));
    auto* links = static_cast<std::atomic<int32_t>*>(SReserveMemory(capacity * sizeof(std::atomic<int32_t>)));
    if (slots == nullptr || links == nullptr) {
        SReleaseMemory(slots, reserved);
        SReleaseMemory(links, capacity * sizeof(std::atomic<int32_t>));
        return false;
    }
    m_slots = slots;
    m_reserved = reserved;
    m_links = links;
    for (Shard& s : m_shards) {
        s.top.store(SFreeLock::kEmptyTop);
        s.taken.store(0, std::memory_order_relaxed);
    }
    m_nextPage.store(0);
    m_stride = stride;
    m_capacity = static_cast<int32_t>(capacity);
    m_blockSize = static_cast<uint32_t>(blockSize);
    m_blocksPerPage = static_cast<uint32_t>(perPage);
    m_maxPages = static_cast<uint32_t>(pages);
    m_created = 1;
    if (stride < kDecommitStride) Register();
    return true;
}

void SMiniBlockSafeAlloc::Clear() {
    Unregister();
    SReleaseMemory(m_slots, m_reserved);
    SReleaseMemory(m_links, static_cast<size_t>(m_capacity) * sizeof(std::atomic<int32_t>));
    m_slots = nullptr;
    m_links = nullptr;
    m_reserved = m_stride = 0;
    m_capacity = 0;
    m_blockSize = m_blocksPerPage = m_maxPages = 0;
    m_nextPage.store(0);
    m_created = 0;
}

// Carves the next page: its indices go onto the caller's stack in ascending order, so the
// page's highest index comes out first. The page counter never passes the last page, so an
// exhausted pool stays exhausted however often it is asked.
bool SMiniBlockSafeAlloc::Refill(int shard) {
    int32_t page = m_nextPage.load();
    do {
        if (page < 0 || static_cast<uint32_t>(page) >= m_maxPages) return false;
    } while (!m_nextPage.compare_exchange_weak(page, page + 1));
    int32_t first = page * static_cast<int32_t>(m_blocksPerPage);
    for (int32_t i = first; i < first + static_cast<int32_t>(m_blocksPerPage) && i < m_capacity; ++i) {
        SFreeLock::PushTo(m_shards[shard].top, m_links, i);
    }
    return true;
}

int32_t SMiniBlockSafeAlloc::PopAny(int shard) {
    for (int k = 0; k < kShards; ++k) {
        int32_t i = SFreeLock::PopFrom(m_shards[(shard + k) % kShards].top, m_links);
        if (i >= 0) return i;
    }
    return -1;
}

int32_t SMiniBlockSafeAlloc::Taken(int32_t index, int shard) {
    if (index < 0) return index;
    std::memcpy(Element(index) - 4, &index, 4);
    m_shards[shard].taken.fetch_add(1, std::memory_order_relaxed);
    return index;
}

int32_t SMiniBlockSafeAlloc::AllocIdx() {
    if (m_created == 0) return -1;
    int shard = ThreadShard(kShards);
    // The thread's own stack first, then what other threads freed: an element made on one
    // thread and freed on another (a player moving between worlds) is taken again rather
    // than left while new pages are carved, which would grow the pool's resident memory
    // with every element that crossed. Another thread may take the blocks of a new page
    // first; try a bounded number of pages.
    int32_t i = PopAny(shard);
    for (int attempt = 0; i < 0 && attempt < kRefillAttempts && Refill(shard); ++attempt) {
        i = SFreeLock::PopFrom(m_shards[shard].top, m_links);
    }
    return Taken(i, shard);
}

void* SMiniBlockSafeAlloc::Alloc() {
    int32_t i = AllocIdx();
    return i < 0 ? nullptr : Element(i);
}

void SMiniBlockSafeAlloc::Release(int32_t index) {
    // Before the element can be taken again: the slot's pages leave the resident set.
    if (m_stride >= kDecommitStride) SDecommitMemory(Element(index) - kHeader, m_stride);
    Shard& own = m_shards[ThreadShard(kShards)];
    own.taken.fetch_sub(1, std::memory_order_relaxed);
    SFreeLock::PushTo(own.top, m_links, index);
}

bool SMiniBlockSafeAlloc::FreeIdx(int32_t index) {
    if (GetBlock(index) == nullptr) return false;
    Release(index);
    return true;
}

bool SMiniBlockSafeAlloc::Free(void* element) {
    auto* p = static_cast<uint8_t*>(element);
    uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_slots);
    if (m_created == 0 || offset < kHeader || offset >= m_reserved) return false;
    int32_t index;
    std::memcpy(&index, p - 4, 4);
    if (GetBlock(index) != p) return false;
    Release(index);
    return true;
}

uint64_t SMiniBlockSafeAlloc::GetUsedMem() const {
    if (m_created == 0) return 0;
    uint64_t pages = m_nextPage.load();
    if (pages > m_maxPages) pages = m_maxPages;
    uint64_t capacity = uint64_t{m_maxPages} * m_blocksPerPage;
    return capacity * 16 + uint64_t{m_maxPages} * 12 + pages * m_blocksPerPage * (m_blockSize + 4);
}

int32_t SMiniBlockSafeAlloc::GetFreeCount() const {
    if (m_created == 0) return 0;
    int64_t taken = 0;
    for (const Shard& s : m_shards) taken += s.taken.load(std::memory_order_relaxed);
    return m_capacity - static_cast<int32_t>(taken);
}

void SMiniBlockSafeAlloc::Register() {
    std::lock_guard<std::mutex> hold(g_poolsLock);
    m_prevPool = nullptr;
    m_nextPool = g_pools;
    if (g_pools != nullptr) g_pools->m_prevPool = this;
    g_pools = this;
}

void SMiniBlockSafeAlloc::Unregister() {
    std::lock_guard<std::mutex> hold(g_poolsLock);
    if (m_prevPool == nullptr && g_pools != this) return;  // never registered
    (m_prevPool != nullptr ? m_prevPool->m_nextPool : g_pools) = m_nextPool;
    if (m_nextPool != nullptr) m_nextPool->m_prevPool = m_prevPool;
    m_prevPool = m_nextPool = nullptr;
}

void SMiniBlockSafeAlloc::TrimAllPools() {
    std::lock_guard<std::mutex> hold(g_poolsLock);
    for (SMiniBlockSafeAlloc* pool = g_pools; pool != nullptr; pool = pool->m_nextPool) pool->TrimFreePages();
}

// The pass owns every element it has detached: no taker can reach them, so nothing writes
// to a page all of whose slots it holds. Slots carved meanwhile are not held, so the pages
// they share are kept. The held elements go back with the detached order kept, those on
// pages given back underneath, so that takers reuse resident pages first.
void SMiniBlockSafeAlloc::TrimFreePages() {
    const int64_t carved = std::min<int64_t>(int64_t{m_nextPage.load()} * m_blocksPerPage, m_capacity);
    const int64_t uncarved = int64_t{m_capacity} - carved;
    const int32_t free = GetFreeCount() - static_cast<int32_t>(uncarved);
    if (free < static_cast<int32_t>(m_blocksPerPage) || uncarved < free) return;
    int32_t heads[kShards];
    for (int s = 0; s < kShards; ++s) heads[s] = SFreeLock::TakeAllFrom(m_shards[s].top);
    // Detached elements were carved before the detach, so all lie below the count read now.
    const int64_t bound = std::min<int64_t>(int64_t{m_nextPage.load()} * m_blocksPerPage, m_capacity);
    std::vector<uint8_t> held(static_cast<size_t>(bound), 0);
    for (int s = 0; s < kShards; ++s)
        for (int32_t i = heads[s]; i >= 0; i = m_links[i].load(std::memory_order_relaxed)) held[i] = 1;
    // System page p holds slots first .. last; it goes back when all of them are held.
    const int64_t pages = (bound * int64_t(m_stride) + kPageSize - 1) / kPageSize;
    std::vector<uint8_t> gone(static_cast<size_t>(pages), 0);
    for (int64_t p = 0; p < pages;) {
        auto whole = [&](int64_t page) {
            const int64_t first = page * kPageSize / int64_t(m_stride);
            const int64_t last = ((page + 1) * kPageSize - 1) / int64_t(m_stride);
            if (last >= bound) return false;
            for (int64_t i = first; i <= last; ++i)
                if (held[i] == 0) return false;
            return true;
        };
        if (!whole(p)) {
            ++p;
            continue;
        }
        int64_t end = p + 1;
        while (end < pages && whole(end)) ++end;
        SDecommitMemory(m_slots + p * kPageSize, size_t(end - p) * kPageSize);
        std::fill(gone.begin() + p, gone.begin() + end, 1);
        p = end;
    }
    auto onGone = [&](int32_t i) { return gone[size_t(int64_t(i) * int64_t(m_stride) / kPageSize)] != 0; };
    for (int s = 0; s < kShards; ++s) {
        // Split the chain, order kept, into the elements on given-back pages and the rest.
        int32_t keptHead = -1, keptTail = -1, goneHead = -1, goneTail = -1;
        for (int32_t i = heads[s]; i >= 0;) {
            const int32_t next = m_links[i].load(std::memory_order_relaxed);
            int32_t& head = onGone(i) ? goneHead : keptHead;
            int32_t& tail = onGone(i) ? goneTail : keptTail;
            if (tail >= 0)
                m_links[tail].store(i, std::memory_order_relaxed);
            else
                head = i;
            tail = i;
            i = next;
        }
        SFreeLock::PushChainTo(m_shards[s].top, m_links, goneHead, goneTail);
        SFreeLock::PushChainTo(m_shards[s].top, m_links, keptHead, keptTail);
    }
}
