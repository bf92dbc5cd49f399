/*
 * Wraps pthread mutexes and read-write locks so that their results come back as bool, and builds
 * events and a spin-then-wait lock on top. An event is a flag guarded by a mutex, with a condition
 * variable to wake its waiters. The spin lock counts its holder and waiters in one atomic and
 * sleeps on an auto-reset event when contended.
 */
#include "runtime/zor_lock.h"

#include <ctime>

bool SMutexCreate(pthread_mutex_t& m, const char*) {
    pthread_mutexattr_t attr;
    if (pthread_mutexattr_init(&attr) != 0) return false;
    bool ok =
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0 && pthread_mutex_init(&m, &attr) == 0;
    pthread_mutexattr_destroy(&attr);
    return ok;
}

bool SMutexLock(pthread_mutex_t& m) {
    return pthread_mutex_lock(&m) == 0;
}
bool SMutexTryLock(pthread_mutex_t& m) {
    return pthread_mutex_trylock(&m) == 0;
}
bool SMutexUnlock(pthread_mutex_t& m) {
    return pthread_mutex_unlock(&m) == 0;
}
void SMutexClose(pthread_mutex_t& m) {
    pthread_mutex_destroy(&m);
}

bool SWRLockCreate(SWRLock& l) {
    l.created = pthread_rwlock_init(&l.lock, nullptr) == 0 ? 1 : 0;
    return l.created != 0;
}

bool SWRLockRead(SWRLock& l) {
    return pthread_rwlock_rdlock(&l.lock) == 0;
}
bool SWRLockTryRead(SWRLock& l) {
    return pthread_rwlock_tryrdlock(&l.lock) == 0;
}
bool SWRLockWrite(SWRLock& l) {
    return pthread_rwlock_wrlock(&l.lock) == 0;
}
bool SWRLockTryWrite(SWRLock& l) {
    return pthread_rwlock_trywrlock(&l.lock) == 0;
}
bool SWRLockDone(SWRLock& l) {
    return pthread_rwlock_unlock(&l.lock) == 0;
}

bool SWRLockClose(SWRLock& l) {
    if (pthread_rwlock_destroy(&l.lock) != 0) return false;
    // Guards made on this lock from now on do nothing.
    l.created = 0;
    return true;
}

namespace {

// Shared by both guards, which pass the try and the blocking form of their mode. With spins 0 the
// loop is skipped and the blocking call comes at once.
void TakeGuarded(SWRLock* lock, int32_t spins, bool (*tryTake)(SWRLock&), bool (*take)(SWRLock&)) {
    if (lock == nullptr || lock->created == 0) return;
    for (int32_t i = 0; i < spins; ++i) {
        if (tryTake(*lock)) return;
    }
    take(*lock);
}

// One release serves both guards, as pthread_rwlock_unlock ends a read hold or a write hold alike.
void ReleaseGuarded(SWRLock* lock) {
    if (lock != nullptr && lock->created != 0) SWRLockDone(*lock);
}

}  // namespace

SReadGuard::SReadGuard(SWRLock* lock, int32_t spins) : m_lock(lock) {
    TakeGuarded(lock, spins, &SWRLockTryRead, &SWRLockRead);
}
SReadGuard::~SReadGuard() {
    ReleaseGuarded(m_lock);
}

SWriteGuard::SWriteGuard(SWRLock* lock, int32_t spins) : m_lock(lock) {
    TakeGuarded(lock, spins, &SWRLockTryWrite, &SWRLockWrite);
}
SWriteGuard::~SWriteGuard() {
    ReleaseGuarded(m_lock);
}

bool SEventCreate(SEVENTHANDLE& h, bool manualReset, bool initiallySignalled, const char* name) {
    if (!SMutexCreate(h.mutex, name)) return false;
    pthread_condattr_t attr;
    bool ok = pthread_condattr_init(&attr) == 0;
    if (ok) {
        // Timed waits measure on the monotonic clock, so a wall clock set back does not stretch them.
        ok = pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0 && pthread_cond_init(&h.cond, &attr) == 0;
        pthread_condattr_destroy(&attr);
    }
    // The mutex already exists here, so it is taken down again to leave nothing allocated.
    if (!ok) {
        SMutexClose(h.mutex);
        return false;
    }
    h.manualReset = manualReset ? 1 : 0;
    h.signalled = initiallySignalled ? 1 : 0;
    return true;
}

