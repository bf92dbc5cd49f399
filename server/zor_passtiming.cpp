#include "server/zor_passtiming.h"

#include <algorithm>
#include <cstdio>

// Values below 8 have a bucket each; from 2^e (e >= 3) on, bucket 8 (e - 2) + s holds
// [2^e (1 + s/8), 2^e (1 + (s + 1)/8)).
int SPassTiming::SHistogram::Bucket(uint64_t us) {
    if (us < kSteps) return int(us);
    const int e = 63 - __builtin_clzll(us);
    const int step = int((us >> (e - 3)) & (kSteps - 1));
    return std::min(kBuckets - 1, (e - 2) * kSteps + step);
}

uint64_t SPassTiming::SHistogram::Upper(int bucket) {
    if (bucket < kSteps) return uint64_t(bucket);
    const int e = bucket / kSteps + 2, step = bucket % kSteps;
    return (uint64_t(kSteps + step + 1) << (e - 3)) - 1;
}

void SPassTiming::SHistogram::Add(uint64_t us) {
    ++m_Counts[size_t(Bucket(us))];
    ++m_Count;
    m_Max = std::max(m_Max, us);
}

uint64_t SPassTiming::SHistogram::Quantile(double q) const {
    if (m_Count == 0) return 0;
    const uint64_t rank = std::max<uint64_t>(1, uint64_t(q * double(m_Count) + 0.5));
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += m_Counts[size_t(b)];
        if (seen >= rank) return std::min(Upper(b), m_Max);
    }
    return m_Max;
}

bool SPassTiming::Pass(uint64_t start, uint64_t end, uint32_t players, std::string& line) {
    if (m_WindowStart == 0) m_WindowStart = start;
    if (m_LastStart != 0) m_Period.Add(start - m_LastStart);
    m_LastStart = start;
    m_Duration.Add(end >= start ? end - start : 0);
    m_Players = std::max(m_Players, players);
    if (end - m_WindowStart < kWindowUs) return false;
    const bool report = players != 0;
    if (report) line = Line(end - m_WindowStart);
    m_Period.Clear();
    m_Duration.Clear();
    m_WindowStart = end;
    m_Players = 0;
    return report;
}

std::string SPassTiming::Line(uint64_t windowUs) const {
    char text[320];
    auto ms = [](uint64_t us) { return double(us) / 1000; };
    std::snprintf(text, sizeof text,
                  "%s passes over %.1f s: %llu passes, period p50 %.3f p99 %.3f max %.3f ms, "
                  "duration p50 %.3f p99 %.3f max %.3f ms, players %u",
                  m_Name, double(windowUs) / 1e6, static_cast<unsigned long long>(m_Duration.Count()),
                  ms(Period(0.5)), ms(Period(0.99)), ms(m_Period.Max()), ms(Duration(0.5)),
                  ms(Duration(0.99)), ms(m_Duration.Max()), m_Players);
    return text;
}
