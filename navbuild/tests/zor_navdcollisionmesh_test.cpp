/*
 * Checks how editor triangles become runtime collision shapes. LoadDCollisionMesh takes the
 * triangles, BuildDCollison turns them into grids of 32-unit bricks in a registry that SDTNavMesh
 * reaches through static calls, and Built finds the results by name. A shape has no registry entry
 * before the build, so the tests load, build and look up in that order. Later tests paint brick
 * flags, pack the registry and its name pairs into a blob, load that blob back as a file, and draw
 * bricks and source triangles.
 */
#include "navbuild/zor_navdcollisionmesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_dcollision.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_naveditorhelper.h"
#include "runtime/zor_bytecodec.h"

namespace {

// A triangle in navigation floats (the world scale is 100, so these are integer units).
std::vector<float> Tri(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2,
                       float z2) {
    return {x0, y0, z0, x1, y1, z1, x2, y2, z2};
}

// An engine whose registry is emptied before and after each test.
class DCollisionMesh : public NavScratch {
protected:
    // The registry does not belong to one fixture object, so a shape left behind by an earlier
    // test in the process could otherwise be found by name here.
    void SetUp() override {
        NavScratch::SetUp();
        SDTNavMesh::ClearDCollision();
    }
    void TearDown() override { m_Engine.ClearDCollision(); }
    // Gives a pointer into the registry, so it must not be used after the registry is cleared or
    // the slot unloaded. An unknown name has a negative index and becomes nullptr.
    SDCollision* Built(const std::string& name) {
        const int32_t i = SDTNavMesh::FindDCollision(name.c_str());
        return i < 0 ? nullptr : SDTNavMesh::GetDCollision(static_cast<uint32_t>(i));
    }
    SNavEditorHelper m_Engine;
};

// The inclusive maximum is min + 32 * dim - 1. For x, the span from -1 to 100 needs 4 bricks and
// ends at -1 + 128 - 1 = 126; a flat axis still gets one brick and ends at 30. In the last case
// -70 turns into -69 and then drops by 1 to -70 again, and the origin at the other end makes it 3
// bricks, up to -70 + 96 - 1 = 25.
TEST_F(DCollisionMesh, TheBoxHoldsTheOriginAndCountsWholeBricks) {
    const struct {
        const char* name;
        std::vector<float> verts;
        int32_t min[3], max[3], dim[3];
        uint32_t bricks;
    } cases[] = {
        // x 10..100: the origin joins the box, the minimum drops by 1, 4 bricks to 126.
        {"x", Tri(10, 0, 0, 100, 0, 0, 50, 0, 0), {-1, -1, -1}, {126, 30, 30}, {4, 1, 1}, 32},
        // 3 x 3 x 3 bricks are 27, rounded to 32.
        {"cube", Tri(0, 0, 0, 90, 90, 0, 0, 0, 90), {-1, -1, -1}, {94, 94, 94}, {3, 3, 3}, 32},
        // Below the origin: a unit conversion that adds 0.5 and truncates moves -70 to -69.
        {"below", Tri(-70, -10, -5, -60, -10, -5, -65, -20, -5), {-70, -20, -5}, {25, 11, 26}, {3, 1, 1}, 32},
    };
    for (const auto& c : cases) {
        std::vector<unsigned int> flags = {0};
        m_Engine.LoadDCollisionMesh(c.name, c.verts, flags, 0);
    }
    ASSERT_TRUE(m_Engine.BuildDCollison());
    for (const auto& c : cases) {
        const SDCollision* o = Built(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(o->boxMin[a], c.min[a]) << c.name << " axis " << a;
            EXPECT_EQ(o->boxMax[a], c.max[a]) << c.name << " axis " << a;
            EXPECT_EQ(o->dim[a], c.dim[a]) << c.name << " axis " << a;
        }
        EXPECT_EQ(o->brickCount, c.bricks) << c.name;
        EXPECT_EQ(o->brickSize, 32);
        EXPECT_STREQ(o->name, c.name);
    }
}

// Bit 0 marks a filled brick and the flag word of a crossing triangle is ORed onto it. The box
// starts at -1, so the brick layers in z cover -1..30 and 31..62, and the wall at 40 lies in the
// second.
TEST_F(DCollisionMesh, SurfaceBricksGetFlagOneAndTheirTriangleFlag) {
    // A wall in the plane z = 40 across x 0..100 and y 0..60, in two triangles of two flags.
    std::vector<float> verts = Tri(0, 0, 40, 100, 0, 40, 100, 60, 40);
    const std::vector<float> second = Tri(0, 0, 40, 100, 60, 40, 0, 60, 40);
    verts.insert(verts.end(), second.begin(), second.end());
    m_Engine.LoadDCollisionMesh("wall", verts, {0x100000u}, 0);  // the second triangle has no flag word
    m_Engine.LoadDCollisionMesh("block", Tri(0, 0, 0, 60, 0, 0, 0, 0, 60), {}, 1);
    m_Engine.BuildDCollison();
    const SDCollision* wall = Built("wall");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetFlag(16, 16, 48), 0x100001u) << "crossed by the first triangle";
    // The shared diagonal climbs 60 over 100 units, so at x = 30 it is only 18 high. The first
    // triangle stays below it and cannot reach this brick, which starts at y = 31.
    EXPECT_EQ(wall->GetFlag(16, 48, 48), 1u) << "crossed by the second only";
    EXPECT_EQ(wall->GetFlag(16, 16, 0), 0u) << "a brick in front of the wall";
    const SDCollision* block = Built("block");
    ASSERT_NE(block, nullptr);
    // One brick in y is enough for a flat triangle, so only x and z are walked. The far corner
    // brick proves the fill: it starts at x = 31, z = 31, and 31 + 31 = 62 is past the slanted
    // edge x + z = 60, so the triangle itself misses it.
    for (int32_t x = 0; x < block->dim[0]; ++x) {
        for (int32_t z = 0; z < block->dim[2]; ++z) {
            EXPECT_EQ(block->GetFlag(block->boxMin[0] + 16 + 32 * x, block->boxMin[1] + 16,
                                     block->boxMin[2] + 16 + 32 * z),
                      1u)
                << "solid: every brick of the box";
        }
    }
}

