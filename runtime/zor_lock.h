// Locks and events: recursive mutexes, read-write locks with scoped guards, events
// (manual or auto reset) and SSpinLock, a spin-then-wait lock that reaches the kernel
// only under contention. The caller owns each object; create it before the threads that
// share it start and close it after they are joined. Every operation is safe from any thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// Recursive: the owning thread may lock again and unlocks as often. The name is not used.
bool SMutexCreate(pthread_mutex_t& m, const char* name = nullptr);
bool SMutexLock(pthread_mutex_t& m);
// Takes the mutex only when no other thread holds it; never waits.
bool SMutexTryLock(pthread_mutex_t& m);
bool SMutexUnlock(pthread_mutex_t& m);
void SMutexClose(pthread_mutex_t& m);

struct SWRLock {
    pthread_rwlock_t lock;
    int32_t created = 0;  // result of SWRLockCreate; the guards act only when it is set
};

bool SWRLockCreate(SWRLock& l);
bool SWRLockRead(SWRLock& l);
bool SWRLockTryRead(SWRLock& l);
bool SWRLockWrite(SWRLock& l);
bool SWRLockTryWrite(SWRLock& l);
bool SWRLockDone(SWRLock& l);
bool SWRLockClose(SWRLock& l);

// Hold the lock for the guard's lifetime. With spins >= 1 the non-blocking form is tried
// that many times before blocking. A null lock makes the guard do nothing.
class SReadGuard {
public:
    SReadGuard(SWRLock* lock, int32_t spins = 0);
    ~SReadGuard();
    SReadGuard(const SReadGuard&) = delete;
    SReadGuard& operator=(const SReadGuard&) = delete;

private:
    SWRLock* m_lock;
};

class SWriteGuard {
public:
    SWriteGuard(SWRLock* lock, int32_t spins = 0);
    ~SWriteGuard();
    SWriteGuard(const SWriteGuard&) = delete;
    SWriteGuard& operator=(const SWriteGuard&) = delete;

private:
    SWRLock* m_lock;
};

struct SEVENTHANDLE {
    uint32_t manualReset = 0;
    uint32_t signalled = 0;
    pthread_mutex_t mutex;
    pthread_cond_t cond;
};

// The name is not used. On failure nothing stays allocated.
bool SEventCreate(SEVENTHANDLE& h, bool manualReset, bool initiallySignalled, const char* name = nullptr);
// Wakes every waiter (manual reset) or exactly one (auto reset).
bool SEventSignal(SEVENTHANDLE& h);
bool SEventUnsignal(SEVENTHANDLE& h);
// Waits at most ms milliseconds (kWaitForever: no limit); false on timeout. An auto-reset
// event is unsignalled again by the wait it releases.
bool SEventWaitFor(SEVENTHANDLE& h, uint32_t ms);
void SEventClose(SEVENTHANDLE& h);

class SSpinLock {
public:
    SSpinLock();
    ~SSpinLock();
    SSpinLock(const SSpinLock&) = delete;
    SSpinLock& operator=(const SSpinLock&) = delete;

    // Number of compare-exchange attempts before waiting; false when spinCount < 0.
    bool Create(int32_t spinCount);
    // Blocks until owned; false only when the wake-up event is missing or the wait fails.
    bool Lock();
    bool SpinTrylock();
    void Unlock();

private:
    std::atomic<int32_t> m_count{0};  // 0 free, 1 held, each waiter adds 1
    int32_t m_spinCount = 0;
    SEVENTHANDLE m_event;
    bool m_eventCreated;
};
