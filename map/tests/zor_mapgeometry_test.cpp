// The map geometry over the navigation tests' 2048-unit map: the geometry sets of two world
// cores sharing each mesh, their template bounds and refused navigation names; a geometry
// without navigation answering "nothing known"; and with navigation, standing and line
// checks through the wall, barriers that block movers but not lines, static-only maps, the
// reset by the last Release, and a closed map's obstacle table keeping no memory resident.
#include "map/zor_mapgeometry.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_maptemplate.h"
#include "map/zor_navgeometryset.h"
#include "nav/zor_navigation.h"
#include "nav/zor_navinit.h"
#include "nav/zor_obstacletable.h"
#include "tests/support/zor_testtable.h"
#include "zor_navtestmap.h"

namespace {

// Templates: 1 the test map, 2 the same mesh's name with static bricks only, 3 without
// navigation, 4 a name too long for its path, 5 of no size.
std::string Templates() {
    const std::string names =
        "map_id\tmap_name\tmap_res_name\tmap_width\tmap_hight\tmap_isinstance\tmap_flags\r\n";
    return names + "0\t0\t0\t0\t0\t0\t0\r\n" + "1\tfield\ttestmap\t2048\t2048\t0\t0\r\n" +
           "2\tstill\ttestmap\t2048\t2048\t0\t8192\r\n" + "3\tbare\t\t2048\t2048\t0\t0\r\n" + "4\tlong\t" +
           std::string(300, 'n') + "\t2048\t2048\t0\t0\r\n" + "5\tflat\ttestmap\t0\t2048\t0\t0\r\n";
}

// The pages of [p, p + bytes) that are resident; an unmapped page counts as not resident.
size_t ResidentPages(const void* p, size_t bytes) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = reinterpret_cast<uintptr_t>(p) / page * page;
    size_t resident = 0;
    for (uintptr_t at = from; at < reinterpret_cast<uintptr_t>(p) + bytes; at += page) {
        unsigned char in = 0;
        if (mincore(reinterpret_cast<void*>(at), page, &in) == 0)
            resident += in & 1;
        else
            EXPECT_EQ(errno, ENOMEM);
    }
    return resident;
}

class MapGeometryTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        SNavTestMath();
        ASSERT_EQ(SNavInit(64), 1);
        zortest::WriteFile(
            "./settings/map/maptemplate.txt",
            zortest::WithEveryColumn(SMapTemplateSet::m_Creator.GetDecleration(), Templates()));
        std::filesystem::create_directories("./map");
        ASSERT_TRUE(SWriteBytes("./map/testmap.SNav", SWriteNavFile(SNavTestMap())));
        SNavPathFileDesc noPaths;
        noPaths.tableCount = 0;
        ASSERT_TRUE(SWriteBytes("./map/testmap.SPath", SWritePathTableFile(noPaths)));
        ActorWorld::SetUp();
        m_Core.SetWorldId(1);
        ASSERT_TRUE(InitGeometrySet(2));
    }
    void TearDown() override {
        UnitGeometrySet();
        ActorWorld::TearDown();
        SNavUnInit();
    }
    // An upright capsule of radius 48 on the floor that blocks movers whose filter shares a
    // bit with 1.
    static SLogicBarrier Pillar(const SLogicVectorBase& p) {
        SLogicBarrier b;
        b.kind = NAV_SHAPE_CAPSULE;
        b.pos = p;
        b.a = 64;
        b.b = 48;
        b.mask = 1;
        return b;
    }
};

TEST_F(MapGeometryTest, EachWorldHasASetAndTheSetsShareTheMesh) {
    SNavGeometrySet* set = SGetGeometrySet();
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set->GetGeometry(1), nullptr);
    EXPECT_NE(set->GetGeometry(2), nullptr);
    for (unsigned int id : {0u, 3u, 4u, 513u, 0xFFFFFFFFu}) EXPECT_EQ(set->GetGeometry(id), nullptr) << id;
    EXPECT_EQ(set->GetGeometry(512), nullptr);  // the last entry, empty here
    // The second world core's set holds its own objects over the same mesh.
    m_Core.SetWorldId(2);
    SNavGeometrySet* second = SGetGeometrySet();
    m_Core.SetWorldId(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, set);
    ASSERT_NE(second->GetGeometry(1), set->GetGeometry(1));
    EXPECT_EQ(static_cast<SNavigation*>(second->GetGeometry(1))->GetMesh(),
              static_cast<SNavigation*>(set->GetGeometry(1))->GetMesh());
    m_Core.SetWorldId(3);
    EXPECT_EQ(SGetGeometrySet(), nullptr);
    m_Core.SetWorldId(1);
}

