/*
 * Checks point containment, shape overlap and the size helpers of navigation shapes against
 * integer results worked out by hand, many of them on a limit or one unit past it. Most tests walk
 * a local table of cases and pass shapes through two thin wrappers around the global math utility.
 * Collision objects are looked up by index in a process-wide registry, so a test that needs one
 * must place it there before it queries the shape. Suite-wide navigation setup has to succeed
 * first.
 */
#include "runtime/zor_navbaseshape.h"

#include <gtest/gtest.h>

#include "nav/zor_navinit.h"
#include "runtime/zor_logicmath.h"
#include "zor_dcollisiondouble.h"
#include "zor_navtestenv.h"

namespace {

// What a to d mean depends on the kind. As the cases use them: a sphere has its radius in a; a box
// has half extents in a, b, c and a forward switch in d; a cylinder or capsule has height, then
// radius; a sector has inner radius, outer radius, height and opening; a collision object has its
// registry index in a. Angles count 65536 to the full turn, so 16384 is a quarter.
SNavBaseShape Shape(uint32_t kind, SLogicVectorBase pos, int32_t a, int32_t b = 0, int32_t c = 0,
                    int32_t d = 0, int32_t angleZ = 0) {
    SNavBaseShape s;
    s.kind = kind;
    s.pos = pos;
    s.a = a;
    s.b = b;
    s.c = c;
    s.d = d;
    s.angleZ = angleZ;
    return s;
}

class NavBaseShape : public ::testing::Test {
protected:
    // The process-wide tables stay built for the other navigation tests of this binary.
    static void SetUpTestSuite() {
        SNavTestMath();
        ASSERT_TRUE(SNavInit(0));
    }
    static void TearDownTestSuite() { SNavUnInit(); }
    int32_t In(const SLogicVectorBase& p, const SNavBaseShape& s) const { return m.PointIntersetShape(p, s); }
    // The order matters: pairs without a test of their own ask whether b's position lies in a, so
    // swapping the arguments can change the result.
    int32_t Touch(const SNavBaseShape& a, const SNavBaseShape& b) const { return m.ShapeIntersetShape(a, b); }

