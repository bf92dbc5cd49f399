/*
 * Checks how triangles become columns of merged height spans, together with the helpers around
 * that step: polygon clipping, slope marking, bounds, grid sizes and the growing int array. The
 * span tests build an empty grid with MakeGrid, feed it triangles or raw spans, then flatten a
 * column with Column and compare bottom, top and area. Each test makes its own grids and arrays,
 * so none depends on another having run.
 */
#include "navbuild/zor_navrcheightfield.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Span = std::tuple<int, int, int>;  // bottom, top, area

// Walks the column's linked list from its head, so the result keeps the list's order and the
// comparisons check the sorting too. A column without spans gives an empty vector.
std::vector<Span> Column(const SRCHeightfield& hf, int x, int z) {
    std::vector<Span> out;
    for (const SRCSpan* s = hf.spans[x + z * hf.width]; s; s = s->next)
        out.emplace_back(int(s->smin), int(s->smax), int(s->area));
    return out;
}

// A 4 x 4 grid of unit cells from the origin, top at boxTop.
void MakeGrid(SRCHeightfield& hf, float ch, float boxTop) {
    const float bmin[3] = {0, 0, 0}, bmax[3] = {4, boxTop, 4};
    // ASSERT_TRUE needs a function returning void. On failure it leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(SRCCreateHeightfield(hf, 4, 4, bmin, bmax, 1.0f, ch));
}

// A flat triangle at height y covering the whole grid.
void FlatAt(SRCHeightfield& hf, float y, unsigned char area) {
    // The long edge runs along x + z = 11, while the grid's far corner has x + z = 8, so all 16
    // columns lie inside.
    const float a[3] = {-1, y, -1}, b[3] = {-1, y, 12}, c[3] = {12, y, -1};
    SRCRasterizeTriangle(a, b, c, area, hf, 1);
}

TEST(RCHeightfield, RasterizedSpansSitInTheirCellsAndClampAt32767) {
    struct Case {
        const char* name;
        float ch, boxTop, y0, y1;  // the triangle rises from y0 at x = -1 to y1 at x = 12
        Span expected;             // column (1, 1)
    } cases[] = {
        {"a plane at y = 3 ch gives 3..3", 0.5f, 10, 1.5f, 1.5f, {3, 3, 1}},
        {"above 32767 both ends stop there", 1.0f, 40000, 33000, 33000, {32767, 32767, 1}},
        {"a top above 32767 is cut", 1.0f, 40000, 24000.5f, 63000.5f, {30000, 32767, 1}},
        {"a top above the box is cut to the box", 1.0f, 20, -4.5f, 125.5f, {15, 20, 1}},
    };
    for (const Case& c : cases) {
        SRCHeightfield hf;
        MakeGrid(hf, c.ch, c.boxTop);
        // Two corners share y0, so the height changes along x only, by (y1 - y0) / 13 per cell. In
        // the third case that is 3000: column 1 runs from 30000.5 to 33000.5, giving 30000 and a
        // top cut to 32767. In the last it is 10: 15.5 to 25.5 gives 15 and a top cut to 20.
        const float a[3] = {-1, c.y0, -1}, b[3] = {-1, c.y0, 40}, d[3] = {12, c.y1, -1};
        SRCRasterizeTriangle(a, b, d, 1, hf, 1);
        EXPECT_EQ(Column(hf, 1, 1), std::vector<Span>{c.expected}) << c.name;
    }
}

TEST(RCHeightfield, TouchingSpansMergeAndOrTheirAreasWithinTheThreshold) {
    struct Case {
        const char* name;
        std::vector<Span> added;
        // Largest difference of tops at which areas are ORed. It is measured once the merged span
        // has the higher top: adding 5..12 to 0..20 raises the new top to 20, so the difference is
        // 0 and not 8, and the areas combine.
        int threshold;
        std::vector<Span> expected;
    } cases[] = {
        {"tops 2 apart: 1 | 2 = 3", {{0, 10, 1}, {5, 12, 2}}, 2, {{0, 12, 3}}},
        {"tops 5 apart: the last one's area", {{0, 10, 1}, {5, 15, 2}}, 2, {{0, 15, 2}}},
        {"a lower new top keeps the old top: ORed", {{0, 20, 1}, {5, 12, 2}}, 2, {{0, 20, 3}}},
        {"one span joins two", {{0, 2, 1}, {6, 8, 1}, {2, 6, 1}}, 1, {{0, 8, 1}}},
        {"apart spans stay sorted",
         {{6, 8, 1}, {0, 2, 2}, {10, 11, 1}},
         1,
         {{0, 2, 2}, {6, 8, 1}, {10, 11, 1}}},
    };
    for (const Case& c : cases) {
        SRCHeightfield hf;
        MakeGrid(hf, 1, 100);
        // The order matters, because beyond the threshold the later span's area wins. Unequal
        // coordinates would also show x and z being swapped.
        for (const auto& [b, t, a] : c.added) SRCAddSpan(hf, 2, 3, b, t, a, c.threshold);
        EXPECT_EQ(Column(hf, 2, 3), c.expected) << c.name;
    }
}

