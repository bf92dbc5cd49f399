/*
 * Exercises threads, thread-local slots and atomic helpers against real concurrency. The thread
 * tests follow one order: set the work, start, then join or wait, and only then read what the
 * worker left behind. Helpers call member functions of an owner object, while the derived threads
 * override the procedure itself. Objects shared with a worker live on the test's stack, so each
 * test waits for its workers before it returns.
 */
#include "runtime/zor_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "runtime/zor_atomic.h"

namespace {

// The fields are atomic because the worker writes them while the test thread owns the object. Zero
// marks a function that never ran, which is why Run stores 1 and the argument passed is 42.
struct Owner {
    std::atomic<int32_t> plain{0};
    std::atomic<int32_t> withArg{0};
    std::atomic<uint32_t> threadId{0};
    void Run() {
        plain = 1;
        threadId = SThreadGetCurID();
    }
    void RunArg(int32_t v) { withArg = v; }
};

TEST(Thread, HelperRunsTheOwnersFunctionsOnItsOwnThread) {
    Owner owner;
    SThreadHelper<Owner> t;
    t.Set(&owner, &Owner::Run, &Owner::RunArg, 42);
    EXPECT_FALSE(t.Join()) << "never started";
    ASSERT_TRUE(t.Start());
    EXPECT_FALSE(t.Start()) << "already started";
    EXPECT_NE(t.GetID(), SThread::kNoThread);
    ASSERT_TRUE(t.Join());
    // A join is good for one call: it fails before the start and again after it has succeeded.
    EXPECT_FALSE(t.Join()) << "joined once already";
    EXPECT_EQ(owner.plain, 1);
    EXPECT_EQ(owner.withArg, 42);
    EXPECT_NE(owner.threadId, 0u);
    EXPECT_NE(owner.threadId, SThreadGetCurID());
    EXPECT_FALSE(t.IsRunning());
    t.Close();
    EXPECT_EQ(t.GetID(), SThread::kNoThread);

    // Without an owner nothing is called.
    SThreadHelper<Owner> empty;
    ASSERT_TRUE(empty.Start());
    EXPECT_TRUE(empty.Join());
}

TEST(Thread, StackSizeAndDetachedStart) {
    Owner owner;
    SThreadHelper<Owner> t;
    t.Set(&owner, &Owner::Run);
    EXPECT_FALSE(t.Start(1)) << "a stack below the system minimum is refused";
    ASSERT_TRUE(t.Start(1 << 20)) << "a failed start leaves the thread startable";
    EXPECT_TRUE(t.Join());

    // A detached thread cannot be joined; Join says so at once.
    std::atomic<int32_t> done{0};
    // A local class cannot use the test's automatic variables, so it reaches the flag through a
    // pointer.
    struct Detached : SThread {
        std::atomic<int32_t>* done;
        explicit Detached(std::atomic<int32_t>* d) : SThread(1, 0), done(d) {}
        int32_t ThreadProc() override {
            done->store(1);
            return 1;
        }
    } d(&done);
    ASSERT_TRUE(d.Start());
    EXPECT_FALSE(d.Join());
    for (int i = 0; i < 100000 && done.load() == 0; ++i) SThreadYield();
    EXPECT_EQ(done.load(), 1);
    // The flag is stored before the procedure returns, so this second wait lets the thread finish
    // while d still exists; a join cannot do that here.
    for (int i = 0; i < 100000 && d.IsRunning(); ++i) SThreadYield();
}

// With the clean-up mode set, ThreadClean runs when the procedure returns and when it is cancelled.
struct Cleaned : SThread {
    std::atomic<int32_t> cleaned{0};
    std::atomic<int32_t> entered{0};
    bool loop;
    explicit Cleaned(bool l) : SThread(0, 1), loop(l) {}
    int32_t ThreadProc() override {
        entered = 1;
        // Nothing sets loop back to false, so the cancel point is the way out for Kill to use.
        while (loop) {
            SThreadYield();
            SThreadCancelPoint();
        }
        return 1;
    }
    void ThreadClean() override { cleaned.fetch_add(1); }
};

TEST(Thread, CleanupHookRunsOnReturnAndOnCancel) {
    Cleaned returns(false);
    EXPECT_FALSE(returns.Kill()) << "not running";
    ASSERT_TRUE(returns.Start());
    ASSERT_TRUE(returns.Join());
    EXPECT_EQ(returns.cleaned, 1);

    Cleaned cancelled(true);
    ASSERT_TRUE(cancelled.Start());
    // Waiting for entered makes the cancellation hit a thread already inside its procedure, not
    // one still starting.
    for (int i = 0; i < 100000 && cancelled.entered == 0; ++i) SThreadYield();
    ASSERT_TRUE(cancelled.IsRunning());
    EXPECT_TRUE(cancelled.Kill());
    EXPECT_TRUE(cancelled.Join());
    EXPECT_EQ(cancelled.cleaned, 1);
    EXPECT_FALSE(cancelled.IsRunning());
}

TEST(Thread, TlsValuesArePerThreadAndKeysRunOut) {
    uint32_t key = SThreadAllocTLS();
    ASSERT_NE(key, kInvalidTLS);
    EXPECT_EQ(SThreadGetTLSValue(key), nullptr);
    int mine = 0, theirs = 0;
    ASSERT_TRUE(SThreadSetTLSValue(key, &mine));
    struct Other {
        uint32_t key;
        int* value;
        // Starts as a non-null pointer, so finding null later proves that Run read the slot and
        // the new thread saw no value from the test thread.
        void* seenBefore = &seenBefore;
        void* seenAfter = nullptr;
        void Run() {
            seenBefore = SThreadGetTLSValue(key);
            SThreadSetTLSValue(key, value);
            seenAfter = SThreadGetTLSValue(key);
        }
    } other{key, &theirs};
    SThreadHelper<Other> t;
    t.Set(&other, &Other::Run);
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(t.Join());
    EXPECT_EQ(other.seenBefore, nullptr);
    EXPECT_EQ(other.seenAfter, &theirs);
    EXPECT_EQ(SThreadGetTLSValue(key), &mine);
    EXPECT_TRUE(SThreadFreeTLS(key));

    // The system has a fixed number of keys; running out gives the invalid key.
    std::vector<uint32_t> keys;
    // Keeps the last result, so the check below tells running out of keys from stopping at the cap
    // of 100000. The keys are then freed for whatever runs later in this process.
    uint32_t k = 0;
    while (keys.size() < 100000 && (k = SThreadAllocTLS()) != kInvalidTLS) keys.push_back(k);
    EXPECT_EQ(k, kInvalidTLS);
    for (uint32_t each : keys) EXPECT_TRUE(SThreadFreeTLS(each));
}

TEST(Atomic, HelpersReturnWhatTheySayAndCompareExchangeTakesNewFirst) {
    int32_t v = 10;
    int64_t w = int64_t{1} << 40;
    // The value goes 10, 11, 16, 14, 13. The exchange forms return the value from before the
    // change: adding 7 returns 13 and leaves 20, then subtracting 20 returns 20 and leaves 0.
    SAtomInc(&v);
    SAtomAdd(&v, 5);
    SAtomSub(&v, 2);
    SAtomDec(&v);
    EXPECT_EQ(v, 13);
    EXPECT_EQ(SAtomExchangeAdd(&v, 7), 13);
    EXPECT_EQ(SAtomExchangeSub(&v, 20), 20);
    EXPECT_EQ(v, 0);
    // The new value comes before the expected one: this call would store 5 if v were 1, and v is
    // 0.
    EXPECT_FALSE(SAtomCompareExchange(&v, 5, 1));
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(SAtomCompareExchange(&v, 5, 0));
    EXPECT_EQ(v, 5);
    SAtomInc64(&w);
    SAtomAdd64(&w, 4);
    SAtomSub64(&w, 2);
    SAtomDec64(&w);
    EXPECT_EQ(w, (int64_t{1} << 40) + 2);
    EXPECT_EQ(SAtomExchangeAdd64(&w, 1), (int64_t{1} << 40) + 2);
    EXPECT_EQ(SAtomExchangeSub64(&w, 3), (int64_t{1} << 40) + 3);
    EXPECT_TRUE(SAtomCompareExchange64(&w, -1, int64_t{1} << 40));
    EXPECT_FALSE(SAtomCompareExchange64(&w, 0, int64_t{1} << 40));
    EXPECT_EQ(w, -1);
}

TEST(Atomic, ConcurrentAddsAreNotLost) {
    constexpr int kThreads = 8, kRounds = 100000;
    int32_t count = 0;
    int64_t sum = 0;
    struct Adder {
        int32_t* count;
        int64_t* sum;
        void Run() {
            for (int i = 0; i < kRounds; ++i) {
                SAtomInc(count);
                SAtomAdd64(sum, 3);
            }
        }
    } adder{&count, &sum};
    // Sized up front, so no helper has to move once its thread has started.
    std::vector<SThreadHelper<Adder>> threads(kThreads);
    for (auto& t : threads) {
        t.Set(&adder, &Adder::Run);
        ASSERT_TRUE(t.Start());
    }
    for (auto& t : threads) EXPECT_TRUE(t.Join());
    // Plain reads are enough after the joins. The totals are 8 * 100000 = 800000 and three times
    // that, 2400000; a lost update would leave less.
    EXPECT_EQ(count, kThreads * kRounds);
    EXPECT_EQ(sum, int64_t{3} * kThreads * kRounds);
}

}  // namespace
