/*
 * Tests a bounded first-in, first-out queue of indices, first on one thread and then under
 * contention. Push gives false when the queue is full or not created, and Pop gives -1 when there
 * is nothing to take, so the threads that meet these results simply try again. Both threaded tests
 * finish by checking that each index was seen exactly once.
 */
#include "runtime/zor_indexqueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(IndexQueue, FirstInFirstOutWithinItsRoundedCapacity) {
    SIndexQueue q;
    EXPECT_FALSE(q.Push(1)) << "not created";
    EXPECT_EQ(q.Pop(), -1);
    EXPECT_FALSE(q.Create(0));
    ASSERT_TRUE(q.Create(3));  // room for 4
    EXPECT_FALSE(q.Create(3));
    EXPECT_TRUE(q.IsEmpty());
    // Many rounds so that the positions wrap the cells several times.
    for (int round = 0; round < 10; ++round) {
        // Values differ from round to round, so a stale cell left by an earlier lap would be
        // noticed.
        for (int32_t i = 0; i < 4; ++i) ASSERT_TRUE(q.Push(round * 10 + i));
        EXPECT_FALSE(q.Push(99)) << "full";
        EXPECT_FALSE(q.IsEmpty());
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(q.Pop(), round * 10 + i);
        EXPECT_EQ(q.Pop(), -1);
        EXPECT_TRUE(q.IsEmpty());
    }
}

TEST(IndexQueue, ConcurrentProducersAndConsumersPassEveryIndexOnce) {
    constexpr int32_t kPerProducer = 20000;
    constexpr int kThreads = 4;
    SIndexQueue q;
    ASSERT_TRUE(q.Create(64));
    std::vector<std::atomic<int>> seen(kPerProducer * kThreads);
    std::atomic<int32_t> taken{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        pool.emplace_back([&, t] {
            for (int32_t i = 0; i < kPerProducer; ++i)
                while (!q.Push(t * kPerProducer + i)) std::this_thread::yield();
        });
        pool.emplace_back([&] {
            // Each producer's indices must come out in the order it pushed them.
            std::vector<int32_t> last(kThreads, -1);
            // The count is shared by the consumers, so they all stop once 80000 indices are out,
            // whoever took them.
            while (taken.load() < kPerProducer * kThreads) {
                int32_t v = q.Pop();
                if (v < 0) {
                    std::this_thread::yield();
                    continue;
                }
                taken.fetch_add(1);
                seen[v].fetch_add(1);
                // Recovers the producer from the value: 45000 / 20000 is producer 2. Other
                // consumers take indices in between, so the values seen here rise but need not be
                // consecutive.
                int32_t from = v / kPerProducer;
                EXPECT_GT(v, last[from]);
                last[from] = v;
            }
        });
    }
    for (std::thread& th : pool) th.join();
    for (auto& s : seen) ASSERT_EQ(s.load(), 1);
}

// The socket model's use: a fixed set of indices circulates, so the queue never holds more
// than its capacity and a push must never be refused, however the threads interleave.
TEST(IndexQueue, CirculatingIndicesAreNeverRefused) {
    constexpr int32_t kCapacity = 64;
    constexpr int kThreads = 6;
    constexpr int kMoves = 200000;
    SIndexQueue q;
    ASSERT_TRUE(q.Create(kCapacity));
    // The queue starts full. A thread pushes back only what it has just popped, so there is room
    // for each push.
    for (int32_t i = 0; i < kCapacity; ++i) ASSERT_TRUE(q.Push(i));
    std::atomic<int> refused{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < kThreads; ++t) {
        pool.emplace_back([&] {
            for (int moved = 0; moved < kMoves;) {
                int32_t v = q.Pop();
                if (v < 0) continue;
                if (!q.Push(v)) refused.fetch_add(1);
                ++moved;
            }
        });
    }
    for (std::thread& th : pool) th.join();
    EXPECT_EQ(refused.load(), 0);
    std::vector<int> seen(kCapacity);
    for (int32_t v; (v = q.Pop()) >= 0;) ++seen[v];
    for (int s : seen) EXPECT_EQ(s, 1);
}