    const SLogicMath& m = g_MathUtility;
    // GoogleTest builds a new fixture for each test, so the registry is emptied before and after
    // each one and an index placed by one test is not seen by the next.
    SDCollisionTableDouble objects;
};

// Limits are inclusive. Small sizes are raised to 20: the sphere of radius 5 holds (12, 16, 0) at
// distance 20 but not (12, 16, 1), whose square is 401, and a box half extent of 3 still holds an
// offset of 20. The far sphere squares 1999999, which needs more than 32 bits. A forward box runs
// from 0 to twice a along its axis, a centred one from -a to a.
TEST_F(NavBaseShape, PointContainment) {
    const SLogicVectorBase o{1000, 2000, 300};
    // Capsule ends are spheres: (18, 0, -24) is exactly 30 from the base, as 324 + 576 = 900. The
    // sector opening is split around the facing, so 16384 allows 8192 to either side and (50, 50)
    // lies right on that edge. In the wrap case (60, -1) points about 174 units below zero, or
    // 65362, which is 5362 from the facing of 60000 and so inside.
    struct Case {
        const char* what;
        SNavBaseShape shape;
        SLogicVectorBase offset;
        int32_t want;
    } cases[] = {
        {"bare point", Shape(NAV_SHAPE_NONE, o, 0), {0, 0, 0}, 0},
        {"sphere floor", Shape(NAV_SHAPE_SPHERE, o, 5), {12, 16, 0}, 1},
        {"sphere floor edge", Shape(NAV_SHAPE_SPHERE, o, 5), {12, 16, 1}, 0},
        {"sphere on radius", Shape(NAV_SHAPE_SPHERE, o, 25), {0, 0, 25}, 1},
        {"sphere past radius", Shape(NAV_SHAPE_SPHERE, o, 25), {0, 15, 21}, 0},
        {"far sphere", Shape(NAV_SHAPE_SPHERE, o, 2000000), {0, 1999999, 0}, 1},
        {"forward box start", Shape(NAV_SHAPE_BOX, o, 100, 30, 30, 1), {0, 0, 0}, 1},
        {"forward box end", Shape(NAV_SHAPE_BOX, o, 100, 30, 30, 1), {200, 0, 0}, 1},
        {"forward box behind", Shape(NAV_SHAPE_BOX, o, 100, 30, 30, 1), {-1, 0, 0}, 0},
        {"centred box behind", Shape(NAV_SHAPE_BOX, o, 100, 30, 30, 0), {-100, 30, -30}, 1},
        {"centred box past", Shape(NAV_SHAPE_BOX, o, 100, 30, 30, 0), {101, 0, 0}, 0},
        {"box half floor", Shape(NAV_SHAPE_BOX, o, 100, 3, 3, 0), {0, 20, -20}, 1},
        {"turned box along y", Shape(NAV_SHAPE_BOX, o, 100, 20, 20, 0, 16384), {0, 90, 0}, 1},
        {"turned box along x", Shape(NAV_SHAPE_BOX, o, 100, 20, 20, 0, 16384), {90, 0, 0}, 0},
        {"cylinder base", Shape(NAV_SHAPE_CYLINDER, o, 50, 30), {0, 0, 0}, 1},
        {"cylinder top", Shape(NAV_SHAPE_CYLINDER, o, 50, 30), {0, 30, 50}, 1},
        {"cylinder below", Shape(NAV_SHAPE_CYLINDER, o, 50, 30), {0, 0, -1}, 0},
        {"cylinder above", Shape(NAV_SHAPE_CYLINDER, o, 50, 30), {0, 0, 51}, 0},
        {"cylinder side", Shape(NAV_SHAPE_CYLINDER, o, 50, 30), {0, 31, 10}, 0},
        {"capsule below base", Shape(NAV_SHAPE_CAPSULE, o, 50, 30), {0, 0, -1}, 1},
        {"capsule bottom sphere", Shape(NAV_SHAPE_CAPSULE, o, 50, 30), {18, 0, -24}, 1},
        {"capsule top sphere", Shape(NAV_SHAPE_CAPSULE, o, 50, 30), {0, 18, 74}, 1},
        {"capsule past top", Shape(NAV_SHAPE_CAPSULE, o, 50, 30), {0, 0, 81}, 0},
        {"sector facing", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {60, 0, 0}, 1},
        {"sector half opening", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {50, 50, 0}, 1},
        {"sector outside opening", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {0, 60, 0}, 0},
        {"sector inside inner", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {9, 0, 0}, 0},
        {"sector past outer", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {101, 0, 0}, 0},
        {"sector height", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {60, 0, 50}, 1},
        {"sector below", Shape(NAV_SHAPE_SECTOR, o, 10, 100, 50, 16384), {60, 0, -1}, 0},
        {"sector facing -x", Shape(NAV_SHAPE_SECTOR, o, 0, 100, 50, 16384, -32768), {-60, 0, 0}, 1},
        {"sector across the wrap", Shape(NAV_SHAPE_SECTOR, o, 0, 100, 50, 16384, 60000), {60, -1, 0}, 1},
        {"unknown kind", Shape(7, o, 100, 100, 100, 100), {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SLogicVectorBase p{o.x + c.offset.x, o.y + c.offset.y, o.z + c.offset.z};
        EXPECT_EQ(In(p, c.shape), c.want) << c.what;
    }
}

TEST_F(NavBaseShape, CollisionObjectCells) {
    // 2 x 2 x 2 cells of 10 with only the first one occupied; an angle of -16384 leaves the
    // object's frame unturned: world (x, y, z) is local (x, z, -y).
    objects.Add(4, 10, 2, 2, 2, {SCompressDCol{0, 0, 0, 0}});
    const SLogicVectorBase o{1000, 1000, 0};
    SNavBaseShape obj = Shape(NAV_SHAPE_DCOLLISION, o, 4, 0, 0, 0, -16384);
    // The offset (5, -5, 5) becomes local (5, 5, 5), in the occupied cell. The next point gives
    // local x 15, which falls in cell 1, and the third gives local z -5, below the grid's minimum.
    EXPECT_EQ(In(SLogicVectorBase{1005, 995, 5}, obj), 1);
    EXPECT_EQ(In(SLogicVectorBase{1015, 995, 5}, obj), 0);   // the empty cell next to it
    EXPECT_EQ(In(SLogicVectorBase{1005, 1005, 5}, obj), 0);  // outside the bounding box
    obj.a = 5;
    EXPECT_EQ(In(SLogicVectorBase{1005, 995, 5}, obj), 0);  // not loaded

    // Other shapes against the object: its listed cell centre (1005, 995, 5) decides.
    obj.a = 4;
    // The centre is 24 away from this sphere and 30 from the next, against a radius of 25.
    const SNavBaseShape near = Shape(NAV_SHAPE_SPHERE, SLogicVectorBase{1005, 971, 5}, 25);
    const SNavBaseShape far = Shape(NAV_SHAPE_SPHERE, SLogicVectorBase{1005, 965, 5}, 25);
    EXPECT_EQ(Touch(near, obj), 1);
    EXPECT_EQ(Touch(far, obj), 0);  // although the axis boxes overlap
    // At height 40 the box spans z 10 to 70 and misses the cell centre at 5; at height 30 it spans
    // 0 to 60 and holds it.
    EXPECT_EQ(Touch(Shape(NAV_SHAPE_BOX, SLogicVectorBase{1005, 995, 40}, 30, 30, 30), obj), 0);
    EXPECT_EQ(Touch(Shape(NAV_SHAPE_BOX, SLogicVectorBase{1005, 995, 30}, 30, 30, 30), obj), 1);

    // A full grid is tested by the axis boxes: the object's reaches 34 around its position.
    objects.Add(4, 10, 2, 2, 2);
    // The same sphere that missed above now hits: its box spans y 940 to 990 and the object's
    // starts at 966. The 34 is the diagonal of the 20-unit cube, rounded down.
    EXPECT_EQ(Touch(far, obj), 1);
    // Ends at y 965, one unit short of the object's box.
    EXPECT_EQ(Touch(Shape(NAV_SHAPE_SPHERE, SLogicVectorBase{1005, 940, 5}, 25), obj), 0);
    // The sector's box uses its outer radius on all sides, reaching y 967, so it hits although its
    // narrow opening faces along x.
    EXPECT_EQ(Touch(Shape(NAV_SHAPE_SECTOR, SLogicVectorBase{1005, 900, 0}, 0, 67, 10, 100), obj), 1);
    obj.a = 5;
    EXPECT_EQ(Touch(far, obj), 0);
}

TEST_F(NavBaseShape, BoxAgainstAFullGridUsesItsColumn) {
    // 7 x 7 x 7 cells of 10: more than 300, all listed. The box grows by 210 / 6 = 35 and the
    // column rises the object's height of 70 (samples at 0, 32 and 64).
    objects.Add(1, 10, 7, 7, 7);
    // The grown half extent is 10 + 35 = 45, hence 44 hits and 46 misses. From z -100 the last
    // sample is at -36, inside; from -110 it is at -46, just outside. The column only rises, so a
    // base at 46 has no sample in reach.
    const SNavBaseShape box = Shape(NAV_SHAPE_BOX, SLogicVectorBase{0, 0, 0}, 10, 10, 10);
    struct Case {
        SLogicVectorBase at;
        int32_t want;
    } cases[] = {
        {{0, 44, 0}, 1}, {{0, 46, 0}, 0}, {{0, 0, -100}, 1}, {{0, 0, -110}, 0}, {{0, 0, 46}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Touch(box, Shape(NAV_SHAPE_DCOLLISION, c.at, 1)), c.want) << c.at.y << "," << c.at.z;
    }
}

TEST_F(NavBaseShape, BoxAgainstCapsuleSamplesTheColumn) {
    // With a half extent of 30, a base at -1022 puts the sample at 992 on z -30, the box's face,
    // while -1023 puts it on -31.
    const SNavBaseShape box = Shape(NAV_SHAPE_BOX, SLogicVectorBase{0, 0, 0}, 30, 30, 30);
    struct Case {
        int32_t z, height, radius, want;
    } cases[] = {
        {-1022, 1500, 0, 1},                   // sampled up to 992 only
        {-1023, 1500, 0, 0}, {-10, 0, 0, 1},   // only the base point
        {-40, 0, 0, 0},      {-40, 30, 0, 0},  // the top is sampled only at multiples of 32
        {-40, 32, 0, 1},     {0, -1, 0, 0},    // a negative height tests nothing
        {-45, 0, 15, 1},                       // the box grows by the radius
        {-46, 0, 15, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Touch(box, Shape(NAV_SHAPE_CAPSULE, SLogicVectorBase{0, 0, c.z}, c.height, c.radius)),
                  c.want)
            << c.z << " " << c.height;
    }
}

TEST_F(NavBaseShape, SectorAgainstCapsuleIsStrictOnTheAngle) {
    // The capsules below get a radius of 500, yet those one unit above or below the sector still
    // miss: only the capsule's axis counts in this pair.
    const SNavBaseShape sector = Shape(NAV_SHAPE_SECTOR, SLogicVectorBase{0, 0, 0}, 10, 100, 50, 16384);
    struct Case {
        SLogicVectorBase at;
        int32_t height, want;
    } cases[] = {
        {{50, 50, 10}, 40, 0},  // exactly half the opening: outside here, inside as a point
        {{60, 40, 10}, 40, 1},  {{60, 40, -40}, 40, 1},  // the capsule reaches up into the sector
        {{60, 40, -41}, 40, 0}, {{60, 40, 51}, 40, 0},  {{5, 0, 0}, 40, 0},  // inside the inner radius
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Touch(sector, Shape(NAV_SHAPE_CAPSULE, c.at, c.height, 500)), c.want)
            << c.at.x << "," << c.at.z;
    }
    EXPECT_EQ(In(SLogicVectorBase{50, 50, 10}, sector), 1);
    // Any other pair falls back to b's position in a.
    EXPECT_EQ(Touch(sector, Shape(NAV_SHAPE_SPHERE, SLogicVectorBase{50, 50, 10}, 1)), 1);
    // An unknown kind never overlaps, on either side, even where its position lies inside the
    // other shape.
    EXPECT_EQ(Touch(sector, Shape(7, SLogicVectorBase{50, 50, 10}, 1)), 0);
    EXPECT_EQ(Touch(Shape(7, SLogicVectorBase{}, 100), Shape(NAV_SHAPE_SPHERE, SLogicVectorBase{}, 1)), 0);
}

// The object's box reaches the full diagonal of its extents to each side, sqrt(900 + 1600 + 14400)
// = 130, so it holds the grid however it is turned about its corner. The box row carries an angle
// of 5000 that its axis box ignores.
TEST_F(NavBaseShape, SizeHelpers) {
    objects.Add(2, 10, 3, 4, 12);  // extents 30, 40, 120
    const SLogicVectorBase p{100, 200, 300};
    struct Case {
        SNavBaseShape shape;
        int32_t height, radius;
        SLogicVectorBase min, max;
    } cases[] = {
        {Shape(NAV_SHAPE_NONE, p, 9), 0, 0, p, p},
        {Shape(NAV_SHAPE_DCOLLISION, p, 2), 40, 25, {-30, 70, 170}, {230, 330, 430}},
        {Shape(NAV_SHAPE_DCOLLISION, p, 3), 0, 0, {}, {}},
        {Shape(NAV_SHAPE_SPHERE, p, 5), 5, 5, {95, 195, 295}, {105, 205, 305}},
        {Shape(NAV_SHAPE_BOX, p, 30, 40, 7, 1, 5000), 7, 50, {70, 160, 293}, {130, 240, 307}},
        {Shape(NAV_SHAPE_CYLINDER, p, 50, 10), 50, 10, {90, 190, 290}, {110, 210, 350}},
        {Shape(NAV_SHAPE_CAPSULE, p, 50, 10), 50, 10, {90, 190, 290}, {110, 210, 360}},
        {Shape(NAV_SHAPE_SECTOR, p, 5, 60, 20, 100), 20, 60, {40, 140, 300}, {160, 260, 320}},
        {Shape(7, p, 5, 60, 20, 100), 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.GetShapeHeight(), c.height) << c.shape.kind;
        EXPECT_EQ(c.shape.GetShapeRadius(), c.radius) << c.shape.kind;
        // Starting from 1 proves that the call writes zeros for an object that is not loaded or an
        // unknown kind, instead of leaving the outputs alone.
        SLogicVectorBase lo{1, 1, 1}, hi{1, 1, 1};
        c.shape.GetShapeBox(lo, hi);
        EXPECT_EQ(lo.x, c.min.x) << c.shape.kind;
        EXPECT_EQ(lo.y, c.min.y) << c.shape.kind;
        EXPECT_EQ(lo.z, c.min.z) << c.shape.kind;
        EXPECT_EQ(hi.x, c.max.x) << c.shape.kind;
        EXPECT_EQ(hi.y, c.max.y) << c.shape.kind;
        EXPECT_EQ(hi.z, c.max.z) << c.shape.kind;
    }
    SLogicVectorBase lo, hi;
    // This overload takes the position to use from its first argument, so the box comes out around
    // the origin and not around p.
    Shape(NAV_SHAPE_SPHERE, p, 5).GetShapeBox(SLogicVectorBase{0, 0, 0}, lo, hi);
    EXPECT_EQ(lo.x, -5);
    EXPECT_EQ(hi.z, 5);
}

// The sizes act as half extents: the sphere gets the diagonal 130, round shapes the radius
// sqrt(900 + 1600) = 50 and the doubled height 240. The second argument, 9, is used only as the
// index of a collision object.
TEST_F(NavBaseShape, SetShapeBoxFromSizes) {
    const SLogicVectorBase size{30, 40, 120};
    struct Case {
        uint32_t kind;
        int32_t a, b, c;
    } cases[] = {
        {NAV_SHAPE_NONE, 1, 1, 1},        {NAV_SHAPE_DCOLLISION, 9, 1, 1},
        {NAV_SHAPE_SPHERE, 130, 1, 1},    {NAV_SHAPE_BOX, 30, 40, 120},
        {NAV_SHAPE_CYLINDER, 240, 50, 1}, {NAV_SHAPE_CAPSULE, 240, 50, 1},
        {NAV_SHAPE_SECTOR, 0, 50, 240},   {7, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The fields start at 1 so that those a kind must leave untouched can be told from written
        // ones; d keeps its value for every kind here.
        SNavBaseShape s = Shape(c.kind, SLogicVectorBase{}, 1, 1, 1, 1);
        s.SetShapeBox(size, 9);
        EXPECT_EQ(s.a, c.a) << c.kind;
        EXPECT_EQ(s.b, c.b) << c.kind;
        EXPECT_EQ(s.c, c.c) << c.kind;
        EXPECT_EQ(s.d, 1) << c.kind;
    }
}

}  // namespace
