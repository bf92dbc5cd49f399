// SPaySimThread: an SPaySim polled by a thread of its own, for the tests that run the client
// or the whole server against it; the test reaches the stand-in under the lock with With.
// Start and Stop on the owning thread; With from any thread.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include "tools/paysim/zor_paysim.h"

class SPaySimThread {
public:
    SPaySimThread() = default;
    ~SPaySimThread() { Stop(); }
    SPaySimThread(const SPaySimThread&) = delete;
    SPaySimThread& operator=(const SPaySimThread&) = delete;

    bool Start(const SPaySimConfig& config);
    void Stop();
    template <typename F>
    auto With(F f) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return f(m_Sim);
    }

private:
    SPaySim m_Sim;
    std::mutex m_Mutex;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
};
