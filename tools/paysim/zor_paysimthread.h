// SPaySimThread: an SPaySim polled by a thread of its own, for the tests that run the client
// or the whole server against it; the test reaches the stand-in under the lock with With.
// Start and Stop on the owning thread; With and History from any thread. The thread keeps the
// stand-in's latest events, each with the wall-clock time it saw them, for a test's report.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // The latest events ("HH:MM:SS.mmm event"), oldest first.
    std::vector<std::string> History() const;

private:
    static constexpr size_t kHistory = 64;
    void Keep(std::vector<std::string> events);

    SPaySim m_Sim;
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_History;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
};
