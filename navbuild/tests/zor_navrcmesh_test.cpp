/*
 * Builds polygon meshes from small hand-written contours and checks the counts, links, shapes and
 * log messages that come out. Rings of integer corners go through MakeSet into a contour set,
 * SRCBuildPolyMesh turns that into a mesh, and the Expect helpers walk the result polygon by
 * polygon. The merge tests pass meshes on to SRCMergePolyMeshes, in one case a grid filled by
 * hand. The helpers rely on one layout: a polygon takes 2 * nvp slots, corner indices first and
 * the neighbours across its edges after them, with the null index in unused slots.
 */
#include "navbuild/zor_navrcmesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zor_navbuildtestlog.h"

namespace {

using namespace navbuildtest;

// One contour: x, y, z, flags per vertex.
struct SRing {
    // The length must be a multiple of 4: MakeSet copies the ints as they are and takes a quarter
    // of the length as the vertex count.
    std::vector<int> verts;
    // Rings that leave this out belong to region 1, which the first test expects to find again on
    // its polygons.
    uint16_t reg = 1;
    uint16_t area = 1;
};

// Replaces what cset held by one contour per ring. The arrays come from new[] and are handed over
// to the set; nothing here deletes them.
void MakeSet(SRCContourSet& cset, const std::vector<SRing>& rings) {
    cset.Release();
    // An empty list still allocates one contour, so conts is not null even when nconts stays 0.
    cset.conts = new SRCContour[rings.size() ? rings.size() : 1];
    for (const SRing& r : rings) {
        // nconts doubles as the write position, so it has to be 0 when the loop starts.
        SRCContour& c = cset.conts[cset.nconts++];
        c.nverts = static_cast<int>(r.verts.size() / 4);
        c.verts = new int[r.verts.size()];
        std::memcpy(c.verts, r.verts.data(), sizeof(int) * r.verts.size());
        c.reg = r.reg;
        c.area = r.area;
    }
    // Cells are 0.5 wide and 0.25 high. The merge test uses the same 0.5 to turn a tile's width in
    // cells into world units.
    cset.cs = 0.5f;
    cset.ch = 0.25f;
}

// A square ring of side n at (x0, z0) and height y, counter-clockwise on x/z as the
// contours are.
std::vector<int> Square(int x0, int z0, int n, int y = 0, int flags = 0) {
    // Square(2, 0, 2) walks (2,0), (2,2), (4,2), (4,0) on x/z. ExpectConvex accepts only corners
    // turning this way, so a ring listed in the other direction would not do.
    return {x0, y, z0, flags, x0, y, z0 + n, flags, x0 + n, y, z0 + n, flags, x0 + n, y, z0, flags};
}

// Counts the corners of polygon i up to the first null index. A polygon that uses all nvp slots
// has no null among them, so the bound on n stops the scan before it runs into the neighbour half.
int PolyVerts(const SRCPolyMesh& m, int i) {
    int n = 0;
    while (n < m.nvp && m.polys[i * m.nvp * 2 + n] != kSRCMeshNullIdx) ++n;
    return n;
}

// Every neighbour named across an edge names this polygon back, and an edge without one
// reads the null index.
void ExpectSymmetricNeighbours(const SRCPolyMesh& m) {
    for (int i = 0; i < m.npolys; ++i) {
        const uint16_t* p = &m.polys[i * m.nvp * 2];
        for (int j = 0; j < m.nvp; ++j) {
            const uint16_t nei = p[m.nvp + j];
            // Slots past the last corner have no edge, so a link there would be stray data.
            if (j >= PolyVerts(m, i)) {
                EXPECT_EQ(nei, kSRCMeshNullIdx);
                continue;
            }
            // An edge on the outline has nothing to check on the other side.
            if (nei == kSRCMeshNullIdx) continue;
            // Stops the test here, since the next lines use nei to index polys.
            ASSERT_LT(nei, m.npolys);
            bool back = false;
            // The shared edge can sit in a different slot of the neighbour, so its whole neighbour
            // half is searched. This proves that the two polygons name each other, not that they
            // do so across the same edge.
            for (int k = 0; k < m.nvp; ++k) back = back || m.polys[nei * m.nvp * 2 + m.nvp + k] == i;
            EXPECT_TRUE(back) << i << " " << nei;
        }
    }
}

// Every polygon turns one way at each corner (collinear corners allowed).
void ExpectConvex(const SRCPolyMesh& m) {
    for (int i = 0; i < m.npolys; ++i) {
        const uint16_t* p = &m.polys[i * m.nvp * 2];
        const int n = PolyVerts(m, i);
        EXPECT_GE(n, 3);
        for (int j = 0; j < n; ++j) {
            const uint16_t* a = &m.verts[p[j] * 3];
            const uint16_t* b = &m.verts[p[(j + 1) % n] * 3];
            const uint16_t* c = &m.verts[p[(j + 2) % n] * 3];
            // Cross product of the two edges on x/z; the uint16_t values promote to int, so
            // differences can go negative. For (0,0), (0,4), (4,4) it is 0 * 4 - 4 * 4 = -16, a
            // proper turn. A reflex corner gives a positive value, and three corners on a line
            // give 0.
            const int area = (b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2]);
            EXPECT_LE(area, 0) << "polygon " << i << " corner " << j;
        }
    }
}

