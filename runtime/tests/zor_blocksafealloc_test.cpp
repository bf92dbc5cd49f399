#include "runtime/zor_blocksafealloc.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "runtime/zor_heaptrim.h"

namespace {

// The residency of each system page of [start, start + pages * page size).
std::vector<bool> ResidentPages(const void* start, size_t pages) {
    std::vector<unsigned char> bits(pages);
    EXPECT_EQ(mincore(const_cast<void*>(start), pages * 4096, bits.data()), 0);
    return std::vector<bool>(bits.begin(), bits.end());
}

// What the server does after a large logout: the count falls, the trimmer starts its trim,
// and the loop passes step it to its end. The pool pages each step gave back, in order.
std::vector<uint32_t> LogoutTrim() {
    SHeapTrimmer trimmer;
    trimmer.Tick(1000, false);
    EXPECT_TRUE(trimmer.Tick(0, false));
    std::vector<uint32_t> released;
    while (trimmer.Step()) released.push_back(trimmer.LastReleased());
    return released;
}

// Takes and writes count elements of pool (of size bytes each), then frees them all: the pages
// under them are resident and free. base is the pool's first page, whole its count of pages.
void FillAndFree(SMiniBlockSafeAlloc& pool, int32_t size, int32_t count, uint8_t*& base, size_t& whole) {
    std::vector<int32_t> taken(static_cast<size_t>(count));
    for (int32_t& i : taken) {
        i = pool.AllocIdx();
        ASSERT_GE(i, 0);
        std::memset(pool.GetBlock(i), 7, size_t(size));
    }
    for (int32_t i : taken) ASSERT_TRUE(pool.FreeIdx(i));
    base = static_cast<uint8_t*>(pool.GetBlock(0)) - SMiniBlockSafeAlloc::kHeader;
    const size_t stride = static_cast<uint8_t*>(pool.GetBlock(1)) - static_cast<uint8_t*>(pool.GetBlock(0));
    whole = size_t(pool.GetCapacity()) * stride / 4096;
}

TEST(BlockSafeAlloc, GeometryFollowsPagesOf4096Bytes) {
    struct Case {
        int32_t blockSize, count;
        uint32_t perPage, maxPages;
        int32_t capacity;
    };
    const Case cases[] = {
        {100, 100, 39, 3, 117}, {5000, 10, 1, 10, 10},   {4092, 3, 1, 3, 3},
        {4093, 2, 1, 2, 2},     {1, 2000, 819, 3, 2457}, {60, 64, 64, 1, 64},
    };
    for (const Case& c : cases) {
        SMiniBlockSafeAlloc pool(c.blockSize, c.count);
        EXPECT_EQ(pool.GetPageNum(), c.perPage) << c.blockSize;
        EXPECT_EQ(pool.GetMaxPageNum(), c.maxPages) << c.blockSize;
        EXPECT_EQ(pool.GetCapacity(), c.capacity) << c.blockSize;
        EXPECT_EQ(pool.GetBlockSize(), static_cast<uint32_t>(c.blockSize));
        // Nothing is carved before the first allocation.
        EXPECT_EQ(pool.GetUsedMem(), static_cast<uint64_t>(c.capacity) * 16 + uint64_t{c.maxPages} * 12);
        EXPECT_EQ(pool.GetBlock(0), nullptr);
    }
    SMiniBlockSafeAlloc pool;
    EXPECT_FALSE(pool.Create(0, 10));
    EXPECT_FALSE(pool.Create(10, 0));
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.AllocIdx(), -1);
    EXPECT_EQ(pool.GetUsedMem(), 0u);
    ASSERT_TRUE(pool.Create(10, 10));
    EXPECT_FALSE(pool.Create(10, 10)) << "already created";
}

