#include <gtest/gtest.h>

#include <deque>

#include "nav/zor_dcollision.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navinit.h"
#include "nav/zor_obstacletable.h"
#include "zor_navbrickscene.h"

namespace {

constexpr int32_t kDepth = 4096;  // map depth: logic y runs against the mesh depth

// Logic-frame centre of brick (x, height y, depth z).
SLogicVectorBase Centre(int32_t x, int32_t y, int32_t z) {
    return SLogicVectorBase{x * 32 + 16, kDepth - z * 32 - 16, y * 32 + 16};
}

SNavCollisionShape Shape(uint32_t kind, SLogicVectorBase pos, int32_t a, int32_t b = 0, uint32_t mask = 1) {
    SNavCollisionShape s;
    s.kind = kind;
    s.pos = pos;
    s.a = a;
    s.b = b;
    s.mask = mask;
    return s;
}

// A 4 x 4 x 4 collision object of 32-unit bricks around its position whose bricks of
// local x >= 0 carry flag 0x40.
uint32_t RegisterHalfBlock() {
    SDCollision* o = new SDCollision;
    o->brickSize = 32;
    o->brickShift = 5;
    o->dim[0] = o->dim[1] = o->dim[2] = 4;
    o->brickCount = 64;
    o->layerCount = 1;
    o->layerFlags[0] = o->layerMask = 0x40;
    o->bitmap = new uint32_t[2]();
    for (uint32_t bx = 2; bx < 4; ++bx)
        for (uint32_t i = 0; i < 16; ++i) {
            const uint32_t n = bx * 16 + i;
            o->bitmap[n >> 5] |= 1u << (n & 31);
        }
    for (int k = 0; k < 3; ++k) {
        o->boxMin[k] = -64;
        o->boxMax[k] = 63;
    }
    o->BuildFastFindData();
    return uint32_t(SDTNavMesh::AddDCollision(o));
}

class NavBrickFlags : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_TRUE(SNavInit(4096));
        SBrickScene scene;
        ASSERT_TRUE(m_Mesh.Init(&scene.desc.params));
        m_Id = m_Nav.CreateObstacleTable(SLogicVectorBase{kDepth, kDepth, 0});
        m_Table = m_Nav.GetObstacleTable(m_Id);
        ASSERT_NE(m_Table, nullptr);
        m_Object = RegisterHalfBlock();
    }
    void TearDown() override {
        for (SNavCollisionShape& s : m_Shapes) m_Nav.RemoveObstacleShape(&s);
        m_Nav.FreeAllObstacleTable();
        SDTNavMesh::UnLoadDCollision(m_Object);
        SNavUnInit();
    }
    SNavCollisionShape& Enter(const SNavCollisionShape& s) {
        m_Shapes.push_back(s);
        m_Nav.AddObstacleShape(m_Id, &m_Shapes.back());
        return m_Shapes.back();
    }
    uint32_t Probe(int32_t x, int32_t y, int32_t z, SDCollisionPar& par, bool table, void** hit = nullptr) {
        void* shape = reinterpret_cast<void*>(1);
        const uint32_t f = m_Mesh.GetDynamicBrickFlag(uint32_t(x), uint32_t(y), uint32_t(z), par, shape,
                                                      table ? m_Table : nullptr);
        EXPECT_EQ(f == 0, shape == nullptr);
        if (hit) *hit = shape;
        return f;
    }

    SDTNavMesh m_Mesh;
    SNavigation m_Nav;
    uint32_t m_Id = 0;
    SDObstacleTable* m_Table = nullptr;
    uint32_t m_Object = 0;
    std::deque<SNavCollisionShape> m_Shapes;
};

