/*
 * Drives the simulator from a loop that takes the lock through With for one pass of Poll and Keep,
 * then sleeps 2 ms unlocked so that callers of With and History get their turn.
 */
#include "tools/paysim/zor_paysimthread.h"

#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <ctime>

bool SPaySimThread::Start(const SPaySimConfig& config) {
    if (m_Thread.joinable() || !m_Sim.Start(config)) return false;
    m_Stop.store(false);
    m_Thread = std::thread([this] {
        while (!m_Stop.load()) {
            With([this](SPaySim& sim) {
                sim.Poll();
                Keep(sim.TakeEvents());
                return 0;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    return true;
}

void SPaySimThread::Stop() {
    m_Stop.store(true);
    // Joined before the lock is taken: the loop needs that lock to finish its pass, so joining
    // under it would deadlock.
    if (m_Thread.joinable()) m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Sim.Stop();
}

std::vector<std::string> SPaySimThread::History() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_History;
}

// Runs inside With, so it must not lock m_Mutex again.
void SPaySimThread::Keep(std::vector<std::string> events) {
    if (events.empty()) return;
    timeval now{};
    gettimeofday(&now, nullptr);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", local.tm_hour, local.tm_min, local.tm_sec,
                  int(now.tv_usec / 1000));
    for (std::string& e : events) m_History.push_back(stamp + e);
    // Drops from the front: with 70 lines held, the oldest 6 go.
    if (m_History.size() > kHistory) m_History.erase(m_History.begin(), m_History.end() - kHistory);
}
