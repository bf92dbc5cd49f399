#include "runtime/zor_multilock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(MultiLock, TakesFromTheHintAndWrapsRound) {
    SMultiLock locks;
    EXPECT_FALSE(locks.Open(0));
    EXPECT_EQ(locks.Lock(0), -1) << "nothing open";
    ASSERT_TRUE(locks.Open(5));
    EXPECT_EQ(locks.Lock(3), 3);
    EXPECT_EQ(locks.Lock(3), 4);
    EXPECT_EQ(locks.Lock(3), 0) << "wraps to the front";
    EXPECT_EQ(locks.Lock(9), 1) << "a hint past the end searches from the front";
    EXPECT_EQ(locks.Lock(0), 2);
    EXPECT_EQ(locks.Lock(2), -1) << "every flag taken";
    locks.Unlock(4);
    locks.Unlock(4);
    locks.Unlock(7);
    EXPECT_EQ(locks.Lock(0), 4);
    // Only flag 0 free, hint 3.
    locks.Unlock(0);
    EXPECT_EQ(locks.Lock(3), 0);
}

// Above the inline flags the array is allocated; each flag still goes to one thread at a time.
TEST(MultiLock, ManyThreadsNeverShareAFlag) {
    for (uint32_t count : {4u, 200u, 201u}) {
        SMultiLock locks;
        ASSERT_TRUE(locks.Open(count));
        std::vector<std::atomic<int>> holders(count);
        std::atomic<int> shared{0};
        std::vector<std::thread> threads;
        for (uint32_t t = 0; t < 8; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 20000; ++i) {
                    int32_t k = locks.Lock(t);
                    if (k < 0) continue;
                    if (holders[k].fetch_add(1) != 0) shared.fetch_add(1);
                    holders[k].fetch_sub(1);
                    locks.Unlock(static_cast<uint32_t>(k));
                }
            });
        }
        for (auto& th : threads) th.join();
        EXPECT_EQ(shared.load(), 0) << count;
        for (uint32_t i = 0; i < count; ++i) EXPECT_EQ(locks.Lock(i), static_cast<int32_t>(i)) << "all freed";
    }
}

}  // namespace