TEST(BlockSafeAlloc, HandsOutEveryIndexOnceThenRunsOutAndReusesLastFreed) {
    SMiniBlockSafeAlloc pool(100, 100);
    // A fresh page comes out from its highest index down.
    EXPECT_EQ(pool.AllocIdx(), 38);
    EXPECT_EQ(pool.AllocIdx(), 37);
    EXPECT_EQ(pool.GetUsedMem(), 117u * 16 + 3 * 12 + 39u * 104);
    std::set<int32_t> seen{38, 37};
    std::vector<uint8_t*> elements;
    for (int k = 2; k < 117; ++k) {
        int32_t i = pool.AllocIdx();
        ASSERT_GE(i, 0) << "allocation " << k + 1;
        EXPECT_TRUE(seen.insert(i).second) << i;
    }
    EXPECT_EQ(*seen.rbegin(), 116);
    EXPECT_EQ(pool.AllocIdx(), -1) << "the 118th";
    EXPECT_EQ(pool.Alloc(), nullptr);
    // Asking an exhausted pool again and again never hands out a page twice.
    for (int k = 0; k < 10000; ++k) ASSERT_EQ(pool.AllocIdx(), -1);
    EXPECT_EQ(pool.GetUsedMem(), 117u * 16 + 3 * 12 + 117u * 104);

    // Every element is its own memory, aligned like the heap, with its index in front.
    for (int32_t i = 0; i < 117; ++i) {
        auto* e = static_cast<uint8_t*>(pool.GetBlock(i));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % 16, 0u);
        int32_t front;
        std::memcpy(&front, e - 4, 4);
        EXPECT_EQ(front, i);
        std::memset(e, i, 100);
    }
    for (int32_t i = 0; i < 117; ++i) {
        auto* e = static_cast<uint8_t*>(pool.GetBlock(i));
        EXPECT_EQ(e[0], i);
        EXPECT_EQ(e[99], i);
    }

    // Last in, first out, by pointer and by index.
    void* p = pool.GetBlock(50);
    ASSERT_TRUE(pool.Free(p));
    EXPECT_EQ(pool.Alloc(), p);
    ASSERT_TRUE(pool.FreeIdx(7));
    ASSERT_TRUE(pool.FreeIdx(9));
    EXPECT_EQ(pool.AllocIdx(), 9);
    EXPECT_EQ(pool.AllocIdx(), 7);
}

TEST(BlockSafeAlloc, RefusesWhatIsNotItsElement) {
    SMiniBlockSafeAlloc pool(100, 100);
    auto* e = static_cast<uint8_t*>(pool.Alloc());
    ASSERT_NE(e, nullptr);
    int local = 0;
    EXPECT_FALSE(pool.Free(&local));
    EXPECT_FALSE(pool.Free(nullptr));
    EXPECT_FALSE(pool.Free(e + 8)) << "inside an element";
    EXPECT_FALSE(pool.FreeIdx(-1));
    EXPECT_FALSE(pool.FreeIdx(117));
    EXPECT_FALSE(pool.FreeIdx(40)) << "its page is not carved yet";
    EXPECT_EQ(pool.GetBlock(117), nullptr);
    EXPECT_EQ(pool.GetBlock(-1), nullptr);
    EXPECT_TRUE(pool.Free(e));
    pool.Clear();
    EXPECT_EQ(pool.GetCapacity(), 0);
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_FALSE(pool.FreeIdx(0));
    EXPECT_TRUE(pool.Create(8, 4)) << "a cleared pool can be created again";
}

// A pool reserved for a million large elements keeps untouched slots out of memory.
TEST(BlockSafeAlloc, CommitsOnlyTheSlotsTouched) {
    SMiniBlockSafeAlloc pool(8000, 1000000);
    ASSERT_EQ(pool.GetCapacity(), 1000000);
    auto* first = static_cast<uint8_t*>(pool.Alloc());
    ASSERT_NE(first, nullptr);
    std::memset(first, 1, 8000);
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* start = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(first) / page * page);
    const size_t span = 4096 * page;
    std::vector<unsigned char> resident(span / page);
    ASSERT_EQ(mincore(start, span, resident.data()), 0);
    size_t committed = 0;
    for (unsigned char r : resident) committed += r & 1;
    EXPECT_GE(committed, 1u);
    EXPECT_LE(committed, 4u);
}

