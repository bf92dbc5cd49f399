/*
 * Counts pass times in fixed-size histograms and reads quantiles back by walking the counts
 * upwards. Bucket and Upper must be changed together: Upper gives the largest value Bucket puts
 * into a step, except for the open-ended last one.
 */
#include "server/zor_passtiming.h"

#include <algorithm>
#include <cstdio>

// Values below 32 have a bucket each; from 2^e (e >= 5) on, bucket 32 (e - 4) + s holds
// [2^e (1 + s/32), 2^e (1 + (s + 1)/32)).
int SPassTiming::SHistogram::Bucket(uint64_t us) {
    // Also keeps 0 away from __builtin_clzll, whose result for 0 is undefined.
    if (us < kSteps) return int(us);
    const int e = 63 - __builtin_clzll(us);
    // The five bits below the leading one pick the step: 100 has e = 6 and step 18, so bucket 82,
    // whose Upper is 101.
    const int step = int((us >> (e - kStepBits)) & (kSteps - 1));
    return std::min(kBuckets - 1, (e - kStepBits + 1) * kSteps + step);
}

uint64_t SPassTiming::SHistogram::Upper(int bucket) {
    if (bucket < kSteps) return uint64_t(bucket);
    const int e = bucket / kSteps + kStepBits - 1, step = bucket % kSteps;
    return (uint64_t(kSteps + step + 1) << (e - kStepBits)) - 1;
}

void SPassTiming::SHistogram::Add(uint64_t us) {
    ++m_Counts[size_t(Bucket(us))];
    ++m_Count;
    m_Max = std::max(m_Max, us);
}

uint64_t SPassTiming::SHistogram::Quantile(double q) const {
    if (m_Count == 0) return 0;
    // Rounded to the nearest rank and at least 1: of 10 values, q = 0.99 takes the 10th.
    const uint64_t rank = std::max<uint64_t>(1, uint64_t(q * double(m_Count) + 0.5));
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += m_Counts[size_t(b)];
        // The last step is open-ended: its values are read as the largest.
        if (seen >= rank) return b == kBuckets - 1 ? m_Max : std::min(Upper(b), m_Max);
    }
    return m_Max;
}

void SPassTiming::Pass(uint64_t previous, uint64_t start, uint64_t end) {
    // A start before the previous one counts as 0 instead of wrapping to a huge unsigned period.
    if (previous != 0) m_Period.Add(start >= previous ? start - previous : 0);
    m_Duration.Add(end >= start ? end - start : 0);
}

void SPassTiming::Clear() {
    m_Period.Clear();
    m_Duration.Clear();
}

std::string SPassTiming::Figures() const {
    char text[160];
    auto ms = [](uint64_t us) { return double(us) / 1000; };
    std::snprintf(text, sizeof text,
                  "period p50 %.3f p99 %.3f max %.3f ms, duration p50 %.3f p99 %.3f max %.3f ms",
                  ms(Period(0.5)), ms(Period(0.99)), ms(Period(1.0)), ms(Duration(0.5)), ms(Duration(0.99)),
                  ms(Duration(1.0)));
    return text;
}
