#include "runtime/zor_heaptrimworker.h"

#include <malloc.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "runtime/zor_thread.h"

namespace {

class STrimThread {
public:
    uint64_t Ask() {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (!m_Started) {
            m_Thread.Set(this, &STrimThread::Run);
            m_Started = m_Thread.Start();
        }
        if (!m_Started) {
            lock.unlock();
            malloc_trim(0);
            return 0;
        }
        const uint64_t ticket = ++m_Asked;
        m_Wake.notify_one();
        return ticket;
    }
    bool Done(uint64_t ticket) const { return m_Done.load(std::memory_order_acquire) >= ticket; }

private:
    // Takes every request made before it woke, trims once for them, then marks them done.
    void Run() {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_Asked > m_Done.load(std::memory_order_relaxed); });
            const uint64_t upTo = m_Asked;
            lock.unlock();
            malloc_trim(0);
            lock.lock();
            m_Done.store(upTo, std::memory_order_release);
        }
    }

    std::mutex m_Lock;  // guards m_Asked and m_Started, and the wake-up
    std::condition_variable m_Wake;
    uint64_t m_Asked = 0;             // the last ticket handed out
    std::atomic<uint64_t> m_Done{0};  // every ticket up to this one is served; read by any asker
    bool m_Started = false;
    // Detached, with deferred cancellation: nothing ever cancels it in the middle of a trim.
    SThreadHelper<STrimThread> m_Thread{1, 1};
};

// Never destroyed: a core may still ask while the process ends, and the thread ends with the
// process.
STrimThread& Worker() {
    static STrimThread* worker = new STrimThread;
    return *worker;
}

}  // namespace

uint64_t SHeapTrimWorker::Ask() {
    return Worker().Ask();
}

bool SHeapTrimWorker::Done(uint64_t ticket) {
    return Worker().Done(ticket);
}