// Elements of two pages or more, of sizes that are no whole number of pages (as a player
// record): once all are freed, no page of theirs stays resident, not even one that two
// neighbours shared.
TEST(BlockSafeAlloc, FreedLargeElementsLeaveNoPageResident) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    for (const int32_t size : {8176, 9 * 4096 + 1700, 3 * 4096}) {
        constexpr int kCount = 16;
        SMiniBlockSafeAlloc pool(size, kCount);
        std::vector<uint8_t*> elements;
        for (int k = 0; k < kCount; ++k) elements.push_back(static_cast<uint8_t*>(pool.Alloc()));
        ASSERT_NE(elements.back(), nullptr) << size;
        const auto [low, high] = std::minmax_element(elements.begin(), elements.end());
        auto* start = reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(*low) / page * page);
        const size_t span = (size_t(*high - start) + size_t(size) + page - 1) / page * page;
        auto resident = [&] {
            std::vector<unsigned char> pages(span / page);
            EXPECT_EQ(mincore(start, span, pages.data()), 0);
            size_t n = 0;
            for (unsigned char r : pages) n += r & 1;
            return n;
        };
        for (uint8_t* e : elements) std::memset(e, 1, size_t(size));
        EXPECT_GE(resident(), kCount * size_t(size) / page) << size;
        for (uint8_t* e : elements) EXPECT_TRUE(pool.Free(e));
        EXPECT_EQ(resident(), 0u) << size;
        EXPECT_NE(pool.Alloc(), nullptr) << "a freed slot is taken again";
    }
}

