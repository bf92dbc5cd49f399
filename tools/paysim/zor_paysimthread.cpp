#include "tools/paysim/zor_paysimthread.h"

#include <chrono>

bool SPaySimThread::Start(const SPaySimConfig& config) {
    if (m_Thread.joinable() || !m_Sim.Start(config)) return false;
    m_Stop.store(false);
    m_Thread = std::thread([this] {
        while (!m_Stop.load()) {
            With([](SPaySim& sim) { return sim.Poll(), 0; });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    return true;
}

void SPaySimThread::Stop() {
    m_Stop.store(true);
    if (m_Thread.joinable()) m_Thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Sim.Stop();
}
