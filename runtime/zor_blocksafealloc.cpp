#include "runtime/zor_blocksafealloc.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "runtime/zor_freelock.h"
#include "runtime/zor_thread.h"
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

// The pools TrimStep walks; both have constant initialisation and no destructor work,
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
    for (;;) {
        // Read before the stacks: a trim step that began meanwhile shows in a changed count.
        const uint32_t steps = m_trimSteps.load();
        // The thread's own stack first, then what other threads freed: an element made on one
        // thread and freed on another (a player moving between worlds) is taken again rather
        // than left while new pages are carved, which would grow the pool's resident memory
        // with every element that crossed. Another thread may take the blocks of a new page
        // first; try a bounded number of pages.
        int32_t i = PopAny(shard);
        for (int attempt = 0; i < 0 && attempt < kRefillAttempts && Refill(shard); ++attempt) {
            i = SFreeLock::PopFrom(m_shards[shard].top, m_links);
        }
        if (i >= 0) return Taken(i, shard);
        // Empty stacks while a trim step holds the free elements are not exhaustion: the step
        // puts them back within its bounded work.
        if ((steps & 1) == 0 && m_trimSteps.load() == steps) return -1;
        SThreadYield();
    }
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

bool SMiniBlockSafeAlloc::TrimStep(STrimCursor& at, uint32_t maxPages, uint32_t& released) {
    released = 0;
    // Held for the step: no pool ends under it, and steps of several trimming threads take turns.
    // A step that finds another one under way does nothing and leaves the cursor where it is,
    // rather than holding its caller's pass for the other's step.
    std::unique_lock<std::mutex> hold(g_poolsLock, std::try_to_lock);
    if (!hold.owns_lock()) return true;
    SMiniBlockSafeAlloc* pool = g_pools;
    for (uint32_t k = 0; pool != nullptr && k < at.pool; ++k) pool = pool->m_nextPool;
    if (pool == nullptr) return false;
    released = pool->TrimFreePages(at.page, std::max<uint32_t>(maxPages, 1));
    if (at.page < 0) {
        ++at.pool;
        at.page = 0;
    }
    return true;
}

// The step owns every element it has detached: no taker can reach them, so nothing writes to
// a page all of whose slots it holds, and takers that find the stacks empty meanwhile wait
// (m_trimSteps is odd). Slots carved meanwhile are not held, so the pages they share are
// kept. The held elements go back with the detached order kept: those on pages given back
// underneath, those of the step's pages that stay on top, so that across the steps of a trim
// takers reuse resident pages first.
uint32_t SMiniBlockSafeAlloc::TrimFreePages(int64_t& page, uint32_t maxPages) {
    const int64_t stride = int64_t(m_stride);
    // The system pages wholly under carved slots; the one where the carved slots end stays.
    const int64_t carved = std::min<int64_t>(int64_t{m_nextPage.load()} * m_blocksPerPage, m_capacity);
    const int64_t pages = carved * stride / kPageSize;
    const int64_t free = int64_t{GetFreeCount()} - (int64_t{m_capacity} - carved);
    if (page >= pages || free * stride < kPageSize) {
        page = -1;
        return 0;
    }
    const int64_t end = std::min<int64_t>(pages, page + maxPages);
    // The slots that share the step's pages; all were carved before the detach.
    const int64_t first = page * kPageSize / stride, last = (end * kPageSize - 1) / stride;
    std::vector<uint8_t> held(size_t(last - first + 1), 0);
    auto slotOf = [&](int64_t at) { return at / stride; };
    m_trimSteps.fetch_add(1);
    int32_t heads[kShards];
    for (int s = 0; s < kShards; ++s) heads[s] = SFreeLock::TakeAllFrom(m_shards[s].top);
    for (int s = 0; s < kShards; ++s)
        for (int32_t i = heads[s]; i >= 0; i = m_links[i].load(std::memory_order_relaxed))
            if (i >= first && i <= last) held[size_t(i - first)] = 1;
    // System page p holds slots p * 4096 / stride .. ((p + 1) * 4096 - 1) / stride.
    auto whole = [&](int64_t p) {
        for (int64_t i = slotOf(p * kPageSize); i <= slotOf((p + 1) * kPageSize - 1); ++i)
            if (held[size_t(i - first)] == 0) return false;
        return true;
    };
    std::vector<uint8_t> gone(size_t(end - page), 0);
    uint32_t released = 0;
    for (int64_t p = page; p < end;) {
        if (!whole(p)) {
            ++p;
            continue;
        }
        int64_t run = p + 1;
        while (run < end && whole(run)) ++run;
        SDecommitMemory(m_slots + p * kPageSize, size_t(run - p) * kPageSize);
        std::fill(gone.begin() + (p - page), gone.begin() + (run - page), 1);
        released += uint32_t(run - p);
        p = run;
    }
    // 0: on a page given back; 1: elsewhere; 2: on a page of the step that stays.
    auto part = [&](int32_t i) {
        if (i < first || i > last) return 1;
        const int64_t p = int64_t(i) * stride / kPageSize;  // where its slot begins
        return p >= page && p < end && gone[size_t(p - page)] != 0 ? 0 : 2;
    };
    for (int s = 0; s < kShards; ++s) {
        // Split the chain, order kept, into its three parts, and push them back bottom first.
        int32_t head[3] = {-1, -1, -1}, tail[3] = {-1, -1, -1};
        for (int32_t i = heads[s]; i >= 0;) {
            const int32_t next = m_links[i].load(std::memory_order_relaxed);
            const int k = part(i);
            if (tail[k] >= 0)
                m_links[tail[k]].store(i, std::memory_order_relaxed);
            else
                head[k] = i;
            tail[k] = i;
            i = next;
        }
        for (int k = 0; k < 3; ++k) SFreeLock::PushChainTo(m_shards[s].top, m_links, head[k], tail[k]);
    }
    m_trimSteps.fetch_add(1);
    page = end < pages ? end : -1;
    return released;
}