// Eight threads take and give back elements, each willing to hold more than the whole pool,
// so that the pool runs dry and freed elements move between threads: no index is ever held
// twice, and none is lost.
TEST(BlockSafeAlloc, EightThreadsNeverShareAnIndex) {
    constexpr int kThreads = 8, kRounds = 200000;
    SMiniBlockSafeAlloc pool(48, 300);
    const int32_t capacity = pool.GetCapacity();
    // Each thread alone is willing to hold more than the pool, so it runs dry however the
    // threads happen to be scheduled.
    const size_t kHold = static_cast<size_t>(capacity) + 1;
    std::unique_ptr<std::atomic<int32_t>[]> owner(new std::atomic<int32_t>[capacity]);
    for (int32_t i = 0; i < capacity; ++i) owner[i] = -1;
    std::atomic<int32_t> doubles{0}, refused{0}, exhausted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<int32_t> held;
            uint32_t rng = 12345u + static_cast<uint32_t>(t);
            for (int round = 0; round < kRounds; ++round) {
                rng = rng * 1103515245u + 12345u;
                bool take = held.empty() || (held.size() < kHold && (rng >> 16) % 3 != 0);
                if (take) {
                    bool byPointer = (rng >> 20) % 2 == 0;
                    int32_t i = -1;
                    if (byPointer) {
                        auto* e = static_cast<uint8_t*>(pool.Alloc());
                        if (e != nullptr) std::memcpy(&i, e - 4, 4);
                    } else {
                        i = pool.AllocIdx();
                    }
                    if (i < 0) {
                        exhausted.fetch_add(1);
                        continue;
                    }
                    if (owner[i].exchange(t) != -1) doubles.fetch_add(1);
                    std::memset(pool.GetBlock(i), t, 48);
                    held.push_back(i);
                } else {
                    size_t k = (rng >> 8) % held.size();
                    int32_t i = held[k];
                    held[k] = held.back();
                    held.pop_back();
                    owner[i].store(-1);
                    bool ok = (rng >> 21) % 2 == 0 ? pool.FreeIdx(i) : pool.Free(pool.GetBlock(i));
                    if (!ok) refused.fetch_add(1);
                }
            }
            for (int32_t i : held) {
                owner[i].store(-1);
                pool.FreeIdx(i);
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(pool.GetFreeCount(), capacity) << "every element given back, whichever thread freed it";
    EXPECT_EQ(doubles.load(), 0);
    EXPECT_EQ(refused.load(), 0);
    EXPECT_GT(exhausted.load(), 0) << "the pool ran dry at times";
    std::vector<int> seen(capacity, 0);
    for (int32_t k = 0; k < capacity; ++k) {
        int32_t i = pool.AllocIdx();
        ASSERT_GE(i, 0) << "lost after " << k;
        ++seen[i];
    }
    EXPECT_EQ(pool.AllocIdx(), -1);
    EXPECT_EQ(pool.GetFreeCount(), 0);
    for (int32_t i = 0; i < capacity; ++i) EXPECT_EQ(seen[i], 1) << i;
}

// Small elements share pages (here they straddle them too). After a large logout the heap
// trim gives back exactly the pages all of whose slots are free; a page with one survivor,
// and the page where the carved slots end, stay with the survivors' bytes intact; the next
// takers get slots on resident pages first.
TEST(BlockSafeAlloc, TheLogoutTrimGivesBackThePagesNoElementUses) {
    constexpr int32_t kSize = 200, kCount = 2000;
    SMiniBlockSafeAlloc pool(kSize, 100000);
    std::vector<uint8_t*> elements(kCount);
    for (auto& e : elements) {
        e = static_cast<uint8_t*>(pool.Alloc());
        ASSERT_NE(e, nullptr);
    }
    auto index = [](const uint8_t* e) {
        int32_t i;
        std::memcpy(&i, e - 4, 4);
        return i;
    };
    for (uint8_t* e : elements) std::memset(e, index(e) % 251 + 1, kSize);
    uint8_t* base = static_cast<uint8_t*>(pool.GetBlock(0)) - SMiniBlockSafeAlloc::kHeader;
    const size_t stride = static_cast<uint8_t*>(pool.GetBlock(1)) - static_cast<uint8_t*>(pool.GetBlock(0));
    auto survives = [](int32_t i) { return i % 300 == 7 || (i >= 1200 && i < 1260); };
    for (uint8_t* e : elements) {
        if (!survives(index(e))) {
            ASSERT_TRUE(pool.Free(e));
        }
    }
    const size_t pages = (kCount * stride + 4095) / 4096;
    ASSERT_EQ(ResidentPages(base, pages), std::vector<bool>(pages, true));

    LogoutTrim();

    const std::vector<bool> resident = ResidentPages(base, pages);
    size_t gone = 0;
    for (size_t p = 0; p < pages; ++p) {
        const size_t first = p * 4096 / stride, last = ((p + 1) * 4096 - 1) / stride;
        bool used = last >= size_t(kCount);
        for (size_t i = first; i <= last && i < size_t(kCount); ++i) used = used || survives(int32_t(i));
        EXPECT_EQ(resident[p], used) << "page " << p;
        gone += !used;
    }
    EXPECT_GT(gone, pages / 2);
    for (uint8_t* e : elements) {
        const int32_t i = index(e);
        if (!survives(i)) continue;
        EXPECT_EQ(std::count(e, e + kSize, uint8_t(i % 251 + 1)), kSize) << "survivor " << i;
    }
    int32_t survivors = 0;
    for (int32_t i = 0; i < kCount; ++i) survivors += survives(i);
    EXPECT_EQ(pool.GetFreeCount(), pool.GetCapacity() - survivors) << "no element lost or doubled";
    // Free slots on kept pages come out before those on pages given back.
    uint8_t* next = static_cast<uint8_t*>(pool.Alloc());
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(resident[size_t(next - base) / 4096]) << "took slot " << index(next);
}

// Four threads take bursts of elements, fill them, check them and give them back while the
// logout trim runs again and again: no element in use is ever cleared under its owner, no
// index is lost or handed out twice, and once all is free the trim leaves no page resident.
TEST(BlockSafeAlloc, TrimsNeverTouchAnElementInUse) {
    constexpr int kThreads = 4, kRounds = 400, kBurst = 150;
    constexpr int32_t kSize = 100;
    // Takers racing a trim carve new pages; room enough that the trim is never passed over.
    SMiniBlockSafeAlloc pool(kSize, 400000);
    std::atomic<int> running{kThreads}, cleared{0}, refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<uint8_t*> held;
            for (int round = 0; round < kRounds; ++round) {
                const uint8_t mark = uint8_t(1 + (t * kRounds + round) % 255);
                for (int k = 0; k < kBurst + round % 37; ++k) {
                    auto* e = static_cast<uint8_t*>(pool.Alloc());
                    if (e == nullptr) {
                        refused.fetch_add(1);
                        continue;
                    }
                    std::memset(e, mark, kSize);
                    held.push_back(e);
                }
                std::this_thread::yield();
                for (uint8_t* e : held) {
                    if (std::count(e, e + kSize, mark) != kSize) cleared.fetch_add(1);
                    pool.Free(e);
                }
                held.clear();
            }
            running.fetch_sub(1);
        });
    }
    while (running.load() > 0) LogoutTrim();
    for (auto& th : threads) th.join();
    EXPECT_EQ(cleared.load(), 0);
    EXPECT_EQ(refused.load(), 0);
    ASSERT_EQ(pool.GetFreeCount(), pool.GetCapacity());

    LogoutTrim();
    uint8_t* base = static_cast<uint8_t*>(pool.GetBlock(0)) - SMiniBlockSafeAlloc::kHeader;
    const size_t stride = static_cast<uint8_t*>(pool.GetBlock(1)) - static_cast<uint8_t*>(pool.GetBlock(0));
    int32_t carved = 0;
    while (carved < pool.GetCapacity() && pool.GetBlock(carved) != nullptr) ++carved;
    const size_t whole = size_t(carved) * stride / 4096;  // the last, part-carved page stays
    EXPECT_EQ(ResidentPages(base, whole), std::vector<bool>(whole, false));
    // The carved indices come out once each before any new page is carved.
    std::vector<int> seen(size_t(carved), 0);
    for (int32_t k = 0; k < carved; ++k) {
        const int32_t i = pool.AllocIdx();
        ASSERT_TRUE(i >= 0 && i < carved) << "lost after " << k;
        ++seen[size_t(i)];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), carved) << "every index once";
}

