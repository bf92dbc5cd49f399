/*
 * Feeds the OBJ loader text, files and arrays, and compares the vertices, triangles, normals and
 * flags it ends up with. Text and file loads parse rows with indices counted from 1, while the
 * array and Add calls take indices from 0; in the cases here triangles naming a vertex that does
 * not exist are dropped without failing the load. Vertices, triangles and flags live in growing
 * arrays, so pointers from the getters must be fetched again after adding. Flags are kept per
 * three vertices, not per triangle.
 */
#include "navbuild/zor_navrcmeshloaderobj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navbuild/tests/zor_navbuildpipe.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

using Tris = std::vector<int>;

Tris TrisOf(const SRCMeshLoaderObj& m) {
    return Tris(m.getTris(), m.getTris() + m.getTriCount() * 3);
}

std::vector<float> VertsOf(const SRCMeshLoaderObj& m) {
    return std::vector<float>(m.getVerts(), m.getVerts() + m.getVertCount() * 3);
}

// Four corners of a unit square, so tail can use the indices 1 to 4.
std::string Quad(const std::string& tail) {
    return "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n" + tail;
}

// 40 face indices over 40 vertices.
std::string FortyIndices() {
    std::string s, f = "f";
    for (int i = 1; i <= 40; ++i) {
        // The points (i, i * i) lie on a parabola, where no three are on one line, so no triangle
        // of the fan is degenerate.
        s += "v " + std::to_string(i) + " 0 " + std::to_string(i * i) + "\n";
        f += " " + std::to_string(i);
    }
    return s + f + "\n";
}

Tris FanOf32() {
    Tris t;
    // Runs from {0, 1, 2} to {0, 30, 31}: 32 corners make 30 triangles.
    for (int i = 2; i < 32; ++i) t.insert(t.end(), {0, i - 1, i});
    return t;
}

TEST(MeshLoaderObj, RowsOfTheTextFormat) {
    struct Case {
        const char* what;
        std::string text;
        int verts;
        Tris tris;
    };
    // Faces become fans and each triangle is judged by itself. "1 2 0 3 9 4" gives (1,2,0),
    // (1,0,3), (1,3,9) and (1,9,4); each holds a bad index, so none is left. Negative indices
    // count back from the vertices read so far: -3 after three vertices is the first one, and the
    // vertex that follows does not shift it. A word that is no number acts as index 0 and costs
    // the triangles it touches.
    const Case cases[] = {
        {"a fan of four", Quad("f 1 2 3 4\n"), 4, {0, 1, 2, 0, 2, 3}},
        {"negative indices", "v 0 0 0\nv 1 0 0\nv 0 0 1\nf -3 -2 -1\nv 5 5 5\n", 4, {0, 1, 2}},
        {"slashed indices", Quad("f 1/1/1 2//2 3/3\n"), 4, {0, 1, 2}},
        {"a forward reference loses its triangles",
         "v 0 0 0\nv 1 0 0\nv 0 0 1\nf 1 2 3 4\nv 1 0 1\n",
         4,
         {0, 1, 2}},
        {"index 0 and past the end", Quad("f 1 2 0 3 9 4\n"), 4, {}},
        {"40 indices keep 32", FortyIndices(), 40, FanOf32()},
        {"fewer than three indices", Quad("f 1 2\nf\n"), 4, {}},
        {"normals and texture rows", "vn 0 1 0\nvt 0 1\n" + Quad("f 1 2 3\n"), 4, {0, 1, 2}},
        {"comments, groups and others",
         "# v 9 9 9\ng x\no y\ns 1\nusemtl m\n" + Quad("f 1 2 3\n"),
         4,
         {0, 1, 2}},
        {"indents, blank lines, CR LF, no last newline",
         "\r\n  \t v 0 0 0\r\n\r\n\n\tv 1 0 0\r\nv 0 0 1\r\n   f 1 2 3",
         3,
         {0, 1, 2}},
        {"a trailing # reads as index 0", Quad("f 1 2 3 4 #\n"), 4, {0, 1, 2, 0, 2, 3}},
        {"a comment's words read as indices", Quad("f 1 2 3 # 4\n"), 4, {0, 1, 2}},
        {"a backslash joins nothing", Quad("f 1 2 \\\n3\n"), 4, {}},
        {"tabs split indices", Quad("f\t1\t2\t3\n"), 4, {0, 1, 2}},
        {"empty text", "", 0, {}},
    };
    for (const Case& c : cases) {
        SRCMeshLoaderObj m;
        // Bad faces do not make a load fail; even empty text returns true.
        ASSERT_TRUE(m.LoadText(c.text.data(), c.text.size())) << c.what;
        EXPECT_EQ(m.getVertCount(), c.verts) << c.what;
        EXPECT_EQ(TrisOf(m), c.tris) << c.what;
        EXPECT_STREQ(m.getFileName(), "") << c.what;
    }
}

