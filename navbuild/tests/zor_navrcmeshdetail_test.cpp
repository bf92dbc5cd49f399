/*
 * Builds detail meshes over small synthetic floors and checks their vertices, heights, edge flags
 * and tables. MakeMesh supplies the polygons and the grid helpers a compact heightfield;
 * SRCBuildPolyMeshDetail combines the two, and the last test joins two results. With a sample
 * distance of 0 the output is a plain fan whose numbers can be written out in full, while the
 * sampled cases check properties that hold for any valid triangulation. In a detail mesh the
 * polygon's own corners come first and added samples follow, so several loops start at vertex 4.
 */
#include "navbuild/zor_navrcmeshdetail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zor_navbuildtestgrid.h"
#include "zor_navbuildtestlog.h"

namespace {

using namespace navbuildtest;

// A polygon mesh of unit cells (cs 1, ch 1, origin 0) from convex rings of (x, z) corners,
// counter-clockwise as the mesh builds them, at height y.
void MakeMesh(SRCPolyMesh& mesh, const std::vector<std::vector<int>>& rings, int y = 0) {
    // Fixes the stride used below: 2 * 6 = 12 slots a polygon.
    mesh.nvp = 6;
    mesh.cs = 1;
    mesh.ch = 1;
    int nverts = 0;
    // A ring holds two ints per corner. Corners are not shared between rings, so the sum is the
    // exact size needed.
    for (const auto& r : rings) nverts += static_cast<int>(r.size() / 2);
    mesh.verts = new uint16_t[nverts * 3];
    mesh.polys = new uint16_t[rings.size() * 12];
    mesh.regs = new uint16_t[rings.size()]();
    mesh.areas = new uint16_t[rings.size()]();
    mesh.flags = new uint16_t[rings.size()]();
    // Covers the unused corner slots, which end a polygon, as well as the neighbour half, which
    // stays empty.
    std::fill(mesh.polys, mesh.polys + rings.size() * 12, kSRCMeshNullIdx);
    for (const auto& r : rings) {
        // npolys and nverts are the write positions, so the mesh passed in must be fresh.
        uint16_t* p = &mesh.polys[mesh.npolys++ * 12];
        for (size_t k = 0; k < r.size() / 2; ++k) {
            uint16_t* v = &mesh.verts[mesh.nverts * 3];
            v[0] = uint16_t(r[k * 2]);
            v[1] = uint16_t(y);
            v[2] = uint16_t(r[k * 2 + 1]);
            p[k] = uint16_t(mesh.nverts++);
        }
    }
}

using RCDetail = SLoggedTest;

TEST_F(RCDetail, AnEmptyMeshBuildsNothing) {
    SRCPolyMesh mesh;
    SRCCompactHeightfield chf;
    SRCPolyMeshDetail dmesh;
    // An empty mesh is a success without output, so meshes may be null after a true result.
    EXPECT_TRUE(SRCBuildPolyMeshDetail(mesh, chf, 1, 1, dmesh));
    EXPECT_EQ(dmesh.meshes, nullptr);
    EXPECT_EQ(dmesh.nmeshes, 0);
}

TEST_F(RCDetail, WithoutSamplingEveryPolygonGetsTheFanOfItsCorners) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 8, 8, [](int, int) { return true; });
    SRCPolyMesh mesh;
    MakeMesh(mesh, {{0, 0, 0, 4, 4, 4, 4, 0}, {5, 0, 5, 3, 7, 0}}, 2);
    SRCPolyMeshDetail dmesh;
    ASSERT_TRUE(SRCBuildPolyMeshDetail(mesh, chf, 0, 1, dmesh));
    // One message for each of the two polygons: the fan is the fallback taken when triangulation
    // yields nothing.
    EXPECT_EQ(Count("buildPolyDetail: Could not triangulate polygon, adding default data."), 2);
    ASSERT_EQ(dmesh.nmeshes, 2);
    // Four ints a polygon: first vertex, vertex count, first triangle, triangle count. The second
    // polygon starts at vertex 4 and triangle 2, just after the square's.
    EXPECT_EQ(std::vector<int>(dmesh.meshes, dmesh.meshes + 8), (std::vector<int>{0, 4, 0, 2, 4, 3, 2, 1}));
    // Corner triangles (0, 1, 2) and (0, 2, 3): the diagonal is the only inner edge.
    EXPECT_EQ(std::vector<int>(dmesh.tris, dmesh.tris + 8),
              (std::vector<int>{0, 1, 2, kSRCDetailEdgeAB | kSRCDetailEdgeBC, 0, 2, 3,
                                kSRCDetailEdgeBC | kSRCDetailEdgeCA}));
    // Triangles take four bytes, three corners and a flag byte, so this is the flag byte of the
    // third one. It is a whole polygon by itself, so its three edges are all outline.
    EXPECT_EQ(dmesh.tris[8 + 3], kSRCDetailEdgeAB | kSRCDetailEdgeBC | kSRCDetailEdgeCA);
    // Vertices in the world: the mesh's origin, plus one cell height above the floor.
    EXPECT_EQ(std::vector<float>(dmesh.verts + 3, dmesh.verts + 6), (std::vector<float>{0, 2 + 1, 4}));
}

