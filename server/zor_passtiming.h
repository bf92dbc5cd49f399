// SPassTiming: how one kind of pass ran over a report window: how many ran, the period (from
// the start of one pass to the start of the next of the same task) and the duration (the
// pass's own work) of each, in microseconds. Figures go into log-linear histograms (32 steps
// per power of two, so a quantile is read to within 1/32 of its value, and never below it;
// values near 2^32 us and above share the last step, read as the largest); the largest value
// is kept exactly. A plain value: its owner (a core's scheduler or its pass report) uses it on
// the core's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The microsecond clock the pass timing reads; tests pass their own.
using SMicroClock = uint64_t (*)();

class SPassTiming {
public:
    // A pass that ran from start to end (microseconds); previous is the start of the pass
    // before it of the same task, 0 for its first, which adds no period.
    void Pass(uint64_t previous, uint64_t start, uint64_t end);
    void Clear();

    uint64_t Passes() const { return m_Duration.Count(); }
    // The quantile q (0..1) of the periods or durations, in microseconds: the upper end of the
    // step holding it, the largest value itself for q = 1; 0 without any.
    uint64_t Period(double q) const { return m_Period.Quantile(q); }
    uint64_t Duration(double q) const { return m_Duration.Quantile(q); }

    // "period p50 P p99 P max P ms, duration p50 D p99 D max D ms", in milliseconds.
    std::string Figures() const;

private:
    class SHistogram {
    public:
        void Add(uint64_t us);
        uint64_t Quantile(double q) const;
        uint64_t Count() const { return m_Count; }
        void Clear() { *this = SHistogram(); }

    private:
        static constexpr int kStepBits = 5;
        static constexpr int kSteps = 1 << kStepBits;  // per power of two
        static constexpr int kBuckets = kSteps * (32 - kStepBits + 1);
        static int Bucket(uint64_t us);
        static uint64_t Upper(int bucket);
        std::array<uint32_t, kBuckets> m_Counts{};  // a window holds far fewer than 2^32 passes
        uint64_t m_Count = 0;
        uint64_t m_Max = 0;
    };

    SHistogram m_Period, m_Duration;
};