using RCMesh = SLoggedTest;

TEST_F(RCMesh, TrianglesMergeIntoConvexPolygonsUpToTheVertexLimit) {
    // The concave quad has its reflex corner at (2, 1), so its two triangles would merge into a
    // polygon that fails the convexity rule. The L has its reflex corner at (2, 2): its four
    // triangles can shrink to two convex pieces but not to one.
    struct Case {
        const char* name;
        std::vector<int> ring;
        int nvp;
        int polys;
    } cases[] = {
        {"a convex quad with nvp 4", Square(0, 0, 4), 4, 1},
        {"nvp 3 keeps triangles", Square(0, 0, 4), 3, 2},
        {"a concave quad stays apart", {0, 0, 0, 0, 2, 0, 1, 0, 4, 0, 4, 0, 4, 0, 0, 0}, 6, 2},
        {"an L of six corners",
         {0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 4, 0, 2, 0, 2, 0, 4, 0, 2, 0, 4, 0, 0, 0},
         6,
         2},
    };
    for (const Case& c : cases) {
        SRCContourSet cset;
        MakeSet(cset, {{c.ring}});
        SRCPolyMesh mesh;
        ASSERT_TRUE(SRCBuildPolyMesh(cset, c.nvp, mesh)) << c.name;
        EXPECT_EQ(mesh.npolys, c.polys) << c.name;
        EXPECT_EQ(mesh.nvp, c.nvp);
        EXPECT_EQ(mesh.cs, 0.5f);
        for (int i = 0; i < mesh.npolys; ++i) {
            EXPECT_EQ(mesh.flags[i], 0);
            EXPECT_EQ(mesh.regs[i], 1);
        }
        // The counts alone would not notice a merge that left stale links or a reflex corner
        // behind.
        ExpectSymmetricNeighbours(mesh);
        ExpectConvex(mesh);
    }
}

