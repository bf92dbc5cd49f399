/*
 * Enters collision shapes into obstacle tables through SNavigation and checks which grid slots
 * chain them, at which of three levels, and what is left after a move, a removal or a recycled
 * table. The fixture makes table 0, keeps each entered shape at a fixed address and, at the end,
 * takes them all out again to compare the free entry blocks with the full capacity. Holds looks
 * from the table's side, through slots and chains, while Entered looks from the shape's side,
 * through its entry blocks. The expected counts follow from cell sizes of 32, 256 and 1024 units,
 * in cubes of 4096.
 */
#include "nav/zor_obstacletable.h"

#include <gtest/gtest.h>

#include <deque>

#include "nav/zor_dcollision.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_blocksafealloc.h"
#include "zor_navtestenv.h"

namespace {

SNavCollisionShape Sphere(int32_t x, int32_t y, int32_t radius, uint32_t mask = 1) {
    SNavCollisionShape s;
    s.kind = NAV_SHAPE_SPHERE;
    s.pos = SLogicVectorBase{x, y, 0};
    s.a = radius;
    s.mask = mask;
    return s;
}

// Sums the nodes over the shape's chain of entry blocks. A shape that was refused or lies outside
// the table has none and gives 0.
uint32_t Entered(const SNavCollisionShape& s) {
    uint32_t n = 0;
    for (const SDEntryBlock* b = s.entries; b; b = b->next) n += b->count;
    return n;
}

class NavObstacles : public ::testing::Test {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_TRUE(SNavInit(4096));
        m_Id = m_Nav.CreateObstacleTable(SLogicVectorBase{20000, 20000, 0});
        ASSERT_EQ(m_Id, 0u);
        m_Table = m_Nav.GetObstacleTable(m_Id);
        ASSERT_NE(m_Table, nullptr);
    }
    void TearDown() override {
        // Shapes go before the tables, and the block count is read before SNavUnInit. Some tests
        // have already removed a shape by now, so removing it a second time has to be harmless.
        for (SNavCollisionShape& s : m_Shapes) m_Nav.RemoveObstacleShape(&s);
        m_Nav.FreeAllObstacleTable();
        uint32_t used = 0, free = 0;
        SGetDNavDataMemDesc(used, free);
        EXPECT_EQ(free, uint32_t(G_MiniAlloc.GetCapacity())) << "every entry block went back";
        SNavUnInit();
    }
    // Enters a copy of s that the fixture keeps until the end of the test.
    SNavCollisionShape& Enter(const SNavCollisionShape& s, uint32_t id = 0) {
        // The nodes refer to a shape by its address. A deque keeps its elements in place on
        // push_back, where a vector could move them and leave the chains pointing at old memory.
        m_Shapes.push_back(s);
        m_Nav.AddObstacleShape(id, &m_Shapes.back());
        return m_Shapes.back();
    }
    // Whether the slot of level holding (x, y) chains shape s.
    bool Holds(int32_t x, int32_t y, uint32_t level, const SNavCollisionShape* s,
               SDObstacleTable* t = nullptr) const {
        t = t ? t : m_Table;
        SDNodeSlot* slots[3];
        // One slot comes back per level, null where the table has no cube or page for the point.
        t->GetCollision(SLogicVectorBase{x, y, 0}, slots);
        if (!slots[level]) return false;
        // Each entry is a pool index that heads one chain, and kObstacleNoNode marks a free one.
        // The shape may sit anywhere in its chain, so all nodes are walked.
        for (uint16_t head : slots[level]->entry) {
            for (const SDNode* n = head == kObstacleNoNode ? nullptr : t->GetPoolNode(head); n; n = n->next) {
                if (n->shape == s) return true;
            }
        }
        return false;
    }

    SNavigation m_Nav;
    uint32_t m_Id = 0;
    SDObstacleTable* m_Table = nullptr;
    std::deque<SNavCollisionShape> m_Shapes;
};

