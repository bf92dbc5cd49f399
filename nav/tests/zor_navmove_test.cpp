/*
 * Walks, probes and traces lines through a small test map and compares the results with positions
 * worked out from its bricks, which are 32 units wide. The NavMove fixture opens the map for each
 * test and releases it afterwards. Most queries take a start and an end, read their collision
 * settings from par and write the stopping point or the hit to out. The later tests add float
 * coordinates, a dynamic obstacle held in an obstacle table and surface normals.
 */
#include <gtest/gtest.h>

#include "nav/zor_navinit.h"
#include "zor_navtestmap.h"

namespace {

class NavMove : public NavScratch {
protected:
    void SetUp() override {
        // The base fixture goes first because the map is opened from m_Dir.
        NavScratch::SetUp();
        m_Nav = SOpenTestMap(m_Dir.Path(), "movemap");
        ASSERT_NE(m_Nav, nullptr);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so the pointer can still
        // be null here. The map is released before the base fixture is torn down.
        if (m_Nav) m_Nav->Release();
        NavScratch::TearDown();
    }
    SNavigation* m_Nav = nullptr;
};

TEST_F(NavMove, GroundSteps) {
    // A step of 0 sets no length limit. A result of 1 means the walk got through and 0 that it did
    // not, but out.pos is filled either way. The blocked walks end at 19 * 32 + 26 = 634, six
    // units short of the wall face at 640, and at 39 * 32 + 26 = 1274, six short of the void at
    // 1280.
    struct Case {
        const char* what;
        SLogicVectorBase from, to;
        int32_t step;
        uint32_t result;
        SLogicVectorBase end;  // x or y -1: checked by the case's own rule below
    } cases[] = {
        {"to itself", SMapAt(5, 5, 16), SMapAt(5, 5, 16), 0, 0, SMapAt(5, 5, 16)},
        {"open floor all the way", SMapAt(2, 40, 16), SMapAt(8, 40, 16), 0, 1, SMapAt(8, 40, 16)},
        {"wall two cells ahead",
         SMapAt(18, 15, 16),
         SMapAt(25, 15, 16),
         0,
         0,
         {19 * 32 + 16 + 10, SMapAt(0, 15, 0).y, 16}},
        {"blocked at the start cell", SMapAt(19, 15, 16), SMapAt(25, 15, 16), 0, 0, SMapAt(19, 15, 16)},
        {"up the one-brick step", SMapAt(28, 40, 16), SMapAt(36, 40, 16), 0, 1, SMapAt(36, 40, 48)},
        {"down the step", SMapAt(36, 40, 48), SMapAt(28, 40, 48), 0, 1, SMapAt(28, 40, 16)},
        {"into the void",
         SMapAt(36, 5, 16),
         SMapAt(45, 5, 16),
         0,
         0,
         {39 * 32 + 16 + 10, SMapAt(0, 5, 0).y, 16}},
    };
    for (const Case& c : cases) {
        SDCollisionPar par;
        SCollisionOutPar out;
        EXPECT_EQ(m_Nav->GetGroundNextPos(c.from, c.to, par, c.step, out, 1, 1), c.result) << c.what;
        EXPECT_EQ(out.pos.x, c.end.x) << c.what;
        EXPECT_EQ(out.pos.y, c.end.y) << c.what;
        EXPECT_EQ(out.pos.z, c.end.z) << c.what;
    }
    // A step of 100 toward a target 1000 units away ends 100 units along, inside its cell.
    SDCollisionPar par;
    SCollisionOutPar out;
    const SLogicVectorBase from{100, 300, 16}, to{1100, 300, 16};
    // A step cut short by its own limit still counts as walked: the result is 1 although the
    // target is 900 units further on.
    ASSERT_EQ(m_Nav->GetGroundNextPos(from, to, par, 100, out, 1, 1), 1u);
    EXPECT_EQ(out.pos.x, 200);
    EXPECT_EQ(out.pos.y, 300);
    EXPECT_GE(out.pos.z, 0);
    EXPECT_LT(out.pos.z, 32);
}

TEST_F(NavMove, DetectProbesSidewaysAndChecksTheMesh) {
    SDCollisionPar par;
    SCollisionOutPar out;
    // Standing still gives 1 here, while GetGroundNextPos gives 0 for the same pair of points.
    EXPECT_EQ(m_Nav->DetectGetGroundNextPos(SMapAt(5, 5, 16), SMapAt(5, 5, 16), par, 0, out, 1, 1, 1, 1), 1u);
    // Blocked at once by the wall's last brick, near its corner: the side turned away from
    // the wall walks.
    const SLogicVectorBase from{19 * 32 + 30, kMapEdge - (20 * 32 + 31), 16}, to{from.x + 200, from.y, 16};
    // The last two arguments switch on the sideways probe and the mesh check. With both at 0 the
    // blocked walk simply stays where it is.
    ASSERT_EQ(m_Nav->DetectGetGroundNextPos(from, to, par, 0, out, 1, 1, 0, 0), 0u);
    EXPECT_EQ(out.pos.x, from.x);
    SCollisionOutPar side;
    // The 200-unit walk turned by 30 degrees: 173 along x and 100 along y, close to 200 * cos 30
    // and 200 * sin 30.
    const SLogicVectorBase away{from.x + 200 * 173 / 200, from.y - 100, 16};
    const uint32_t sideResult = m_Nav->GetGroundNextPos(from, away, par, 0, side, 1, 1);
    // The expected values come from a plain walk along the turned line, so the probe has to match
    // GetGroundNextPos in result and position.
    EXPECT_EQ(m_Nav->DetectGetGroundNextPos(from, to, par, 0, out, 1, 1, 1, 0), sideResult);
    EXPECT_EQ(out.pos.x, side.pos.x);
    EXPECT_EQ(out.pos.y, side.pos.y);
    EXPECT_LT(out.pos.y, from.y) << "away from the wall";
    // The polygons are there: the mesh check keeps the walk.
    EXPECT_EQ(m_Nav->DetectGetGroundNextPos(SMapAt(2, 40, 16), SMapAt(8, 40, 16), par, 0, out, 1, 1, 0, 1),
              1u);
    EXPECT_EQ(out.pos.x, SMapAt(8, 40, 16).x);
}

TEST_F(NavMove, PositionTypesAndFreePositions) {
    SDCollisionPar par;
    struct Case {
        const char* what;
        SLogicVectorBase pos;
        uint32_t type;
    } cases[] = {
        {"standing in the floor brick", SMapAt(5, 5, 16), 1}, {"above the floor", SMapAt(5, 5, 48), 0},
        {"body in the wall", SMapAt(20, 15, 16), 2},          {"in the void", SMapAt(41, 5, 16), 0},
        {"on the raised tile", SMapAt(40, 40, 48), 1},
    };
    for (const Case& c : cases) {
        SCollisionOutPar out;
        EXPECT_EQ(m_Nav->GetLogicPosType(c.pos, par, out, 1, 1), c.type) << c.what;
        // out.type tells only free from not free: types 1 and 2 both give 1. Type 0 does not
        // promise ground below, since the void gives it as well.
        EXPECT_EQ(out.type, c.type == 0 ? 0u : 1u) << c.what;
    }
    // Buried in the wall (levels 1..3): raised by three bricks.
    const SLogicVectorBase buried = SMapAt(20, 15, 16);
    const SLogicVectorBase valid = m_Nav->FindValidPos(buried, par, 1, 1);
    // From 16 up by 3 * 32 gives 112; x stays as it was, so the search went straight up.
    EXPECT_EQ(valid.z, buried.z + 3 * 32);
    EXPECT_EQ(valid.x, buried.x);
    // With no valid height in the column, the result is the zero vector.
    const SLogicVectorBase none = m_Nav->FindValidPos(SMapAt(10, 30, 16), par, 1, 1);
    EXPECT_EQ(none.x + none.y + none.z, 0) << "the pillar reaches the top";
    // The first offset tried is (-2, -2, -2): a point 1 unit inside the wall's west face.
    SLogicVectorBase near{};
    ASSERT_TRUE(m_Nav->FindNearNoneCollsion({20 * 32 + 1, SMapAt(0, 15, 0).y, 16}, near, par, 1, 1));
    // 641 - 2 = 639 is just west of the face at 640, so the very first offset already succeeds. A
    // change in the order of the offsets would show up here.
    EXPECT_EQ(near.x, 20 * 32 - 1);
    EXPECT_EQ(near.y, SMapAt(0, 15, 0).y - 2);
    EXPECT_EQ(near.z, 14);
    EXPECT_FALSE(m_Nav->FindNearNoneCollsion(SMapAt(10, 30, 300), near, par, 1, 1));

    EXPECT_EQ(m_Nav->IsObstruct(SMapAt(20, 15, 16)), 1u);
    EXPECT_EQ(m_Nav->IsObstruct(SMapAt(5, 5, 16)), 0u);
    // The two-point form also reports what lies between its ends: the wall at brick 20 is at
    // neither of them.
    EXPECT_EQ(m_Nav->IsObstruct(SMapAt(15, 15, 16), SMapAt(25, 16, 16)), 1u);
    EXPECT_EQ(m_Nav->IsObstruct(SMapAt(2, 2, 16), SMapAt(8, 8, 16)), 0u);
}

TEST_F(NavMove, LineChecks) {
    SDCollisionPar par;
    SCollisionOutPar out;
    const SLogicVectorBase free = SMapAt(5, 5, 48);
    // A line of no length hits nothing, yet out.pos must still receive the point.
    EXPECT_FALSE(m_Nav->LineCheck(free, free, par, out, 1, 1));
    EXPECT_EQ(out.pos.x, free.x);
    EXPECT_EQ(out.pos.z, free.z);
    ASSERT_TRUE(m_Nav->LineCheck(SMapAt(15, 15, 48), SMapAt(25, 15, 48), par, out, 1, 1));
    // The hit lies in brick 19, after 608 and no further than the wall face at 640.
    EXPECT_LE(out.pos.x, 20 * 32);
    EXPECT_GT(out.pos.x, 19 * 32);
    EXPECT_EQ(out.face, 2u);
    // Raised by a brick, the same line at the floor's height meets the wall too.
    ASSERT_TRUE(m_Nav->LogicLineCheck(SMapAt(15, 15, 16), SMapAt(25, 15, 16), par, out, 1, 1));
    // The raise applies to the check alone; the hit comes back at the caller's height of 16, not
    // at 48.
    EXPECT_EQ(out.pos.z, 16);
    EXPECT_FALSE(m_Nav->LogicLineCheck(SMapAt(2, 40, 16), SMapAt(8, 40, 16), par, out, 1, 1));
}

}  // namespace

