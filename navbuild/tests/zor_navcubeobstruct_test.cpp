/*
 * Checks how triangles are sorted into cubes of 512 units and then into bricks of 32, 16 to a cube
 * edge. BuildCubeInsectTri first records each triangle in the build lists of the cubes it touches;
 * BuildBeforeBrickFormAccTri then turns a cube's list into brick flags, one bit layer per flag,
 * and into triangle lists for its eight half-cubes. BuildBrickFormBefore packs the result into one
 * block and has to come last. Other tests call the free functions for counting cubes, finding
 * cells and marking bricks directly.
 */
#include "navbuild/zor_navcubeobstruct.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "zor_navbuildcubes.h"
#include "zor_navbuildtestlog.h"

namespace {

using navbuildtest::AddFlat;
using navbuildtest::AddTri;
using navbuildtest::BuildCubes;
using navbuildtest::CubeMesh;
using navbuildtest::FlagWord;
using navbuildtest::OctantTris;
using Cell = std::array<int, 3>;

struct STri {
    float a[3], b[3], c[3];
};

// A flat triangle over x0..x1, z0..z1 at height y.
STri Flat(float x0, float x1, float z0, float z1, float y) {
    return STri{{x0, y, z0}, {x0, y, z1}, {x1, y, z1}};
}

// The cubes whose build list holds a triangle.
std::set<Cell> CubesWithTriangles(const SDTNavMesh& mesh) {
    std::set<Cell> out;
    for (int32_t i = 0; i < mesh.GetMaxCubes(); ++i) {
        const SDTNavMeshCube* c = mesh.GetCube(static_cast<uint32_t>(i));
        // A cube can exist without a build list, so the pointer is tested before the list. Results
        // are keyed by cube coordinates, which keeps the pool's slot order out of the comparison.
        if (c->buildTris && !c->buildTris->empty()) out.insert({c->x, c->y, c->z});
    }
    return out;
}

// The grid of these tests: 1200 x 1536 x 512 units, so 3 cubes across (the last one
// partial), 3 high and 1 deep.
constexpr float kGridMax[3] = {1200, 1536, 512};

TEST(CubeObstruct, TrianglesAreRecordedInTheCubesTheyTouch) {
    // A height of 512 / 512 = 1 belongs to the upper cube, but 1536 / 512 = 3 is past the last
    // cube and falls back to cube 2. The height 1300 gives cube 2 although the grid is one cube
    // deep, so a y index checked against the z count would lose it.
    struct Case {
        const char* name;
        STri tri;
        std::set<Cell> cubes;
    } cases[] = {
        {"on a cube face: the cube above it", Flat(10, 100, 10, 100, 512), {{0, 1, 0}}},
        {"across a cube border on x", Flat(400, 600, 10, 100, 100), {{0, 0, 0}, {1, 0, 0}}},
        {"in the last, partial cube across", Flat(1100, 1150, 10, 100, 100), {{2, 0, 0}}},
        {"above the depth's cube count", Flat(10, 100, 10, 100, 1300), {{0, 2, 0}}},
        {"on the grid's top face: the top cube", Flat(10, 100, 10, 100, 1536), {{0, 2, 0}}},
        {"a slope through two cube heights",
         STri{{10, 100, 10}, {10, 100, 100}, {100, 700, 100}},
         {{0, 0, 0}, {0, 1, 0}}},
        {"below the origin", Flat(10, 100, 10, 100, -10), {}},
        {"above the grid", Flat(10, 100, 10, 100, 1600), {}},
        {"beside the grid: clamped into the edge column, clipped away", Flat(-300, -100, 10, 100, 100), {}},
    };
    for (const Case& c : cases) {
        auto mesh = CubeMesh(int32_t(kGridMax[0]), int32_t(kGridMax[1]), int32_t(kGridMax[2]), 16);
        ASSERT_TRUE(mesh);
        AddTri(*mesh, c.tri.a, c.tri.b, c.tri.c, FlagWord(1));
        // Only the recording pass runs here, because the brick pass frees the lists that the check
        // reads.
        mesh->BuildCubeInsectTri();
        EXPECT_EQ(CubesWithTriangles(*mesh), c.cubes) << c.name;
    }
}

TEST(CubeObstruct, AFullPoolDropsTheTriangleForTheCubesItCannotMake) {
    auto mesh = CubeMesh(1536, 512, 512, 2);
    ASSERT_TRUE(mesh);
    // The triangle runs from x 10 to 1500 and touches cubes 0, 1 and 2, but the pool has room for
    // two. The cubes already made keep it.
    const float a[3] = {10, 100, 10}, b[3] = {10, 100, 100}, c[3] = {1500, 100, 100};
    AddTri(*mesh, a, b, c, FlagWord(1));
    mesh->BuildCubeInsectTri();
    EXPECT_EQ(CubesWithTriangles(*mesh), (std::set<Cell>{{0, 0, 0}, {1, 0, 0}}));
}

TEST(CubeObstruct, CubeCountsTakeTheCellsInsideATrianglesHeightRange) {
    // The upper end of a height range is exclusive unless the range is flat: 0..1024 takes cells 0
    // and 1 and not 1024 / 512 = 2, while a flat triangle at 512 still takes cell 1.
    struct Case {
        const char* name;
        STri tri;
        std::set<Cell> cells;
    } cases[] = {
        {"a flat triangle on a cube face: one key", Flat(10, 100, 10, 100, 512), {{0, 1, 0}}},
        {"heights 0 to exactly 2 cube sizes: two",
         STri{{10, 0, 10}, {10, 1024, 10}, {100, 0, 100}},
         {{0, 0, 0}, {0, 1, 0}}},
        {"on the top face: the top cell", Flat(10, 100, 10, 100, 1536), {{0, 2, 0}}},
        {"in the last partial column", Flat(1100, 1150, 10, 100, 100), {{2, 0, 0}}},
        {"above the depth's cell count", Flat(10, 100, 10, 100, 1300), {{0, 2, 0}}},
    };
    const float zero[3] = {0, 0, 0};
    for (const Case& c : cases) {
        std::set<unsigned long long> keys;
        SCauleTotalCubes(c.tri.a, c.tri.b, c.tri.c, zero, kGridMax, 512, keys);
        std::set<Cell> cells;
        // A key packs x from bit 40, y from bit 20 and z in the low 20 bits, so cell (0, 1, 0) is
        // 1 << 20. As keys are kept in a set, a cell shared by several triangles counts once.
        for (unsigned long long k : keys)
            cells.insert({int(k >> 40), int((k >> 20) & 0xFFFF), int(k & 0xFFFFF)});
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

TEST(CubeObstruct, CubeCountOfAMeshSkipsDisabledAndBrokenTriangles) {
    const float verts[] = {10, 512, 10, 10, 512, 100, 100, 512, 100,
                           10, 100, 10, 10, 100, 100, 100, 100, 100};
    // The first triangle has flag 0 and would otherwise add key 1 << 20 from its height of 512.
    // The third names vertex 9 of 6, so it must be dropped before its corners are read.
    const int tris[] = {0, 1, 2, 3, 4, 5, 3, 4, 9};
    const unsigned int flags[] = {0, 1, 1, 1};
    const float zero[3] = {0, 0, 0};
    std::set<unsigned long long> keys;
    EXPECT_TRUE(SCaculeCubeNumber(verts, 6, tris, 3, flags, zero, kGridMax, keys, 512));
    EXPECT_EQ(keys, (std::set<unsigned long long>{0}));  // only the second: (0, 0, 0)
}

TEST(CubeObstruct, CellsOfABoxThatATriangleTouches) {
    // Cells are counted from the box's corner, not from the origin: x 110 is cell (110 - 100) / 32
    // = 0 and x 140 is cell 1. In the second case cell (1, 1, 0) is absent because the triangle is
    // only about 21 high where column 1 begins at x 132, below the level border at 32.
    const float bmin[3] = {100, 0, 100}, bmax[3] = {228, 64, 228};  // 4 x 2 x 4 cells of 32
    struct Case {
        const char* name;
        STri tri;
        std::vector<SLogicVectorBase> cells;
    } cases[] = {
        {"a flat triangle in one cell", Flat(110, 120, 110, 120, 10), {{0, 0, 0}}},
        {"across two columns and both levels",
         STri{{110, 10, 110}, {110, 50, 120}, {140, 10, 115}},
         {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
        {"outside the box", Flat(300, 310, 110, 120, 10), {}},
    };
    for (const Case& c : cases) {
        std::vector<SLogicVectorBase> cells;
        SCauleInsetctBrick(c.tri.a, c.tri.b, c.tri.c, bmin, bmax, 32, cells);
        ASSERT_EQ(cells.size(), c.cells.size()) << c.name;
        // Compared by position, so the order of the cells is part of the result: x first, then y.
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(cells[i].x, c.cells[i].x) << c.name;
            EXPECT_EQ(cells[i].y, c.cells[i].y) << c.name;
            EXPECT_EQ(cells[i].z, c.cells[i].z) << c.name;
        }
    }
}

// The flags of every brick of a cube in build form, flagged ones only.
std::set<std::array<uint32_t, 4>> FlaggedBricks(const SDTNavMeshCube& cube) {
    std::set<std::array<uint32_t, 4>> out;
    for (uint32_t x = 0; x < 16; ++x) {
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t z = 0; z < 16; ++z) {
                if (const uint32_t f = cube.GetBrickFlagBefore(x, y, z)) out.insert({x, y, z, f});
            }
        }
    }
    return out;
}

TEST(CubeObstruct, ACubesTrianglesMarkItsBricksAndFillItsHalfCubes) {
    auto mesh = CubeMesh(512, 512, 512, 1);
    ASSERT_TRUE(mesh);
    // A floor at brick height 1 over x 0..63, z 0..95 (bricks 0..1 by 0..2), on a brick
    // face at x = 64 and z = 96: the bricks beyond those faces are touched too.
    AddFlat(*mesh, 0, 64, 0, 96, 40, FlagWord(2));
    BuildCubes(*mesh);
    const SDTNavMeshCube* cube = mesh->GetCubeAt(0, 0, 0);
    ASSERT_NE(cube, nullptr);
    std::set<std::array<uint32_t, 4>> want;
    for (uint32_t x = 0; x <= 2; ++x) {
        for (uint32_t z = 0; z <= 3; ++z) want.insert({x, 1, z, 2});
    }
    EXPECT_EQ(FlaggedBricks(*cube), want);
    EXPECT_EQ(cube->layerCount, 1);
    // The mask holds the flag bits that have a layer; flag 2 alone gives 2.
    EXPECT_EQ(cube->layerMask, 2u);
    EXPECT_EQ(cube->buildTris, nullptr) << "the build list is freed";
    EXPECT_EQ(OctantTris(*cube, 0), (std::vector<uint32_t>{0, 1}));
    for (int o = 1; o < 8; ++o) EXPECT_TRUE(OctantTris(*cube, o).empty()) << o;
    // triSize counts three per list entry, so two triangles in one half-cube make 6.
    EXPECT_EQ(cube->triSize, 6);
}

TEST(CubeObstruct, FlagsThatAreNoSingleBitSetNoBrickButKeepTheList) {
    // A flag lies above the low 20 bits of its word and must be a single bit to mark bricks. The
    // triangle list does not depend on it, so it is expected in all four cases.
    struct Case {
        const char* name;
        uint32_t word;
        uint16_t layers;
    } cases[] = {
        {"flag word 0", 0, 0},
        {"a two-bit flag", FlagWord(3), 0},
        {"the low 20 bits are no flag", 0xFFFFF, 0},
        {"flag 8", FlagWord(8), 1},
    };
    for (const Case& c : cases) {
        auto mesh = CubeMesh(512, 512, 512, 1);
        ASSERT_TRUE(mesh);
        AddFlat(*mesh, 10, 100, 10, 100, 40, c.word);
        BuildCubes(*mesh);
        const SDTNavMeshCube* cube = mesh->GetCubeAt(0, 0, 0);
        ASSERT_NE(cube, nullptr) << c.name;
        EXPECT_EQ(cube->layerCount, c.layers) << c.name;
        // Brick storage is allocated only once some flag has a layer.
        EXPECT_EQ(cube->brickData != nullptr, c.layers > 0) << c.name;
        EXPECT_EQ(OctantTris(*cube, 0), (std::vector<uint32_t>{0, 1})) << c.name;
    }
}

TEST(CubeObstruct, ATriangleCrossingTheMiddleOnXIsInHalfCubesZeroAndFour) {
    auto mesh = CubeMesh(512, 512, 512, 1);
    ASSERT_TRUE(mesh);
    // The middle of the cube is at 256. On x the triangle spans 100..400 and crosses it, while y
    // up to 100 and z up to 200 stay in the lower halves; the upper half on x adds 4 to the list
    // number.
    const float a[3] = {100, 10, 10}, b[3] = {400, 100, 100}, c[3] = {100, 100, 200};
    AddTri(*mesh, a, b, c, FlagWord(1));
    BuildCubes(*mesh);
    const SDTNavMeshCube* cube = mesh->GetCubeAt(0, 0, 0);
    ASSERT_NE(cube, nullptr);
    for (int o = 0; o < 8; ++o)
        EXPECT_EQ(OctantTris(*cube, o).size(), o == 0 || o == 4 ? 1u : 0u) << "half-cube " << o;
    // octant[8] is the total number of entries, so one triangle listed in two half-cubes counts
    // twice.
    EXPECT_EQ(cube->octant[8], 2);
}

// A cube edge of n bricks splits into two halves on each axis whatever n is, so a triangle
// lands in one of the eight lists and never past them.
TEST(CubeObstruct, HalfCubesAreHalvesOfCubesOfAnyEdge) {
    struct SCase {
        unsigned int n;
        STri tri;
        int list;  // -1: none
    };
    // The middle moves with the edge: 32 bricks make a side of 1024 with the middle at 512, so
    // 900..1000 on all axes is list 7. With a half fixed at 8 bricks, brick 900 / 32 = 28 would
    // give 28 / 8 = 3 on each axis and list 3 * (4 + 2 + 1) = 21. A single brick has no halves, so
    // its triangle goes in no list.
    const SCase cases[] = {
        {16, Flat(10, 100, 10, 100, 40), 0},
        {32, Flat(10, 100, 10, 100, 40), 0},
        {32, Flat(900, 1000, 900, 1000, 900), 7},
        {32, Flat(600, 1000, 10, 100, 40), 4},
        {64, Flat(1500, 2000, 1500, 2000, 1500), 7},
        {1, Flat(10, 20, 10, 20, 10), -1},
    };
    for (const SCase& c : cases) {
        const float cs = 32, side = cs * static_cast<float>(c.n);
        const float bmin[3] = {0, 0, 0}, bmax[3] = {side, side, side};
        std::vector<unsigned int> lists[8];
        // The last argument, 9, is the triangle number expected in the list.
        CaculeObstruct_BuildTri(lists, c.tri.a, c.tri.b, c.tri.c, nullptr, c.n, 1 / cs, cs, bmin, bmax, 9);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(lists[k], k == c.list ? std::vector<unsigned int>{9} : std::vector<unsigned int>{})
                << c.n << " bricks, list " << k;
    }
}

TEST(CubeObstruct, BrickFlagsTakeSingleBitsInsideTheCubeInLayersByBit) {
    SDTNavMeshCube cube;
    cube.SetBrickFlagBefore(1, 2, 3, 3);  // two bits
    cube.SetBrickFlagBefore(16, 0, 0, 1);
    // The bit index is (x * 16 + y) * 16 + z, so z 300 gives 300, the same as (1 * 16 + 2) * 16 +
    // 12. Each coordinate therefore has to be checked by itself, not just the final index.
    cube.SetBrickFlagBefore(0, 0, 300, 1);  // would alias brick (1, 2, 12)
    EXPECT_EQ(cube.brickData, nullptr);
    EXPECT_EQ(cube.layerCount, 0);

    // Flag 4 comes first and takes layer 0. Layers are ordered by flag bit, so adding flag 1 must
    // move the existing layer up without losing its bricks.
    cube.SetBrickFlagBefore(1, 2, 3, 4);
    cube.SetBrickFlagBefore(4, 5, 6, 1);
    cube.SetBrickFlagBefore(4, 5, 7, 4);
    EXPECT_EQ(cube.layerMask, 5u);
    EXPECT_EQ(cube.layerCount, 2);
    // A layer has 16 * 16 * 16 = 4096 bits, or 512 bytes, and there are two.
    EXPECT_EQ(cube.brickDataSize, 1024);
    const uint32_t* words = reinterpret_cast<const uint32_t*>(cube.brickData);
    auto bit = [&](uint32_t n) { return (words[n >> 5] >> (n & 31)) & 1; };
    EXPECT_EQ(bit((4 * 16 + 5) * 16 + 6), 1u) << "flag 1 in layer 0";
    EXPECT_EQ(bit(4096 + (1 * 16 + 2) * 16 + 3), 1u) << "flag 4 in layer 1, moved up";
    EXPECT_EQ(bit(4096 + (4 * 16 + 5) * 16 + 7), 1u);
    EXPECT_EQ(cube.GetBrickFlagBefore(1, 2, 3), 4u);
    EXPECT_EQ(cube.GetBrickFlagBefore(4, 5, 6), 1u);
    // GetBrickCube returns one layer's bits for a block of 4 x 4 x 4 bricks as a 64-bit word, z
    // lowest. Brick (1, 2, 3) is bit 16 + 8 + 3 = 27.
    EXPECT_EQ(cube.GetBrickCube(0, 0, 0, 4), uint64_t{1} << (16 * 1 + 4 * 2 + 3));
    // No mesh holds this cube, so the test frees the array itself.
    delete[] cube.brickData;
}

TEST(CubeObstruct, RebuildingACubeWithoutAListClearsItsBricksAndKeepsItsTriangles) {
    auto mesh = CubeMesh(512, 512, 512, 1);
    ASSERT_TRUE(mesh);
    AddFlat(*mesh, 10, 100, 10, 100, 40, FlagWord(1));
    BuildCubes(*mesh);
    mesh->BuildBrickFormBefore();  // the triangle list now lies inside the packed block
    const SDTNavMeshCube* cube = mesh->GetCubeAt(0, 0, 0);
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->triList, cube->brickData + cube->brickDataSize);
    // The build list was freed by the first build, so this rebuild has no triangles to mark. The
    // stored list lies in the same block as the brick data, so the triangles have to outlive the
    // release of that block.
    EXPECT_TRUE(mesh->BuildBeforeBrickFormAccTri(0));
    EXPECT_EQ(cube->layerCount, 0);
    EXPECT_EQ(cube->brickData, nullptr);
    // Brick (1, 1, 1) spans 32..64 on each axis and lay under the floor at height 40, so 0 here
    // shows that its flag was cleared.
    EXPECT_EQ(cube->GetBrickFlag(1, 1, 1, mesh.get()), 0u);
    EXPECT_EQ(OctantTris(*cube, 0), (std::vector<uint32_t>{0, 1}));
}

class CubeObstructLog : public navbuildtest::SLoggedTest {};

TEST_F(CubeObstructLog, ACubeOfMoreTriangleEntriesThanItsListHoldsIsRefused) {
    // An entry takes three of triSize: 21845 * 3 = 65535 is the largest 16-bit value, and one
    // entry more would need 65538.
    for (uint32_t count : {kNavCubeMaxTriEntries, kNavCubeMaxTriEntries + 1}) {
        m_Log.Clear();
        auto mesh = CubeMesh(1024, 512, 512, 2);
        ASSERT_TRUE(mesh);
        for (uint32_t i = 0; i < count; ++i) {
            // The small triangles stay within x 600..700 and z 10..120, on one side of the cube's
            // middles at x 768 and z 256. Each one therefore adds exactly one entry, and count is
            // the number of entries.
            const float x = 600 + float(i % 100), z = 10 + float(i / 100) * 0.5f;
            const float a[3] = {x, 10, z}, b[3] = {x + 0.5f, 10, z}, c[3] = {x, 10, z + 0.4f};
            AddTri(*mesh, a, b, c, FlagWord(1));
        }
        mesh->BuildCubeInsectTri();
        // The build call takes a slot of the cube pool, which has to be looked up from the cube's
        // coordinates.
        const int32_t slot = mesh->GetCubeIndexAt(1, 0, 0);
        ASSERT_GE(slot, 0);
        const bool fits = count == kNavCubeMaxTriEntries;
        EXPECT_EQ(mesh->BuildBeforeBrickFormAccTri(uint32_t(slot)), fits) << count;
        const SDTNavMeshCube* cube = mesh->GetCube(uint32_t(slot));
        // A refused cube ends with an empty triangle list, not one cut off at the limit.
        EXPECT_EQ(cube->triSize, fits ? 65535 : 0) << count;
        EXPECT_EQ(cube->octant[8], fits ? count : 0) << count;
        EXPECT_EQ(cube->layerCount, 1) << "the bricks stay";
        EXPECT_EQ(Messages(), fits ? std::vector<std::string>{}
                                   : std::vector<std::string>{
                                         "BuildBeforeBrickFormAccTri: Cube (1, 0, 0) has too many triangle "
                                         "entries 21846 (max: 21845)."});
    }
}

TEST(CubeObstruct, TheBulkBrickPassesTakeFlaggedTrianglesOnly) {
    const float bmin[3] = {0, 0, 0}, bmax[3] = {512, 512, 512};
    const float verts[] = {10, 40, 10, 10, 40, 20, 20, 40, 20, 10, 80, 10, 10, 80, 20, 20, 80, 20};
    const int tris[] = {0, 1, 2, 3, 4, 5};
    const unsigned int disabled[] = {0, 0}, flags[] = {0, 4};
    SDTNavMeshCube cube;
    // This form takes three vertices per triangle without indices, and with flag 0 it marks
    // nothing, as the null brickData below confirms.
    SCaculeObstructs(verts, 2, &cube, 16, 32, bmin, bmax);  // a soup of flag 0
    EXPECT_FALSE(SCaculeObstructs(verts, 6, tris, 2, disabled, &cube, 16, 32, bmin, bmax));
    EXPECT_EQ(cube.brickData, nullptr);
    // The result tells whether a flagged triangle marked something: false with both flags 0, true
    // with one set.
    EXPECT_TRUE(SCaculeObstructs(verts, 6, tris, 2, flags, &cube, 16, 32, bmin, bmax));
    // The flagged triangle is at height 80, brick 80 / 32 = 2. The other, at height 40, would have
    // marked brick 1.
    EXPECT_EQ(FlaggedBricks(cube), (std::set<std::array<uint32_t, 4>>{{0, 2, 0, 4}}));
    // Both triangles lie inside the box, yet a flag argument of 0 gives no hit.
    EXPECT_FALSE(IsInsectMesh(verts, 6, tris, 2, bmin, bmax, 0));
    delete[] cube.brickData;
}

}  // namespace