TEST_F(NavObstacles, FineSphereEntersTheCellsInsideItsCircle) {
    SNavCollisionShape& s = Enter(Sphere(1000, 1000, 50));
    EXPECT_EQ(s.level, SHAPE_LEVEL_FINE);
    EXPECT_EQ(s.table, 0);
    // The centre of its own 32-unit cell is (1008, 1008); cell centres lie at 32 k + 16.
    int inside = 0;
    for (int32_t x = 1008 - 128; x <= 1008 + 128; x += 32) {
        for (int32_t y = 1008 - 128; y <= 1008 + 128; y += 32) {
            // Distances run from the cell centre, not from the sphere's own position. With radius
            // 50, offsets (32, 0) give 1024 and (32, 32) give 2048, both under 2500, while (64, 0)
            // gives 4096: nine cells in all.
            const int64_t d2 = int64_t(x - 1008) * (x - 1008) + int64_t(y - 1008) * (y - 1008);
            EXPECT_EQ(Holds(x, y, 0, &s), d2 < 2500) << x << "," << y;
            inside += d2 < 2500;
        }
    }
    EXPECT_EQ(Entered(s), uint32_t(inside));
    EXPECT_EQ(m_Table->GetShapeCount(), 1u);
    uint32_t used = 0, free = 0;
    SGetDNavDataMemDesc(used, free);
    EXPECT_EQ(free, uint32_t(G_MiniAlloc.GetCapacity()) - 1) << "one entry block holds the nine nodes";
}

TEST_F(NavObstacles, LargerShapesUseCoarserGrids) {
    SNavCollisionShape& mid = Enter(Sphere(5000, 5000, 300));
    EXPECT_EQ(mid.level, SHAPE_LEVEL_MIDDLE);
    // The sphere spans 4700 to 5300, which is cells 18 to 20. All nine count, diagonal ones too,
    // and 5400 already falls into cell 21.
    EXPECT_EQ(Entered(mid), 9u);  // 256 cells 18..20 on both axes
    EXPECT_TRUE(Holds(4700, 4700, 1, &mid));
    EXPECT_TRUE(Holds(5300, 5300, 1, &mid));
    EXPECT_FALSE(Holds(5400, 5000, 1, &mid));
    EXPECT_FALSE(Holds(5000, 5000, 0, &mid));
    SNavCollisionShape& big = Enter(Sphere(10000, 10000, 1500));
    EXPECT_EQ(big.level, SHAPE_LEVEL_COARSE);
    EXPECT_EQ(Entered(big), 16u);  // 1024 cells 8..11
    // This point is about 2052 from the centre, outside the radius of 1500, so the corner cells of
    // the square are entered as well.
    EXPECT_TRUE(Holds(8500, 11400, 2, &big));
}

TEST_F(NavObstacles, SlotsTakeThreePlainShapes) {
    SNavCollisionShape* s[4];
    // Four different masks keep the shapes from sharing a chain, so each one needs an entry of its
    // own.
    for (uint32_t k = 0; k < 4; ++k) s[k] = &Enter(Sphere(100, 100, 5, 1u << k));
    EXPECT_EQ(Entered(*s[2]), 1u);
    EXPECT_EQ(Entered(*s[3]), 0u) << "the fourth plain shape is refused";
    EXPECT_EQ(s[3]->table, 0) << "yet counts as entered";
    EXPECT_EQ(m_Table->GetShapeCount(), 4u);

    // A dynamic collision object always enters.
    SDCollision* object = new SDCollision;
    object->brickSize = 32;
    object->fastFind[kDColColumns].push_back(SCompressDCol{0, 0, 0, 0});
    // The registry owns the object from here on, so the test must not delete it.
    const int32_t index = SDTNavMesh::AddDCollision(object);
    SNavCollisionShape o;
    o.kind = NAV_SHAPE_DCOLLISION;
    o.a = index;
    o.pos = SLogicVectorBase{100 - 16, 100 - 16, 0};
    o.angleZ = -16384;  // unturned: local (x, z) lands at world (x, -z)
    SNavCollisionShape& obj = Enter(o);
    EXPECT_EQ(obj.level, SHAPE_LEVEL_FINE);
    EXPECT_EQ(Entered(obj), 1u);
    // The one column has its centre at local (16, 16), which lands at x 84 + 16 = 100 and y 84 -
    // 16 = 68.
    EXPECT_TRUE(Holds(100, 68, 0, &obj));
}