namespace {

TEST_F(NavMove, WalkTypesGroundProbesAndFloatSteps) {
    SDCollisionPar par;
    // Walk types: 0 free, 1 ground missing, 2 blocked. The last case changes nothing but the
    // height, 16 to 99, and that counts as no move.
    struct Case {
        const char* what;
        SLogicVectorBase from, to;
        uint32_t type;
    } walks[] = {
        {"free", SMapAt(2, 40, 16), SMapAt(8, 40, 16), 0},
        {"no floor", SMapAt(36, 5, 16), SMapAt(45, 5, 16), 1},
        {"blocked", SMapAt(18, 15, 16), SMapAt(25, 15, 16), 2},
        {"in place", SMapAt(18, 15, 16), SMapAt(18, 15, 99), 0},
    };
    for (const Case& c : walks) {
        SCollisionOutPar out;
        EXPECT_EQ(m_Nav->GetWalkCollisionType(c.from, c.to, par, 0, out, 1, 1), c.type) << c.what;
    }
    struct Probe {
        const char* what;
        int32_t bx, bz;
        uint32_t checkFlags;
        bool ok;
        int32_t z;
    } probes[] = {
        // The ground's height: one unit above the hit face, where the line check stops.
        {"floor", 5, 5, 3, true, 1},
        {"wall top", 20, 15, 3, true, 97},
        {"pillar to the top", 10, 30, 3, false, 0},
        {"floor through the fast probe", 5, 5, 1, true, 1},
    };
    for (const Probe& p : probes) {
        SCollisionOutPar out;
        int32_t z = -1;
        const SLogicVectorBase at = SMapAt(p.bx, p.bz, 0);
        ASSERT_EQ(m_Nav->TestPos(at.x, at.y, par, out, z, 300, 1, p.checkFlags), p.ok) << p.what;
        // The height is compared only after a successful probe; the pillar case expects no ground,
        // so its 0 is a filler.
        if (p.ok) {
            EXPECT_EQ(z, p.z) << p.what;
        }
    }
    float x = 0, y = 0, z = 0;
    const SLogicVectorBase a = SMapAt(2, 40, 16);
    EXPECT_EQ(
        m_Nav->GroundNextPosUnCheck(a.x + 0.5f, a.y, 16.f, a.x + 100.25f, a.y + 0.75f, par, x, y, z, 0, 1, 1),
        1u);
    // The fractions must come through unrounded. Quarters and halves are exact in binary at this
    // size, so comparing floats for equality works.
    EXPECT_EQ(x, a.x + 100.25f);
    EXPECT_EQ(y, a.y + 0.75f);
    EXPECT_EQ(z, 16.f);
}

}  // namespace