TEST_F(MapGeometryTest, WithoutNavigationNothingIsKnown) {
    SMapGeometry geo;
    for (unsigned int id : {0u, 3u, 5u, 9u}) EXPECT_FALSE(geo.Init(id)) << id;
    int32_t z = 7;
    EXPECT_TRUE(geo.CheckPosBarrier({100, 100, 16}, &z, nullptr, 1, nullptr, 1, nullptr));
    EXPECT_EQ(z, -1);
    EXPECT_FALSE(geo.TestPos(100, 100, z, 16, nullptr, 1, nullptr, 1, nullptr));
    EXPECT_EQ(geo.GetLogicPosType({100, 100, 16}, nullptr, 1, nullptr, 1), 2);
    int32_t x = 0, y = 0;
    EXPECT_EQ(geo.ChkGroundPos(10, 20, 30, 0, 0, &x, &y, &z, nullptr, 1, 1, nullptr, nullptr, 0, 0), 1u);
    EXPECT_EQ(x * 10000 + y * 100 + z, 10 * 10000 + 20 * 100 + 30);
    EXPECT_EQ(geo.ChkGroundPos(10, 20, 30, 5, 6, &x, &y, &z, nullptr, 1, 1, nullptr, nullptr, 0, 0), 0u);
    EXPECT_EQ(x * 10000 + y * 100 + z, 15 * 10000 + 26 * 100 + 0);
    uint32_t faces = 9, hit = 9;
    EXPECT_EQ(geo.ChkSpacePos(10, 20, 30, 5, 6, 7, &x, &y, &z, &faces, nullptr, 1, 1, &hit, nullptr), 0u);
    EXPECT_EQ(x + y + z, -3);
    EXPECT_EQ(faces + hit, 0u);
    EXPECT_EQ(geo.LineTrace({0, 0, 16}, {100, 0, 16}, 1, nullptr, nullptr, nullptr, nullptr), 1);
    SLogicVectorBase v{1, 2, 3};
    EXPECT_FALSE(geo.FindJumpPath({0, 0, 16}, {100, 0, 16}, v, 10, 10, 10, nullptr, 1, 1));
    EXPECT_EQ(v.x + v.y + v.z, 0);
    SLogicBarrier b = Pillar({100, 100, 16});
    EXPECT_FALSE(geo.AttachBarrier(&b));
    EXPECT_EQ(geo.GetGeoMinBoxSize(), 0);
}

TEST_F(MapGeometryTest, WallsAndBarriersBlockMoversLinesPassBarriers) {
    SMapGeometry geo;
    ASSERT_TRUE(geo.Init(1));
    EXPECT_EQ(geo.GetCellsX(), 1);
    EXPECT_EQ(geo.GetDynamicFlag(), 3u);
    EXPECT_EQ(geo.GetGeoMinBoxSize(), 32);
    const SLogicVectorBase open = SMapAt(5, 5, 116), wall = SMapAt(20, 15, 80);
    int32_t z = 0;
    EXPECT_FALSE(geo.CheckPosBarrier(open, &z, nullptr, 1, nullptr, 1, nullptr));
    EXPECT_EQ(z, 1);  // one unit above the floor's face
    EXPECT_TRUE(geo.CheckPosBarrier(wall, &z, nullptr, 1, nullptr, 1, nullptr));
    // A line across the wall hits its face; one beside it is free.
    SLogicVectorBase at;
    uint32_t face = 0;
    EXPECT_EQ(geo.LineTrace(SMapAt(15, 15, 48), SMapAt(25, 15, 48), 1, &at, &face, nullptr, nullptr), 0);
    EXPECT_LE(at.x, 20 * 32);
    EXPECT_EQ(face, 2u);
    EXPECT_EQ(geo.LineTrace(SMapAt(2, 40, 48), SMapAt(8, 40, 48), 1, nullptr, nullptr, nullptr, nullptr), 1);

    // A barrier stops a mover whose filter it shares, not another one, and no line.
    const int32_t before = g_GeoRegistry;
    SLogicBarrier pillar = Pillar(SMapAt(30, 50, 16));
    ASSERT_TRUE(geo.AttachBarrier(&pillar));
    EXPECT_EQ(pillar.m_Attached, 1u);
    EXPECT_EQ(g_GeoRegistry, before + 1);
    const SLogicVectorBase outside = SMapAt(24, 50, 16);
    SLogicVectorBase end;
    uint32_t hitDynamic = 0;
    EXPECT_EQ(geo.StepPos(outside, pillar.pos, 0, end, nullptr, 1, 3, &hitDynamic, nullptr, 0, 0), 0u);
    EXPECT_EQ(hitDynamic, 1u);
    EXPECT_EQ(geo.StepPos(outside, pillar.pos, 0, end, nullptr, 2, 3, &hitDynamic, nullptr, 0, 0), 1u);
    EXPECT_EQ(hitDynamic, 0u);
    EXPECT_EQ(geo.LineTrace(SMapAt(26, 50, 48), SMapAt(31, 50, 48), 1, nullptr, nullptr, nullptr, nullptr),
              1);
    geo.DettachBarrier(&pillar);
    EXPECT_EQ(pillar.m_Attached, 0u);
    EXPECT_EQ(g_GeoRegistry, before);
    EXPECT_EQ(geo.StepPos(outside, pillar.pos, 0, end, nullptr, 1, 3, &hitDynamic, nullptr, 0, 0), 1u);

    // The last Release resets the geometry; it opens again.
    geo.AddRef();
    EXPECT_EQ(geo.Release(), 0u);
    EXPECT_FALSE(geo.HasNavigation());
    EXPECT_TRUE(geo.CheckPosBarrier(open, &z, nullptr, 1, nullptr, 1, nullptr));
    EXPECT_TRUE(geo.Init(1));
    geo.Unit();
}