TEST_F(RCMesh, SharedCornersWeldWithinTwoSteps) {
    struct Case {
        int dy;
        // Two squares have 8 corners, and two of them coincide on x/z along x = 2. If those weld,
        // 8 - 2 = 6 remain. Height differences of 0 and 2 weld, 3 does not.
        int verts;
    } cases[] = {{0, 6}, {2, 6}, {3, 8}};
    for (const Case& c : cases) {
        SRCContourSet cset;
        MakeSet(cset, {{Square(0, 0, 2, 10), 1}, {Square(2, 0, 2, 10 + c.dy), 2}});
        SRCPolyMesh mesh;
        ASSERT_TRUE(SRCBuildPolyMesh(cset, 6, mesh));
        EXPECT_EQ(mesh.nverts, c.verts) << c.dy;
        EXPECT_EQ(mesh.npolys, 2);
        // Welded squares are neighbours across their shared wall.
        int linked = 0;
        for (int i = 0; i < mesh.npolys; ++i)
            for (int j = 0; j < mesh.nvp; ++j)
                linked += mesh.polys[i * mesh.nvp * 2 + mesh.nvp + j] != kSRCMeshNullIdx;
        // One shared wall is counted from both sides, hence 2. Without welding the squares have no
        // corner index in common, so neither has a neighbour.
        EXPECT_EQ(linked, c.verts == 6 ? 2 : 0) << c.dy;
        ExpectSymmetricNeighbours(mesh);
    }
}

TEST_F(RCMesh, ATileKeepsBelowTheNullIndexInVertices) {
    // 21843 triangles and one quad (65533 corners) pass; one corner more fails.
    struct Case {
        // 21843 * 3 + 4 = 65533 corners, while 21842 * 3 + 2 * 4 = 65534. Swapping one triangle
        // for a quad is what adds the single corner.
        int triangles, quads;
        bool ok;
    } cases[] = {{21843, 1, true}, {21842, 2, false}};
    for (const Case& c : cases) {
        // The log outlives a round of the loop, and the failing case compares the whole message
        // list.
        m_Log.Clear();
        std::vector<SRing> rings;
        for (int t = 0; t < c.triangles; ++t) {
            // Triangles with legs of 1 stand 3 cells apart, 200 to a row, so no two corners
            // coincide and welding cannot lower the count.
            const int x = 3 * (t % 200), z = 3 * (t / 200);
            rings.push_back({{x, 0, z, 0, x, 0, z + 1, 0, x + 1, 0, z, 0}});
        }
        // The triangles end at x = 3 * 199 + 1 = 598, so quads from 700 on touch none of them.
        for (int q = 0; q < c.quads; ++q) rings.push_back({Square(700 + 3 * q, 0, 1)});
        SRCContourSet cset;
        MakeSet(cset, rings);
        SRCPolyMesh mesh;
        EXPECT_EQ(SRCBuildPolyMesh(cset, 6, mesh), c.ok);
        if (c.ok) {
            EXPECT_EQ(mesh.nverts, 65533);
            EXPECT_EQ(mesh.npolys, c.triangles + c.quads);
        } else {
            EXPECT_EQ(Messages(), std::vector<std::string>{"rcBuildPolyMesh: Too many vertices 65534."});
        }
    }
}

