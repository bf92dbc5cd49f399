#include "runtime/zor_freelock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(FreeLock, FilledStackPopsFromTheTopDown) {
    SFreeLock s;
    ASSERT_TRUE(s.Create(5, true));
    EXPECT_EQ(s.GetFreeCount(), 5);
    for (int32_t expected : {4, 3, 2, 1, 0, -1}) EXPECT_EQ(s.Pop(), expected);
    EXPECT_EQ(s.GetFreeCount(), 0);
    // Last in, first out.
    EXPECT_TRUE(s.Push(2));
    EXPECT_TRUE(s.Push(0));
    EXPECT_EQ(s.Pop(), 0);
    EXPECT_EQ(s.Pop(), 2);
    s.Clear();
    EXPECT_EQ(s.GetCapacity(), 0);
    EXPECT_EQ(s.Pop(), -1);
    EXPECT_FALSE(s.Push(0));
    EXPECT_FALSE(s.Create(-1, false));
    EXPECT_TRUE(s.Create(0, true));
    EXPECT_EQ(s.Pop(), -1);
}

// 20 links are kept inside the object, more are allocated; the bounds hold either way.
TEST(FreeLock, IndicesOutsideTheCapacityAreRefused) {
    for (int32_t capacity : {2, 20, 21, 100000}) {
        SFreeLock s;
        ASSERT_TRUE(s.Create(capacity, false));
        EXPECT_EQ(s.Pop(), -1);
        EXPECT_FALSE(s.Push(capacity)) << capacity;
        EXPECT_FALSE(s.Push(-1)) << capacity;
        EXPECT_TRUE(s.Push(capacity - 1)) << capacity;
        EXPECT_TRUE(s.Push(0));
        EXPECT_EQ(s.GetFreeCount(), 2);
        EXPECT_EQ(s.Pop(), 0);
        // Creating again starts over.
        ASSERT_TRUE(s.Create(capacity, true));
        EXPECT_EQ(s.Pop(), capacity - 1);
    }
}

// Many threads pop and push a few indices as fast as they can: no index may be held by two
// threads at once, and at the end every index is on the stack exactly once.
TEST(FreeLock, ContentionNeitherLosesNorDuplicatesAnIndex) {
    constexpr int32_t kCapacity = 12;
    constexpr int kThreads = 8, kRounds = 200000;
    SFreeLock s;
    ASSERT_TRUE(s.Create(kCapacity, true));
    std::unique_ptr<std::atomic<int32_t>[]> holder(new std::atomic<int32_t>[kCapacity]);
    for (int32_t i = 0; i < kCapacity; ++i) holder[i] = -1;
    std::atomic<int32_t> doubles{0}, bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            int32_t held[2];
            for (int round = 0; round < kRounds; ++round) {
                // Take two at a time so pops and pushes interleave in every order.
                int got = 0;
                for (int k = 0; k < 2; ++k) {
                    int32_t i = s.Pop();
                    if (i < 0) continue;
                    if (i >= kCapacity) {
                        bad.fetch_add(1);
                        continue;
                    }
                    if (holder[i].exchange(t) != -1) doubles.fetch_add(1);
                    held[got++] = i;
                }
                for (int k = got - 1; k >= 0; --k) {
                    holder[held[k]].store(-1);
                    if (!s.Push(held[k])) bad.fetch_add(1);
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(doubles.load(), 0);
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(s.GetFreeCount(), kCapacity);
    std::vector<int> seen(kCapacity, 0);
    for (int32_t i; (i = s.Pop()) >= 0;) ++seen[i];
    for (int32_t i = 0; i < kCapacity; ++i) EXPECT_EQ(seen[i], 1) << i;
}

}  // namespace
