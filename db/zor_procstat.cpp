/*
 * Keeps its counters with relaxed atomics, since each stands alone and no other data is published
 * through them.
 */
#include "db/zor_procstat.h"

void SProcStatistic::AddCall(int id) {
    if (InRange(id)) m_calls[id].fetch_add(1, std::memory_order_relaxed);
}

void SProcStatistic::AddFailure(int id) {
    if (InRange(id)) m_failures[id].fetch_add(1, std::memory_order_relaxed);
}

uint32_t SProcStatistic::GetCalls(int id) const {
    return InRange(id) ? m_calls[id].load(std::memory_order_relaxed) : 0;
}

uint32_t SProcStatistic::GetFailures(int id) const {
    return InRange(id) ? m_failures[id].load(std::memory_order_relaxed) : 0;
}

// The exchange reads and clears at once, so a call counted meanwhile by another thread lands in
// this figure or the next.
uint32_t SProcStatistic::TakeCalls(int id) {
    return InRange(id) ? m_calls[id].exchange(0, std::memory_order_relaxed) : 0;
}

SProcStatistic* SGetProcStatistic() {
    static SProcStatistic statistic;
    return &statistic;
}

void SLogProcedure(int id) {
    SGetProcStatistic()->AddCall(id);
}

void SLogDBFailed(int id) {
    SGetProcStatistic()->AddFailure(id);
}
