// SThread: the one way the server creates a thread; SThreadHelper runs a member function
// of an owner object on it. Also the per-thread slots (TLS), sleeping and yielding.
// A thread object is driven by its owner's thread (Start, Join, Kill, Close); the free
// functions are safe from any thread.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

class SThread {
public:
    // detached: create the thread detached (never joinable). cleanupMode: 0 = asynchronous
    // cancellation and no clean-up hook; non-zero = deferred cancellation, ThreadClean runs at the end.
    SThread(uint32_t detached = 0, uint32_t cleanupMode = 0);
    ~SThread();
    SThread(const SThread&) = delete;
    SThread& operator=(const SThread&) = delete;

    virtual int32_t ThreadProc() { return 1; }
    virtual void ThreadClean() {}

    // stackSize 0 keeps the system default. False when the thread cannot be created or is already started.
    bool Start(size_t stackSize = 0);
    // Waits for the end of a started, joinable thread.
    bool Join();
    // Requests cancellation of a running thread.
    bool Kill();
    // Kill, Join and forget the handle; the destructor calls it.
    void Close();
    pthread_t GetID() const { return m_handle; }
    bool IsRunning() const { return m_running.load() != 0; }

    static constexpr pthread_t kNoThread = static_cast<pthread_t>(~0UL);

private:
    static void* Entry(void* self);
    static void CleanupHook(void* self);

    pthread_t m_handle = kNoThread;
    std::atomic<uint32_t> m_running{0};  // written by the thread itself, read by Kill and owners
    uint32_t m_started = 0;
    uint32_t m_detached;
    uint32_t m_cleanupMode;
};

// Runs owner->*proc() and then owner->*procArg(arg) on the thread, each when set.
template <class T>
class SThreadHelper final : public SThread {
public:
    using Proc = void (T::*)();
    using ProcArg = void (T::*)(int32_t);

    SThreadHelper(uint32_t detached = 0, uint32_t cleanupMode = 0) : SThread(detached, cleanupMode) {}

    void Set(T* owner, Proc proc, ProcArg procArg = nullptr, int32_t arg = 0) {
        m_owner = owner;
        m_proc = proc;
        m_procArg = procArg;
        m_arg = arg;
    }

    int32_t ThreadProc() override {
        if (m_owner == nullptr) return 1;
        if (m_proc != nullptr) (m_owner->*m_proc)();
        if (m_procArg != nullptr) (m_owner->*m_procArg)(m_arg);
        return 1;
    }

private:
    T* m_owner = nullptr;
    Proc m_proc = nullptr;
    ProcArg m_procArg = nullptr;
    int32_t m_arg = 0;
};

// Kernel thread id of the caller.
uint32_t SThreadGetCurID();
void SThreadCancelPoint();
// Sleeps ms milliseconds (a select timeout, not a scheduler call).
void SThreadSleep(uint32_t ms);
// Sleeps about one microsecond; every polling loop calls it between passes.
void SThreadYield();

constexpr uint32_t kInvalidTLS = 0xFFFFFFFF;
// A process-wide slot key with one value per thread, or kInvalidTLS.
uint32_t SThreadAllocTLS();
bool SThreadSetTLSValue(uint32_t key, void* value);
// Null when the calling thread never set a value.
void* SThreadGetTLSValue(uint32_t key);
bool SThreadFreeTLS(uint32_t key);