// A duplicate or empty name is dropped and replaces nothing. verts[3] is the x of the second
// vertex: 10 belongs to the first door, 900 would belong to the second.
TEST_F(DCollisionMesh, NamesAreUniqueAndNonEmpty) {
    m_Engine.LoadDCollisionMesh("door", Tri(0, 0, 0, 10, 0, 0, 0, 10, 0), {}, 0);
    m_Engine.LoadDCollisionMesh("door", Tri(0, 0, 0, 900, 0, 0, 0, 900, 0), {}, 0);
    m_Engine.LoadDCollisionMesh("", Tri(0, 0, 0, 10, 0, 0, 0, 10, 0), {}, 0);
    ASSERT_EQ(m_Engine.GetDCollisionMeshes().size(), 1u);
    EXPECT_EQ(m_Engine.GetDCollisionMeshes()[0].verts[3], 10) << "the first mesh stays";
    EXPECT_TRUE(m_Engine.HaveDCollision("door"));
    EXPECT_FALSE(m_Engine.HaveDCollision("gate"));
}

// The box minimum is -1, so 256 bricks end at -1 + 8192 - 1 = 8190. The oversized shape is skipped
// with one message, while the build still returns true and registers the other.
TEST_F(DCollisionMesh, AShapeBeyondTheRuntimesBrickIndicesIsNotVoxelised) {
    SRCLog log;
    SRCSetLog(&log);
    // 256 bricks of 32 units reach x 8190; a vertex at 8192 needs a 257th.
    m_Engine.LoadDCollisionMesh("fits", Tri(0, 0, 0, 8190, 0, 0, 0, 0, 10), {}, 0);
    m_Engine.LoadDCollisionMesh("huge", Tri(0, 0, 0, 8192, 0, 0, 0, 0, 10), {}, 0);
    ASSERT_TRUE(m_Engine.BuildDCollison());
    ASSERT_NE(Built("fits"), nullptr);
    EXPECT_EQ(Built("fits")->dim[0], 256);
    EXPECT_EQ(Built("huge"), nullptr);
    ASSERT_EQ(log.GetMessageCount(), 1);
    EXPECT_STREQ(log.GetMessageText(0), "BuildDCollision: 'huge' needs 257 bricks on an axis (at most 256).");
    // The log is a local variable, so the global setting must let go of it before the test
    // returns.
    SRCSetLog(nullptr);
}