TEST(RCHeightfield, SpansComeFromPoolsAndMergedOnesAreReused) {
    SRCHeightfield hf;
    MakeGrid(hf, 1, 100);
    // The first 16 calls fill the 16 columns; each later one meets an equal span and merges, so
    // 3000 requests leave 16 spans in use.
    for (int i = 0; i < 3000; ++i) SRCAddSpan(hf, i % 4, (i / 4) % 4, 0, 5, 1, 1);
    int pools = 0;
    for (const SRCSpanPool* p = hf.pools; p; p = p->next) ++pools;
    EXPECT_EQ(pools, 1) << "merged spans go back to the free list";
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Column(hf, x, 0), (std::vector<Span>{{0, 5, 1}}));
}

TEST(RCHeightfield, ClipPolyKeepsThePositiveSide) {
    const float tri[9] = {0, 0, 0, 2, 0, 0, 0, 0, 2};
    float out[6 * 3];
    // The last three arguments are a plane in x and z, and points with nx * x + nz * z + d >= 0
    // are kept. Here x - 5 is negative at all corners.
    EXPECT_EQ(clipPoly(tri, 3, out, 1, 0, -5), 0) << "wholly on the negative side";
    ASSERT_EQ(clipPoly(tri, 3, out, 1, 0, 5), 3) << "wholly on the positive side";
    EXPECT_EQ(std::vector<float>(out, out + 9), std::vector<float>(tri, tri + 9));
    // Keeps 1 - x >= 0. Corner (2, 0) goes, and the two edges meeting there are cut at (1, 0) and
    // (1, 1), so three vertices become four. The order round the polygon is kept.
    ASSERT_EQ(clipPoly(tri, 3, out, -1, 0, 1), 4) << "x <= 1 cuts off a corner";
    const std::vector<float> cut = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 2};
    EXPECT_EQ(std::vector<float>(out, out + 12), cut);
    EXPECT_EQ(clipPoly(tri, 0, out, 1, 0, 0), 0);
}