TEST_F(RCDetail, SampledPolygonsFollowTheFloorAndFlagTheirOutline) {
    // A floor at height 0 with a raised middle (height 6): the square's detail mesh gains
    // interior vertices on it, and every edge on the outline carries its flag.
    SRCCompactHeightfield chf;
    {
        SRCHeightfield hf;
        MakeGrid(hf, 12, 12);
        for (int z = 0; z < 12; ++z)
            for (int x = 0; x < 12; ++x)
                SetColumn(hf, x, z, {{0, x >= 4 && x < 8 && z >= 4 && z < 8 ? 6 : 0, 1}});
        // Asserted, since the build below samples this floor.
        ASSERT_TRUE(SRCBuildCompactHeightfield(2, 10, 1, hf, chf));
    }
    SRCPolyMesh mesh;
    MakeMesh(mesh, {{1, 1, 1, 11, 11, 11, 11, 1}});
    SRCPolyMeshDetail dmesh;
    ASSERT_TRUE(SRCBuildPolyMeshDetail(mesh, chf, 1, 0.5f, dmesh));
    ASSERT_EQ(dmesh.nmeshes, 1);
    const int nv = dmesh.meshes[1], nt = dmesh.meshes[3];
    EXPECT_GT(nv, 4);
    // A triangulation of nv points has nv - 2 triangles if they all lie on the outline, and one
    // more for each point inside.
    EXPECT_GE(nt, nv - 2);
    bool raised = false;
    // Skips the four corners. A sample on the raised middle reads 6, plus the one cell height that
    // detail vertices are lifted by.
    for (int i = 4; i < nv; ++i) raised = raised || dmesh.verts[i * 3 + 1] == 6 + 1;
    EXPECT_TRUE(raised);
    int outline = 0;
    for (int t = 0; t < nt; ++t) {
        const uint8_t* tri = &dmesh.tris[t * 4];
        for (int e = 0; e < 3; ++e) {
            // Triangle corners count from the polygon's first vertex. That is 0 here, so they
            // index verts directly.
            const float* a = &dmesh.verts[tri[e] * 3];
            const float* b = &dmesh.verts[tri[(e + 1) % 3] * 3];
            // The square spans 1 to 11 on both axes. An edge is on the outline when both of its
            // ends lie on the same side; two ends on different sides make an inner edge.
            const bool onOutline = (a[0] == 1 && b[0] == 1) || (a[0] == 11 && b[0] == 11) ||
                                   (a[2] == 1 && b[2] == 1) || (a[2] == 11 && b[2] == 11);
            // Edge e has its flag at bit 2 * e, so the edge from corner 1 to corner 2 is read from
            // bit 2. Inner edges must read 0, not just outline edges 1.
            EXPECT_EQ((tri[3] >> (2 * e)) & 1, onOutline ? 1 : 0) << t << " " << e;
            outline += onOutline;
        }
    }
    // Each of the four sides contributes at least one edge, which also shows that the loop met
    // outline edges.
    EXPECT_GE(outline, 4);
}