TEST_F(NavBrickFlags, CallerListWithoutTable) {
    SNavCollisionShape mover = Shape(NAV_SHAPE_NONE, {}, 0);
    SNavCollisionShape post = Shape(NAV_SHAPE_CAPSULE, Centre(10, 3, 10), 64, 20);
    SDCollisionPar par;
    par.owner = &mover;
    EXPECT_EQ(Probe(10, 3, 10, par, false), 0u);  // an empty list
    par.shapes[0] = nullptr;
    par.shapes[1] = &post;
    par.count = 2;
    void* hit = nullptr;
    EXPECT_EQ(Probe(10, 3, 10, par, false, &hit), 1u);
    EXPECT_EQ(hit, &post);
    EXPECT_EQ(Probe(10, 5, 10, par, false), 1u);  // 64 units up the axis
    EXPECT_EQ(Probe(10, 6, 10, par, false), 0u);  // beyond the top sphere
    EXPECT_EQ(Probe(11, 3, 10, par, false), 0u);  // 32 units aside, radius 20
    par.mask = 0;                                 // neither mask nor ignore rule applies here
    par.extra = 2;
    EXPECT_EQ(Probe(10, 3, 10, par, false), 1u);
    par.owner = nullptr;
    EXPECT_EQ(Probe(10, 3, 10, par, false), 0u);
}

TEST_F(NavBrickFlags, TableShapesAndTheIgnoreRule) {
    SNavCollisionShape mover = Shape(NAV_SHAPE_CAPSULE, Centre(20, 2, 20), 64, 20);
    SNavCollisionShape& self = Enter(mover);
    SNavCollisionShape& listed = Enter(Shape(NAV_SHAPE_CAPSULE, Centre(30, 2, 30), 0, 40));
    SNavCollisionShape& other = Enter(Shape(NAV_SHAPE_CAPSULE, Centre(40, 2, 40), 0, 40));
    SDCollisionPar par;
    par.owner = &self;
    par.shapes[0] = &listed;
    par.extra = 1;  // the ignored shapes are count + extra
    EXPECT_EQ(Probe(20, 2, 20, par, true), 0u) << "the mover's own shape";
    EXPECT_EQ(Probe(30, 2, 30, par, true), 0u) << "a listed shape";
    void* hit = nullptr;
    EXPECT_EQ(Probe(40, 2, 40, par, true, &hit), 1u);
    EXPECT_EQ(hit, &other);
    par.mask = 2;  // no chain's first shape matches
    EXPECT_EQ(Probe(40, 2, 40, par, true), 0u);
    par.owner = nullptr;
    par.mask = ~0u;
    EXPECT_EQ(Probe(40, 2, 40, par, true), 0u);
}

TEST_F(NavBrickFlags, WhichShapeContainsTheOther) {
    SNavCollisionShape mover = Shape(NAV_SHAPE_CAPSULE, {}, 64, 20);
    SDCollisionPar par;
    par.owner = &mover;
    struct Case {
        SNavCollisionShape shape;
        uint32_t flags;
    } cases[] = {
        {Shape(NAV_SHAPE_SPHERE, Centre(10, 3, 10), 100), 0},     // the sphere contains: nothing
        {Shape(NAV_SHAPE_CAPSULE, Centre(10, 3, 10), 0, 40), 1},  // overlapping axes
        {Shape(NAV_SHAPE_CAPSULE, Centre(10, 3, 10), 0, 10), 1},  // the mover contains its point
        // Capsule pairs beyond each other's axes: the container's end spheres decide.
        {Shape(NAV_SHAPE_CAPSULE, Centre(10, 7, 10), 0, 40), 0},  // 64 above the mover's top
        {Shape(NAV_SHAPE_CAPSULE, Centre(10, 0, 10), 0, 40), 0},  // 96 below its base
        // An unknown object has size 0: the mover contains its point.
        {Shape(NAV_SHAPE_DCOLLISION, Centre(10, 3, 10), 999), 1},
    };
    for (const Case& c : cases) {
        SNavCollisionShape s = c.shape;
        par.shapes[0] = &s;
        par.count = 1;
        EXPECT_EQ(Probe(10, 3, 10, par, false), c.flags) << s.kind << " at height " << s.pos.z;
    }
    SNavCollisionShape near = Shape(NAV_SHAPE_CAPSULE, Centre(10, 5, 10), 0, 40);  // 64 up, gap 0
    par.shapes[0] = &near;
    EXPECT_EQ(Probe(10, 3, 10, par, false), 1u);
    near.pos.z += 30;  // gap 30: inside the bottom sphere of radius 40
    EXPECT_EQ(Probe(10, 3, 10, par, false), 1u);
}

