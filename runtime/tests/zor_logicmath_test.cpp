#include "runtime/zor_logicmath.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// g_MathUtility built once for the whole test program, as start-up does.
class LogicMath : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1); }
    static void TearDownTestSuite() { g_MathUtility.UnInit(); }
    const SLogicMath& m = g_MathUtility;
};

TEST_F(LogicMath, SqrtTableAndNewtonStep) {
    struct Case {
        int64_t v;
        int32_t want;
    } cases[] = {
        {0, 0},           {-5, 0},         {1, 1},
        {3, 1},           {4, 2},          {65534, 255},
        {65535, 256},     {1000000, 1000}, {int64_t{1} << 40, 1048576},
        {99980001, 9999},
    };
    for (const Case& c : cases) EXPECT_EQ(m.Sqrt(c.v), c.want) << c.v;
}

TEST_F(LogicMath, TurnTablesAndNegativeAngles) {
    EXPECT_EQ(m.AngleSin(0), 0);
    EXPECT_EQ(m.AngleSin(16384), 65536);
    EXPECT_EQ(m.AngleCos(0), 65536);
    EXPECT_EQ(m.AngleCos(32768), -65536);
    EXPECT_EQ(m.AngleSin(-1), m.AngleSin(65534));
    EXPECT_EQ(m.AngleSin(-65536), m.AngleSin(65535));
    EXPECT_EQ(m.AngleSin(65536 + 16384), 65536);
    EXPECT_EQ(m.AngeleTan(0), 0);
    EXPECT_EQ(m.AngeleTan(16384), INT32_MIN);  // out of range at the quarter turn
}

TEST_F(LogicMath, InverseFunctionsAtTheirEdges) {
    struct Case {
        int32_t v, acos, asin;
    } cases[] = {
        {65536, 0, 16384}, {70000, 0, 16384}, {-65537, 32768, 49152}, {-65536, 32767, 65536 - 16383},
        {0, 16383, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.AngleACos(c.v), c.acos) << c.v;
        EXPECT_EQ(m.AngleASin(c.v), c.asin) << c.v;
    }
}