bool SEventSignal(SEVENTHANDLE& h) {
    if (pthread_mutex_lock(&h.mutex) != 0) return false;
    // Signals do not add up: a second one before any wait changes nothing, so an auto-reset event
    // still releases a single waiter.
    if (h.signalled == 0) {
        h.signalled = 1;
        if (h.manualReset != 0) {
            pthread_cond_broadcast(&h.cond);
        } else {
            pthread_cond_signal(&h.cond);
        }
    }
    pthread_mutex_unlock(&h.mutex);
    return true;
}

bool SEventUnsignal(SEVENTHANDLE& h) {
    if (pthread_mutex_lock(&h.mutex) != 0) return false;
    h.signalled = 0;
    pthread_mutex_unlock(&h.mutex);
    return true;
}

bool SEventWaitFor(SEVENTHANDLE& h, uint32_t ms) {
    // The condition wait takes an absolute time, so waking early and waiting again does not extend
    // the total.
    timespec deadline{};
    if (ms != kWaitForever) {
        clock_gettime(CLOCK_MONOTONIC, &deadline);
        deadline.tv_sec += ms / 1000;
        deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
        // The nanoseconds must stay below one second: 2500 ms from 10.8 s gives 12 s plus
        // 1300000000 ns, carried to 13 s and 300000000 ns.
        if (deadline.tv_nsec >= 1000000000L) {
            deadline.tv_sec += 1;
            deadline.tv_nsec -= 1000000000L;
        }
    }
    if (pthread_mutex_lock(&h.mutex) != 0) return false;
    bool failed = false;
    // Rechecks the flag after each wake-up, since a condition wait can return without a signal or
    // after another waiter has taken it.
    while (h.signalled == 0 && !failed) {
        failed = (ms == kWaitForever ? pthread_cond_wait(&h.cond, &h.mutex)
                                     : pthread_cond_timedwait(&h.cond, &h.mutex, &deadline)) != 0;
    }
    // A signal that lands together with the timeout still counts.
    bool got = h.signalled != 0;
    // Cleared while the mutex is still held, so no second waiter can see the same signal.
    if (got && h.manualReset == 0) h.signalled = 0;
    pthread_mutex_unlock(&h.mutex);
    return got;
}

void SEventClose(SEVENTHANDLE& h) {
    pthread_cond_destroy(&h.cond);
    pthread_mutex_destroy(&h.mutex);
}

SSpinLock::SSpinLock() {
    m_eventCreated = SEventCreate(m_event, false, false);
}

SSpinLock::~SSpinLock() {
    if (m_eventCreated) SEventClose(m_event);
}

bool SSpinLock::Create(int32_t spinCount) {
    if (spinCount < 0) return false;
    m_spinCount = spinCount;
    return true;
}

// Succeeds only by moving the count from 0 to 1. With the initial spin count of 0 it makes no
// attempt and Lock goes straight to the counter.
bool SSpinLock::SpinTrylock() {
    for (int32_t i = 0; i < m_spinCount; ++i) {
        int32_t expected = 0;
        if (m_count.compare_exchange_strong(expected, 1)) return true;
    }
    return false;
}

// Not recursive: a holder that locks again waits for its own Unlock.
bool SSpinLock::Lock() {
    if (SpinTrylock()) return true;
    // An old count of 0 means the lock was free and is now held. Otherwise the caller is
    // registered as a waiter before it sleeps, and the event keeps a signal that arrives in
    // between.
    if (m_count.fetch_add(1) == 0) return true;
    // The holder's Unlock signals the event once for each waiter it sees.
    return m_eventCreated && SEventWaitFor(m_event, kWaitForever);
}

void SSpinLock::Unlock() {
    // With one holder and two waiters the count is 3: Unlock leaves 2 and signals, and the woken
    // waiter owns the lock without touching the count. An old count of 1 means nobody waits.
    if (m_count.fetch_sub(1) >= 2 && m_eventCreated) SEventSignal(m_event);
}