TEST_F(NavBrickFlags, ObjectsTurnedByTheirRotation) {
    SNavCollisionShape mover = Shape(NAV_SHAPE_NONE, {}, 0);
    SNavCollisionShape object = Shape(NAV_SHAPE_DCOLLISION, Centre(32, 10, 32), int32_t(m_Object));
    SDCollisionPar par;
    par.owner = &mover;
    par.shapes[0] = &object;
    par.count = 1;
    struct Case {
        int32_t angle, x, z;
        uint32_t flags;
    } cases[] = {
        // Unturned, the probe is turned a quarter back: local x is the logic y offset.
        {0, 32, 31, 0x40},  // logic y + 32
        {0, 32, 33, 0},     // logic y - 32
        // A quarter turn turns the probe half round: local x is minus the logic x offset.
        {16384, 31, 32, 0x40},
        {16384, 33, 32, 0},
        {16384, 35, 32, 0},  // outside the object
    };
    for (const Case& c : cases) {
        object.angleZ = c.angle;
        EXPECT_EQ(Probe(c.x, 10, c.z, par, false), c.flags) << c.angle << " " << c.x << " " << c.z;
    }
    object.a = 999;  // no such object: it contains nothing
    EXPECT_EQ(Probe(31, 10, 32, par, false), 0u);
}

TEST_F(NavBrickFlags, OverflowChainAndAreaSearch) {
    // Three plain shapes of masks 1, 2, 4 fill a fine slot's three chains; the object goes
    // to the overflow chain, which is searched whatever its shapes' masks.
    const SLogicVectorBase at = Centre(50, 2, 50);
    for (uint32_t mask : {1u, 2u, 4u}) Enter(Shape(NAV_SHAPE_SPHERE, at, 5, 0, mask));
    SNavCollisionShape turned = Shape(NAV_SHAPE_DCOLLISION, at, int32_t(m_Object), 0, 8);
    turned.angleZ = 16384;
    SNavCollisionShape& object = Enter(turned);
    SNavCollisionShape mover = Shape(NAV_SHAPE_NONE, {}, 0);
    SDCollisionPar par;
    par.owner = &mover;
    par.mask = 16;
    void* hit = nullptr;
    EXPECT_EQ(Probe(50, 2, 50, par, true, &hit), 0x40u);
    EXPECT_EQ(hit, &object);

    // Area search: a sphere one fine cell aside is found over the mover's box, not at its point.
    Enter(Shape(NAV_SHAPE_SPHERE, Centre(70, 2, 70 + 1), 5));
    SNavCollisionShape wide = Shape(NAV_SHAPE_CAPSULE, {}, 100, 40);
    par.owner = &wide;
    par.mask = ~0u;
    EXPECT_EQ(Probe(70, 2, 70, par, true), 0u) << "a point search";
    wide.reserved = 1;
    EXPECT_EQ(Probe(70, 2, 70, par, true), 1u);
    wide.a = 20;  // fewer than 32 units of height: no placement, no test
    EXPECT_EQ(Probe(70, 2, 70, par, true), 0u);
    // The box limit: 990 units wide searches, 992 does not.
    Enter(Shape(NAV_SHAPE_SPHERE, Centre(90, 2, 90), 5));
    wide.a = 100;
    wide.b = 495;
    EXPECT_EQ(Probe(90, 2, 90, par, true), 1u);
    wide.b = 496;
    EXPECT_EQ(Probe(90, 2, 90, par, true), 0u);
    for (const SNavCollisionShape& s : m_Shapes) EXPECT_EQ(s.stamp, 0u) << "marks cleared";
}

}  // namespace