TEST_F(LogicMath, ArcTangentCoversTheHalfTurn) {
    struct Case {
        int32_t x, y, want;
    } cases[] = {
        // A tangent of 0 lies between the entries of -1 and 0 steps: the lower one wins.
        {0, 5, 0},      {0, -5, 0},     {1, 0, 65535},       {1, 1, 8191},
        {-1, 1, 57343}, {1, -1, 57343}, {1, 1000000, 16384}, {1, -1000000, 49152},
    };
    for (const Case& c : cases) EXPECT_EQ(m.AngleAtan(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(LogicMath, DirectionAngles) {
    struct Case {
        int32_t x, y, want;
    } cases[] = {
        {5, 0, 0},
        {-5, 0, 32768},
        {0, 1, 16383},
        {0, -1, 49152},
        {100, 100, 8192},
        {-100, -100, 40960},
        // Far coordinates, whose squares times the unit overflow 64 bits, still give the direction.
        {2000000000, 2000000000, 8192},
        {-2000000000, 1, 32768},
    };
    for (const Case& c : cases) EXPECT_EQ(m.RotByZAxis(c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(m.RotByZAxis(SLogicVectorBase{0, -1, 9}), 49152);
}

TEST_F(LogicMath, Rotations) {
    SLogicVectorBase out;
    m.RotVectorByZAxis(SLogicVectorBase{100, 0, 7}, 16384, out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 100);
    EXPECT_EQ(out.z, 7);
    SLogicVectorBase v{1000, 500, 3};
    m.RotVectorByZAxis(v, 32768, v);  // in place
    EXPECT_EQ(v.x, -1000);
    EXPECT_EQ(v.y, -500);

    int32_t x = 0, y = 0, z = 0;
    m.TransDeltaLocalToWorld(100, 0, 16384, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
    // Roll a quarter turn takes local y to z, pitch a quarter turn then takes z to x.
    m.TransDeltaLocalToWorld(0, 100, 0, 0, 0, 16384, x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 100);
    m.TransDeltaLocalToWorld(0, 100, 0, 0, 16384, 16384, x, y, z);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    m.TransDeltaLocalToWorld(0, 100, 0, 16384, 16384, 16384, x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(z, 0);
}

TEST_F(LogicMath, LaunchSpeedProjectionAndAngles) {
    SLogicVectorBase o{0, 0, 0};
    EXPECT_EQ(m.CaluLastSpeed(o, SLogicVectorBase{300, 400, 100}, 0, 10), 0);
    EXPECT_EQ(m.CaluLastSpeed(o, SLogicVectorBase{0, 0, 100}, 50, 10), 0);
    // d = 500: 100 * 50 / 500 - 500 * 10 / 100 = 10 - 50.
    EXPECT_EQ(m.CaluLastSpeed(o, SLogicVectorBase{300, 400, 100}, 50, 10), -40);
    // A distance past the square root's range and a speed whose double wraps to 0 never trap.
    m.CaluLastSpeed(o, SLogicVectorBase{2000000000, 2000000000, 5}, 7, 1);
    EXPECT_EQ(m.CaluLastSpeed(o, SLogicVectorBase{300, 400, 100}, INT32_MIN, 10), 0);

    SLogicVectorBase p{1, 1, 1};
    m.ProjectVector(SLogicVectorBase{0, 0, 0}, SLogicVectorBase{5, 6, 7}, p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    m.ProjectVector(SLogicVectorBase{2, 0, 0}, SLogicVectorBase{5, 6, 7}, p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 0);
    m.ProjectVector(SLogicVectorBase{1, 1, 0}, SLogicVectorBase{3, 0, 9}, p);
    EXPECT_EQ(p.x, 1);  // k = 3, L = 2: 3 / 2 truncated
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.z, 0);

    EXPECT_EQ(m.AngleBetweenLine(SLogicVectorBase{}, SLogicVectorBase{1, 0, 0}), 0);
    EXPECT_EQ(m.AngleBetweenLine(SLogicVectorBase{1, 0, 0}, SLogicVectorBase{1, 0, 0}), 0);
    EXPECT_EQ(m.AngleBetweenLine(SLogicVectorBase{100, 0, 0}, SLogicVectorBase{0, 0, 7}), 16383);
    EXPECT_EQ(m.AngleBetweenLine(SLogicVectorBase{100, 0, 0}, SLogicVectorBase{-3, 0, 0}), 32767);
}

TEST_F(LogicMath, ReflectAndPow) {
    SLogicVectorBase r = m.ReflectDir(SLogicVectorBase{100, -50, 7}, SLogicVectorBase{0, 10, 0});
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 50);
    EXPECT_EQ(r.z, 7);
    r = m.ReflectDir(SLogicVectorBase{100, -50, 7}, SLogicVectorBase{});
    EXPECT_EQ(r.y, -50);
    EXPECT_DOUBLE_EQ(m.Pow(2.0, 10.0), 1024.0);
    EXPECT_DOUBLE_EQ(m.Pow(3, 2.0), 9.0);
    EXPECT_DOUBLE_EQ(m.Pow(0.5, 2), 0.25);
}

TEST_F(LogicMath, VectorOperations) {
    SLogicVector v(3, 4, 0);
    v.Normalize();
    EXPECT_EQ(v.x, 39321);  // 3 * 65536 / 5
    EXPECT_EQ(v.y, 52428);
    SLogicVector zero;
    zero.Normalize();
    EXPECT_EQ(zero.x, 0);

    SLogicVector p(10, 10, 10);
    p.Extend(SLogicVector(0, 0, 0), 100);
    EXPECT_EQ(p.x, 10);
    p.Extend(SLogicVector(3, -4, 0), 10);
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 10);

    struct Case {
        int32_t angle, dist, dx, dy;
    } cases[] = {
        {0, 100, 100, 0},
        {16384, 100, 0, 100},
        {32768, 100, -100, 0},
        // cos of 16384 - 1 is positive but below 1 of 65536; sin of 32768 + 1 is slightly negative:
        // the negative product still steps by -1 (rounding toward minus infinity).
        {32769, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SLogicVector q(0, 0, 5);
        q.ExtendByAngle(c.angle, c.dist);
        EXPECT_EQ(q.x, c.dx) << c.angle;
        EXPECT_EQ(q.y, c.dy) << c.angle;
        EXPECT_EQ(q.z, 5);
    }
}

TEST(LogicMathInit, ZeroUnitKeepsTablesAndUnInitClears) {
    SLogicMath m;
    ASSERT_EQ(m.Init(65535, 65536, 65536), 1);
    EXPECT_EQ(m.Init(65535, 65536, 0), 0);
    EXPECT_EQ(m.Sqrt(1000000), 1000);           // the tables are still there
    ASSERT_EQ(m.Init(65535, 65536, 65536), 1);  // rebuilding a ready instance
    EXPECT_EQ(m.AngleCos(0), 65536);
    m.UnInit();
    m.UnInit();
}

}  // namespace