// The first brick centre is -1 + 16 = 15 on each axis, exactly the sphere centre. Distance is
// measured to brick centres: a neighbour 32 away is inside radius 40, the diagonal one at about 45
// is not. Painting ORs the flag in, 1 | 4 = 5, and a last argument of 1 takes it out again.
TEST_F(DCollisionMesh, PaintingBricksWithinASphere) {
    m_Engine.LoadDCollisionMesh("slab", Tri(0, 0, 0, 150, 0, 0, 0, 0, 150), {}, 1);
    m_Engine.BuildDCollison();
    SDCollision* o = Built("slab");
    ASSERT_NE(o, nullptr);
    const float centre[3] = {15, 15, 15};
    m_Engine.SetDCollisionColor("slab", 4, centre, 0.0f, 0);
    EXPECT_EQ(o->GetFlag(15, 15, 15), 1u) << "radius 0 changes nothing";
    m_Engine.SetDCollisionColor("slab", 4, centre, 40.0f, 0);
    EXPECT_EQ(o->GetFlag(15, 15, 15), 5u);
    EXPECT_EQ(o->GetFlag(47, 15, 15), 5u) << "the brick centre 32 away";
    EXPECT_EQ(o->GetFlag(47, 15, 47), 1u) << "45 away";
    m_Engine.SetDCollisionColor("other", 8, centre, 400.0f, 0);
    EXPECT_EQ(o->GetFlag(15, 15, 15), 5u) << "another name paints nothing here";
    m_Engine.SetDCollisionColor("slab", 4, centre, 40.0f, 1);
    EXPECT_EQ(o->GetFlag(15, 15, 15), 1u) << "cleared again";
}

TEST_F(DCollisionMesh, TheBlobNeedsANamePair) {
    m_Engine.LoadDCollisionMesh("door", Tri(0, 0, 0, 10, 0, 0, 0, 10, 0), {}, 0);
    m_Engine.BuildDCollison();
    // Odd starting values show that a failing call resets both outputs instead of leaving them
    // alone.
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    unsigned int size = 7;
    EXPECT_FALSE(m_Engine.GetDCollisionData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    // One object and one pair of a one-byte key and a two-byte value.
    m_Engine.AddDCollisionPair("k", "vv");
    ASSERT_TRUE(m_Engine.GetDCollisionData(data, size));
    std::unique_ptr<unsigned char[]> owned(data);
    // The sum is 16 header bytes, 11 for the pair (8 bytes besides its 1 + 2 characters), 444
    // fixed bytes for the object and its brick data.
    EXPECT_EQ(size, 16u + 11 + 444 + Built("door")->GetBrickDataCount());
}

TEST_F(DCollisionMesh, TheBlobLoadsBackThroughTheRuntimesShapeReader) {
    std::vector<float> verts = Tri(0, 0, 40, 100, 0, 40, 100, 60, 40);
    m_Engine.LoadDCollisionMesh("gate", verts, {0x300000u}, 0);
    m_Engine.LoadDCollisionMesh("post", Tri(0, 0, 0, 40, 0, 0, 0, 90, 40), {}, 1);
    m_Engine.BuildDCollison();
    // An empty slot between objects: the blob counts only the occupied ones.
    SDTNavMesh::UnLoadDCollision(static_cast<uint32_t>(SDTNavMesh::FindDCollision("post")));
    m_Engine.LoadDCollisionMesh("late", Tri(0, 0, 0, 40, 0, 0, 0, 40, 40), {}, 1);
    m_Engine.BuildDCollison();  // a second set joins the registry
    m_Engine.AddDCollisionPair("o", "gg");
    m_Engine.AddDCollisionPair("open", "gate");
    m_Engine.AddDCollisionPair("stand", "late");

    // The expected size is summed over the occupied slots, because an empty slot yields null and
    // the second build adds to shapes already registered.
    std::vector<SDCollision*> live;
    uint64_t data = 0;
    for (uint32_t i = 0; i < SDTNavMesh::GetDCollisionCount(); ++i) {
        if (SDCollision* o = SDTNavMesh::GetDCollision(i)) {
            live.push_back(o);
            data += 444 + o->GetBrickDataCount();
        }
    }
    ASSERT_GE(live.size(), 3u);
    unsigned char* blob = nullptr;
    unsigned int size = 0;
    ASSERT_TRUE(m_Engine.GetDCollisionData(blob, size));
    std::unique_ptr<unsigned char[]> owned(blob);
    EXPECT_EQ(size, 16 + (1 + 2 + 8) + (4 + 4 + 8) + (5 + 4 + 8) + data);
    SByteReader r(blob, size);
    EXPECT_EQ(r.U32(), 0x444E4156u);
    EXPECT_EQ(r.U32(), 4u);
    EXPECT_EQ(r.U32(), live.size()) << "occupied slots";
    EXPECT_EQ(r.U32(), 3u);
    EXPECT_EQ(r.U32(), 1u) << "the pairs in key order";
    EXPECT_EQ(r.U8(), 'o');

    // The runtime reads the blob as a shape file: the same flags at every brick.
    std::vector<std::vector<uint32_t>> flags;
    const SDCollision* gate = Built("gate");
    ASSERT_NE(gate, nullptr);
    // Reads one flag near the middle of each brick, z changing fastest, so two shapes of equal
    // dims give comparable lists.
    auto sample = [](const SDCollision& o) {
        std::vector<uint32_t> f;
        for (int32_t x = 0; x < o.dim[0]; ++x)
            for (int32_t y = 0; y < o.dim[1]; ++y)
                for (int32_t z = 0; z < o.dim[2]; ++z)
                    f.push_back(o.GetFlag(o.boxMin[0] + 16 + 32 * x, o.boxMin[1] + 16 + 32 * y,
                                          o.boxMin[2] + 16 + 32 * z));
        return f;
    };
    // Copied out now, because gate points into the registry, which is emptied before the
    // comparison.
    const std::vector<uint32_t> before = sample(*gate);
    // Without a flagged brick the comparison further down could pass on two lists of zeros.
    EXPECT_NE(std::count(before.begin(), before.end(), 0x300001u), 0);
    const std::string path = Path("doors.dnav");
    ASSERT_TRUE(SWriteBytes(path, std::vector<uint8_t>(blob, blob + size)));
    m_Engine.ClearDCollision();
    // The loader gets the key of a pair and its value names the shape, so "open" leads to "gate".
    const int32_t handle = SLoadDCollision(path.c_str(), "open", nullptr, 0);
    ASSERT_GE(handle, 0);
    const SDCollision* loaded = SDTNavMesh::GetDCollision(static_cast<uint32_t>(handle));
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->name, "gate");
    EXPECT_EQ(sample(*loaded), before);
    EXPECT_GE(SLoadDCollision(path.c_str(), "stand", nullptr, 0), 0);
}