// A channel opened, filled and closed twice, as the load opens and the center recycles them:
// each close parks the obstacle table on the navigation object for the next copy, and the
// node pool it entered barriers with is none of the process's resident memory afterwards.
// While open, the pool has written only the records it handed out.
TEST_F(MapGeometryTest, AClosedMapKeepsNoNodePoolResident) {
    auto* nav = static_cast<SNavigation*>(SGetGeometrySet()->GetGeometry(1));
    ASSERT_NE(nav, nullptr);
    for (int round = 0; round < 2; ++round) {
        SMapGeometry geo;
        ASSERT_TRUE(geo.Init(1));
        SLogicBarrier pillar = Pillar(SMapAt(30, 50, 16));
        ASSERT_TRUE(geo.AttachBarrier(&pillar));
        const SDObstacleTable* table = nav->GetObstacleTable(0);
        ASSERT_NE(table, nullptr);
        const SDNode* pool = table->GetPoolNode(0);
        ASSERT_NE(pool, nullptr);
        EXPECT_GT(ResidentPages(pool, sizeof(SDNodePool)), 0u);
        const SDNode* unused = table->GetPoolNode(kObstacleNodes / 2);
        EXPECT_EQ(ResidentPages(unused, sizeof(SDNode) * (kObstacleNodes / 2)), 0u) << "round " << round;
        geo.DettachBarrier(&pillar);
        geo.Unit();
        EXPECT_EQ(nav->GetObstacleTable(0), nullptr);
        EXPECT_EQ(ResidentPages(pool, sizeof(SDNodePool)), 0u) << "round " << round;
    }
}

TEST_F(MapGeometryTest, AMapWithoutDynamicObstaclesTestsStaticBricksOnly) {
    SMapGeometry geo;
    ASSERT_TRUE(geo.Init(2));
    EXPECT_FALSE(geo.DynamicAve());
    EXPECT_EQ(geo.GetDynamicFlag(), 1u);
    SLogicBarrier pillar = Pillar(SMapAt(30, 50, 16));
    ASSERT_TRUE(geo.AttachBarrier(&pillar));
    SLogicVectorBase end;
    uint32_t hitDynamic = 0;
    EXPECT_EQ(geo.StepPos(SMapAt(24, 50, 16), pillar.pos, 0, end, nullptr, 1, 3, &hitDynamic, nullptr, 0, 0),
              1u);
    EXPECT_EQ(end.x, pillar.pos.x);
    // Line checks use every check flag whatever the map.
    EXPECT_EQ(geo.LineTrace(SMapAt(15, 15, 48), SMapAt(25, 15, 48), 1, nullptr, nullptr, nullptr, nullptr),
              0);
    geo.DettachBarrier(&pillar);
    geo.Unit();
}

}  // namespace
