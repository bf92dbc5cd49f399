// SPassTiming: how a core's passes ran: the period (from the start of one pass to the start of
// the next) and the duration (the pass's own work) of every pass, in microseconds, and the most
// players the core served, over one report window. Figures go into log-linear histograms (8
// steps per power of two, so a quantile is read to within an eighth of its value, and never
// below it); the largest value is kept exactly. Once a window of 60 s has passed and players
// are online, Pass hands back the window's line and starts the next. One per core, used on
// that core's thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class SPassTiming {
public:
    static constexpr uint64_t kWindowUs = 60'000'000;

    // The pass that started at start and ended at end (microseconds) with players online at
    // its end. True, with the window's line in line, when this pass closes a window and
    // players are online; a window closed without players is dropped.
    bool Pass(uint64_t start, uint64_t end, uint32_t players, std::string& line);

    // The quantile q (0..1) of the window's periods or durations, in microseconds: the upper
    // end of the step holding it; 0 without passes.
    uint64_t Period(double q) const { return m_Period.Quantile(q); }
    uint64_t Duration(double q) const { return m_Duration.Quantile(q); }

    // The name that begins the lines (the core's).
    void SetName(const char* name) { m_Name = name; }

private:
    // The window's line: its length, passes, period and duration p50/p99/max in
    // milliseconds and the most players online.
    std::string Line(uint64_t windowUs) const;

    class SHistogram {
    public:
        void Add(uint64_t us);
        uint64_t Quantile(double q) const;
        uint64_t Max() const { return m_Max; }
        uint64_t Count() const { return m_Count; }
        void Clear() { *this = SHistogram(); }

    private:
        static constexpr int kSteps = 8;  // per power of two
        static constexpr int kBuckets = kSteps * 40;
        static int Bucket(uint64_t us);
        static uint64_t Upper(int bucket);
        std::array<uint64_t, kBuckets> m_Counts{};
        uint64_t m_Count = 0;
        uint64_t m_Max = 0;
    };

    const char* m_Name = "";
    SHistogram m_Period, m_Duration;
    uint64_t m_WindowStart = 0;  // start of the window's first pass; 0 before the first pass
    uint64_t m_LastStart = 0;
    uint32_t m_Players = 0;
};