namespace {

TEST_F(NavMove, DynamicObstacleLeftAwayFromItsCentre) {
    ASSERT_TRUE(SNavInit(4096));
    const uint32_t id = m_Nav->CreateObstacleTable({kMapEdge, kMapEdge, kMapTop});
    ASSERT_NE(id, kNavNoTable);
    // An upright capsule of radius 48 standing on the floor.
    SNavCollisionShape capsule;
    capsule.kind = NAV_SHAPE_CAPSULE;
    capsule.a = 64;
    capsule.b = 48;
    capsule.pos = SMapAt(30, 50, 16);
    // The table is given the address of a local shape, so the shape has to be removed before the
    // test returns. The checks after this point are EXPECTs because a failing ASSERT would return
    // early and skip the removal.
    m_Nav->AddObstacleShape(id, &capsule);
    SNavBaseShape mover;  // a point
    struct Case {
        const char* what;
        SLogicVectorBase from, to;
        uint32_t result;
    } cases[] = {
        {"from outside into it", SMapAt(24, 50, 16), SMapAt(30, 50, 16), 0},
        {"from inside away from the centre", {capsule.pos.x + 20, capsule.pos.y, 16}, SMapAt(36, 50, 16), 1},
        {"from inside toward the centre", {capsule.pos.x + 20, capsule.pos.y, 16}, SMapAt(24, 50, 16), 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case because the walk writes to it: par.extra counts the shapes
        // being left behind.
        SDCollisionPar par;
        par.owner = &mover;
        par.table = id;
        SCollisionOutPar out;
        EXPECT_EQ(m_Nav->GetGroundNextPos(c.from, c.to, par, 0, out, 3, 3), c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(out.pos.x, c.to.x) << c.what;
            EXPECT_EQ(par.extra, 1u) << c.what << ": the capsule was listed as left behind";
        } else {
            EXPECT_EQ(out.type, uint32_t{COLLISION_DYNAMIC}) << c.what;
        }
    }
    m_Nav->RemoveObstacleShape(&capsule);
}

}  // namespace

namespace {

TEST_F(NavMove, MapNormals) {
    SDCollisionPar par;
    const SLogicVectorBase down{0, 0, -65536};
    // The sloped triangle: its normal, tilted against x, in logic axes.
    const SLogicVectorBase slope = m_Nav->GetMapNormal(par, down, SMapAt(52, 52, 96));
    // Normals are scaled so that 65536 is length one. An x between -7000 and -9000 is therefore a
    // lean of about 6 to 8 degrees.
    EXPECT_LT(slope.x, -7000);
    EXPECT_GT(slope.x, -9000);
    EXPECT_EQ(slope.y, 0);
    EXPECT_GT(slope.z, 64000);
    // No triangle: the floor's face under a straight-down look.
    const SLogicVectorBase flat = m_Nav->GetMapNormal(par, down, SMapAt(5, 5, 48));
    EXPECT_EQ(flat.x, 0);
    EXPECT_EQ(flat.y, 0);
    EXPECT_EQ(flat.z, 65536);
    // Nothing ahead: the direction itself.
    const SLogicVectorBase level{100, 0, 0};
    const SLogicVectorBase open = m_Nav->GetMapNormal(par, level, SMapAt(5, 5, 200));
    // The direction comes back as passed, 100 and not scaled up to 65536.
    EXPECT_EQ(open.x, 100);
    EXPECT_EQ(open.z, 0);
}

}  // namespace
