/*
 * Pins down the debug drawing layer by the vertices it produces. SDUDebugDraw collects vertices
 * into points, lines and triangle chunks according to the primitive given to Begin, and the shape
 * helpers feed it, so most tests count vertices or compare single positions and colours.
 * SDUDisplayList is checked against SCallLog, which turns the replayed calls into strings. World
 * floats are stored multiplied by 100, which explains expected values such as 200 for a length of
 * 2.
 */
#include "navbuild/zor_navdebugdraw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records the calls a display list makes on its target.
class SCallLog : public SDUDebugDraw {
public:
    void DepthMask(unsigned int flag) override { calls.push_back("depth " + std::to_string(flag)); }
    // std::to_string prints the enum as its number and the float with six decimals, so the tests
    // below compare against texts like "begin 2 2.000000".
    void Begin(SDUDebugDrawPrimitives prim, float size) override {
        calls.push_back("begin " + std::to_string(prim) + " " + std::to_string(size));
    }
    void Vertex(const float* p, unsigned int col) override {
        calls.push_back("vertex " + std::to_string(p[0]) + " " + std::to_string(col));
    }
    void End() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

size_t TriVertexCount(const SDUDebugDraw& dd) {
    size_t n = 0;
    // Triangles may be spread over several chunks, so the size of one chunk is not the total.
    for (const auto& c : dd.GetTriChunks()) n += c.size();
    return n;
}

TEST(DebugDrawCollector, SortsVerticesByPrimitiveAndDropsQuads) {
    SDUDebugDraw dd;
    const unsigned int fcol[6] = {1, 2, 3, 4, 5, 6};
    dd.Begin(SDU_DRAW_QUADS);
    SDUAppendBox(&dd, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, fcol);
    EXPECT_TRUE(dd.GetPoints().empty());
    EXPECT_TRUE(dd.GetLines().empty());
    EXPECT_TRUE(dd.GetTriChunks().empty()) << "the quads vertex is dropped";

    dd.Begin(SDU_DRAW_POINTS);
    dd.Vertex(1.0f, 2.0f, 3.0f, 7);
    SDUDebugDrawBox(&dd, 0, 0, 0, 1, 1, 1, fcol);  // a batch of its own, triangles
    // The 12 edges of the box make 24 line vertices. They go to their own store, so the point and
    // the 36 triangle vertices collected earlier stay as they are.
    SDUDebugDrawBoxWire(&dd, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 9, 1.0f);
    EXPECT_EQ(dd.GetPoints().size(), 1u);
    EXPECT_EQ(TriVertexCount(dd), 36u);
    EXPECT_EQ(dd.GetTriChunks()[0][0].colour, 1u) << "the top face first";
    EXPECT_EQ(dd.GetTriChunks()[0][35].colour, 6u);
    EXPECT_EQ(dd.GetLines().size(), 24u);
    dd.Clear();
    EXPECT_TRUE(dd.GetPoints().empty() && dd.GetLines().empty() && dd.GetTriChunks().empty());
}

TEST(DebugDrawCollector, TriangleChunksNeverSplitATriangle) {
    SDUDebugDraw dd;
    dd.Begin(SDU_DRAW_TRIS);
    for (size_t i = 0; i < SDUDebugDraw::kChunkVertices; ++i) dd.Vertex(0, 0, 0, 0);
    ASSERT_EQ(dd.GetTriChunks().size(), 1u);
    dd.Vertex(0, 0, 0, 5);  // the 1,000,003rd
    ASSERT_EQ(dd.GetTriChunks().size(), 2u);
    // 1,000,002 is 3 * 333,334, so a full chunk ends on a whole triangle. A limit of exactly
    // 1,000,000 would leave one vertex of a triangle in the first chunk and two in the next.
    EXPECT_EQ(dd.GetTriChunks()[0].size(), 1000002u);
    EXPECT_EQ(dd.GetTriChunks()[1].size(), 1u);
    EXPECT_EQ(dd.GetTriChunks()[1][0].colour, 5u);
}

TEST(DebugDrawCollector, StoresNavigationFloatsInSinglePrecision) {
    SDUDebugDraw dd;
    dd.Begin(SDU_DRAW_POINTS);
    dd.Vertex(250, 10, -7, 1);
    dd.Vertex(2.5f, 0.1f, -0.4f, 2);
    dd.AddVertexNoTrans(0.5f, 0.25f, 3.0f, 3);
    const struct {
        float x, y, z;
    } want[] = {{250.0f, 9.999999f, -7.0f}, {250.0f, 10.0f, -40.0f}, {0.5f, 0.25f, 3.0f}};
    ASSERT_EQ(dd.GetPoints().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(dd.GetPoints()[i].x, want[i].x) << i;
        // Compared exactly, since EXPECT_FLOAT_EQ accepts a difference of 4 units in the last
        // place and would take 10 for 9.999999.
        EXPECT_EQ(dd.GetPoints()[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(dd.GetPoints()[i].z, want[i].z) << i;
        EXPECT_EQ(dd.GetPoints()[i].colour, i + 1);
    }
    EXPECT_NE(dd.GetPoints()[0].y, 10.0f) << "10 units land a little below 10";
}

// Each colour lane is 63 * (n + 1), where n from 0 to 3 is built from two bits of the id. Bit 0
// alone gives lane 0 the value 126 (0x7e), bit 5 counts double and gives 189 (0xbd), and id 63
// gives 252 (0xfc) in all three. The float form returns the complement, 1 - lane / 255.
TEST(DebugDrawColours, IdsAndBoxShades) {
    const struct {
        int id, alpha;
        unsigned int want;
    } cases[] = {
        {0, 255, 0xff3f3f3fu},  {63, 255, 0xfffcfcfcu}, {1, 0x80, 0x803f3f7eu},  // bit 0: lane 0
        {2, 0x80, 0x807e3f3fu},                                                  // bit 1: lane 2
        {4, 0x80, 0x803f7e3fu},                                                  // bit 2: lane 1
        {32, 0, 0x003f3fbdu},                                                    // bit 5: twice into lane 0
    };
    for (const auto& c : cases) EXPECT_EQ(SDUIntToCol(c.id, c.alpha), c.want) << c.id;

    float col[3];
    SDUIntToCol(0, col);
    EXPECT_FLOAT_EQ(col[0], 1.0f - 63.0f / 255.0f);
    SDUIntToCol(63, col);
    EXPECT_FLOAT_EQ(col[2], 1.0f - 252.0f / 255.0f);

    unsigned int fcol[6];
    // Shading scales the three low lanes, rounds down and keeps the top byte. For face 1, 0x30
    // gives 48 * 140 / 256 = 26 (0x1a) and 0x10 gives 8. The second function gives the same shade
    // with lanes 0 and 2 exchanged.
    SDUCalcBoxColors(fcol, 0x80ffffffu, 0x40102030u);
    EXPECT_EQ(fcol[0], 0x80f9f9f9u);  // 255 * 250 / 256 = 249
    EXPECT_EQ(fcol[1], 0x4008111au);  // lanes 0x30, 0x20, 0x10 by 140
    EXPECT_EQ(fcol[2], fcol[4]);
    EXPECT_EQ(fcol[3], 0x400d1b28u);
    EXPECT_EQ(fcol[5], fcol[3]);
    unsigned int swapped[6];
    SDUCalcBoxColors2(swapped, 0x80ffffffu, 0x40102030u);
    EXPECT_EQ(swapped[1], 0x401a1108u);
}

// A requested capacity of 3 is raised to 8. Seven vertices fit while one slot stays free; the
// eighth would use up the last slot, so the list doubles to 16 first.
TEST(DebugDrawList, GrowsKeepingASlotFreeAndReplaysInOrder) {
    SDUDisplayList list(3);
    EXPECT_EQ(list.GetCapacity(), 8);
    SCallLog target;
    list.Draw(&target);
    EXPECT_TRUE(target.calls.empty()) << "an empty list calls nothing, not even Begin";

    list.DepthMask(0);
    list.Begin(SDU_DRAW_TRIS, 2.0f);
    for (int i = 0; i < 7; ++i) list.Vertex(static_cast<float>(i), 0.0f, 0.0f, 10u + i);
    EXPECT_EQ(list.GetCapacity(), 8);
    list.Vertex(7.0f, 0.0f, 0.0f, 17u);  // the 8th
    EXPECT_EQ(list.GetCapacity(), 16);
    EXPECT_EQ(list.GetSize(), 8);

    list.Draw(&target);
    // One depth call, one begin, 8 vertices and one end make 11.
    ASSERT_EQ(target.calls.size(), 11u);
    EXPECT_EQ(target.calls[0], "depth 0");
    EXPECT_EQ(target.calls[1], "begin 2 2.000000");
    EXPECT_EQ(target.calls[2], "vertex 0.000000 10");
    EXPECT_EQ(target.calls[9], "vertex 7.000000 17");
    EXPECT_EQ(target.calls[10], "end");

    list.Begin(SDU_DRAW_LINES);
    EXPECT_EQ(list.GetSize(), 0) << "Begin discards the batch";
}

TEST(DebugDrawShapes, VertexCountsOfTheHelpers) {
    SDUDebugDraw dd;
    // Width 2 and height 1 need 1 + 1 rows and 2 + 1 columns. The rows are emitted before the
    // columns, so index 9 is the end of the last column.
    SDUDebugDrawGridXZ(&dd, 0.0f, 0.0f, 0.0f, 2, 1, 1.0f, 1, 1.0f);
    EXPECT_EQ(dd.GetLines().size(), 10u) << "2 + 3 = 5 lines";
    EXPECT_FLOAT_EQ(dd.GetLines()[3].x, 200.0f) << "row 0 ends at w * size";
    EXPECT_FLOAT_EQ(dd.GetLines()[9].z, 100.0f) << "the last column ends at h * size";

    const struct {
        const char* name;
        void (*draw)(SDUDebugDraw*);
        size_t lines;
    } cases[] = {
        {"cross", [](SDUDebugDraw* d) { SDUDebugDrawCross(d, 0, 0, 0, 1, 1, 1); }, 6},
        {"circle", [](SDUDebugDraw* d) { SDUDebugDrawCircle(d, 0, 0, 0, 1, 1, 1); }, 80},
        {"ball",
         [](SDUDebugDraw* d) {
             const float p[3] = {0, 0, 0};
             d->Begin(SDU_DRAW_LINES);
             SDUAppendBall(d, p, 1.0f, 1);
         },
         1600},
        {"cylinder", [](SDUDebugDraw* d) { SDUDebugDrawCylinderWire(d, 0, 0, 0, 2, 1, 2, 1, 1); }, 72},
        {"box points",
         [](SDUDebugDraw* d) {
             d->Begin(SDU_DRAW_LINES);
             SDUAppendBoxPoints(d, 0, 0, 0, 1, 1, 1, 1);
         },
         16},
        {"arc, two heads",
         [](SDUDebugDraw* d) { SDUDebugDrawArc(d, 0, 0, 0, 4, 0, 0, 0.25f, 0.6f, 0.6f, 1, 1); }, 24},
        {"arc, end head",
         [](SDUDebugDraw* d) { SDUDebugDrawArc(d, 0, 0, 0, 4, 0, 0, 0.25f, 0.0f, 0.6f, 1, 1); }, 20},
        {"arc on one point",
         [](SDUDebugDraw* d) { SDUDebugDrawArc(d, 1, 1, 1, 1, 1, 1, 0.25f, 0.6f, 0.6f, 1, 1); }, 16},
    };
    // An arc is 8 segments, 16 vertices, and an arrow head adds 4, which gives 24 with two heads
    // and 20 with one. An arc whose ends coincide has no direction, so it gets no heads even
    // though their sizes are not zero.
    for (const auto& c : cases) {
        SDUDebugDraw d;
        c.draw(&d);
        EXPECT_EQ(d.GetLines().size(), c.lines) << c.name;
        // A zero-length arc could divide by its length, and the resulting NaN would not show up in
        // a vertex count.
        for (const SNavDBVertex& v : d.GetLines()) {
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.name;
        }
    }
}

TEST(DebugDrawShapes, ArcRisesAndIntegerCircleTruncates) {
    SDUDebugDraw dd;
    SDUDebugDrawArc(&dd, 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f, 1, 1.0f);
    ASSERT_EQ(dd.GetLines().size(), 16u);
    EXPECT_FLOAT_EQ(dd.GetLines()[0].x, 20.0f) << "the arc starts at t = 0.05";
    EXPECT_FLOAT_EQ(dd.GetLines()[15].x, 380.0f) << "and ends at t = 0.95";
    // The middle point (t = 0.5) rises h x length = 1 world unit.
    EXPECT_NEAR(dd.GetLines()[7].y, 100.0f, 0.01f);

    SDUDebugDraw ic;
    ic.Begin(SDU_DRAW_LINES);
    SDUAppendCircle(&ic, 1000, 5, 0, 50, 1);
    ASSERT_EQ(ic.GetLines().size(), 80u);
    // Segment i ends at direction i, so its end vertex has index 2 * i + 1. The first segment
    // therefore ends at direction 0, and index 21 belongs to direction 10 of 40.
    EXPECT_FLOAT_EQ(ic.GetLines()[1].x, 1050.0f) << "direction 0 at radius 50 units";
    EXPECT_FLOAT_EQ(ic.GetLines()[1].y, 5.0f);
    EXPECT_FLOAT_EQ(ic.GetLines()[21].z, 50.0f) << "direction 10, a quarter turn";
}

}  // namespace
