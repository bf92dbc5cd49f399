#include "server/zor_passtiming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Quantiles are read to within 1/32 of their value and never below it.
TEST(PassTiming, QuantilesAreTheUpperEndOfTheirStep) {
    SPassTiming timing;
    // Passes of 1..1000 us back to back: each period equals the duration before it.
    uint64_t at = 1, previous = 0;
    for (uint64_t d = 1; d <= 1000; ++d) {
        timing.Pass(previous, at, at + d);
        previous = at;
        at += d;
    }
    EXPECT_EQ(timing.Passes(), 1000u);
    for (double q : {0.5, 0.99}) {
        const double exact = q * 1000;
        EXPECT_GE(double(timing.Duration(q)), exact) << q;
        EXPECT_LE(double(timing.Duration(q)), exact * (1 + 1.0 / 32) + 1) << q;
    }
    EXPECT_EQ(timing.Duration(1.0), 1000u);  // the largest value is exact
    EXPECT_EQ(timing.Period(0.0), 1u);
    EXPECT_EQ(timing.Period(1.0), 999u);  // the first pass has no period
}

// A pass without a previous one adds a duration but no period; Clear empties both.
TEST(PassTiming, FiguresInMilliseconds) {
    SPassTiming timing;
    EXPECT_EQ(timing.Figures(),
              "period p50 0.000 p99 0.000 max 0.000 ms, duration p50 0.000 p99 0.000 max 0.000 ms");
    timing.Pass(0, 1'000'000, 1'002'000);
    timing.Pass(1'000'000, 31'000'000, 31'040'000);
    timing.Pass(31'000'000, 61'000'000, 61'001'000);
    EXPECT_EQ(timing.Passes(), 3u);
    EXPECT_EQ(timing.Figures(),
              "period p50 30000.000 p99 30000.000 max 30000.000 ms, "
              "duration p50 2.015 p99 40.000 max 40.000 ms");
    timing.Clear();
    EXPECT_EQ(timing.Passes(), 0u);
    EXPECT_EQ(timing.Period(0.5), 0u);
}

// Values past the last step (2^32 us on) are read as the largest, never below themselves.
TEST(PassTiming, TheLastStepIsReadAsTheLargest) {
    SPassTiming timing;
    const uint64_t hours = uint64_t(3) << 40;
    timing.Pass(0, 1, 1 + (uint64_t(1) << 33));
    timing.Pass(1, 1 + hours, 2 + hours);
    EXPECT_EQ(timing.Duration(1.0), uint64_t(1) << 33);
    EXPECT_EQ(timing.Duration(0.99), uint64_t(1) << 33);
    EXPECT_EQ(timing.Period(0.5), hours);
}

}  // namespace
