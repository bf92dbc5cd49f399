// The drawings of the build stages, drawn into the editor's collector and into a display
// list (which keeps the quads the collector drops).
#include "navbuild/zor_navrcdebugdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "navbuild/zor_navdebugdraw.h"
#include "navbuild/zor_navrcarea.h"
#include "navbuild/zor_navrccontour.h"
#include "navbuild/zor_navrcheightfield.h"

namespace {

// Keeps the colour of every vertex, whatever the primitive.
struct SColours : SDUDebugDraw {
    using SDUDebugDraw::Vertex;
    // Hands over to the overload below, so a vertex is recorded once whichever form the drawing
    // code calls.
    void Vertex(const float* p, unsigned int col) override { Vertex(p[0], p[1], p[2], col); }
    void Vertex(float, float, float, unsigned int col) override { cols.push_back(col); }
    std::vector<unsigned int> cols;
};

class NavStageDraw : public ::testing::Test {
protected:
    void SetUp() override { SNavTestMath(); }
};

TEST_F(NavStageDraw, TrianglesShadeByTheirNormalAndSlope) {
    const float verts[] = {0, 0, 0, 0, 0, 1, 1, 0, 1};
    const int tris[] = {0, 1, 2};
    const float up[] = {0, 1, 0};
    SDUDebugDraw dd;
    SDUDebugDrawTriMeshSlope(&dd, verts, 3, tris, up, 1, 45);
    ASSERT_EQ(dd.GetTriChunks().size(), 1u);
    EXPECT_EQ(dd.GetTriChunks()[0][0].colour, 0xffbfbfbfu) << "shade 191";
    const unsigned char off = 0;
    dd.Clear();
    // The single byte stands in for an area array of one triangle. Area 0 marks the face: the
    // shade stays whole in one colour byte, with 112 / 4 = 28 and 112 / 16 = 7 in the other two.
    SDUDebugDrawTriMesh(&dd, verts, 3, tris, up, 1, &off);
    EXPECT_EQ(dd.GetTriChunks()[0][0].colour, 0xff701c07u) << "shade 112 marked: 112, 28, 7";
    // On the slope limit a face is walkable grey; just below it is marked.
    const float limit = std::cos(45.0f / 180.0f * 3.14159265f);
    struct SCase {
        float ny;
        bool marked;
    };
    // The first normal has to sit exactly on the limit, so it comes from SNavCos; a last-bit
    // difference in std::cos could tip it over. The second is 0.001 lower, far more than such
    // rounding.
    for (const SCase& c :
         {SCase{SNavCos(45.0f / 180.0f * 3.14159265f), false}, SCase{limit - 0.001f, true}}) {
        const float n[] = {0, c.ny, 0};
        dd.Clear();
        SDUDebugDrawTriMeshSlope(&dd, verts, 3, tris, n, 1, 45);
        const unsigned int col = dd.GetTriChunks()[0][0].colour;
        // Grey has equal bytes at bits 0 and 16, while a marked face differs there, as 7 and 112
        // do above.
        EXPECT_EQ((col & 0xff) != ((col >> 16) & 0xff), c.marked) << c.ny;
    }
}

TEST_F(NavStageDraw, HeightfieldsDrawQuadsTheCollectorDrops) {
    SRCHeightfield hf;
    const float bmin[3] = {0, 0, 0}, bmax[3] = {2, 2, 2};
    ASSERT_TRUE(SRCCreateHeightfield(hf, 2, 2, bmin, bmax, 1, 0.5f));
    SRCAddSpan(hf, 0, 0, 0, 2, 1, 1);
    SRCAddSpan(hf, 1, 1, 0, 4, 2, 1);
    SDUDebugDraw dd;
    SDUDebugDrawHeightfieldSolid(&dd, hf);
    SDUDebugDrawHeightfieldWalkable(&dd, hf);
    EXPECT_TRUE(dd.GetTriChunks().empty() && dd.GetLines().empty() && dd.GetPoints().empty());
    SDUDisplayList list(8);
    SDUDebugDrawHeightfieldWalkable(&list, hf);
    // GetSize counts vertices: 2 boxes x 6 quads x 4 corners = 48. The list starts with a capacity
    // of 8, so it also has to grow while recording.
    EXPECT_EQ(list.GetSize(), 48) << "two boxes of six quads";
}

TEST_F(NavStageDraw, ADistanceFieldWithoutDistanceScalesBy255) {
    SRCCompactHeightfield chf;
    chf.width = chf.height = 1;
    chf.spanCount = 1;
    chf.cs = chf.ch = 1;
    chf.cells = new SRCCompactCell[1];
    chf.cells[0].index = 0;
    chf.cells[0].count = 1;
    chf.spans = new SRCCompactSpan[1]();
    chf.dist = new uint16_t[1]{1};
    chf.areas = new uint16_t[1]{kSRCWalkableArea};
    SColours none;
    SDUDebugDrawCompactHeightfieldDistance(&none, chf);
    ASSERT_EQ(none.cols.size(), 4u);
    // No maximum was set, so the scale must treat 0 like 1 instead of dividing by it.
    EXPECT_EQ(none.cols[0], 0xffffffffu) << "maxDistance 0: 1 x 255";
    chf.maxDistance = 2;
    SColours two;
    SDUDebugDrawCompactHeightfieldDistance(&two, chf);
    // With a maximum of 2 the scale is 255 / 2 = 127.5, and the fraction is cut off: 127 is 0x7f.
    EXPECT_EQ(two.cols[0], 0xff7f7f7fu) << "1 x 127.5";
}

// Two contours, of regions 3 and 5, the first with two vertices bordering region 5.
TEST_F(NavStageDraw, RegionLinksAreDrawnFromTheLowerRegionOnly) {
    SRCContourSet cset;
    cset.cs = cset.ch = 1;
    cset.nconts = 3;
    cset.conts = new SRCContour[3]();
    // Builds a right-angled triangle with legs of 4 cells. Each vertex takes four ints: x, y, z
    // and the region across the edge. The third names region 0, so it gives no link.
    auto ring = [](SRCContour& c, uint16_t reg, int neighbour, int x) {
        c.reg = reg;
        c.nverts = 3;
        c.verts = new int[12]{x, 0, 0, neighbour, x + 4, 0, 0, neighbour, x + 4, 0, 4, 0};
    };
    ring(cset.conts[0], 3, 5, 0);
    ring(cset.conts[1], 5, 3, 10);
    cset.conts[2].reg = 7;  // no vertices: nothing of its own
    SDUDebugDraw dd;
    SDUDebugDrawRegionConnections(&dd, cset, 1.0f);
    // GetLines counts line ends, two for each line. Region 5 also has two vertices naming region
    // 3, and drawing those as well would double the sum of 48.
    EXPECT_EQ(dd.GetLines().size(), 2u * 2 * (8 + 2 * 2)) << "two arcs of 8 segments and two heads each";
    // One centre point for each contour, the empty one included.
    EXPECT_EQ(dd.GetPoints().size(), 3u);
    dd.Clear();
    SDUDebugDrawContours(&dd, cset, 1.0f);
    EXPECT_EQ(dd.GetLines().size(), 2u * 6) << "the empty contour adds no line";
    EXPECT_EQ(dd.GetPoints().size(), 6u);
    float c[3];
    // With no vertices there is nothing to average, so the centre must come back as zeros without
    // a division by the count. The array is uninitialised, so the function has to write it.
    getContourCenter(&cset.conts[2], cset.bmin, 1, 1, c);
    EXPECT_EQ(c[0] + c[1] + c[2], 0.0f);
}

}  // namespace