// A logout that frees far more pages than one step looks at: the trim gives them back over
// several loop passes, no step more than its window of pages, and once it is over every page
// under the freed slots is out of memory.
TEST(BlockSafeAlloc, TheLogoutTrimGivesPagesBackAWindowAStep) {
    constexpr int32_t kSize = 100, kCount = 60000;
    SMiniBlockSafeAlloc pool(kSize, kCount);
    uint8_t* base = nullptr;
    size_t whole = 0;
    ASSERT_NO_FATAL_FAILURE(FillAndFree(pool, kSize, kCount, base, whole));
    ASSERT_GT(whole, 3 * size_t(SHeapTrim::kStepPages));

    const std::vector<uint32_t> released = LogoutTrim();
    EXPECT_EQ(ResidentPages(base, whole), std::vector<bool>(whole, false));
    for (uint32_t n : released) EXPECT_LE(n, SHeapTrim::kStepPages);
    const size_t releasing =
        size_t(std::count_if(released.begin(), released.end(), [](uint32_t n) { return n > 0; }));
    EXPECT_GE(releasing, whole / SHeapTrim::kStepPages) << "the pages went back over several steps";
}

// The center and several world cores trimming at once, each its own trim, their steps taking
// turns: every trim runs to its end, every page under the freed slots goes back, and no index
// is lost or handed out twice.
TEST(BlockSafeAlloc, TrimsOnSeveralThreadsAtOnceLoseNothing) {
    constexpr int32_t kSize = 100, kCount = 60000;
    SMiniBlockSafeAlloc pool(kSize, kCount);
    uint8_t* base = nullptr;
    size_t whole = 0;
    ASSERT_NO_FATAL_FAILURE(FillAndFree(pool, kSize, kCount, base, whole));
    constexpr int kCores = 4;
    std::vector<std::thread> cores;
    for (int c = 0; c < kCores; ++c) cores.emplace_back([] { LogoutTrim(); });
    for (std::thread& core : cores) core.join();
    EXPECT_EQ(ResidentPages(base, whole), std::vector<bool>(whole, false));
    std::vector<int> seen(size_t(pool.GetCapacity()), 0);
    for (int32_t k = 0; k < pool.GetCapacity(); ++k) {
        const int32_t i = pool.AllocIdx();
        ASSERT_TRUE(i >= 0 && i < pool.GetCapacity()) << "lost after " << k;
        ++seen[size_t(i)];
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), pool.GetCapacity()) << "every index once";
}