TEST(RCHeightfield, IndexedTrianglesRasterizeOnlyWithFlagOne) {
    // Three small flat triangles inside columns x 0, 1 and 2 of row 0, at heights 1, 2 and 3.
    std::vector<float> verts;
    std::vector<int> tris;
    for (int t = 0; t < 3; ++t) {
        const float x = float(t) + 0.25f, y = float(t + 1);
        verts.insert(verts.end(), {x, y, 0.25f, x, y, 0.75f, x + 0.5f, y, 0.25f});
        tris.insert(tris.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    }
    // The 2 tells a test for flag 1 from one for any nonzero flag.
    const unsigned int flags[3] = {1, 0, 2};
    const unsigned char areas[3] = {1, 1, 1};
    SRCHeightfield hf;
    MakeGrid(hf, 1, 10);
    SRCRasterizeTriangles(verts.data(), 9, tris.data(), areas, 3, hf, flags, 1);
    EXPECT_EQ(Column(hf, 0, 0), (std::vector<Span>{{1, 1, 1}}));
    EXPECT_TRUE(Column(hf, 1, 0).empty()) << "flag 0";
    EXPECT_TRUE(Column(hf, 2, 0).empty()) << "flag 2";

    // The soup and 16-bit forms rasterize them all.
    SRCHeightfield soup;
    MakeGrid(soup, 1, 10);
    // This form reads each three consecutive vertices as a triangle, which equals the index list 0
    // to 8 used below.
    SRCRasterizeTriangles(verts.data(), areas, 3, soup, 1);
    const unsigned short shortTris[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    SRCHeightfield indexed;
    MakeGrid(indexed, 1, 10);
    SRCRasterizeTriangles(verts.data(), 9, shortTris, areas, 3, indexed, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(Column(soup, x, 0), (std::vector<Span>{{x + 1, x + 1, 1}})) << x;
        EXPECT_EQ(Column(indexed, x, 0), Column(soup, x, 0)) << x;
    }
}

TEST(RCHeightfield, TrianglesOutsideTheBoxAreSkipped) {
    SRCHeightfield hf;
    MakeGrid(hf, 1, 10);
    FlatAt(hf, 11, 1);  // above the box
    FlatAt(hf, -1, 1);  // below
    // At a height within the box but beyond 4 in x and z, so only the horizontal bounds can reject
    // it.
    const float a[3] = {5, 1, 5}, b[3] = {5, 1, 6}, c[3] = {6, 1, 5};
    SRCRasterizeTriangle(a, b, c, 1, hf, 1);  // beside it
    for (int i = 0; i < 16; ++i) EXPECT_EQ(hf.spans[i], nullptr) << i;
}

TEST(RCHeightfield, WalkableTrianglesAreThoseBelowTheSlope) {
    // A flat, a 30-degree and a vertical triangle; bits other than the walkable one stay.
    const float t = 0.57735f;  // tan 30
    // The corner order matters: it makes the flat triangle's normal point up. The normals' y
    // values are 1, 0.866 and 0, against limits of cos 45 = 0.707, cos 20 = 0.940 and cos 89 =
    // 0.017.
    const float verts[] = {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, t, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0};
    const int tris[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        float slope;
        unsigned char expected[3];
    } cases[] = {{45, {3, 3, 2}}, {20, {3, 2, 2}}, {89, {3, 3, 2}}};
    for (const Case& c : cases) {
        // Starting from 2, a walkable triangle becomes 2 | 1 = 3 and the others must stay 2.
        unsigned char areas[3] = {2, 2, 2};
        SRCMarkWalkableTriangles(c.slope, verts, 9, tris, 3, areas);
        EXPECT_EQ(std::vector<int>(areas, areas + 3), std::vector<int>(c.expected, c.expected + 3))
            << c.slope;
    }
}

TEST(RCHeightfield, BoundsAndGridSizesRoundToTheNearestCell) {
    const float v[] = {1, 2, 3, -1, 5, 0.5f, 4, -2, 7};
    float bmin[3], bmax[3];
    SRCCalcBounds(v, 3, bmin, bmax);
    EXPECT_EQ(std::vector<float>(bmin, bmin + 3), (std::vector<float>{-1, -2, 0.5f}));
    EXPECT_EQ(std::vector<float>(bmax, bmax + 3), (std::vector<float>{4, 5, 7}));
    int w = 0, h = 0, d = 0;
    SRCCalcGridSize(bmin, bmax, 0.5f, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 13);
    // With three outputs h is the size along y and d the one along z, whereas the call above put z
    // in h. The extents 5, 7 and 6.5 over 2 give 2.5, 3.5 and 3.25.
    SRCCalcGridSize(bmin, bmax, 2.0f, &w, &h, &d);
    EXPECT_EQ(w, 3);  // 2.5 rounds up
    EXPECT_EQ(h, 4);  // 3.5 too
    EXPECT_EQ(d, 3);  // 3.25 down
}

TEST(RCHeightfield, IntArrayGrowsByDoublingAndKeepsItsValues) {
    SRCrcIntArray a;
    ASSERT_TRUE(a.Resize(5));
    EXPECT_EQ(a.Capacity(), 8);
    for (int i = 0; i < 5; ++i) a[i] = i * 10;
    ASSERT_TRUE(a.Resize(20));
    EXPECT_EQ(a.Capacity(), 32);
    EXPECT_EQ(a.Size(), 20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[i], i * 10);
    // A refused size must leave the array as it was.
    EXPECT_FALSE(a.Resize(-1));
    EXPECT_EQ(a.Size(), 20);
    EXPECT_TRUE(a.Push(7));
    EXPECT_EQ(a.Pop(), 7);
    EXPECT_EQ(SRCGetDirOffsetX(2), 1);
    // Directions repeat after four, so 5 stands for direction 1.
    EXPECT_EQ(SRCGetDirOffsetY(5), 1);
}

}  // namespace