TEST_F(DCollisionMesh, DrawingTheBricksAndTheSourceTriangles) {
    m_Engine.LoadDCollisionMesh("post", Tri(0, 0, 0, 40, 0, 0, 0, 40, 0), {}, 1);
    m_Engine.BuildDCollison();
    const SDCollision* o = Built("post");
    ASSERT_NE(o, nullptr);
    // x and y each run from -1 to 40 and take 2 bricks, z takes 1, so 4 bricks give 4 * 36 = 144
    // vertices: 6 faces of 2 triangles for each brick.
    const size_t bricks = static_cast<size_t>(o->dim[0] * o->dim[1] * o->dim[2]);
    SDUDebugDraw dd;
    SDUDebugDrawNavDCollision(&dd, "post", 0xffffffffu);
    ASSERT_EQ(dd.GetTriChunks().size(), 1u);
    EXPECT_EQ(dd.GetTriChunks()[0].size(), bricks * 36);
    EXPECT_EQ(dd.GetTriChunks()[0][0].colour, 0x80f9f9f9u) << "white, top shade 250/256";
    SDUDebugDraw masked;
    SDUDebugDrawNavDCollision(&masked, "post", 2);
    EXPECT_TRUE(masked.GetTriChunks().empty()) << "no brick has flag 2";

    SDUDebugDraw source;
    SDUDebugDrawNavCollisionMesh(&source, &m_Engine, "post");
    ASSERT_EQ(source.GetTriChunks().size(), 1u);
    ASSERT_EQ(source.GetTriChunks()[0].size(), 3u);
    EXPECT_FLOAT_EQ(source.GetTriChunks()[0][1].x, 40.0f) << "integer units, unscaled";
    EXPECT_EQ(source.GetTriChunks()[0][1].colour, 0x40ffffffu);
}

}  // namespace
