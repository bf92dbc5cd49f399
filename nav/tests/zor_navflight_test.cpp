/*
 * Opens a small test map through SNavigation and checks flights, jump searches, bounding spheres
 * and shape tests against hand-worked positions. SMapAt takes x and y in bricks of 32 units and
 * the height in units, so the low wall in brick column 20 starts at x = 640 and ends at 672, with
 * its top at 128. Output structures are filled with odd values beforehand, which shows whether a
 * call wrote to them or left them alone. The jump test feeds the velocity found by FindJumpPath
 * back into FlyTo step by step, so the two must agree on what blocks a mover.
 */
#include <gtest/gtest.h>

#include "zor_navtestmap.h"

namespace {

class NavFlight : public NavScratch {
protected:
    void SetUp() override {
        // The base class comes first because it prepares the scratch directory the map is opened
        // from.
        NavScratch::SetUp();
        m_Nav = SOpenTestMap(m_Dir.Path(), "flightmap");
        ASSERT_NE(m_Nav, nullptr);
    }
    void TearDown() override {
        // GoogleTest still runs TearDown after a fatal failure in SetUp, so m_Nav can be null
        // here. The map is released before the base class cleans up its directory.
        if (m_Nav) m_Nav->Release();
        NavScratch::TearDown();
    }
    SNavigation* m_Nav = nullptr;
};

// Covers one free flight and four blocked ones. FlyTo returns 1 for a free flight and 0 for a
// blocked one; face 2 goes with a normal along x and face 8 with one along z, and normals are
// fixed point with 65536 as one. The setPos bits decide what a blocked mover keeps: with X, Y and
// Z set it slides, so y reaches the target while x stays before the wall.
TEST_F(NavFlight, FlightsStopSlideAndLand) {
    const SLogicVectorBase wallSide = SMapAt(15, 15, 48);
    const SLogicVectorBase slideTarget = SMapAt(25, 22, 48);
    struct Case {
        const char* what;
        SLogicVectorBase from, to;
        uint32_t setPos;
        uint32_t result;
        uint32_t face;
        SLogicVectorBase end;  // x -1: only y and z are checked, x must lie before the wall
        SLogicVectorBase normal;
    } cases[] = {
        {"free", SMapAt(5, 5, 100), SMapAt(8, 5, 120), kNavSetPosStop, 1, 0, SMapAt(8, 5, 120), {}},
        {"stop at the wall",
         wallSide,
         SMapAt(25, 15, 48),
         kNavSetPosStop,
         0,
         2,
         {-1, wallSide.y, 48},
         {65536, 0, 0}},
        {"slide along the wall",
         wallSide,
         slideTarget,
         kNavSetPosX | kNavSetPosY | kNavSetPosZ,
         0,
         2,
         {-1, slideTarget.y, 48},
         {65536, 0, 0}},
        {"land on the floor",
         SMapAt(5, 5, 200),
         SMapAt(8, 5, 16),
         kNavSetPosZ,
         0,
         8,
         SMapAt(8, 5, 16),
         {0, 0, 65536}},
        {"land on the floor at the bottom of the map box",
         SMapAt(5, 5, 0),
         SMapAt(8, 5, -40),
         kNavSetPosX | kNavSetPosY | kNavSetPosZ,
         0,
         8,
         SMapAt(8, 5, 0),
         {0, 0, 65536}},
    };
    for (const Case& c : cases) {
        SDCollisionPar par;
        // 7 is a marker: it must survive a free flight and be overwritten by a blocked one.
        SLogicVectorBase normal{7, 7, 7};
        SCollisionOutPar out;
        out.normal = &normal;
        EXPECT_EQ(m_Nav->FlyTo(c.from, c.to, par, out, c.setPos, 1, 1), c.result) << c.what;
        EXPECT_EQ(out.face, c.face) << c.what;
        if (c.end.x >= 0) {
            EXPECT_EQ(out.pos.x, c.end.x) << c.what;
        } else {
            // Only the brick is pinned down: x from 608 to 639 is column 19, the last one before
            // the wall.
            EXPECT_LT(out.pos.x, 20 * 32) << c.what;
            EXPECT_GE(out.pos.x, 19 * 32) << c.what;
        }
        EXPECT_EQ(out.pos.y, c.end.y) << c.what;
        EXPECT_EQ(out.pos.z, c.end.z) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(normal.x, c.normal.x) << c.what;
            EXPECT_EQ(normal.y, c.normal.y) << c.what;
            EXPECT_EQ(normal.z, c.normal.z) << c.what;
        } else {
            EXPECT_EQ(normal.x, 7) << c.what << ": a free flight leaves the normal";
            EXPECT_EQ(out.normal, &normal) << c.what;
        }
    }
    float x = 0, y = 0, z = 0;
    SDCollisionPar par;
    // The float variant must hand back the fractions of the target, such as 180.75, without
    // rounding them to whole units.
    m_Nav->FlyToUnCheck(100.5f, 1900.25f, 100.f, 180.75f, 1900.5f, 110.f, par, x, y, z, kNavSetPosStop, 1, 1);
    EXPECT_EQ(x, 180.75f);
    EXPECT_EQ(y, 1900.5f);
}

