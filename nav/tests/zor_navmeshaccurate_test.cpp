/*
 * Loads a small mesh from a scratch file and asks it for the exact ground height under a point,
 * then adds floor triangles by hand and checks the arrays they land in. A description with solid
 * bricks and loose triangles is written out, loaded into a mesh the fixture keeps, and queried
 * through GetBrickAccurateHight. That query finds ground only while entry 2 of the main file
 * status is set, so the load helper sets it once the file has loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nav/zor_navmesh.h"
#include "zor_navtestenv.h"

namespace {

// Solid ground: flag-1 bricks at brick height 0 of cube (0, 1, 0) (mesh heights 0..32) under
// x, z -1024..-896; floor triangles over the same square at the given heights.
SNavMeshDesc Ground(const std::vector<float>& heights) {
    SNavMeshDesc m;
    m.params = SNavSampleParams();
    SNavCubeDesc c;
    c.y = 1;
    for (uint8_t bx = 0; bx < 4; ++bx) {
        for (uint8_t bz = 0; bz < 4; ++bz) c.bricks[{bx, 0, bz}] = 1;
    }
    m.cubes = {c};
    for (float h : heights) {
        const uint32_t base = uint32_t(m.accVerts.size() / 3);
        // The triangle covers the half of the square where z is at least x. The probe at (-1000,
        // -1000) lies on its long edge, so hits there rely on edge points counting as inside.
        const float v[] = {-1024, h, -1024, -1024, h, -896, -896, h, -896};
        m.accVerts.insert(m.accVerts.end(), v, v + 9);
        m.accTris.insert(m.accTris.end(), {base, base + 1, base + 2});
        m.accFlags.push_back(0);
    }
    return m;
}

class NavAccurate : public NavScratch {
protected:
    SDTNavMesh* Load(const SNavMeshDesc& d) {
        // A second load destroys the mesh of the first, so a pointer from an earlier call must not
        // be used again.
        m_Mesh = std::make_unique<SDTNavMesh>();
        if (!m_Mesh->Load(Put("ground.SNav", SWriteNavFile(d)).c_str(), nullptr)) return nullptr;
        m_Mesh->GetMainFileStatus()[2] = 1;
        return m_Mesh.get();
    }
    std::unique_ptr<SDTNavMesh> m_Mesh;
};

TEST_F(NavAccurate, ExactGroundHeight) {
    struct Case {
        const char* what;
        std::vector<float> triangles;
        float range;
        int32_t found;
        float ground;
    } cases[] = {
        {"triangle 90 below, within range", {20}, 100, 1, 20},
        {"out of range", {20}, 50, 0, 0},
        {"the higher of two", {20, 40}, 100, 1, 40},
        {"a triangle above the window", {150}, 100, 0, 0},
    };
    // Ground at 20 lies 90 below this point, inside a range of 100 but outside one of 50; a
    // triangle at 150 is above it and does not count.
    const int32_t p[3] = {-1000, 110, -1000};
    const float pf[3] = {-1000, 110, -1000};
    for (const Case& c : cases) {
        SDTNavMesh* mesh = Load(Ground(c.triangles));
        ASSERT_NE(mesh, nullptr) << c.what;
        float out[3] = {-1, -1, -1};
        EXPECT_EQ(mesh->GetBrickAccurateHight(p, pf, out, c.range), c.found) << c.what;
        if (c.found) {
            EXPECT_FLOAT_EQ(out[1], c.ground) << c.what;
            EXPECT_FLOAT_EQ(out[2], 32) << c.what << ": the top of the solid brick";
        }
        EXPECT_FLOAT_EQ(out[0], -1) << c.what;
    }
    SDTNavMesh* mesh = Load(Ground({20}));
    ASSERT_NE(mesh, nullptr);
    const int32_t away[3] = {-100, 110, -100};
    const float awayf[3] = {-100, 110, -100};
    float out[3] = {-1, -1, -1};
    EXPECT_EQ(mesh->GetBrickAccurateHight(away, awayf, out, 100), 0) << "no cube there";

    mesh->GetMainFileStatus()[2] = 0;
    EXPECT_EQ(mesh->GetBrickAccurateHight(p, pf, out, 100), 0) << "not marked loaded";
    EXPECT_FLOAT_EQ(out[1], -1);
    EXPECT_FLOAT_EQ(out[2], -1);

    // The cubes still name the triangle after the arrays shrank: the reference is refused.
    mesh->GetMainFileStatus()[2] = 1;
    mesh->SetAccurateTriangles(new float[3](), 1, new uint32_t[3](), new uint32_t[1](), 0);
    EXPECT_EQ(mesh->GetBrickAccurateHight(p, pf, out, 100), 0);
}

TEST(NavAccurateBuild, TrianglesShareGivenVertices) {
    SDTNavMesh mesh;
    const float a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 0, 1}, d[3] = {1, 0, 1};
    // An index of 0xFFFFFFFF asks for a new vertex and receives its number; the index 1 passed in
    // for b further down is reused instead.
    uint32_t ia = 0xFFFFFFFF, ib = 0xFFFFFFFF, ic = 0xFFFFFFFF;
    mesh.AddTriangles(a, b, c, 7, ia, ib, ic);
    EXPECT_EQ(ia, 0u);
    EXPECT_EQ(ib, 1u);
    EXPECT_EQ(ic, 2u);
    uint32_t id = 0xFFFFFFFF, ie = 0xFFFFFFFF;
    mesh.AddTriangles(b, d, c, 9, ib, id, ie);  // reuses b, appends d and c again
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(ie, 4u);
    EXPECT_EQ(mesh.GetAccurateVertCount(), 5u);
    ASSERT_EQ(mesh.GetAccurateTriCount(), 2u);
    EXPECT_EQ(std::vector<uint32_t>(mesh.GetAccurateTris(), mesh.GetAccurateTris() + 6),
              (std::vector<uint32_t>{0, 1, 2, 1, 3, 4}));
    EXPECT_EQ(mesh.GetAccurateTriFlags()[1], 9u);
    // Equal positions are not merged: d is already vertex 3, yet each call appends it again,
    // giving 5 to 24. The 25 vertices outgrow 8 and 16, hence 32.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(mesh.GetVertIndex(d), 5 + i);
    EXPECT_EQ(mesh.GetAccurateVertCapacity(), 32u) << "doubling from 8";
    EXPECT_FLOAT_EQ(mesh.GetAccurateVerts()[3 * 24], 1.0f);
}

}  // namespace
