#include "runtime/zor_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "runtime/zor_pipe.h"
#include "runtime/zor_thread.h"

namespace {

TEST(Mutex, OwnerMayLockAgainAndOthersWaitUntilFullyUnlocked) {
    pthread_mutex_t m;
    ASSERT_TRUE(SMutexCreate(m, "unused"));
    ASSERT_TRUE(SMutexLock(m));
    ASSERT_TRUE(SMutexLock(m));
    std::atomic<int> stage{0};
    std::thread other([&] {
        SMutexLock(m);
        stage = 2;
        SMutexUnlock(m);
    });
    ASSERT_TRUE(SMutexUnlock(m));
    SThreadSleep(20);
    EXPECT_EQ(stage.load(), 0) << "still held once";
    ASSERT_TRUE(SMutexUnlock(m));
    other.join();
    EXPECT_EQ(stage.load(), 2);
    SMutexClose(m);
}

TEST(Mutex, TryLockTakesOnlyAFreeOrOwnMutex) {
    pthread_mutex_t m;
    ASSERT_TRUE(SMutexCreate(m));
    auto tryFromOtherThread = [&] {
        bool got = false;
        std::thread([&] {
            got = SMutexTryLock(m);
            if (got) SMutexUnlock(m);
        }).join();
        return got;
    };
    ASSERT_TRUE(SMutexTryLock(m));
    EXPECT_TRUE(SMutexTryLock(m)) << "the owner again";
    EXPECT_FALSE(tryFromOtherThread());
    SMutexUnlock(m);
    EXPECT_FALSE(tryFromOtherThread()) << "still held once";
    SMutexUnlock(m);
    EXPECT_TRUE(tryFromOtherThread());
    SMutexClose(m);
}

TEST(WRLock, GuardsShareReadingAndExcludeWriting) {
    SWRLock lock;
    ASSERT_TRUE(SWRLockCreate(lock));
    auto tryFromOtherThread = [&](bool write) {
        bool got = false;
        std::thread([&] {
            got = write ? SWRLockTryWrite(lock) : SWRLockTryRead(lock);
            if (got) SWRLockDone(lock);
        }).join();
        return got;
    };
    struct Case {
        bool guardWrites;
        int spins;
        bool otherReads, otherWrites;
    };
    const Case cases[] = {
        {false, 0, true, false}, {false, 3, true, false}, {true, 0, false, false}, {true, 5, false, false}};
    for (const Case& c : cases) {
        if (c.guardWrites) {
            SWriteGuard g(&lock, c.spins);
            EXPECT_EQ(tryFromOtherThread(false), c.otherReads);
            EXPECT_EQ(tryFromOtherThread(true), c.otherWrites);
        } else {
            SReadGuard g(&lock, c.spins);
            EXPECT_EQ(tryFromOtherThread(false), c.otherReads);
            EXPECT_EQ(tryFromOtherThread(true), c.otherWrites);
        }
        EXPECT_TRUE(tryFromOtherThread(true)) << "released with the guard";
    }
    { SWriteGuard nothing(nullptr, 3); }
    EXPECT_TRUE(SWRLockClose(lock));
    // A guard on a lock that was never created does nothing.
    SWRLock never;
    { SReadGuard g(&never); }
}

TEST(Event, WaitsAndResets) {
    SEVENTHANDLE manual, autoReset;
    ASSERT_TRUE(SEventCreate(manual, true, false, "unused"));
    ASSERT_TRUE(SEventCreate(autoReset, false, true));
    EXPECT_FALSE(SEventWaitFor(manual, 0)) << "unsignalled, no wait";
    EXPECT_TRUE(SEventWaitFor(autoReset, 0)) << "created signalled";
    EXPECT_FALSE(SEventWaitFor(autoReset, 0)) << "the wait reset it";
    ASSERT_TRUE(SEventSignal(manual));
    ASSERT_TRUE(SEventSignal(manual));
    EXPECT_TRUE(SEventWaitFor(manual, 0));
    EXPECT_TRUE(SEventWaitFor(manual, kWaitForever));
    ASSERT_TRUE(SEventUnsignal(manual));
    EXPECT_FALSE(SEventWaitFor(manual, 1));
    SEventClose(manual);
    SEventClose(autoReset);
}

// One signal of an auto-reset event releases exactly one of two waiters; a manual-reset event releases both.
TEST(Event, SignalReleasesOneWaiterOrAll) {
    for (bool manualReset : {false, true}) {
        SEVENTHANDLE h;
        ASSERT_TRUE(SEventCreate(h, manualReset, false));
        std::atomic<int> released{0}, waiting{0};
        std::vector<std::thread> waiters;
        for (int i = 0; i < 2; ++i) {
            waiters.emplace_back([&] {
                waiting.fetch_add(1);
                if (SEventWaitFor(h, 30000)) released.fetch_add(1);
            });
        }
        while (waiting.load() < 2) SThreadYield();
        SThreadSleep(20);
        ASSERT_TRUE(SEventSignal(h));
        const int expected = manualReset ? 2 : 1;
        for (int i = 0; i < 5000 && released.load() < expected; ++i) SThreadSleep(1);
        SThreadSleep(50);
        EXPECT_EQ(released.load(), expected) << manualReset;
        // An auto-reset event lets the second waiter go only on a second signal.
        if (!manualReset) {
            ASSERT_TRUE(SEventSignal(h));
        }
        for (auto& w : waiters) w.join();
        EXPECT_EQ(released.load(), 2) << manualReset;
        SEventClose(h);
    }
}

TEST(SpinLock, ExcludesEveryOtherThreadWithOrWithoutSpinning) {
    for (int32_t spins : {0, 1, 1000}) {
        SSpinLock lock;
        ASSERT_TRUE(lock.Create(spins));
        EXPECT_EQ(lock.SpinTrylock(), spins > 0);
        if (spins > 0) {
            EXPECT_FALSE(lock.SpinTrylock()) << "held";
            lock.Unlock();
        }
        constexpr int kThreads = 8, kRounds = 20000;
        int64_t counter = 0;  // guarded by the lock only
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kRounds; ++i) {
                    lock.Lock();
                    counter = counter + 1;
                    lock.Unlock();
                }
            });
        }
        for (auto& th : threads) th.join();
        EXPECT_EQ(counter, int64_t{kThreads} * kRounds) << spins;
    }
    SSpinLock lock;
    EXPECT_FALSE(lock.Create(-1));
}

TEST(Pipe, CarriesBytesAndReportsTheEnd) {
    SPIPEHANDLE h;
    ASSERT_TRUE(SPipeCreate(h));
    uint32_t put = 0, got = 7;
    ASSERT_TRUE(SPipeWrite(h, "hello", 5, &put));
    EXPECT_EQ(put, 5u);
    char buf[16] = {};
    ASSERT_TRUE(SPipeRead(h, buf, sizeof buf, &got));
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(std::memcmp(buf, "hello", 5), 0);
    EXPECT_FALSE(SPipeRead(h, nullptr, 4, &got));
    EXPECT_EQ(got, 0u);
    close(h.writeFd);
    h.writeFd = -1;
    got = 7;
    EXPECT_FALSE(SPipeRead(h, buf, sizeof buf, &got)) << "end of file";
    EXPECT_EQ(got, 0u);
    SPipeClose(h);
    EXPECT_EQ(h.readFd, -1);
    EXPECT_EQ(h.writeFd, -1);
    EXPECT_FALSE(SPipeWrite(h, "x", 1, &put));
}

}  // namespace