TEST_F(RCMesh, BorderVerticesAreRemovedAndTheirHolesFilled) {
    // A 4 x 2 rectangle whose middle corners of the long walls are border vertices.
    const int b = kSRCBorderVertex;
    const std::vector<int> rect = {0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 2, b, 4, 0, 2, 0, 4, 0, 0, 0, 2, 0, 0, b};
    SRCContourSet cset;
    MakeSet(cset, {{rect}});
    SRCPolyMesh mesh;
    ASSERT_TRUE(SRCBuildPolyMesh(cset, 6, mesh));
    // Six corners minus the two marked ones. The rectangle is still whole, so the holes left by
    // the removal were filled and the pieces merged again.
    EXPECT_EQ(mesh.nverts, 4);
    EXPECT_EQ(mesh.npolys, 1);
    EXPECT_EQ(PolyVerts(mesh, 0), 4);
    // The first of a vertex's three values is x, and only the two middle corners had x = 2.
    for (int i = 0; i < mesh.nverts; ++i) EXPECT_NE(mesh.verts[i * 3], 2) << "no middle corner left";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RCMesh, ABorderVertexWhosePolygonsLeaveTooFewEdgesIsKept) {
    // A lone triangle beside a square: the triangle's tip is a border vertex, but removing
    // it would leave a hole of one edge to fill.
    SRCContourSet cset;
    MakeSet(cset, {{Square(0, 0, 4)}, {{10, 0, 0, 0, 10, 0, 2, kSRCBorderVertex, 12, 0, 0, 0}, 2}});
    SRCPolyMesh mesh;
    ASSERT_TRUE(SRCBuildPolyMesh(cset, 6, mesh));
    // 4 corners of the square and 3 of the triangle: the marked tip is still there, and refusing
    // to remove it logs nothing.
    EXPECT_EQ(mesh.nverts, 7);
    EXPECT_EQ(mesh.npolys, 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RCMesh, AnUnusedBorderVertexIsRemovedWithoutAFill) {
    // Four corners on one line give no ear: the contour adds its vertices but no polygon.
    SRCContourSet cset;
    MakeSet(cset,
            {{Square(0, 0, 4)}, {{10, 0, 0, 0, 11, 0, 0, kSRCBorderVertex, 12, 0, 0, 0, 13, 0, 0, 0}, 2}});
    SRCPolyMesh mesh;
    ASSERT_TRUE(SRCBuildPolyMesh(cset, 6, mesh));
    // 4 + 4 corners minus the marked one. The other three corners on the line stay although no
    // polygon uses them.
    EXPECT_EQ(mesh.nverts, 7);
    EXPECT_EQ(mesh.npolys, 1);
    // One message from the contour itself; taking the vertex out adds no second one.
    EXPECT_EQ(Messages(), std::vector<std::string>{"triangulate: Failed to triangulate polygon."});
}

TEST_F(RCMesh, BadVerticesPerPolygonAreRefused) {
    SRCContourSet cset;
    MakeSet(cset, {{Square(0, 0, 4)}});
    // A polygon needs at least three corners, so both values are too small.
    for (int nvp : {0, 2}) {
        m_Log.Clear();
        SRCPolyMesh mesh;
        EXPECT_FALSE(SRCBuildPolyMesh(cset, nvp, mesh)) << nvp;
        EXPECT_EQ(m_Log.GetMessageCount(), 1);
        // The refusal leaves the fresh mesh without a polygon array.
        EXPECT_EQ(mesh.polys, nullptr);
    }
}

TEST_F(RCMesh, MergingMeshesWeldsTheirCommonCorners) {
    SRCPolyMesh target;
    // Merging nothing counts as success, so this must not be taken as a sign that target was
    // filled.
    EXPECT_TRUE(SRCMergePolyMeshes(nullptr, 0, target));
    EXPECT_EQ(target.verts, nullptr) << "untouched";

    // Two unit tiles of 4 cells side by side, one square each: merged they share a wall.
    SRCContourSet a, b;
    MakeSet(a, {{Square(0, 0, 4)}});
    MakeSet(b, {{Square(0, 0, 4)}});
    a.bmax[0] = 4 * 0.5f;
    // Vertices are stored in cells relative to bmin. The offset of 2.0 is 2.0 / 0.5 = 4 cells,
    // which moves the second square from x 0..4 to 4..8. With equal origins the two squares would
    // lie on top of each other.
    b.bmin[0] = 4 * 0.5f;  // one tile further along x
    b.bmax[0] = 8 * 0.5f;
    SRCPolyMesh ma, mb;
    ASSERT_TRUE(SRCBuildPolyMesh(a, 6, ma));
    ASSERT_TRUE(SRCBuildPolyMesh(b, 6, mb));
    // Set after the build, which leaves flags at 0, so a 7 in the result can only have been copied
    // by the merge.
    ma.flags[0] = 7;
    SRCPolyMesh* list[] = {&ma, &mb};
    SRCPolyMesh merged;
    ASSERT_TRUE(SRCMergePolyMeshes(list, 2, merged));
    // 8 corners, of which the pairs at (4, 0) and (4, 4) become one each.
    EXPECT_EQ(merged.nverts, 6);
    EXPECT_EQ(merged.npolys, 2);
    EXPECT_EQ(merged.flags[0], 7);
    EXPECT_EQ(merged.bmin[0], 0.0f);
    EXPECT_EQ(merged.bmax[0], 4.0f);
    ExpectSymmetricNeighbours(merged);
    int linked = 0;
    // Polygon 0 starts at slot 0, so its neighbours begin at merged.nvp. Exactly one of its edges
    // must lead to polygon 1.
    for (int j = 0; j < merged.nvp; ++j) linked += merged.polys[merged.nvp + j] == 1;
    EXPECT_EQ(linked, 1);

    // A mesh of another polygon size cannot be read with the first one's.
    SRCPolyMesh mc;
    ASSERT_TRUE(SRCBuildPolyMesh(b, 4, mc));
    SRCPolyMesh* mixed[] = {&ma, &mc};
    SRCPolyMesh refused;
    EXPECT_FALSE(SRCMergePolyMeshes(mixed, 2, refused));
    // Only the last message is compared, so earlier ones do not matter here.
    EXPECT_EQ(Messages().back(), "rcMergePolyMeshes: Mesh 1 has 4 vertices per polygon (expected: 6).");
}

TEST_F(RCMesh, AdjacencyHoldsPastSixtyFiveThousandEdges) {
    // A 150 x 150 grid of corners cut into 44402 triangles: about 66,000 distinct edges.
    constexpr int kSide = 150;
    SRCPolyMesh grid;
    grid.nvp = 3;
    grid.cs = 1;
    grid.ch = 1;
    grid.nverts = kSide * kSide;
    grid.npolys = 2 * (kSide - 1) * (kSide - 1);
    grid.verts = new uint16_t[grid.nverts * 3];
    grid.polys = new uint16_t[grid.npolys * 6];
    // The trailing () zeroes these three arrays. verts and polys are left raw because the loops
    // below write each of their entries.
    grid.regs = new uint16_t[grid.npolys]();
    grid.areas = new uint16_t[grid.npolys]();
    grid.flags = new uint16_t[grid.npolys]();
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            uint16_t* v = &grid.verts[(x + z * kSide) * 3];
            v[0] = uint16_t(x);
            v[1] = 0;
            v[2] = uint16_t(z);
        }
    }
    int n = 0;
    for (int z = 0; z + 1 < kSide; ++z) {
        for (int x = 0; x + 1 < kSide; ++x) {
            // The largest index is 150 * 150 - 1 = 22499, so the casts lose nothing.
            const uint16_t a = uint16_t(x + z * kSide), b = uint16_t(a + 1), c = uint16_t(a + kSide),
                           d = uint16_t(c + 1);
            // In the first cell these are {0, 150, 1} and {1, 150, 151}, which share the diagonal
            // 1-150 and wind the same way as Square.
            const uint16_t tris[2][3] = {{a, c, b}, {b, c, d}};
            for (const auto& t : tris) {
                uint16_t* p = &grid.polys[n++ * 6];
                p[0] = t[0];
                p[1] = t[1];
                p[2] = t[2];
                // The input has no links at all, so those found in the result were worked out by
                // the merge.
                p[3] = p[4] = p[5] = kSRCMeshNullIdx;
            }
        }
    }
    SRCPolyMesh* list[] = {&grid};
    SRCPolyMesh merged;
    ASSERT_TRUE(SRCMergePolyMeshes(list, 1, merged));
    ExpectSymmetricNeighbours(merged);
    int inner = 0;
    for (int i = 0; i < merged.npolys; ++i)
        for (int j = 0; j < 3; ++j) inner += merged.polys[i * 6 + 3 + j] != kSRCMeshNullIdx;
    // Every edge not on the grid's outline joins two triangles.
    EXPECT_EQ(inner, 3 * merged.npolys - 4 * (kSide - 1));
}

}  // namespace
