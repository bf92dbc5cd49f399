#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "zor_navbrickscene.h"

namespace {

using SPoint = std::array<int32_t, 3>;

// Upright triangles across the walked row y 300, z 50: node 5 ("rock") at x 650 and 700
// in octant cell (2, 1, 0), node 9 ("tree") at x 1500, node 11 (no name, scene flag 2) at
// x 2000; a flat triangle of node 5 in cell (2, 1, 0) beside the row.
SBrickScene TriangleScene() {
    SBrickScene scene;
    for (int32_t x : {650, 700, 1500, 2000}) {
        const float fx = float(x);
        const float v[] = {fx, 260, 10, fx, 500, 10, fx, 260, 240};
        scene.desc.accVerts.insert(scene.desc.accVerts.end(), v, v + 9);
    }
    const float flat[] = {600, 300, 200, 700, 300, 200, 600, 400, 200};
    scene.desc.accVerts.insert(scene.desc.accVerts.end(), flat, flat + 9);
    for (uint32_t t = 0; t < 5; ++t) {
        for (uint32_t k = 0; k < 3; ++k) scene.desc.accTris.push_back(3 * t + k);
    }
    scene.desc.accFlags = {1u << 16 | 5, 1u << 16 | 5, 1u << 16 | 9, 2u << 16 | 11, 4u << 16 | 5};
    scene.desc.names = {{5, "rock"}, {9, "tree"}};
    for (int32_t cx = 0; cx < 4; ++cx) scene.Cube(cx, 0, 0);
    scene.Cube(0, 0, 1);
    return scene;
}

class NavTriangleCheck : public NavBrickTest {};

TEST_F(NavTriangleCheck, FastCheckWalksOctantCells) {
    SDTNavMesh* mesh = Load(TriangleScene());
    struct Case {
        SPoint from, to;
        uint32_t mask;
        int32_t hit;
    } cases[] = {
        // Through cell (2, 1, 0): the flat triangle counts though the segment passes below it.
        {{0, 0, 0}, {1000, 500, 0}, 4, 1},
        {{0, 0, 0}, {1000, 500, 0}, 8, 0},
        {{0, 0, 0}, {1000, 500, 0}, 0, 0},
        {{0, 0, 0}, {1000, 500, 0}, 0xFFFF0000, 0},
        {{0, 0, 0}, {1000, 0, 0}, 0xFFFF, 0},  // stays in cells of height 0
        {{0, 300, 50}, {0, 300, 50}, 1, 0},
        {{650, 300, 50}, {650, 300, 50}, 1, 1},
        // Clamped into the map box: the end becomes (4096, 2048, 100), the walk passes
        // (2, 1, 0); unclamped the diagonal would miss it.
        {{0, 0, 100}, {10000, 10000, 100}, 4, 1},
        {{-90000, 300, 50}, {0, 300, 50}, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mesh->LineCheckFast(c.from.data(), c.to.data(), c.mask, 0, nullptr), c.hit)
            << c.from[0] << " " << c.to[0] << " mask " << c.mask;
    }
    int32_t centre[3] = {0, 0, 0};
    const SPoint start{300, 40, 600};
    ASSERT_EQ(mesh->LineCheckFast(start.data(), start.data(), 0, 1, centre), 1);
    EXPECT_EQ((SPoint{centre[0], centre[1], centre[2]}), (SPoint{384, 128, 640}));
    // From outside every cube to the first cell of cube (3, 0, 0).
    const SPoint high{1800, 1000, 100}, low{1800, 100, 100};
    ASSERT_EQ(mesh->LineCheckFast(high.data(), low.data(), 0, 1, centre), 1);
    EXPECT_EQ((SPoint{centre[0], centre[1], centre[2]}), (SPoint{1920, 384, 128}));
    mesh->GetMainFileStatus()[2] = 0;
    EXPECT_EQ(mesh->LineCheckFast(start.data(), start.data(), 0, 1, centre), 0);
}

struct SNodeRecord {
    std::string name;
    float fraction;
    uint32_t id;
    bool operator==(const SNodeRecord&) const = default;
};

std::vector<SNodeRecord> Nodes(const SDTNavMesh& mesh, SPoint from, SPoint to, uint32_t capacity,
                               uint32_t mask, bool* result = nullptr) {
    std::vector<SLineCheckNodeRes> res(capacity + 1);
    uint32_t count = capacity;
    const bool r = mesh.LineCheckNode(from.data(), to.data(), res.data(), count, mask);
    if (result) *result = r;
    EXPECT_EQ(r, count != 0);
    std::vector<SNodeRecord> out;
    for (uint32_t i = 0; i < count; ++i) out.push_back({res[i].name, res[i].fraction, res[i].nodeId});
    return out;
}

TEST_F(NavTriangleCheck, NodeCheckReturnsItsRecords) {
    SDTNavMesh* mesh = Load(TriangleScene());
    const SPoint a{0, 300, 50}, b{2100, 300, 50};
    EXPECT_EQ(Nodes(*mesh, a, b, 8, 3),
              (std::vector<SNodeRecord>{
                  {"rock", 650.f / 2100.f, 5}, {"tree", 1500.f / 2100.f, 9}, {"", 2000.f / 2100.f, 11}}));
    EXPECT_EQ(Nodes(*mesh, a, b, 8, 1),
              (std::vector<SNodeRecord>{{"rock", 650.f / 2100.f, 5}, {"tree", 1500.f / 2100.f, 9}}));
    // Backwards: the rock is first met at x 700, which keeps the smaller fraction.
    const std::vector<SNodeRecord> back = Nodes(*mesh, b, a, 8, 3);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].id, 11u);
    EXPECT_EQ(back[1].id, 9u);
    EXPECT_EQ(back[2].id, 5u);
    EXPECT_FLOAT_EQ(back[2].fraction, 1400.f / 2100.f);
    // A full array ends the walk at the first node.
    EXPECT_EQ(Nodes(*mesh, a, b, 1, 3), (std::vector<SNodeRecord>{{"rock", 650.f / 2100.f, 5}}));
    bool r = true;
    EXPECT_TRUE(Nodes(*mesh, a, b, 0, 3, &r).empty());
    EXPECT_FALSE(r);
    EXPECT_TRUE(Nodes(*mesh, a, b, 8, 0).empty());
    // Unloaded: false, the capacity kept.
    mesh->GetMainFileStatus()[2] = 0;
    std::vector<SLineCheckNodeRes> res(4);
    uint32_t count = 4;
    EXPECT_FALSE(mesh->LineCheckNode(a.data(), b.data(), res.data(), count, 3));
    EXPECT_EQ(count, 4u);
}

TEST_F(NavTriangleCheck, ReferencesBeyondTheTrianglesAreSkipped) {
    SDTNavMesh* mesh = Load(TriangleScene());
    // Keep the first triangle only: the cubes still list the others.
    float* verts = new float[9]{650, 260, 10, 650, 500, 10, 650, 260, 240};
    mesh->SetAccurateTriangles(verts, 3, new uint32_t[3]{0, 1, 2}, new uint32_t[1]{1u << 16 | 9}, 1);
    const SPoint a{0, 300, 50}, b{2100, 300, 50};
    EXPECT_EQ(Nodes(*mesh, a, b, 8, 0xFFFF), (std::vector<SNodeRecord>{{"tree", 650.f / 2100.f, 9}}));
    EXPECT_EQ(mesh->LineCheckFast(a.data(), b.data(), 2, 0, nullptr), 0);
}

}  // namespace