// Takers work between the steps of a trim: each step puts back every free element it held,
// so that whatever the steps and the takers do in turn, every element taken is whole and
// writable, the elements in use keep their bytes, and no index is handed out twice or lost.
TEST(BlockSafeAlloc, TakersBetweenTrimStepsLoseAndShareNothing) {
    constexpr int32_t kSize = 100, kCount = 20000;
    SMiniBlockSafeAlloc pool(kSize, kCount);
    const int32_t capacity = pool.GetCapacity();
    std::vector<int> owner(size_t(capacity), 0);  // the mark of the element's holder, 0 when free
    std::vector<int32_t> held;
    auto take = [&](int mark) {
        const int32_t i = pool.AllocIdx();
        ASSERT_GE(i, 0) << "refused with " << pool.GetFreeCount() << " free";
        ASSERT_EQ(owner[size_t(i)], 0) << "index " << i << " handed out twice";
        owner[size_t(i)] = mark;
        std::memset(pool.GetBlock(i), mark, kSize);
        held.push_back(i);
    };
    auto check = [&] {
        for (int32_t i : held) {
            const auto* e = static_cast<const uint8_t*>(pool.GetBlock(i));
            ASSERT_EQ(std::count(e, e + kSize, uint8_t(owner[size_t(i)])), kSize) << "element " << i;
        }
    };
    for (int32_t k = 0; k < kCount; ++k) take(1 + k % 200);
    // Most leave; one in forty stays, so some pages go and some stay.
    std::vector<int32_t> staying;
    for (int32_t i : held) {
        if (i % 40 == 0) {
            staying.push_back(i);
            continue;
        }
        owner[size_t(i)] = 0;
        ASSERT_TRUE(pool.FreeIdx(i));
    }
    held = staying;
    SHeapTrimmer trimmer;
    trimmer.Tick(1000, false);
    ASSERT_TRUE(trimmer.Tick(0, false));
    uint32_t rng = 99;
    int steps = 0;
    while (trimmer.Step()) {
        ++steps;
        // Between two steps: a few come, a few go, from anywhere in the pool; the steps that
        // look at the trim thread's trim of the general heap touch no pool.
        if (trimmer.NextHeapPhase() == SHeapTrim::Phase::kHeapWait) continue;
        for (int k = 0; k < 30; ++k) take(1 + (steps * 31 + k) % 250);
        for (int k = 0; k < 20 && !held.empty(); ++k) {
            rng = rng * 1103515245u + 12345u;
            const size_t at = (rng >> 8) % held.size();
            owner[size_t(held[at])] = 0;
            ASSERT_TRUE(pool.FreeIdx(held[at]));
            held[at] = held.back();
            held.pop_back();
        }
        check();
    }
    ASSERT_GT(steps, 3);
    check();
    // Every other index comes out once, whole and writable.
    const int32_t free = pool.GetFreeCount();
    EXPECT_EQ(free, capacity - int32_t(held.size()));
    for (int32_t k = 0; k < free; ++k) take(251);
    EXPECT_EQ(pool.AllocIdx(), -1);
    check();
}

// A pool whose every page is carved, with most of it free, while another thread trims it
// step after step: a taker that finds the stacks empty because a step holds the free
// elements waits for them; it is never told the pool is exhausted.
TEST(BlockSafeAlloc, TakersWaitForTheElementsATrimStepHolds) {
    constexpr int32_t kSize = 48;
    SMiniBlockSafeAlloc pool(kSize, 10000);
    const int32_t capacity = pool.GetCapacity();
    for (int32_t k = 0; k < capacity; ++k) ASSERT_GE(pool.AllocIdx(), 0);
    ASSERT_EQ(pool.AllocIdx(), -1) << "every page carved";
    for (int32_t i = 0; i < capacity; ++i) ASSERT_TRUE(pool.FreeIdx(i));
    std::atomic<bool> stop{false};
    std::thread trimming([&] {
        while (!stop.load()) LogoutTrim();
    });
    int refused = 0;
    std::vector<int32_t> held;
    for (int round = 0; round < 5; ++round) {
        for (int32_t k = 0; k < capacity / 2; ++k) {
            const int32_t i = pool.AllocIdx();
            if (i < 0) {
                ++refused;
                continue;
            }
            std::memset(pool.GetBlock(i), 3, kSize);
            held.push_back(i);
        }
        for (int32_t i : held) pool.FreeIdx(i);
        held.clear();
    }
    stop.store(true);
    trimming.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(pool.GetFreeCount(), capacity);
}

}  // namespace
