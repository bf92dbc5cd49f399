#include "runtime/zor_thread.h"

#include <sys/select.h>
#include <unistd.h>

SThread::SThread(uint32_t detached, uint32_t cleanupMode)
    : m_detached(detached), m_cleanupMode(cleanupMode) {}

SThread::~SThread() {
    Close();
}

bool SThread::Start(size_t stackSize) {
    if (m_started != 0) return false;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    bool ok = (stackSize == 0 || pthread_attr_setstacksize(&attr, stackSize) == 0) &&
              (m_detached == 0 || pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED) == 0);
    pthread_t handle;
    ok = ok && pthread_create(&handle, &attr, &SThread::Entry, this) == 0;
    pthread_attr_destroy(&attr);
    if (!ok) return false;
    m_handle = handle;
    m_started = 1;
    return true;
}

bool SThread::Join() {
    if (m_handle == kNoThread || m_started == 0 || m_detached != 0) return false;
    if (pthread_join(m_handle, nullptr) != 0) return false;
    m_started = 0;
    return true;
}

bool SThread::Kill() {
    if (m_handle == kNoThread || m_running.load() == 0) return false;
    if (pthread_cancel(m_handle) != 0) return false;
    m_running.store(0);
    return true;
}

void SThread::Close() {
    if (m_handle == kNoThread) return;
    Kill();
    Join();
    m_handle = kNoThread;
    m_started = 0;
}

void SThread::CleanupHook(void* self) {
    auto* t = static_cast<SThread*>(self);
    t->ThreadClean();
    t->m_running.store(0);
}

void* SThread::Entry(void* self) {
    auto* t = static_cast<SThread*>(self);
    t->m_running.store(1);
    if (t->m_cleanupMode == 0) {
        if (pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, nullptr) == 0 &&
            pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, nullptr) == 0) {
            t->ThreadProc();
        }
    } else {
        pthread_cleanup_push(&SThread::CleanupHook, t);
        t->ThreadProc();
        pthread_cleanup_pop(1);
    }
    t->m_running.store(0);
    return nullptr;
}

uint32_t SThreadGetCurID() {
    return static_cast<uint32_t>(gettid());
}

void SThreadCancelPoint() {
    pthread_testcancel();
}

void SThreadSleep(uint32_t ms) {
    timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
    select(0, nullptr, nullptr, nullptr, &tv);
}

void SThreadYield() {
    timeval tv{0, 1};
    select(0, nullptr, nullptr, nullptr, &tv);
}

uint32_t SThreadAllocTLS() {
    pthread_key_t key;
    if (pthread_key_create(&key, nullptr) != 0) return kInvalidTLS;
    return static_cast<uint32_t>(key);
}

bool SThreadSetTLSValue(uint32_t key, void* value) {
    return pthread_setspecific(key, value) == 0;
}

void* SThreadGetTLSValue(uint32_t key) {
    return pthread_getspecific(key);
}

bool SThreadFreeTLS(uint32_t key) {
    return pthread_key_delete(key) == 0;
}
