// The shape tests of a hit on a plain scene: the rectangle's lateral distance and its behind
// rule, and the spread's apex 64 behind the centre with the angle an actor's radius covers.
#include "skill/zor_skilltargetfilter.h"

#include <gtest/gtest.h>

#include "runtime/zor_logicmath.h"

namespace {

// Checks the hit shapes as plain geometry, with the centre at the origin and one actor given as a
// point and a radius. The parameter struct carries the width or angle and the direction in, and
// for the rectangle the lateral distance out. A full turn is 65536, so 16384 is a quarter turn,
// from the x axis to the y axis.
class SkillTargetFilterTest : public ::testing::Test {
protected:
    // The shapes need the shared math object, and a failed Init here keeps the test body from
    // running.
    void SetUp() override { ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1); }
};

TEST_F(SkillTargetFilterTest, RectangleAlongTheDirection) {
    struct Case {
        const char* why;
        SLogicVectorBase point;
        int radius;
        int width;
        int dirOffset;
        bool pass;
        int output;
    };
    // The limit to the side is half the width plus the radius, 50 + 10 = 60: 40 passes and 100
    // fails. A point behind leaves the output at the largest int.
    const Case cases[] = {
        {"ahead on the line", {500, 0, 0}, 10, 100, 0, true, 0},
        {"beside, within half the width", {500, 40, 0}, 10, 100, 0, true, 39},
        {"beside, beyond half the width plus radius", {500, 100, 0}, 10, 100, 0, false, 98},
        {"behind the centre", {-500, 0, 0}, 10, 100, 0, false, 2147483647},
        {"closer than its radius", {5, -5, 0}, 20, 100, 0, true, 0},
        {"a width of 1 passes everything", {-500, 0, 0}, 10, 1, 0, true, 0},
        {"the offset turns the rectangle a quarter turn", {0, 500, 0}, 10, 100, 16384, true, 0},
    };
    for (const Case& c : cases) {
        SDirSkillFilterParam p;
        p.param1 = c.width;
        p.dirOffset = c.dirOffset;
        EXPECT_EQ(SSkillTargetFilter::InRect({0, 0, 0}, c.point, c.radius, p), c.pass) << c.why;
        // The computed distances fall slightly short, 39 for 40 and 98 for 100, hence the
        // tolerance.
        EXPECT_NEAR(p.output, c.output, 2) << c.why;
    }
}

TEST_F(SkillTargetFilterTest, SpreadAroundTheDirection) {
    struct Case {
        const char* why;
        SLogicVectorBase point;
        int radius;
        int angle;
        int dir;
        bool pass;
    };
    // The apex lies at -64, so the point at -60 is 4 away, inside its radius of 10. In the last
    // case 114688 - 65536 = 49152, three quarters of a turn, which points along -y.
    const Case cases[] = {
        {"ahead", {500, 0, 0}, 10, 8192, 0, true},
        {"a quarter turn off a narrow spread", {0, 500, 0}, 10, 8192, 0, false},
        {"a quarter turn off a full spread", {0, 500, 0}, 10, 65534, 0, true},
        {"behind, nearer to the apex than its radius", {-60, 0, 0}, 10, 8192, 0, true},
        {"behind the apex", {-500, 0, 0}, 10, 8192, 0, false},
        {"an angle of 0 passes everything", {-500, 0, 0}, 10, 0, 0, true},
        {"a direction past a turn folds back once", {0, -500, 0}, 10, 8192, 65536 + 49152, true},
    };
    for (const Case& c : cases) {
        SDirSkillFilterParam p;
        p.param1 = c.angle;
        p.dir = c.dir;
        EXPECT_EQ(SSkillTargetFilter::InSpread({0, 0, 0}, c.point, c.radius, p), c.pass) << c.why;
    }
}

// Kinds 2 and 3 share the spread test; a kind outside 1 to 3 gives null, so check before calling
// through the result.
TEST_F(SkillTargetFilterTest, TheTableHoldsOneTestPerKind) {
    EXPECT_EQ(SSkillTargetFilter::Get(0), nullptr);
    EXPECT_EQ(SSkillTargetFilter::Get(1), &SSkillTargetFilter::InRect);
    EXPECT_EQ(SSkillTargetFilter::Get(2), &SSkillTargetFilter::InSpread);
    EXPECT_EQ(SSkillTargetFilter::Get(3), &SSkillTargetFilter::InSpread);
    EXPECT_EQ(SSkillTargetFilter::Get(4), nullptr);
}

}  // namespace