TEST_F(NavObstacles, SameMaskSharesAChain) {
    SNavCollisionShape& a = Enter(Sphere(3000, 3000, 5, 6));
    SNavCollisionShape& b = Enter(Sphere(3000, 3000, 5, 6));
    SDNodeSlot* slots[3];
    m_Table->GetCollision(SLogicVectorBase{3000, 3000, 0}, slots);
    ASSERT_NE(slots[0], nullptr);
    // The slot counts nodes, not chains: two shapes, yet only one entry in use.
    EXPECT_EQ(slots[0]->count, 2);
    int chains = 0;
    for (uint16_t head : slots[0]->entry) chains += head != kObstacleNoNode;
    EXPECT_EQ(chains, 1);
    m_Nav.RemoveObstacleShape(&a);
    EXPECT_EQ(a.table, -1);
    EXPECT_EQ(a.entries, nullptr);
    EXPECT_TRUE(Holds(3000, 3000, 0, &b)) << "the second heads the chain now";
    EXPECT_EQ(slots[0]->count, 1);
    // The last shape of its 4096 cell takes the cube with it.
    m_Nav.RemoveObstacleShape(&b);
    // The slots are fetched anew because the earlier pointers led into the cube that has just
    // gone.
    m_Table->GetCollision(SLogicVectorBase{3000, 3000, 0}, slots);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(m_Table->GetShapeCount(), 0u);
}

TEST_F(NavObstacles, FineSlotsLiveWhileTheirPageHoldsANode) {
    // Fine slots come in pages of 8 x 8 (256 units a side): a shape at the corner of four
    // (1024, 1024) enters all four, another keeps the cube of the cell 0..4095 alive.
    SNavCollisionShape& keeper = Enter(Sphere(3000, 3000, 5));
    SNavCollisionShape& s = Enter(Sphere(1000, 1000, 50));
    struct Point {
        int32_t x, y;
    };
    const Point corners[] = {{1008, 1008}, {1008, 1040}, {1040, 1008}, {1040, 1040}};
    for (const Point& p : corners) EXPECT_TRUE(Holds(p.x, p.y, 0, &s)) << p.x << "," << p.y;
    SDNodeSlot* slots[3];
    m_Table->GetCollision(SLogicVectorBase{2000, 2000, 0}, slots);
    // The point (2000, 2000) lies in page (7, 7), which no shape touches.
    EXPECT_EQ(slots[0], nullptr) << "no page where no fine node is";
    EXPECT_NE(slots[1], nullptr) << "the cube's coarser levels are there";

    // Moved within the cell, the shape leaves its four pages: they go, the cube stays.
    s.pos = SLogicVectorBase{1500, 1500, 0};
    m_Nav.UpdateObstacleShape(&s);
    for (const Point& p : corners) {
        m_Table->GetCollision(SLogicVectorBase{p.x, p.y, 0}, slots);
        EXPECT_EQ(slots[0], nullptr) << p.x << "," << p.y;
        EXPECT_NE(slots[2], nullptr);
    }
    EXPECT_TRUE(Holds(1500, 1500, 0, &s));
    EXPECT_TRUE(Holds(3000, 3000, 0, &keeper));

    // Back again, it finds fresh pages: one node in the slot, the others' entries empty.
    s.pos = SLogicVectorBase{1000, 1000, 0};
    m_Nav.UpdateObstacleShape(&s);
    m_Table->GetCollision(SLogicVectorBase{1008, 1008, 0}, slots);
    ASSERT_NE(slots[0], nullptr);
    EXPECT_EQ(slots[0]->count, 1);
    // At 944 the point is still in page 3 (768 to 1023), but 64 units from the centre and so
    // outside the circle.
    m_Table->GetCollision(SLogicVectorBase{1008 - 64, 1008 - 64, 0}, slots);
    ASSERT_NE(slots[0], nullptr) << "the same page";
    EXPECT_EQ(slots[0]->count, 0);
    for (uint16_t head : slots[0]->entry) EXPECT_EQ(head, kObstacleNoNode);
    EXPECT_FALSE(Holds(1500, 1500, 0, &s));

    // Alone in its cell, a shape moved to another cell takes the cube along.
    m_Nav.RemoveObstacleShape(&s);
    // The cells are 4096 wide, so x 7000 is in the next one.
    keeper.pos = SLogicVectorBase{7000, 3000, 0};
    m_Nav.UpdateObstacleShape(&keeper);
    m_Table->GetCollision(SLogicVectorBase{3000, 3000, 0}, slots);
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_TRUE(Holds(7000, 3000, 0, &keeper));
}

