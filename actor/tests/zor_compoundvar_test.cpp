// Compound and range attributes: the recompute of current with its saturation, Set and
// Modify, and the range roll.
#include "actor/zor_compoundvar.h"

#include <gtest/gtest.h>

namespace {

// Goes through Set for each part, so the returned variable's current is already recomputed by the
// code under test.
SCompoundVar Of(int32_t base, int32_t append, int32_t percent) {
    SCompoundVar v;
    v.Set(compound_base_idx, base);
    v.Set(compound_append_idx, append);
    v.Set(compound_percent_idx, percent);
    return v;
}

TEST(CompoundVarTest, CurrentIsRecomputedIn64BitsAndSaturated) {
    struct Case {
        int32_t base, append, percent, current;
    };
    const Case cases[] = {
        {100, 0, 50, 150},
        {100, 0, -100, 0},
        {100, 0, -150, -50},
        {2147483647, 1, 0, 2147483647},      // the sum is formed in 64 bits
        {-2147483647, -10, 0, -2147483647},  // the lower bound is -2^31 + 1
        {-5, 0, -50, -2},                    // -250 / 100 truncates toward zero
        {2147483647, 2147483647, 2147483647, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Of(c.base, c.append, c.percent).Current(), c.current)
            << c.base << " " << c.append << " " << c.percent;
    }
}

TEST(CompoundVarTest, SetAndModifyChangeOnlyWhatTheyMust) {
    SCompoundVar v = Of(100, 0, 0);
    // Writing current directly is not undone by a recompute. The odd value 7 then serves as a
    // marker: as long as it stands, no later call has recomputed.
    v.Set(compound_current_idx, 7);
    EXPECT_EQ(v.Current(), 7);
    v.Set(compound_base_idx, 100);  // unchanged: the stale current stands
    EXPECT_EQ(v.Current(), 7);
    v.Modify(compound_append_idx, 0);
    EXPECT_EQ(v.Current(), 7);
    // Indices past the four members are ignored, leaving the marker untouched.
    v.Set(SCompoundVarMemIdx(4), 1);
    v.Modify(SCompoundVarMemIdx(9), 1);
    EXPECT_EQ(v.Current(), 7);
    v.Modify(compound_append_idx, 1);
    EXPECT_EQ(v.Current(), 101);

    // The parts saturate as well as current: 2147483645 + 5 stops at 2147483647, and the mirrored
    // case at -2147483647, one above the smallest int32_t.
    SCompoundVar hi = Of(2147483645, 0, 0);
    hi.Modify(compound_base_idx, 5);
    EXPECT_EQ(hi.m[compound_base_idx], 2147483647);
    SCompoundVar lo = Of(-2147483645, 0, 0);
    lo.Modify(compound_base_idx, -5);
    EXPECT_EQ(lo.m[compound_base_idx], -2147483647);
}

TEST(CompoundVarTest, RangeRollsBetweenTheCurrentsEitherWay) {
    SRangeVar r;
    r.end[range_low_idx].Set(compound_base_idx, 10);
    r.end[range_high_idx].Set(compound_base_idx, 4);
    bool seen4 = false, seen10 = false;
    for (int i = 0; i < 2000; ++i) {
        // Converting to int performs the roll, so one result is kept for all the checks; reading r
        // again would roll anew.
        const int v = r;
        ASSERT_GE(v, 4);
        ASSERT_LE(v, 10);
        seen4 |= v == 4;
        seen10 |= v == 10;
    }
    EXPECT_TRUE(seen4 && seen10);
    // Equal ends leave a range of one value, which must still roll.
    r.end[range_high_idx].Set(compound_base_idx, 10);
    EXPECT_EQ(int(r), 10);
}

}  // namespace