TEST_F(NavFlight, JumpOverALowWall) {
    SDCollisionPar par;
    const SLogicVectorBase from = SMapAt(16, 15, 16), to = SMapAt(24, 15, 16);
    SLogicVectorBase v{};
    // The third argument is the gravity for each step and the fifth limits the speed; the calls at
    // the end of the test fail by changing just one of the two.
    ASSERT_TRUE(m_Nav->FindJumpPath(from, to, -20, 400, 200, par, v, 0, 0));
    EXPECT_GT(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_GT(v.z, 0);
    // Flying the found arc clears the wall and comes down beyond it.
    SLogicVectorBase p = from;
    int32_t w = v.z;
    int32_t highest = p.z;
    // The cap of 200 steps ends the loop if the arc does not reach the target's x.
    for (int step = 0; step < 200 && p.x < to.x; ++step) {
        // Each step adds the current climb w less half the gravity, and w then falls by the full
        // 20. The height gained after n steps is n * v.z - 10 * n * n: for v.z = 38 that is 28
        // after one step and 36 after two.
        const SLogicVectorBase next{p.x + v.x, p.y + v.y, p.z - 10 + w};
        SCollisionOutPar out;
        par.extra = 0;
        ASSERT_EQ(m_Nav->FlyTo(p, next, par, out, kNavSetPosX | kNavSetPosY | kNavSetPosZ, 3, 3), 1u) << step;
        p = next;
        highest = std::max(highest, p.z);
        w -= 20;
    }
    EXPECT_GT(highest, 4 * 32) << "above the wall's top";
    EXPECT_GT(p.x, 21 * 32);

    // Close before the pillar the 15-degree arc's first step is blocked; the search goes on
    // from where it stopped, which already lies within a step of the target.
    ASSERT_TRUE(m_Nav->FindJumpPath(SMapAt(6, 30, 16), SMapAt(15, 30, 16), -20, 400, 200, par, v, 0, 0));
    // The target is 9 bricks or 288 units away, so 144 covers it in two steps; 144 x tan(15
    // degrees) is 38.6, cut to 38.
    EXPECT_EQ(v.x, 144);
    EXPECT_EQ(v.z, 38);
    // Through the pillar, which reaches the top, every apex is blocked on a later step.
    const SLogicVectorBase before = SMapAt(2, 30, 16), after = SMapAt(30, 30, 16);
    SLogicVectorBase untouched{1, 2, 3};
    EXPECT_FALSE(m_Nav->FindJumpPath(before, after, -20, 400, 200, par, untouched, 0, 0));
    // 1 + 2 + 3: a failed search must not write to the velocity.
    EXPECT_EQ(untouched.x + untouched.y + untouched.z, 6);
    EXPECT_FALSE(m_Nav->FindJumpPath(from, to, 0, 400, 200, par, untouched, 0, 0)) << "no gravity";
    EXPECT_FALSE(m_Nav->FindJumpPath(from, to, -20, 400, 1, par, untouched, 0, 0)) << "too slow";
}

// Expected values follow from the shape: a cylinder of height 100 and radius 20 has its centre 50
// above its position and the radius 50 + 20 = 70, a capsule of 60 and 10 gives 30 and 40. The box
// yields 40, the largest of its three values. Sectors and dynamic collision objects are refused.
TEST_F(NavFlight, BoundingSpheres) {
    struct Case {
        uint32_t kind;
        int32_t a, b, c;
        bool ok;
        SLogicVectorBase centre;
        int32_t radius;
    } cases[] = {
        {NAV_SHAPE_BOX, 10, 40, 20, true, {100, 200, 300}, 40},
        {NAV_SHAPE_SPHERE, 25, 0, 0, true, {100, 200, 300}, 25},
        {NAV_SHAPE_CYLINDER, 100, 20, 0, true, {100, 200, 350}, 70},
        {NAV_SHAPE_CAPSULE, 60, 10, 0, true, {100, 200, 330}, 40},
        {NAV_SHAPE_SECTOR, 10, 20, 30, false, {}, 0},
        {NAV_SHAPE_DCOLLISION, 9999, 0, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        SNavCollisionShape s;
        s.kind = c.kind;
        s.a = c.a;
        s.b = c.b;
        s.c = c.c;
        s.pos = {100, 200, 300};
        SLogicVectorBase centre{};
        int32_t radius = 0;
        ASSERT_EQ(m_Nav->GetDCollisionBox(s, centre, radius), c.ok) << c.kind;
        if (!c.ok) continue;
        EXPECT_EQ(centre.z, c.centre.z) << c.kind;
        EXPECT_EQ(radius, c.radius) << c.kind;
    }
}

}  // namespace

namespace {

// The probe lies 60 units from the near sphere and 940 from the far one, with a radius of 80.
// Flags are written by list position, so the null entry in the middle gets 0 and does not end the
// scan.
TEST_F(NavFlight, ShapeChecks) {
    SNavCollisionShape near, far;
    near.kind = far.kind = NAV_SHAPE_SPHERE;
    near.a = far.a = 50;
    near.pos = {500, 500, 100};
    far.pos = {1500, 500, 100};
    SNavBaseShape probe;
    probe.kind = NAV_SHAPE_SPHERE;
    probe.a = 80;  // holds the near sphere's centre
    probe.pos = {560, 500, 100};
    SDCollisionPar par;
    par.shapes[0] = &far;
    par.shapes[1] = nullptr;
    par.shapes[2] = &near;
    par.count = 3;
    uint32_t words[3] = {9, 9, 9};
    SCollisionShapeOutPar res;
    EXPECT_EQ(m_Nav->ShapeCheckShape(probe, par, res, 0, 0, 0), 0u) << "no flag array";
    res.flags = words;
    ASSERT_EQ(m_Nav->ShapeCheckShape(probe, par, res, 0, 0, 0), 1u);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 0u);
    EXPECT_EQ(words[2], 1u);
    par.count = 0;
    words[2] = 9;
    EXPECT_EQ(m_Nav->ShapeCheckShape(probe, par, res, 0, 0, 0), 0u);
    EXPECT_EQ(words[2], 9u) << "nothing listed, nothing written";

    const SLogicVectorBase pos{100, 200, 16};
    const SLogicVectorBase same = m_Nav->FindNoCollisionPos(pos, near);
    EXPECT_EQ(same.z, pos.z) << "only dynamic collision objects have a top";
}

}  // namespace