TEST_F(NavObstacles, MovingUpdatingAndRecycling) {
    const uint32_t second = m_Nav.CreateObstacleTable(SLogicVectorBase{20000, 20000, 0});
    ASSERT_EQ(second, 1u);
    SDObstacleTable* other = m_Nav.GetObstacleTable(second);
    SNavCollisionShape& s = Enter(Sphere(2000, 2000, 20), 0);
    // Adding a shape that is already in a table moves it: the first table loses it without an
    // explicit removal.
    m_Nav.AddObstacleShape(second, &s);
    EXPECT_EQ(m_Table->GetShapeCount(), 0u);
    EXPECT_EQ(other->GetShapeCount(), 1u);
    EXPECT_FALSE(Holds(2000, 2000, 0, &s));
    EXPECT_TRUE(Holds(2000, 2000, 0, &s, other));

    s.pos = SLogicVectorBase{6000, 2000, 0};
    m_Nav.UpdateObstacleShape(&s);
    EXPECT_FALSE(Holds(2000, 2000, 0, &s, other));
    EXPECT_TRUE(Holds(6000, 2000, 0, &s, other));
    m_Nav.RemoveObstacleShape(&s);

    SDObstacleTable* first = m_Table;
    m_Nav.RecycleObstacleTable(0);
    // A recycled id reads as null until CreateObstacleTable hands it out again.
    EXPECT_EQ(m_Nav.GetObstacleTable(0), nullptr);
    m_Nav.RecycleObstacleTable(0);  // already empty: nothing
    EXPECT_EQ(m_Nav.CreateObstacleTable(SLogicVectorBase{20000, 20000, 0}), 0u);
    EXPECT_EQ(m_Nav.GetObstacleTable(0), first) << "the recycled table is reused";
    EXPECT_EQ(m_Nav.GetObstacleTable(0xFFFFFFFF), nullptr);
    // Nothing is checked afterwards; the call only has to return with a null shape.
    m_Nav.AddObstacleShape(0, nullptr);
}

TEST_F(NavObstacles, PointsOutsideTheTableAreSkippedPerAxis) {
    // A table of 2 x 2 cells: x 9000 lies beyond the columns although 2 + 0 * 2 would be a cell.
    const uint32_t id = m_Nav.CreateObstacleTable(SLogicVectorBase{5000, 5000, 0});
    SDObstacleTable* t = m_Nav.GetObstacleTable(id);
    ASSERT_EQ(t->GetColumns(), 2u);
    SNavCollisionShape& far = Enter(Sphere(9000, 100, 10), id);
    SNavCollisionShape& below = Enter(Sphere(-500, 100, 10), id);
    EXPECT_EQ(Entered(far), 0u);
    EXPECT_EQ(Entered(below), 0u);
    SDNodeSlot* slots[3];
    t->GetCollision(SLogicVectorBase{9000, 100, 0}, slots);
    EXPECT_EQ(slots[0], nullptr);
    // Column 2 of row 0 would share index 2 with column 0 of row 1. This point, (808, 4196), lies
    // in that cell, so a cube here would betray a missing check per axis.
    t->GetCollision(SLogicVectorBase{9000 - 8192, 4096 + 100, 0}, slots);
    EXPECT_EQ(slots[0], nullptr) << "no cube was made for an aliased cell";
    // A shape on the edge enters only its points inside.
    SNavCollisionShape& edge = Enter(Sphere(8191, 100, 40), id);
    EXPECT_GT(Entered(edge), 0u);
    EXPECT_TRUE(Holds(8176, 112, 0, &edge, t));
}

}  // namespace