TEST(MeshLoaderObj, VertexRowsReadThreeNumbersAndZeroForWhatIsMissing) {
    // The blank after the v is optional and a fourth number is ignored. In "v x 1 2" reading stops
    // at the x, so the 1 and 2 are not moved up and the whole vertex is zero.
    const struct {
        std::string text;
        std::vector<float> verts;
    } cases[] = {
        {"v1 2 3", {1, 2, 3}}, {"v  -1.5\t2e2 .25 9", {-1.5f, 200, 0.25f}},
        {"v 4", {4, 0, 0}},    {"v x 1 2", {0, 0, 0}},
        {"v", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SRCMeshLoaderObj m;
        ASSERT_TRUE(m.LoadText(c.text.data(), c.text.size()));
        EXPECT_EQ(VertsOf(m), c.verts) << c.text;
    }
}

TEST(MeshLoaderObj, ALongRowIsCutAndItsRestReadAsARow) {
    // 511 characters end the row; the rest, its blanks dropped, is a vertex row of its own.
    std::string text = "v 1 2 3" + std::string(SRCMeshLoaderObj::kMaxRow - 7, ' ') + "   v 4 5 6\n";
    SRCMeshLoaderObj m;
    ASSERT_TRUE(m.LoadText(text.data(), text.size()));
    EXPECT_EQ(VertsOf(m), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(MeshLoaderObj, TrianglesGetUnitNormalsAndDegenerateOnesZero) {
    // The first face has edges (0,0,1) and (1,0,0), whose cross product is (0,1,0). The second
    // lies on one line and gets zero instead of a division by zero length. The third gives
    // (0,-2,0), scaled to (0,-1,0).
    const std::string text =
        "v 0 0 0\nv 0 0 1\nv 1 0 0\nv 1 1 1\nv 2 2 2\nv 0 0 2\nf 1 2 3\nf 1 4 5\nf 1 3 6\n";
    SRCMeshLoaderObj m;
    ASSERT_TRUE(m.LoadText(text.data(), text.size()));
    ASSERT_EQ(m.getTriCount(), 3);
    const float* n = m.getNormals();  // moves when the arrays grow
    EXPECT_EQ(std::vector<float>(n, n + 9), (std::vector<float>{0, 1, 0, 0, 0, 0, 0, -1, 0}));
    // A load enables every vertex triple.
    ASSERT_NE(m.getFlags(), nullptr);
    // Six vertices make two triples, hence two entries although there are three triangles.
    EXPECT_EQ(m.getFlags()[0], 1u);
    EXPECT_EQ(m.getFlags()[1], 1u);
    // Triangles added after a load get their normals too, up to and past the capacity.
    for (int i = 0; i < 6; ++i) m.AddIndex(0, 1, 2);
    ASSERT_EQ(m.getTriCount(), 9);
    EXPECT_GT(m.getTriCap(), 8);
    // The arrays have grown, so the pointer taken above may no longer be valid.
    n = m.getNormals();
    EXPECT_EQ(std::vector<float>(n + 8 * 3, n + 9 * 3), (std::vector<float>{0, 1, 0}));
}

TEST(MeshLoaderObj, AFileIsReadWithItsNameAndAMissingOneFails) {
    zortest::STempDir dir;
    const std::string path = dir.Path("floor.obj");
    ASSERT_TRUE(zortest::WriteFile(path, Quad("f 1 2 3 4\n")));
    SRCMeshLoaderObj m;
    ASSERT_TRUE(m.Load(path.c_str()));
    EXPECT_STREQ(m.getFileName(), path.c_str());
    EXPECT_EQ(TrisOf(m), (Tris{0, 1, 2, 0, 2, 3}));
    // Four vertices fill one triple and start a second, which needs its own entry.
    EXPECT_EQ(m.getFlags()[1], 1u) << "the entry of vertex 3";

    // The recorded name is cut to 259 characters.
    const std::string deep =
        dir.Path(std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c'));
    ASSERT_TRUE(zortest::WriteFile(deep, "v 1 2 3\n"));
    SRCMeshLoaderObj cut;
    // Opening works with the full path; only the stored copy is cut, with one place kept for the
    // terminator.
    ASSERT_TRUE(cut.Load(deep.c_str()));
    EXPECT_EQ(std::string(cut.getFileName()), deep.substr(0, SRCMeshLoaderObj::kMaxFileName - 1));
    SRCMeshLoaderObj none;
    EXPECT_FALSE(none.Load(dir.Path("missing.obj").c_str()));
    // A failed load leaves the object empty.
    EXPECT_EQ(none.getVertCount(), 0);
}

TEST(MeshLoaderObj, ArrayLoadKeepsTheTrianglesInsideItsVertices) {
    const float verts[] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1};
    // With four vertices, the second triple fails on index 4 and the last on 0xFFFFFFFF, which
    // would turn into -1 if it were merely cast to int.
    const unsigned int tris[] = {0, 2, 1, 1, 2, 4, 1, 2, 3, 0xFFFFFFFFu, 0, 1};
    SRCMeshLoaderObj m;
    // A null array is refused even though the count says 4, and nothing is stored.
    EXPECT_FALSE(m.Load(nullptr, 4, tris, 4));
    EXPECT_FALSE(m.Load(verts, 4, nullptr, 4));
    EXPECT_EQ(m.getVertCount(), 0);
    ASSERT_TRUE(m.Load(verts, 4, tris, 4));
    EXPECT_EQ(VertsOf(m), std::vector<float>(verts, verts + 12));
    EXPECT_EQ(TrisOf(m), (Tris{0, 2, 1, 1, 2, 3}));
    EXPECT_EQ(std::vector<float>(m.getNormals(), m.getNormals() + 3), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(m.getFlags()[0], 1u);
    EXPECT_EQ(m.getFlags()[1], 1u);
}

TEST(MeshLoaderObj, AddedTrianglesAreScaledAndFlagged) {
    const float a[] = {300, 50, -200}, b[] = {100, 0, 0}, c[] = {0, 0, 100};
    SRCMeshLoaderObj m;
    // The fourth argument turns on division by 100, so (300, 50, -200) becomes (3, 0.5, -2). The
    // fifth is the flag value of the new triple.
    m.AddTriangle(a, b, c, 1, 1);
    m.AddTriangle(a, b, c, 0, 5);
    ASSERT_EQ(m.getVertCount(), 6);
    EXPECT_FLOAT_EQ(m.getVerts()[0], 3);
    EXPECT_FLOAT_EQ(m.getVerts()[1], 0.5f);
    EXPECT_FLOAT_EQ(m.getVerts()[2], -2);
    // Value 9 is the x of vertex 3, the first corner of the unscaled triangle.
    EXPECT_FLOAT_EQ(m.getVerts()[9], 300);
    // The corners are appended anew each time; equal points are not shared.
    EXPECT_EQ(TrisOf(m), (Tris{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(m.getFlags()[0], 1u);
    EXPECT_EQ(m.getFlags()[1], 5u);
    EXPECT_EQ(m.getVertCap(), 8);
    EXPECT_EQ(m.getTriCap(), 8);
    // Three more vertices pass the capacity of 8, which doubles.
    m.AddTriangle(a, b, c, 0, 7);
    EXPECT_EQ(m.getVertCap(), 16);
    // Growing must carry over the flags already set.
    EXPECT_EQ(m.getFlags()[0], 1u);
    EXPECT_EQ(m.getFlags()[2], 7u);
}

TEST(MeshLoaderObj, AddedVertexArraysIndexFromTheirOwnStart) {
    const float verts[] = {0, 0, 0, 0, 0, 100, 100, 0, 0};
    // The second triple names vertex 3, but the array passed with it has only 0 to 2.
    const unsigned short small[] = {0, 1, 2, 0, 1, 3};
    const unsigned int wide[] = {0, 1, 2};
    SRCMeshLoaderObj m;
    m.AddVertex(verts, 3, small, 2);
    // Its indices 0, 1, 2 are moved past the three vertices already there and become 3, 4, 5. The
    // last argument asks for scaling.
    m.AddVertex(verts, 3, wide, 1, 1);
    EXPECT_EQ(TrisOf(m), (Tris{0, 1, 2, 3, 4, 5})) << "the triple indexing past its array is dropped";
    EXPECT_FLOAT_EQ(m.getVerts()[3 * 4 + 2], 1) << "the 32-bit form divides by the world scale";
    // The z of vertex 1, added by the 16-bit form, which leaves coordinates as they are.
    EXPECT_FLOAT_EQ(m.getVerts()[5], 100);
    const float* n = m.getNormals();
    EXPECT_EQ(std::vector<float>(n, n + 6), (std::vector<float>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(m.getFlags()[0], 1u);
    EXPECT_EQ(m.getFlags()[1], 1u);
    // Growth past the doubled capacity takes twice the sum.
    std::vector<float> many(3 * 40, 0);
    m.AddVertex(many.data(), 40, small, 0);
    // 6 + 40 vertices do not fit into 2 * 8, so doubling is not enough and the capacity becomes 2
    // * (8 + 40) = 96.
    EXPECT_EQ(m.getVertCap(), 2 * (8 + 40));
}

TEST(MeshLoaderObj, AScenesObjTextLoadsBackAsTheScene) {
    navbuildtest::SScene scene;
    scene.AddFloor(0, 12.25f, -3, 12, 0.1f);
    scene.AddBox(4, 6, 4, 6, 0, 1);
    const std::string text = scene.ObjText();
    SRCMeshLoaderObj m;
    ASSERT_TRUE(m.LoadText(text.data(), text.size()));
    // Exact comparison: values such as 0.1f and 12.25f must survive being written as text and read
    // back.
    EXPECT_EQ(VertsOf(m), scene.verts);
    EXPECT_EQ(TrisOf(m), scene.tris);
}

}  // namespace
