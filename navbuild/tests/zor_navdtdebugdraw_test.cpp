/*
 * Builds small navigation meshes, draws them into a collecting SDUDebugDraw and checks which
 * vertices and colours come out. The NavDraw fixture describes tiles, writes them to a scratch
 * file and loads that file through SDTNavMesh, so links and bounding volumes are those of a loaded
 * mesh. Option bits choose what is drawn, and the distance to a centre decides which tiles and
 * cubes take part. The tests then go down from whole tiles to polygon edges, connections, bricks,
 * single highlighted polygons, bounding volume leaves and accurate triangles.
 */
#include "navbuild/zor_navdtdebugdraw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestenv.h"
#include "nav/zor_navmesh.h"
#include "zor_navfilewriter.h"

namespace {

size_t TriVertexCount(const SDUDebugDraw& dd) {
    size_t n = 0;
    for (const auto& c : dd.GetTriChunks()) n += c.size();
    return n;
}

// Marks every edge of every detail triangle of the mesh's tiles as lying on the polygon
// outline where it does (the writer leaves the flags 0): fan triangles of convex polygons.
void FlagDetailEdges(SDTNavMesh& mesh) {
    for (int32_t i = 0; i < mesh.GetMaxTiles(); ++i) {
        SDTMeshTile* t = mesh.GetTile(i);
        if (!t->header) continue;
        // A detail triangle takes 4 bytes, three indices and a flag byte. 0x15 is 1 + 4 + 16, so
        // it sets a two-bit field to 1 for each of the three edges. Slots without a header hold no
        // tile and are skipped above.
        for (int32_t k = 0; k < t->header->detailTriCount; ++k) t->detailTris[k * 4 + 3] = 0x15;
    }
}

// Counts the calls that matter to a highlight.
class SDepthLog : public SDUDebugDraw {
public:
    void DepthMask(unsigned int) override { ++depthCalls; }
    int depthCalls = 0;
};

// 3 gives the same colour as 1, and 0x0c that of bit 2 although bit 3 is set as well. The two
// flags above bit 5, 0x40 and 0x80000000, share one colour, and a flag of 0 has a fainter white of
// its own.
TEST(NavDrawColours, TheLowestSetBitDecides) {
    const struct {
        unsigned int flag, want;
    } cases[] = {{0, 0x40ffffffu},    {1, 0x80ffffffu},          {3, 0x80ffffffu},  {2, 0x80ffff00u},
                 {0x0c, 0x800000ffu}, {8, 0x80ff0000u},          {16, 0x8000ff00u}, {32, 0x80ff80ffu},
                 {0x40, 0x800080ffu}, {0x80000000u, 0x800080ffu}};
    for (const auto& c : cases) EXPECT_EQ(SDUDebugDrawGetDrawColor(c.flag), c.want) << std::hex << c.flag;
}

TEST(NavDrawLine, SquaredGroundDistanceToALine) {
    const float p[3] = {0, 0, 0}, q[3] = {4, 9, 0};
    const float a[3] = {2, -5, 3}, b[3] = {3, 0, 4};
    EXPECT_FLOAT_EQ(distancePtLine2d(a, p, q), 9.0f) << "height does not count";
    // With no direction to project on, the result is the plain squared distance on x and z: 3 * 3
    // + 4 * 4 = 25.
    EXPECT_FLOAT_EQ(distancePtLine2d(b, p, p), 25.0f) << "p equal to q: the distance to p";
}

class NavDraw : public NavScratch {
protected:
    void SetUp() override {
        NavScratch::SetUp();
        m_Params = SNavSampleParams();
    }
    // n x n square tiles at height 0, loaded as the runtime loads them.
    std::unique_ptr<SDTNavMesh> Load(SNavMeshDesc d) {
        // The counter gives each load its own file name, so one test can load several meshes. A
        // failed load returns nullptr, which the callers must check before use.
        const std::string path = Put("m" + std::to_string(m_Files++) + ".SNav", SWriteNavFile(d));
        auto mesh = std::make_unique<SDTNavMesh>();
        if (mesh->Load(path.c_str(), nullptr) != 1) return nullptr;
        FlagDetailEdges(*mesh);
        return mesh;
    }
    SNavMeshDesc Floor(int32_t n) const {
        SNavMeshDesc d;
        d.params = m_Params;
        for (int32_t y = 0; y < n; ++y) {
            for (int32_t x = 0; x < n; ++x) d.tiles.push_back(SNavSquareTile(m_Params, x, y, 0));
        }
        return d;
    }
    SDTNavMeshParams m_Params;
    int m_Files = 0;
};

// The limit is strict: a tile exactly 1000 away is left out at range 1000 and drawn at 1001. The
// two tiles in the other column are at least 1024 away on x, so they never count here.
TEST_F(NavDraw, TilesNearerThanTheRangeOnTheGroundPlane) {
    auto mesh = Load(Floor(2));
    ASSERT_TRUE(mesh);
    // Tile (0, 0) has its centre at (-512, -512): 1000 away on z from this centre, which is
    // high above it (height does not count); tile (0, 1) is 24 away, the others farther.
    const float centre[3] = {-512.0f, 5000.0f, 488.0f};
    const struct {
        float range;
        size_t tiles;
    } cases[] = {{1000.0f, 1}, {1001.0f, 2}, {20.0f, 0}};
    for (const auto& c : cases) {
        SDUDebugDraw dd;
        SDUDebugDrawNavMesh(&dd, mesh.get(), 0, kNavDrawTiles, 0, centre, c.range);
        EXPECT_EQ(TriVertexCount(dd), c.tiles * 6) << c.range << ": two triangles per tile";
        EXPECT_EQ(dd.GetPoints().size(), c.tiles * 4) << c.range << ": the tile vertices";
    }
    SDUDebugDraw none;
    // The huge range rules out distance as the reason for the empty result.
    SDUDebugDrawNavMesh(&none, mesh.get(), 0, kNavDrawBricks | kNavDrawBVTree, 0xffffffffu, centre, 1e6f);
    EXPECT_TRUE(none.GetTriChunks().empty() && none.GetPoints().empty()) << "no tile bit, no cubes";
}

TEST_F(NavDraw, PolygonColoursAndTheTileVertices) {
    SNavMeshDesc d = Floor(1);
    d.tiles[0].polys[1].flags = 0;
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    const float centre[3] = {-512.0f, 0.0f, -512.0f};
    SDUDebugDraw dd;
    SDUDebugDrawNavMesh(&dd, mesh.get(), kNavDrawClosedList, kNavDrawTiles, 0, centre, 1000.0f);
    ASSERT_EQ(TriVertexCount(dd), 6u);
    const auto& tris = dd.GetTriChunks()[0];
    // The square is two triangles, one for each polygon, so vertices 0 to 2 belong to polygon 0
    // and vertex 3 starts polygon 1, whose flags were cleared.
    EXPECT_EQ(tris[0].colour, 0x400070ffu) << "flags 1";
    EXPECT_EQ(tris[3].colour, 0x40c0c0ffu) << "flags 0";
    EXPECT_FLOAT_EQ(tris[0].x, -1024.0f) << "integer units land as navigation floats";
    ASSERT_EQ(dd.GetPoints().size(), 4u);
    EXPECT_EQ(dd.GetPoints()[0].colour, 0xc4000000u);
}

// A tile in the middle of the 3 x 3 floor has neighbours on 4 sides, a corner tile on 2 and a side
// tile on 3. The return value counts the linked border edges in the inner pass. The colours must
// add up the same way: linked + (4 - linked) + 2 for the diagonal is 6 edges, or 12 vertices.
TEST_F(NavDraw, BorderEdgesByTheirLinks) {
    auto mesh = Load(Floor(3));
    ASSERT_TRUE(mesh);
    const struct {
        int32_t x, y;
        int linked;
    } cases[] = {{1, 1, 4}, {0, 0, 2}, {2, 1, 3}};
    for (const auto& c : cases) {
        const SDTMeshTile* tile = mesh->GetTileAt(c.x, c.y);
        ASSERT_NE(tile, nullptr);
        SDUDebugDraw inner;
        EXPECT_EQ(drawPolyBoundaries(&inner, tile, 0, 1.5f, 1), c.linked) << c.x << "," << c.y;
        // Four border edges and the diagonal seen from both of its polygons.
        ASSERT_EQ(inner.GetLines().size(), 12u);
        int linkedColour = 0, openColour = 0, innerColour = 0;
        for (size_t i = 0; i < inner.GetLines().size(); i += 2) {
            const unsigned int col = inner.GetLines()[i].colour;
            linkedColour += col == 0x40ffffffu;
            openColour += col == 0x80000000u;
            innerColour += col == 0x20003040u;
        }
        EXPECT_EQ(linkedColour, c.linked);
        EXPECT_EQ(openColour, 4 - c.linked);
        EXPECT_EQ(innerColour, 2);
        SDUDebugDraw outer;
        EXPECT_EQ(drawPolyBoundaries(&outer, tile, 0xdc0000ffu, 2.5f, 0), 0);
        EXPECT_TRUE(outer.GetLines().empty()) << "every edge has a neighbour or is a tile border";
    }
}

// The tile spans -1024 to 0, so this triangle touches no tile border and has no neighbour. Its
// three edges belong to the outer pass alone, 6 vertices, and the inner pass must leave them out.
TEST_F(NavDraw, OuterEdgesOfAPolygonInsideItsTile) {
    SNavMeshDesc d = Floor(1);
    SNavTileDesc& t = d.tiles[0];
    t.verts = {{-900, 0, -900}, {-900, 0, -100}, {-100, 0, -100}};
    t.polys = {SNavPolyDesc{{0, 1, 2}, 1, 0}};
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    SDUDebugDraw outer;
    EXPECT_EQ(drawPolyBoundaries(&outer, mesh->GetTileAt(0, 0), 0xdc0000ffu, 2.5f, 0), 0);
    ASSERT_EQ(outer.GetLines().size(), 6u);
    EXPECT_EQ(outer.GetLines()[0].colour, 0xdc0000ffu);
    SDUDebugDraw inner;
    drawPolyBoundaries(&inner, mesh->GetTileAt(0, 0), 0, 1.5f, 1);
    EXPECT_TRUE(inner.GetLines().empty()) << "edges without neighbour are not inner edges";
}

TEST_F(NavDraw, AnOffMeshConnectionLinkedAtItsEndOnly) {
    SNavMeshDesc d = Floor(1);
    // The start hangs 500 above the floor, beyond the climb: only the end gets a link.
    d.tiles[0].offMesh.push_back(SNavOffMeshDesc{{-900, 500, -900}, {-300, 0, -300}, 60, false});
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    const float centre[3] = {-512.0f, 0.0f, -512.0f};
    SDUDebugDraw dd;
    SDUDebugDrawNavMesh(&dd, mesh.get(), kNavDrawOffMeshCons, kNavDrawTiles, 0, centre, 1000.0f);
    // Lines: 6 border edges and diagonals of the floor (12), then the connection.
    const auto& lines = dd.GetLines();
    // After the 12 floor vertices come 2 for the end segment, 80 for the end circle, 4 for the two
    // posts, 16 for the arc and 4 for its head. The indices below follow from that order: the
    // circle fills con[2] to con[81], the posts con[82] to con[85], and the arc starts at con[86].
    // The unlinked start has neither segment nor circle.
    ASSERT_EQ(lines.size(), 12u + 2 + 80 + 4 + 16 + 4);
    const SNavDBVertex* con = &lines[12];
    EXPECT_FLOAT_EQ(con[1].x, -300.0f) << "the end segment reaches the end point";
    // The lanes of area 0 are 0x3f each, and 63 / 2 rounds down to 31 (0x1f).
    EXPECT_EQ(con[0].colour, 0xdc1f1f1fu) << "area 0, lanes halved";
    EXPECT_EQ(con[2].colour, 0xc4003040u) << "the end circle";
    EXPECT_FLOAT_EQ(con[2].y, 0.0f) << "the end circle is not raised";
    EXPECT_FLOAT_EQ(con[82].y, 500.0f) << "the start post";
    EXPECT_FLOAT_EQ(con[83].y, 520.0f);
    EXPECT_FLOAT_EQ(con[85].y, 20.0f) << "the end post";
    // The arc and one arrow head at its end (the connection is one-way).
    EXPECT_EQ(con[86].colour, 0xdc1f1f1fu);

    SDUDebugDraw without;
    SDUDebugDrawNavMesh(&without, mesh.get(), 0, kNavDrawTiles, 0, centre, 1000.0f);
    EXPECT_EQ(without.GetLines().size(), 12u) << "mesh option 2 draws the connections";
}

TEST_F(NavDraw, BricksOfCubesWithinThirtyUnits) {
    SNavMeshDesc d = Floor(1);
    SNavCubeDesc cube;
    cube.x = 0;
    cube.y = 1;
    cube.z = 0;
    cube.bricks[{0, 0, 0}] = 1;
    cube.bricks[{1, 0, 0}] = 0x0c;
    cube.bricks[{2, 0, 0}] = 2;
    d.cubes.push_back(cube);
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    // The cube's centre is (-768, 256, -768); the range is 100 real-world units.
    const struct {
        float dx, dy;
        unsigned int mask;
        size_t bricks;
    } cases[] = {{3100.0f, 0, 0xffffffffu, 0},
                 {2900.0f, 0, 0xffffffffu, 3},
                 {0, 2900.0f, 0xffffffffu, 3},
                 {0, 3100.0f, 0xffffffffu, 0},
                 {0, 0, 0x04, 1},
                 {0, 0, 0x01, 1}};
    // The call allows a range of 10000, yet the cube disappears between 2900 and 3100, so cubes
    // have a shorter limit of their own. Height counts for them, unlike for tiles. A brick is
    // drawn when its flags share a bit with the mask: 0x04 picks only the brick with 0x0c, and
    // 0x01 only the one with 1.
    for (const auto& c : cases) {
        const float centre[3] = {-768.0f + c.dx, 256.0f + c.dy, -768.0f};
        SDUDebugDraw dd;
        SDUDebugDrawNavMesh(&dd, mesh.get(), 0, kNavDrawBricks, c.mask, centre, 10000.0f);
        EXPECT_EQ(TriVertexCount(dd), c.bricks * 36) << c.dx << " " << c.dy << " " << c.mask;
    }
    const float centre[3] = {-768.0f, 256.0f, -768.0f};
    SDUDebugDraw dd;
    SDUDebugDrawNavMesh(&dd, mesh.get(), 0, kNavDrawBricks, 0x04, centre, 10000.0f);
    ASSERT_EQ(TriVertexCount(dd), 36u);
    const SNavDBVertex& top = dd.GetTriChunks()[0][0];
    EXPECT_EQ(top.colour, 0x800000f9u) << "flags 0x0c in the colour of bit 2, top shade";
    // The cube is centred at -768 and reaches down to -1024, so brick 1 starts 32 further on. Its
    // top face is at y = 32 because the cube starts at 0.
    EXPECT_FLOAT_EQ(top.x, -1024.0f + 32.0f) << "brick 1 of the cube";
    EXPECT_FLOAT_EQ(top.y, 32.0f);
}

// The low bits of a reference select the polygon in its tile. The two floor triangles are 0 and 1,
// so the connection is number 2 and is drawn as an arc instead of a face. The highlight replaces
// the top byte of the given colour with 0x40.
TEST_F(NavDraw, HighlightAPolygonOrNothing) {
    SNavMeshDesc d = Floor(1);
    d.tiles[0].offMesh.push_back(SNavOffMeshDesc{{-900, 0, -900}, {-300, 0, -300}, 60, true});
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    // Kept from before the removal, so that the last part can pass a reference whose tile is gone.
    const uint32_t base = mesh->GetTileRefAt(0, 0);
    SDepthLog ground;
    SDUDebugDrawNavMeshPoly(&ground, mesh.get(), base | 1, 0xff123456u);
    ASSERT_EQ(TriVertexCount(ground), 3u);
    EXPECT_EQ(ground.GetTriChunks()[0][0].colour, 0x40123456u);
    EXPECT_EQ(ground.depthCalls, 2);
    SDUDebugDraw con;
    SDUDebugDrawNavMeshPoly(&con, mesh.get(), base | 2, 0xff123456u);
    EXPECT_EQ(con.GetLines().size(), 16u + 4 + 4) << "the arc with both heads";

    uint8_t* data = nullptr;
    int32_t size = 0;
    ASSERT_EQ(mesh->RemoveTile(base, &data, &size, 0), 1);
    SDepthLog freed;
    SDUDebugDrawNavMeshPoly(&freed, mesh.get(), base | 1, 0xff123456u);
    EXPECT_TRUE(freed.GetTriChunks().empty());
    EXPECT_EQ(freed.depthCalls, 0) << "the depth mask stays untouched";
}

TEST_F(NavDraw, BoundingVolumeLeavesAndAccurateTriangles) {
    SNavMeshDesc d = Floor(2);
    d.accVerts = {0, 0, 0, 100, 0, 0, 0, 0, 100, 250, 10, -40};
    d.accTris = {0, 1, 2, 1, 3, 2};
    d.accFlags = {1, 2};
    auto mesh = Load(d);
    ASSERT_TRUE(mesh);
    SDUDebugDraw off;
    SDUDebugDrawNavMeshBVTree(&off, mesh.get(), kNavDrawTiles);
    EXPECT_TRUE(off.GetLines().empty()) << "only with option 16";
    SDUDebugDraw bv;
    SDUDebugDrawNavMeshBVTree(&bv, mesh.get(), kNavDrawBVTree);
    int32_t leaves = 0;
    for (int32_t i = 0; i < mesh->GetMaxTiles(); ++i) {
        const SDTMeshTile* t = mesh->GetTile(i);
        // Leaves hold a polygon index of 0 or more, while inner nodes have a negative value. Only
        // leaves are drawn, each as a wire box of 12 edges, 24 vertices.
        for (int32_t n = 0; t->header && n < t->header->bvNodeCount; ++n) leaves += t->bvTree[n].i >= 0;
    }
    ASSERT_GT(leaves, 0);
    EXPECT_EQ(bv.GetLines().size(), static_cast<size_t>(leaves) * 24);

    const float centre[3] = {0, 0, 0};
    SDUDebugDraw acc;
    SDUDebugDrawAccTri(&acc, mesh.get(), nullptr);
    EXPECT_TRUE(acc.GetTriChunks().empty()) << "a centre must be given";
    SDUDebugDrawAccTri(&acc, mesh.get(), centre);
    ASSERT_EQ(TriVertexCount(acc), 6u);
    // Index 4 is the second corner of the second triangle, and accTris[4] is 3, the vertex (250,
    // 10, -40). The collector can be used again here because the call without a centre added
    // nothing.
    const SNavDBVertex& v = acc.GetTriChunks()[0][4];
    EXPECT_FLOAT_EQ(v.x, 250.0f);
    EXPECT_FLOAT_EQ(v.z, -40.0f);
    EXPECT_EQ(v.colour, 0x40ffffffu);
}

}  // namespace
