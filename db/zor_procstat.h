// The process-wide procedure statistics: a call counter and a failure counter per stored
// procedure id (512 each). Safe from any thread; the counters are atomic.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int kProcStatSlots = 512;

class SProcStatistic {
public:
    void AddCall(int id);
    void AddFailure(int id);
    // 0 for an id out of range.
    uint32_t GetCalls(int id) const;
    uint32_t GetFailures(int id) const;
    // The call count, reset to 0 in the same step.
    uint32_t TakeCalls(int id);

private:
    static bool InRange(int id) { return id >= 0 && id < kProcStatSlots; }

    std::atomic<uint32_t> m_calls[kProcStatSlots] = {};
    std::atomic<uint32_t> m_failures[kProcStatSlots] = {};
};

SProcStatistic* SGetProcStatistic();
// Add 1 to the call or failure counter of procedure id; ids out of range are ignored.
void SLogProcedure(int id);
void SLogDBFailed(int id);