TEST_F(RCDetail, ALongEdgeIsSampledInAtMost64Intervals) {
    // A 100-cell edge over a floor whose heights alternate: every kept sample lies at a
    // multiple of 100 / 64 along it.
    SRCCompactHeightfield chf;
    {
        SRCHeightfield hf;
        MakeGrid(hf, 102, 3);
        // Neighbouring columns differ by 4, far above the error of 0.5 passed below, so a straight
        // edge does not fit and samples have to be kept.
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 102; ++x) SetColumn(hf, x, z, {{0, x % 2 ? 4 : 0, 1}});
        ASSERT_TRUE(SRCBuildCompactHeightfield(2, 10, 1, hf, chf));
    }
    SRCPolyMesh mesh;
    MakeMesh(mesh, {{1, 1, 1, 2, 101, 2, 101, 1}});
    SRCPolyMeshDetail dmesh;
    // A sample distance of 1 would ask for 100 intervals on this edge. Capped at 64, they are 100
    // / 64 = 1.5625 cells long.
    ASSERT_TRUE(SRCBuildPolyMeshDetail(mesh, chf, 1, 0.5f, dmesh));
    int onEdge = 0;
    for (int i = 4; i < dmesh.meshes[1]; ++i) {
        const float* v = &dmesh.verts[i * 3];
        // Looks at the side z = 1 only; the opposite one at z = 2 is not checked.
        if (v[2] != 1) continue;
        ++onEdge;
        // Undoes the spacing: the edge starts at x = 1, so a sample at 2.5625 gives 1.5625 * 64 /
        // 100 = 1. Any other spacing leaves fractions.
        const float k = (v[0] - 1) * 64 / 100;
        EXPECT_NEAR(k, std::round(k), 1e-3) << v[0];
    }
    EXPECT_GT(onEdge, 0);
    // 64 intervals have 63 points between them.
    EXPECT_LE(onEdge, 63);
}

TEST_F(RCDetail, APolygonWithoutReachableFloorReadsNoHeight) {
    // Every height unset, so the edge samples rise to 65535 cells.
    struct Case {
        const char* name;
        bool (*floor)(int, int);  // of a 10 x 10 grid
        std::vector<int> ring;
    } cases[] = {
        {"floor only at the corners: the search dies out before the centre",
         [](int x, int z) { return (x == 1 || x == 8) && (z == 1 || z == 8); },
         {1, 1, 1, 9, 9, 9, 9, 1}},
        {"beside the grid: the patch would start past its end, so it is empty",
         [](int, int) { return true; },
         {20, 1, 20, 5, 24, 5, 24, 1}},
    };
    for (const Case& c : cases) {
        SRCCompactHeightfield chf;
        MakeFloor(chf, 10, 10, c.floor);
        SRCPolyMesh mesh;
        MakeMesh(mesh, {c.ring});
        SRCPolyMeshDetail dmesh;
        ASSERT_TRUE(SRCBuildPolyMeshDetail(mesh, chf, 2, 1, dmesh)) << c.name;
        // Without added samples the loop below would have nothing to check and pass.
        ASSERT_GT(dmesh.meshes[1], 4) << c.name;
        // The unset height of 65535 cells at cell height 1, plus the usual lift of one cell.
        for (int i = 4; i < dmesh.meshes[1]; ++i) EXPECT_EQ(dmesh.verts[i * 3 + 1], 65535.0f + 1) << c.name;
    }
}

TEST_F(RCDetail, MergingConcatenatesAndShiftsTheBases) {
    SRCCompactHeightfield chf;
    MakeFloor(chf, 8, 8, [](int, int) { return true; });
    SRCPolyMesh a, b;
    MakeMesh(a, {{0, 0, 0, 4, 4, 4, 4, 0}});
    MakeMesh(b, {{5, 0, 5, 3, 7, 0}, {0, 5, 0, 7, 2, 7, 2, 5}});
    SRCPolyMeshDetail da, db;
    // Distance 0 gives plain fans, so the merged counts are known in advance: 4 + 3 + 4 vertices
    // and 2 + 1 + 2 triangles.
    ASSERT_TRUE(SRCBuildPolyMeshDetail(a, chf, 0, 1, da));
    ASSERT_TRUE(SRCBuildPolyMeshDetail(b, chf, 0, 1, db));
    // The null entry counts towards the length of 3 but adds nothing to the result.
    SRCPolyMeshDetail* list[] = {&da, nullptr, &db};
    SRCPolyMeshDetail merged;
    ASSERT_TRUE(SRCMergePolyMeshDetails(list, 3, merged));
    EXPECT_EQ(merged.nmeshes, 3);
    EXPECT_EQ(merged.nverts, 11);
    EXPECT_EQ(merged.ntris, 5);
    // In db the rows are {0, 3, 0, 1} and {3, 4, 1, 2}. Both bases move past da's 4 vertices and 2
    // triangles, while the counts stay as they are.
    EXPECT_EQ(std::vector<int>(merged.meshes + 4, merged.meshes + 12),
              (std::vector<int>{4, 3, 2, 1, 7, 4, 3, 2}));
    // da fills vertices 0 to 3, so vertex 4 is the first one from db.
    EXPECT_EQ(merged.verts[4 * 3], db.verts[0]);
}

}  // namespace
