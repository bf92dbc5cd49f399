#include "server/zor_passtiming.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Quantiles are read to within an eighth of their value and never below it.
TEST(PassTiming, QuantilesAreTheUpperEndOfTheirStep) {
    SPassTiming timing;
    std::string line;
    // Passes of 1..1000 us back to back: each period equals the duration before it.
    uint64_t at = 1;
    for (uint64_t d = 1; d <= 1000; ++d) {
        EXPECT_FALSE(timing.Pass(at, at + d, 1, line));
        at += d;
    }
    for (double q : {0.5, 0.99}) {
        const double exact = q * 1000;
        EXPECT_GE(double(timing.Duration(q)), exact) << q;
        EXPECT_LE(double(timing.Duration(q)), exact * 1.125 + 1) << q;
    }
    EXPECT_EQ(timing.Duration(1.0), 1000u);  // the largest value is exact
    EXPECT_EQ(timing.Period(0.0), 1u);
}

// A window closes at the first pass 60 s after it opened: its line when players are online then,
// none (and the figures dropped) when not.
TEST(PassTiming, AWindowIsReportedOnlyWithPlayersOnline) {
    SPassTiming timing;
    timing.SetName("World1");
    std::string line;
    EXPECT_FALSE(timing.Pass(1'000'000, 1'002'000, 0, line));
    EXPECT_FALSE(timing.Pass(31'000'000, 31'040'000, 3, line));
    EXPECT_TRUE(timing.Pass(61'000'000, 61'001'000, 2, line));
    EXPECT_EQ(line,
              "World1 passes over 60.0 s: 3 passes, period p50 30000.000 p99 30000.000 max 30000.000 ms, "
              "duration p50 2.047 p99 40.000 max 40.000 ms, players 3");
    line.clear();
    EXPECT_FALSE(timing.Pass(121'001'000, 121'002'000, 0, line));
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(timing.Duration(0.5), 0u);
}

}  // namespace
